/*
 * Builds a numbered list window, runs it modally and records which item was taken. show() loads
 * the items if a file is named, creates window, grid and scanning timer, and blocks in ShowModal.
 * Meanwhile the key and mouse handlers set FSelected and end the showing through ModalResult, and
 * the timer moves the current row. The window, grid and timer pointers are members that are set
 * only during a showing, so an instance can run one showing at a time and its handlers check for
 * null.
 */
#include "controls/KqMenu.h"

#include "controls/BasePopup.h"
#include "language/LanguageChecks.h"
#include "language/TokenReader.h"
#include "platform/os/Files.h"
#include "platform/vcl/Canvas.h"
#include "platform/vcl/Grids.h"
#include "platform/vcl/Keys.h"
#include "platform/vcl/Mouse.h"
#include "platform/vcl/SysUtils.h"
#include "platform/vcl/Timer.h"

#include <algorithm>

namespace {
// Cell sizes and grid size in show() both count with this width, so they must stay in step.
constexpr int kGridLineWidth = 1;
}

TKqMenu::TKqMenu(TComponent* AOwner) : TComponent(AOwner) {}

TKqMenu::~TKqMenu() = default;

bool TKqMenu::load()
{
  const AnsiString Name = Path + "\\" + File;
  std::string Bytes;
  if (Path.empty() || File.empty() || !lumivox::readFile(lumivox::resolveForReading(Name), Bytes)) {
    lumivox::language::appendToErrorLog("TKqMenu::load - unable to open " + Name);
    return false;
  }
  lumivox::TokenReader In(Bytes);
  std::string_view Token;
  // Caption and items are touched only after this check, so a failed load keeps the old menu. The
  // tokens "Colours red blue #" give the caption Colours and two items.
  if (!In.next(Token) || Token == "#") {
    lumivox::language::appendToErrorLog("TKqMenu::load - no caption in " + Name);
    return false;
  }
  Caption = AnsiString(Token);
  FItems.Clear();
  // The end of the file ends the list as "#" does.
  while (In.next(Token) && Token != "#")
    FItems.Add(AnsiString(Token));
  return true;
}

TModalResult TKqMenu::show(TForm* Form)
{
  // The result is not needed: after a failed load the menu is shown with the items it already had.
  if (!File.empty())
    load();

  FWindow = new TForm(Form);
  FWindow->Name = "KqMenu";
  FWindow->FormStyle = fsStayOnTop;
  FWindow->BorderIcons = TBorderIcons() << biSystemMenu;
  FWindow->SetBorderStyle(bsDialog);
  FWindow->SetCaption(Caption);
  // Lets the window see keys before the focused grid does, so digits and switch keys reach
  // MyKeyDown.
  FWindow->KeyPreview = true;
  FWindow->OnKeyDown = [this](TObject* S, WORD& Key, TShiftState Shift) {
    MyKeyDown(S, Key, Shift);
  };
  FWindow->OnKeyUp = [this](TObject* S, WORD& Key, TShiftState Shift) { MyKeyUp(S, Key, Shift); };

  const int Count = FItems.Count();
  FGrid = new TStringGrid(FWindow);
  FGrid->SetParent(FWindow);
  FGrid->FixedCols = 0;
  FGrid->FixedRows = 0;
  FGrid->SetColCount(1);
  // One row stays even without items; pick() refuses it because item 1 is beyond a count of 0.
  FGrid->SetRowCount(std::max(1, Count));
  FGrid->Options << goRowSelect;
  FGrid->SetFont(FFont);
  FGrid->changeFont([this](TFont& F) { F.Color = ColorForeground; });
  FGrid->SetColor(ColorBackground);
  FGrid->OnMouseDown = [this](TObject* S, TMouseButton B, TShiftState Sh, int X, int Y) {
    MyMouseDown(S, B, Sh, X, Y);
  };
  FGrid->OnMouseUp = [this](TObject* S, TMouseButton B, TShiftState Sh, int X, int Y) {
    MyMouseUp(S, B, Sh, X, Y);
  };

  TCanvas Measure;
  Measure.Font = FGrid->Font();
  int Widest = 0;
  int Tallest = 0;
  for (int i = 0; i < Count; ++i) {
    // The tenth item is labelled 0 to match its key; the eleventh is "11 - " and has no key of its
    // own.
    const AnsiString Text = IntToStr(i == 9 ? 0 : i + 1) + " - " + FItems.Get(i);
    FGrid->SetCells(0, i, Text);
    Widest = std::max(Widest, Measure.TextWidth(Text));
    Tallest = std::max(Tallest, Measure.TextHeight(Text));
  }
  const int ColWidth = Widest + 2 * kGridLineWidth;
  const int RowHeight = Tallest + 2 * kGridLineWidth;
  FGrid->SetDefaultColWidth(ColWidth);
  FGrid->SetDefaultRowHeight(RowHeight);
  const int Rows = std::max(1, Count);
  // One line above each row and one below the last. Three rows of 16-pixel text give a row height
  // of 18 and a grid height of 3 * 18 + 4 = 58.
  FGrid->SetBounds(0, 0, ColWidth + 2 * kGridLineWidth,
                   Rows * RowHeight + (Rows + 1) * kGridLineWidth);
  FGrid->SetRow(0);
  FWindow->SetClientWidth(FGrid->Width());
  FWindow->SetClientHeight(FGrid->Height());
  FWindow->Loaded();

  // Centring needs the final window size, so it follows the client size and Loaded().
  const TPoint At = lumivox::centredOnScreen(Form, FWindow->Width(), FWindow->Height());
  FWindow->SetBounds(At.X, At.Y, FWindow->Width(), FWindow->Height());

  if (Scanning) {
    FTimer = new TTimer(FWindow);
    FTimer->SetInterval(Pause);
    FTimer->OnTimer = [this](TObject* S) { MyOnTimer(S); };
    FTimer->SetEnabled(true);
  }
  // Cleared for each showing, or a choice from the last one could pass for a new one.
  FSelected = 0;
  FCancel = false;
  if (CenterMouse && Form)
    Mouse->SetCursorPos(TPoint{Form->Left() + Form->Width() / 2, Form->Top() + Form->Height() / 2});

  TForm* Window = FWindow;
  // The window goes with its grid and timer, whether or not a handler threw.
  auto drop = [&] {
    // The members are cleared before the window is freed, so a handler that fires during the
    // freeing finds null and returns.
    FWindow = nullptr;
    FGrid = nullptr;
    FTimer = nullptr;
    Window->Free();
  };
  TModalResult Result = mrCancel;
  try {
    Result = Window->ShowModal();
  } catch (...) {
    drop();
    throw;
  }
  if (Result == mrCancel || FSelected == 0)
    FCancel = true;
  // The window is gone before OnMenuSelect runs, so the handler may open a menu again, even this
  // one.
  drop();
  MenuSelect();
  return Result;
}

