// The cell commands of the editor's main window: editing a cell's button in
// the button dialog, and the cells' menu with its copy, swap and clear.
#include "tessaplan/StateForm.h"

#include "platform/vcl/MessageBox.h"
#include "platform/vcl/Mouse.h"
#include "platform/vcl/SysUtils.h"
#include "tessaplan/EditButtonForm.h"

// ---- Editing a cell -------------------------------------------------------------------

void TStateForm::editCell(int K, const char* PositionName)
{
  if (!EditButtonForm)
    return;
  const int State = CurrentState;
  // Looked up before the dialog opens: a button the state lacked is in the
  // layout from now on, whatever the dialog's answer.
  const Tqwbutton Stored = Program.States[State][K];
  EditButtonForm->StateLabel->SetCaption("State: " + IntToStr(State));
  EditButtonForm->ButtonLabel->SetCaption(AnsiString("Button: ") + PositionName);
  EditButtonForm->SetButton(Stored);
  if (EditButtonForm->ShowModal() == mrOk) {
    // GetButton writes all of the dialog or, on a number that does not read,
    // raises before touching the button: the layout is then neither changed
    // nor marked, and the loop shows the error.
    EditButtonForm->GetButton(Program.States[State][K]);
    Program.Modified = true;
  }
  RefreshGrid();
}

void TStateForm::A1labelClick(TObject*)
{
  editCell(0, "A1");
}
void TStateForm::B1labelClick(TObject*)
{
  editCell(1, "B1");
}
void TStateForm::C1labelClick(TObject*)
{
  editCell(2, "C1");
}
void TStateForm::D1labelClick(TObject*)
{
  editCell(3, "D1");
}
void TStateForm::A2labelClick(TObject*)
{
  editCell(4, "A2");
}
void TStateForm::B2labelClick(TObject*)
{
  editCell(5, "B2");
}
void TStateForm::C2labelClick(TObject*)
{
  editCell(6, "C2");
}
void TStateForm::D2labelClick(TObject*)
{
  editCell(7, "D2");
}
void TStateForm::A3labelClick(TObject*)
{
  editCell(8, "A3");
}
void TStateForm::B3labelClick(TObject*)
{
  editCell(9, "B3");
}
void TStateForm::C3labelClick(TObject*)
{
  editCell(10, "C3");
}
void TStateForm::D3labelClick(TObject*)
{
  editCell(11, "D3");
}

// ---- The cells' menu --------------------------------------------------------------------

namespace {

// One position of a submenu, listed column by column as the menu shows them.
struct PositionItem {
  const char* name;
  const char* caption;
  TMenuItem* TStateForm::*item;
  void (TStateForm::*handler)(TObject*);
};

const PositionItem copyItems[12] = {
    {"A1", "A1", &TStateForm::A1, &TStateForm::A1Click},
    {"A21", "A2", &TStateForm::A21, &TStateForm::A21Click},
    {"A31", "A3", &TStateForm::A31, &TStateForm::A31Click},
    {"B11", "B1", &TStateForm::B11, &TStateForm::B11Click},
    {"B21", "B2", &TStateForm::B21, &TStateForm::B21Click},
    {"b31", "B3", &TStateForm::b31, &TStateForm::b31Click},
    {"C11", "C1", &TStateForm::C11, &TStateForm::C11Click},
    {"C21", "C2", &TStateForm::C21, &TStateForm::C21Click},
    {"C31", "C3", &TStateForm::C31, &TStateForm::C31Click},
    {"D11", "D1", &TStateForm::D11, &TStateForm::D11Click},
    {"D21", "D2", &TStateForm::D21, &TStateForm::D21Click},
    {"D31", "D3", &TStateForm::D31, &TStateForm::D31Click},
};

const PositionItem swapItems[12] = {
    {"A11", "A1", &TStateForm::A11, &TStateForm::A11Click},
    {"A22", "A2", &TStateForm::A22, &TStateForm::A22Click},
    {"A32", "A3", &TStateForm::A32, &TStateForm::A32Click},
    {"B12", "B1", &TStateForm::B12, &TStateForm::B12Click},
    {"B22", "B2", &TStateForm::B22, &TStateForm::B22Click},
    {"B32", "B3", &TStateForm::B32, &TStateForm::B32Click},
    {"C12", "C1", &TStateForm::C12, &TStateForm::C12Click},
    {"C22", "C2", &TStateForm::C22, &TStateForm::C22Click},
    {"C32", "C3", &TStateForm::C32, &TStateForm::C32Click},
    {"D12", "D1", &TStateForm::D12, &TStateForm::D12Click},
    {"D22", "D2", &TStateForm::D22, &TStateForm::D22Click},
    {"D32", "D3", &TStateForm::D32, &TStateForm::D32Click},
};

} // namespace

