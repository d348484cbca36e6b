/*
 * Links open popups into a chain through parentPopup and childPopup, and closes them along those
 * links. Losing activation to a form outside the chain closes all of it, while Esc closes one
 * popup and those below it; both go through closePopup.
 */
#include "platform/vcl/PopupForm.h"

#include "platform/vcl/Application.h"
#include "platform/vcl/Keys.h"
#include "platform/vcl/Screen.h"

#include <algorithm>

namespace lumivox {

PopupForm::PopupForm(TComponent* AOwner) : TForm(AOwner)
{
  SetBorderStyle(bsNone);
  FormStyle = fsStayOnTop;
  KeyPreview = true;
  SetColor(clMenu);
  Loaded();
}

void PopupForm::popupAt(TPoint ScreenPos)
{
  int X = ScreenPos.X;
  int Y = ScreenPos.Y;
  if (Screen) {
    X = std::max(0, std::min(X, Screen->Width() - Width()));
    Y = std::max(0, std::min(Y, Screen->Height() - Height()));
  }
  SetBounds(X, Y, Width(), Height());
  Show();
}

bool PopupForm::inChain(const TForm* Form) const
{
  for (const PopupForm* P = this; P; P = P->parentPopup)
    if (P == Form)
      return true;
  for (const PopupForm* P = childPopup; P; P = P->childPopup)
    if (P == Form)
      return true;
  return false;
}

void PopupForm::closePopup(bool Whole)
{
  // Read before Hide, so that onClosed runs only when an open popup closes and a repeated call
  // stays silent.
  const bool WasOpen = Visible();
  if (childPopup)
    childPopup->closePopup(false);
  childPopup = nullptr;
  if (Visible())
    Hide();
  // The parent drops its link before onClosed runs; the comparison spares another child that has
  // taken this one's place.
  if (parentPopup && parentPopup->childPopup == this)
    parentPopup->childPopup = nullptr;
  if (WasOpen && onClosed)
    onClosed();
  if (Whole && parentPopup)
    parentPopup->closePopup(true);
}

void PopupForm::Deactivate()
{
  TForm::Deactivate();
  // A click on another window closes the popups; moving into our own submenu
  // does not.
  const TForm* Now = Screen ? Screen->ActiveForm() : nullptr;
  if (!inChain(Now) && Visible()) {
    // closePopup(false) reaches only downwards, so closing the entire chain has to start at its
    // topmost opener.
    PopupForm* Root = this;
    while (Root->parentPopup)
      Root = Root->parentPopup;
    Root->closePopup(false);
  }
}

void PopupForm::KeyDown(WORD& Key, TShiftState Shift)
{
  TForm::KeyDown(Key, Shift);
  if (Key == VK_ESCAPE) {
    Key = 0;
    closePopup(false);
  }
}

} // namespace lumivox