int TKqMenu::currentItem() const
{
  // Grid rows count from 0 and items from 1; 0 means no showing is running.
  return FGrid ? FGrid->Row() + 1 : 0;
}

// Callers must have checked FWindow, since a valid item writes to it.
void TKqMenu::pick(int Item)
{
  if (Item < 1 || Item > FItems.Count())
    return; // the empty row of a menu without items
  FSelected = Item;
  FWindow->ModalResult = mrOk;
}

void TKqMenu::MyKeyDown(TObject*, WORD& Key, TShiftState)
{
  if (!FWindow)
    return;
  // With ClickOnRelease the switch only picks in MyKeyUp; its press is swallowed here.
  const bool PickOnPress = Scanning && !ClickOnRelease;
  FSelected = 0;
  // Tested first, so a digit or function key chosen as UserKey works as the switch and not as an
  // item number.
  if (UserKey != 0 && Key == UserKey) {
    if (PickOnPress)
      FSelected = currentItem();
    Key = 0;
  } else if (Key >= '1' && Key <= '9') {
    FSelected = Key - '0';
  } else if (Key >= VK_F1 && Key <= VK_F9) {
    FSelected = Key - VK_F1 + 1;
  } else if (Key == '0' || Key == VK_F10) {
    FSelected = 10;
  } else if (Key == VK_END || Key == VK_HOME || Key == VK_DELETE || Key == VK_F11) {
    if (PickOnPress)
      FSelected = currentItem();
    // Swallowed even when nothing is picked, so that Home and End do not move the grid's row as
    // well.
    Key = 0;
  } else if (Key == VK_RETURN || Key == VK_SPACE) {
    FSelected = currentItem();
    Key = 0;
  } else if (Key == VK_ESCAPE) {
    FWindow->ModalResult = mrCancel;
    return;
  }
  // A number beyond the items picks nothing and leaves the menu open.
  if (FSelected >= 1 && FSelected <= FItems.Count())
    FWindow->ModalResult = mrOk;
}

void TKqMenu::MyKeyUp(TObject*, WORD& Key, TShiftState)
{
  if (!FWindow || !(Scanning && ClickOnRelease))
    return;
  // The item is the row current at release. The timer runs on while the key is held, so it may
  // differ from the row at the press.
  if ((UserKey != 0 && Key == UserKey) || Key == VK_END || Key == VK_HOME || Key == VK_DELETE ||
      Key == VK_F11)
    pick(currentItem());
}

void TKqMenu::MyMouseDown(TObject*, TMouseButton Button, TShiftState, int, int)
{
  if (!FWindow)
    return;
  // The left button still picks on the press in this mode.
  if (Scanning && ClickOnRelease && Button != mbLeft)
    return; // the right button acts when released
  // The click position is not used; the item is the grid's current row at this moment.
  pick(currentItem());
}

void TKqMenu::MyMouseUp(TObject*, TMouseButton Button, TShiftState, int, int)
{
  if (FWindow && Scanning && ClickOnRelease && Button == mbRight)
    pick(currentItem());
}

void TKqMenu::MyOnTimer(TObject*)
{
  if (!FGrid)
    return;
  const int Rows = FGrid->RowCount();
  // Wraps from the last row to the first: three rows run 0, 1, 2, 0. The event follows the move,
  // so its handler sees the new row.
  FGrid->SetRow(FGrid->Row() + 1 >= Rows ? 0 : FGrid->Row() + 1);
  ChangeState();
}

void TKqMenu::MenuSelect()
{
  if (OnMenuSelect)
    OnMenuSelect(this);
}

void TKqMenu::ChangeState()
{
  if (OnChangeState)
    OnChangeState(this);
}
