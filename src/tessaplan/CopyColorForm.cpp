/*
 * Builds a modal dialog that offers the states of the main window's layout and twelve button
 * positions, and keeps the five colours of the current choice ready for the caller. Each
 * activation refills the state list and goes back to the first rows; after that every click on a
 * list or on the radio group ends in PickColors. OK and Cancel only set the modal result.
 */
#include "tessaplan/CopyColorForm.h"

#include "layout/LayoutRecords.h"
#include "tessaplan/StateForm.h"

#include <iterator>

TCopyColorForm* CopyColorForm = nullptr;

namespace {

// The order here is the contract for Colors: the button editor copies the entries to its swatches
// by position.
std::array<TColor, 5> colorsOf(const Tcolorscheme& C)
{
  return {C.Fontcolor, C.Buttoncolor, C.Highlightcolor, C.Barcolor, C.Bordercolor};
}

} // namespace

// Colors starts with those of a default scheme, so it holds usable values even if PickColors finds
// no layout to read.
TCopyColorForm::TCopyColorForm(TComponent* AOwner) : TForm(AOwner), Colors(colorsOf(Tcolorscheme()))
{
  Name = "CopyColorForm";
  SetCaption("Copy color from...");
  SetBorderStyle(bsDialog);
  Position = poScreenCenter;
  SetBounds(0, 0, 300, 330);
  SetClientWidth(290);
  SetClientHeight(296);

  RadioGroup1 = new TRadioGroup(this);
  RadioGroup1->Name = "RadioGroup1";
  RadioGroup1->SetParent(this);
  RadioGroup1->SetBounds(12, 8, 266, 44);
  RadioGroup1->SetCaption("Copy from a...");
  RadioGroup1->SetColumns(2);
  RadioGroup1->Items()->Add("State");
  RadioGroup1->Items()->Add("Button");
  RadioGroup1->SetItemIndex(0);
  RadioGroup1->OnClick = [this](TObject* S) { RadioGroup1Click(S); };

  Label1 = new TLabel(this);
  Label1->Name = "Label1";
  Label1->SetParent(this);
  Label1->SetBounds(12, 60, 100, 14);
  Label1->SetCaption("State");

  StateIdx = new TListBox(this);
  StateIdx->Name = "StateIdx";
  StateIdx->SetParent(this);
  StateIdx->SetBounds(12, 76, 120, 170);
  StateIdx->OnClick = [this](TObject* S) { StateIdxClick(S); };
  Label1->FocusControl = StateIdx;

  Label2 = new TLabel(this);
  Label2->Name = "Label2";
  Label2->SetParent(this);
  Label2->SetBounds(158, 60, 100, 14);
  Label2->SetCaption("Button");

  Button = new TListBox(this);
  Button->Name = "Button";
  Button->SetParent(this);
  Button->SetBounds(158, 76, 120, 170);
  for (int K = 0; K < 12; ++K)
    Button->Items()->Add(ButtonIndexToString(K));
  Button->OnClick = [this](TObject* S) { ButtonClick(S); };
  Label2->FocusControl = Button;

  Button1 = new TButton(this);
  Button1->Name = "Button1";
  Button1->SetParent(this);
  Button1->SetBounds(12, 258, 120, 28);
  Button1->SetCaption("OK");
  Button1->Default = true;
  Button1->OnClick = [this](TObject* S) { Button1Click(S); };

  Button2 = new TButton(this);
  Button2->Name = "Button2";
  Button2->SetParent(this);
  Button2->SetBounds(158, 258, 120, 28);
  Button2->SetCaption("Cancel");
  Button2->Cancel = true;
  Button2->OnClick = [this](TObject* S) { Button2Click(S); };

  OnActivate = [this](TObject* S) { FormActivate(S); };
  showButtonList();
  Loaded();
}

TCopyColorForm::~TCopyColorForm()
{
  if (CopyColorForm == this)
    CopyColorForm = nullptr;
}

void TCopyColorForm::showButtonList()
{
  // Item 1 is "Button"; with "State" chosen the button list has no say in the result, so it is
  // hidden.
  bool Buttons = RadioGroup1->ItemIndex() == 1;
  Button->SetVisible(Buttons);
  Label2->SetVisible(Buttons);
}

void TCopyColorForm::PickColors()
{
  // Without a main window or without states there is nothing to read, and Colors keeps its last
  // values.
  if (!StateForm)
    return;
  const Tstates& States = StateForm->Program.States;
  if (States.empty())
    return;
  int Position = StateIdx->ItemIndex();
  auto State = States.begin();
  // The list row counts as a position in the order of States. Row -1 (nothing chosen) stays on the
  // first state, and a row past the end stops on the last one.
  for (int I = 0; I < Position && std::next(State) != States.end(); ++I)
    ++State;
  if (RadioGroup1->ItemIndex() == 1) {
    // A button the state lacks has the colours of a fresh one; looking must
    // not add it to the layout.
    int K = Button->ItemIndex() < 0 ? 0 : Button->ItemIndex();
    auto Found = State->second.find(K);
    Colors = colorsOf(Found == State->second.end() ? Tcolorscheme() : Found->second.ColorScheme);
  } else {
    Colors = colorsOf(State->second.ColorScheme);
  }
}

void TCopyColorForm::FormActivate(TObject*)
{
  // The list must be refilled before a row is chosen, since the layout may have changed since the
  // last showing.
  if (StateForm)
    StateForm->RefreshStateLists();
  if (StateIdx->itemCount() > 0)
    StateIdx->SetItemIndex(0);
  Button->SetItemIndex(0);
  showButtonList();
  PickColors();
}

void TCopyColorForm::RadioGroup1Click(TObject*)
{
  showButtonList();
  PickColors();
}

void TCopyColorForm::StateIdxClick(TObject*)
{
  PickColors();
}
void TCopyColorForm::ButtonClick(TObject*)
{
  PickColors();
}
void TCopyColorForm::Button1Click(TObject*)
{
  ModalResult = mrOk;
}
void TCopyColorForm::Button2Click(TObject*)
{
  ModalResult = mrCancel;
}
