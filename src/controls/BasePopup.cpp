/*
 * Runs a popup from building to freeing inside one Show call. Show stores the form, lets Setup
 * build the window, places it and blocks in ShowModal; meanwhile the key handlers reach answer,
 * whose modal result ends the wait. FPopup is set only from Setup to the end of that wait.
 */
#include "controls/BasePopup.h"

#include "platform/vcl/Keys.h"
#include "platform/vcl/Mouse.h"
#include "platform/vcl/Screen.h"

namespace lumivox {

TPoint centredOnScreen(const TForm* Over, int Width, int Height)
{
  const int SW = Screen->Width();
  const int SH = Screen->Height();
  const TRect Base = Over ? Over->BoundsRect() : Rect(0, 0, SW, SH);
  int Left = Base.Left + Base.Width() / 2 - Width / 2;
  int Top = Base.Top + Base.Height() / 2 - Height / 2;
  // The right and bottom checks come last and win: a window 1000 wide on a screen of 800 goes from
  // -100 to 0, then to -200.
  if (Left < 0)
    Left = 0;
  if (Left + Width > SW)
    Left = SW - Width;
  if (Top < 0)
    Top = 0;
  if (Top + Height > SH)
    Top = SH - Height;
  return TPoint{Left, Top};
}

} // namespace lumivox

TBasePopup::TBasePopup(TComponent* AOwner) : TComponent(AOwner) {}

void TBasePopup::Setup()
{
  FPopup = new TForm(FForm);
  FPopup->Name = "BasePopup";
  FPopup->BorderIcons = TBorderIcons() << biSystemMenu;
  FPopup->KeyPreview = true;
  FPopup->OnKeyDown = [this](TObject* Sender, WORD& Key, TShiftState Shift) {
    MyOnKeyDown(Sender, Key, Shift);
  };
  FPopup->OnKeyUp = [this](TObject* Sender, WORD& Key, TShiftState Shift) {
    MyOnKeyUp(Sender, Key, Shift);
  };
  FPopup->SetColor(ColorBackground);
  FPopup->changeFont([this](TFont& F) { F.Color = ColorForeground; });
  FPopup->Loaded();
}

TModalResult TBasePopup::Show(TForm* Form)
{
  FForm = Form;
  FCancel = false;
  Setup();
  TForm* Popup = FPopup;
  // Measured after Setup, so a size set there by a derived popup counts.
  const TPoint At = lumivox::centredOnScreen(Form, Popup->Width(), Popup->Height());
  Popup->SetBounds(At.X, At.Y, Popup->Width(), Popup->Height());
  if (CenterMouse)
    Mouse->SetCursorPos(TPoint{At.X + Popup->Width() / 2, At.Y + Popup->Height() / 2});
  TModalResult Result = mrCancel;
  try {
    Result = Popup->ShowModal();
  } catch (...) {
    // Cleared before the free, so popup() and answer never meet a freed window; the local pointer
    // still reaches it.
    FPopup = nullptr;
    Popup->Free();
    throw;
  }
  FPopup = nullptr;
  Popup->Free();
  FCancel = Result == mrCancel;
  return Result;
}

void TBasePopup::answer(WORD Key)
{
  if (!FPopup)
    return;
  if (Key == VK_ESCAPE || Key == 'N')
    FPopup->ModalResult = mrCancel;
  else if (Key == 'J' || Key == 'Y')
    FPopup->ModalResult = mrOk;
}

void TBasePopup::MyOnKeyDown(TObject*, WORD& Key, TShiftState)
{
  if (!ClickOnRelease)
    answer(Key);
}

void TBasePopup::MyOnKeyUp(TObject*, WORD& Key, TShiftState)
{
  if (ClickOnRelease)
    answer(Key);
}