void TStateForm::buildCellMenus()
{
  auto fill = [this](TMenuItem* Parent, const PositionItem(&Items)[12]) {
    for (const PositionItem& P : Items) {
      auto* Item = new TMenuItem(ButtonPop);
      Item->Name = P.name;
      Item->Caption = P.caption;
      Item->OnClick = [this, Handler = P.handler](TObject* S) { (this->*Handler)(S); };
      Parent->Add(Item);
      this->*P.item = Item;
    }
  };
  fill(Copyto1, copyItems);
  fill(Swapwith1, swapItems);
}

void TStateForm::A1labelMouseDown(TObject* Sender, TMouseButton Button, TShiftState, int, int)
{
  if (Button != mbRight)
    return; // a left click is the cell's own edit
  PopupCell = static_cast<TComponent*>(Sender)->Tag;
  const TPoint At = Mouse->CursorPos();
  ButtonPop->Popup(At.X, At.Y);
}

void TStateForm::Clearbutton1Click(TObject*)
{
  if (MessageBoxA("Do you want to reset this button?", "Clear button",
                  MB_ICONQUESTION | MB_YESNO) != IDYES)
    return;
  current()[PopupCell] = Tqwbutton();
  RefreshGrid();
  Program.Modified = true;
}

void TStateForm::CopyButton(int From, int To)
{
  // Through a copy, so that the source's texts are read before the
  // destination is written, also when the two are one button.
  const Tqwbutton Source = Program.States[CurrentState][From];
  Program.States[CurrentState][To] = Source;
}

void TStateForm::SwapButtons(int A, int B)
{
  const Tqwbutton Held = Program.States[CurrentState][A];
  const Tqwbutton Other = Program.States[CurrentState][B];
  Program.States[CurrentState][A] = Other;
  Program.States[CurrentState][B] = Held;
}

// Every position item does its command, shows the state again and marks the
// layout changed, also when the command changed nothing.
void TStateForm::copyToPosition(int K)
{
  CopyButton(PopupCell, K);
  RefreshGrid();
  Program.Modified = true;
}

void TStateForm::swapWithPosition(int K)
{
  SwapButtons(PopupCell, K);
  RefreshGrid();
  Program.Modified = true;
}

void TStateForm::A1Click(TObject*)
{
  copyToPosition(0);
}
void TStateForm::A21Click(TObject*)
{
  copyToPosition(4);
}
void TStateForm::A31Click(TObject*)
{
  copyToPosition(8);
}
void TStateForm::B11Click(TObject*)
{
  copyToPosition(1);
}
void TStateForm::B21Click(TObject*)
{
  copyToPosition(5);
}
void TStateForm::b31Click(TObject*)
{
  copyToPosition(9);
}
void TStateForm::C11Click(TObject*)
{
  copyToPosition(2);
}
void TStateForm::C21Click(TObject*)
{
  copyToPosition(6);
}
void TStateForm::C31Click(TObject*)
{
  copyToPosition(10);
}
void TStateForm::D11Click(TObject*)
{
  copyToPosition(3);
}
void TStateForm::D21Click(TObject*)
{
  copyToPosition(7);
}
void TStateForm::D31Click(TObject*)
{
  copyToPosition(11);
}

void TStateForm::A11Click(TObject*)
{
  swapWithPosition(0);
}
void TStateForm::A22Click(TObject*)
{
  swapWithPosition(4);
}
void TStateForm::A32Click(TObject*)
{
  swapWithPosition(8);
}
void TStateForm::B12Click(TObject*)
{
  swapWithPosition(1);
}
void TStateForm::B22Click(TObject*)
{
  swapWithPosition(5);
}
void TStateForm::B32Click(TObject*)
{
  swapWithPosition(9);
}
void TStateForm::C12Click(TObject*)
{
  swapWithPosition(2);
}
void TStateForm::C22Click(TObject*)
{
  swapWithPosition(6);
}
void TStateForm::C32Click(TObject*)
{
  swapWithPosition(10);
}
void TStateForm::D12Click(TObject*)
{
  swapWithPosition(3);
}
void TStateForm::D22Click(TObject*)
{
  swapWithPosition(7);
}
void TStateForm::D32Click(TObject*)
{
  swapWithPosition(11);
}
