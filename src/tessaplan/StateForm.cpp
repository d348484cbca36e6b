#include "tessaplan/StateForm.h"

#include "layout/LayoutValidation.h"
#include "platform/os/CodePage.h"
#include "platform/os/Files.h"
#include "platform/vcl/Assert.h"
#include "platform/vcl/MessageBox.h"
#include "platform/vcl/SysUtils.h"
#include "tessaplan/CopyColorForm.h"
#include "tessaplan/EditButtonForm.h"
#include "tessaplan/FormParts.h"

#include <filesystem>

TStateForm* StateForm = nullptr;

namespace {

// The layout kinds' list texts, by Twindowstate value.
const char* const layoutItems[lumivox::windowStateCount] = {
    "Show text editor(1*1)",
    "Show text editor2(1*2)",
    "Show Config window",
    "Show string/line editor",
    "Show filelist",
    "Show inbox/sent mail",
    "Display selected mail from inbox",
    "Display mail currently edited",
    "Display address book",
    "Display email addresses currently edited",
    "Menu, only buttons",
    "Show text editor and probabilistic keyboard (European only)",
    "Show string/line editor and probabilistic keyboard (European only)",
    "Show web-browser",
    "Show filelist without fileview",
    "Show PDFReader",
    "Show Music Play List editor",
    "Show Movie ",
    "Show Music list ",
    "Show Play music info (wsMUSIC)",
    "Show web favorite link editor (wsWEBEDITOR",
    "Show minimize layout (wsMINIMIZE)",
    "Show Dasher (wsDASHER)",
    "Show scroll bar in the config function (wsCONFIGSCROLL)",
    "Show web browser (wsWEBBROWSER)",
    "Show web browser (wsWEBBROWSER1)",
    "Show Chinese input (wsCHINESE)",
};

const char* const languageItems[lumivox::languageCount] = {
    "Danish",      "English",   "Japanese",    "Italian",  "Chinese", "German",
    "New Chinese", "Belgium",   "Switzerland", "Spain",    "Finnish", "France",
    "Iceland",     "Norwegian", "Poland",      "Portugal", "Swedish",
};

const char* const predictorItems[lumivox::predictorCount] = {
    "Normal (alphabetical)", "Ambiguous, 6 buttons", "Ambiguous, 2 buttons"};

// Cells by button index: bit k set = cell k hidden behind the main program's
// working area.
constexpr unsigned cellsOf(std::initializer_list<int> Cells)
{
  unsigned Mask = 0;
  for (int K : Cells)
    Mask |= 1u << K;
  return Mask;
}
constexpr unsigned columnsAB = cellsOf({0, 1, 4, 5, 8, 9});
constexpr unsigned columnsABC = cellsOf({0, 1, 2, 4, 5, 6, 8, 9, 10});
constexpr unsigned row1 = cellsOf({0, 1, 2, 3});
constexpr unsigned allCells = 0xFFFu;
constexpr unsigned probKeyboard = allCells & ~cellsOf({4, 8, 2, 3});

constexpr unsigned hiddenCells[lumivox::windowStateCount] = {
    cellsOf({0}),                      // wsEDITOR
    cellsOf({0, 1}),                   // wsEDITOR2
    cellsOf({0, 1}),                   // wsCONFIG
    cellsOf({0}),                      // wsINPUT
    columnsAB,                         // wsFILELIST
    row1,                              // wsMAILLIST
    columnsAB,                         // wsSHOWMAIL
    columnsAB,                         // wsSHOWOUTGOINGMAIL
    columnsAB,                         // wsSHOWADDRESSBOOK
    columnsAB,                         // wsSHOWENTEREDADDRESSES
    0,                                 // wsALLBUTTONS
    probKeyboard,                      // wsPROBEDITOR
    probKeyboard,                      // wsPROBINPUT
    columnsAB,                         // wsBROWSER
    cellsOf({0, 1, 4, 5}),             // wsSHOWFILELISTWITHOUTDATA
    columnsABC,                        // wsPDFREADER
    row1,                              // wsLISTEDITOR
    cellsOf({0, 1, 2, 3, 4, 5, 6, 7}), // wsMOVIE
    cellsOf({0, 1, 2}),                // wsMUSICLIST
    cellsOf({0, 1}),                   // wsMUSIC
    cellsOf({0, 1, 4, 5}),             // wsWEBEDITOR
    allCells,                          // wsMINIMIZE
    columnsAB,                         // wsDASHER
    cellsOf({0, 1, 9, 10}),            // wsCONFIGSCROLL
    columnsABC,                        // wsWEBBROWSER
    cellsOf({0, 1, 2, 4, 5, 6}),       // wsWEBBROWSER1
    cellsOf({0, 1}),                   // wsCHINESE
};

// 8-bit literals of the editor become wide text through the ANSI code page.
WideString W(const AnsiString& Text)
{
  return lumivox::ansiToWide(Text);
}

WideString number(int Value)
{
  return W(IntToStr(Value));
}

// Holds the form's "showing" mark for a scope.
class ShowingMark {
public:
  explicit ShowingMark(int& Count) : m_count(Count) { ++m_count; }
  ~ShowingMark() { --m_count; }
  ShowingMark(const ShowingMark&) = delete;
  ShowingMark& operator=(const ShowingMark&) = delete;

private:
  int& m_count;
};

using lumivox::makeControl;
using lumivox::makeLabel;

TButton* makeButton(TForm* Form, const char* Name, const AnsiString& Text, int Left, int Top,
                    int Width)
{
  auto* B = makeControl<TButton>(Form, Name, Left, Top, Width, 28);
  B->SetCaption(Text);
  return B;
}

// The number in a box, without the blanks its mask shows in empty places;
// an empty box is 0.
int boxNumber(const TMaskEdit* Box)
{
  AnsiString Text = Trim(Box->Text());
  return Text.empty() ? 0 : StrToInt(Text);
}

} // namespace

TStateForm::TStateForm(TComponent* AOwner) : TForm(AOwner)
{
  Name = "StateForm";
  SetCaption("Edit state main form");
  SetBounds(0, 0, 1090, 640);
  SetClientWidth(1080);
  SetClientHeight(602);
  OnCreate = [this](TObject* S) { FormCreate(S); };
  OnClose = [this](TObject* S, TCloseAction& A) { FormClose(S, A); };

  // The grid: a heading over each cell; a cell's Tag is its button index.
  const char* const cellNames[12] = {"A1label", "B1label", "C1label", "D1label",
                                     "A2label", "B2label", "C2label", "D2label",
                                     "A3label", "B3label", "C3label", "D3label"};
  for (int K = 0; K < 12; ++K) {
    int Column = K % 4;
    int Row = K / 4;
    auto* Heading =
        makeLabel(this, "", ButtonIndexToString(K), 12 + Column * 136, 8 + Row * 164, 128);
    Heading->changeFont([](TFont& F) {
      F.Name = "Arial";
      F.Style = fsBold;
      F.SetHeight(-24);
    });
    Heading->SetAutoSize(false);
    Heading->SetHeight(28);

    auto* Cell =
        makeControl<TTntLabel>(this, cellNames[K], 12 + Column * 136, 36 + Row * 164, 128, 128);
    Cell->SetAutoSize(false);
    Cell->SetBounds(12 + Column * 136, 36 + Row * 164, 128, 128);
    Cell->Tag = K;
    Cell->SetAlignment(taCenter);
    Cell->SetLayout(tlCenter);
    Cell->SetWordWrap(true);
    Cell->SetShowAccelChar(false);
    Cell->SetTransparent(false);
    Cell->SetColor(clBtnHighlight);
    Cell->changeFont([](TFont& F) { F.Charset = GB2312_CHARSET; });
    Cell->OnMouseDown = [this](TObject* S, TMouseButton B, TShiftState Sh, int X, int Y) {
      A1labelMouseDown(S, B, Sh, X, Y);
    };
    Cells[std::size_t(K)] = Cell;
  }
  A1label = Cells[0];
  B1label = Cells[1];
  C1label = Cells[2];
  D1label = Cells[3];
  A2label = Cells[4];
  B2label = Cells[5];
  C2label = Cells[6];
  D2label = Cells[7];
  A3label = Cells[8];
  B3label = Cells[9];
  C3label = Cells[10];
  D3label = Cells[11];
  using CellHandler = void (TStateForm::*)(TObject*);
  const CellHandler cellClicks[12] = {
      &TStateForm::A1labelClick, &TStateForm::B1labelClick, &TStateForm::C1labelClick,
      &TStateForm::D1labelClick, &TStateForm::A2labelClick, &TStateForm::B2labelClick,
      &TStateForm::C2labelClick, &TStateForm::D2labelClick, &TStateForm::A3labelClick,
      &TStateForm::B3labelClick, &TStateForm::C3labelClick, &TStateForm::D3labelClick};
  for (int K = 0; K < 12; ++K)
    cell(K)->OnClick = [this, Handler = cellClicks[K]](TObject* S) { (this->*Handler)(S); };

  Label1 = makeLabel(this, "Label1", "&Show state", 570, 8, 80);
  StateIdx = makeControl<TListBox>(this, "StateIdx", 570, 24, 80, 140);
  StateIdx->OnClick = [this](TObject* S) { StateIdxClick(S); };
  Label1->FocusControl = StateIdx;

  Label2 = makeLabel(this, "Label2", "Sta&rt state", 660, 8, 80);
  StartState = makeControl<TListBox>(this, "StartState", 660, 24, 80, 140);
  StartState->OnClick = [this](TObject* S) { StartStateClick(S); };
  Label2->FocusControl = StartState;

  Label4 = makeLabel(this, "Label4", "L&anguage", 750, 8, 130);
  LanguageCode = makeControl<TListBox>(this, "LanguageCode", 750, 24, 130, 140);
  for (const char* Text : languageItems)
    LanguageCode->Items()->Add(Text);
  LanguageCode->OnClick = [this](TObject* S) { LanguageCodeClick(S); };
  Label4->FocusControl = LanguageCode;

  Label5 = makeLabel(this, "Label5", "Predictor", 890, 8, 170);
  Predictor = makeControl<TListBox>(this, "Predictor", 890, 24, 180, 60);
  for (const char* Text : predictorItems)
    Predictor->Items()->Add(Text);
  Predictor->OnClick = [this](TObject* S) { PredictorClick(S); };
  Label5->FocusControl = Predictor;

  Label3 = makeLabel(this, "Label3", "&Layout", 570, 172, 200);
  Layout = makeControl<TListBox>(this, "Layout", 570, 188, 500, 150);
  for (const char* Text : layoutItems)
    Layout->Items()->Add(Text);
  Layout->OnClick = [this](TObject* S) { LayoutClick(S); };
  Label3->FocusControl = Layout;

  Label6 = makeLabel(this, "Label6", "State title", 570, 346, 200);
  StateTitle = makeControl<TTntEdit>(this, "StateTitle", 570, 362, 280, 22);
  StateTitle->OnChange = [this](TObject* S) { StateTitleChange(S); };
  Label6->FocusControl = StateTitle;

  Label7 = makeLabel(this, "Label7", "Border width", 860, 346, 78);
  MaskEdit1 = makeControl<TMaskEdit>(this, "MaskEdit1", 860, 362, 40, 22);
  MaskEdit1->SetEditMask("09");
  MaskEdit1->SetMaxLength(2);
  MaskEdit1->OnChange = [this](TObject* S) { MaskEdit1Change(S); };
  Label7->FocusControl = MaskEdit1;

  Label8 = makeLabel(this, "Label8", "Dwell time (% of base)", 940, 346, 140);
  DwellFactor = makeControl<TMaskEdit>(this, "DwellFactor", 940, 362, 50, 22);
  DwellFactor->SetEditMask("099;1;_");
  DwellFactor->SetMaxLength(3);
  DwellFactor->OnChange = [this](TObject* S) { DwellFactorChange(S); };
  Label8->FocusControl = DwellFactor;

  CheckBox1 = makeControl<TCheckBox>(this, "CheckBox1", 570, 394, 200, 20);
  CheckBox1->SetCaption("Experiment mode");
  CheckBox1->OnClick = [this](TObject* S) { CheckBox1Click(S); };

  TShape** Swatches[5] = {&Shape1, &Shape2, &Shape3, &Shape4, &Shape5};
  const char* const shapeNames[5] = {"Shape1", "Shape2", "Shape3", "Shape4", "Shape5"};
  for (int I = 0; I < 5; ++I)
    *Swatches[I] = makeControl<TShape>(this, shapeNames[I], 570 + I * 98 + 35, 424, 24, 24);

  Button7 = makeButton(this, "Button7", "Font color", 570, 452, 94);
  Button7->OnClick = [this](TObject* S) { Button7Click(S); };
  Button8 = makeButton(this, "Button8", "Button color", 668, 452, 94);
  Button8->OnClick = [this](TObject* S) { Button8Click(S); };
  Button9 = makeButton(this, "Button9", "Highlight color", 766, 452, 94);
  Button9->OnClick = [this](TObject* S) { Button9Click(S); };
  Button10 = makeButton(this, "Button10", "Bar color", 864, 452, 94);
  Button10->OnClick = [this](TObject* S) { Button10Click(S); };
  Button11 = makeButton(this, "Button11", "Border col.", 962, 452, 94);
  Button11->OnClick = [this](TObject* S) { Button11Click(S); };
  Button12 = makeButton(this, "Button12", "Copy colors from...", 570, 486, 150);
  Button12->OnClick = [this](TObject* S) { Button12Click(S); };

  Button1 = makeButton(this, "Button1", "&New state", 570, 526, 115);
  Button1->OnClick = [this](TObject* S) { Button1Click(S); };
  Button5 = makeButton(this, "Button5", "&Copy this state to...", 690, 526, 160);
  Button5->OnClick = [this](TObject* S) { Button5Click(S); };
  Button2 = makeButton(this, "Button2", "&Delete this state", 855, 526, 125);
  Button2->OnClick = [this](TObject* S) { Button2Click(S); };
  Button6 = makeButton(this, "Button6", "Test for errors", 985, 526, 85);
  Button6->OnClick = [this](TObject* S) { Button6Click(S); };

  Button3 = makeButton(this, "Button3", "Save program", 570, 564, 150);
  Button3->OnClick = [this](TObject* S) { Button3Click(S); };
  Button4 = makeButton(this, "Button4", "Load program", 730, 564, 150);
  Button4->OnClick = [this](TObject* S) { Button4Click(S); };

  // The cells' menu, opened by a right click on a cell.
  ButtonPop = new TPopupMenu(this);
  ButtonPop->Name = "ButtonPop";
  Copyto1 = new TMenuItem(ButtonPop);
  Copyto1->Name = "Copyto1";
  Copyto1->Caption = "&Copy to...";
  ButtonPop->Items()->Add(Copyto1);
  Swapwith1 = new TMenuItem(ButtonPop);
  Swapwith1->Name = "Swapwith1";
  Swapwith1->Caption = "&Swap with...";
  ButtonPop->Items()->Add(Swapwith1);
  Clearbutton1 = new TMenuItem(ButtonPop);
  Clearbutton1->Name = "Clearbutton1";
  Clearbutton1->Caption = "C&lear button";
  Clearbutton1->OnClick = [this](TObject* S) { Clearbutton1Click(S); };
  ButtonPop->Items()->Add(Clearbutton1);
  buildCellMenus();

  ColorDialog1 = new TColorDialog(this);
  ColorDialog1->Name = "ColorDialog1";
  SaveDialog1 = new TSaveDialog(this);
  SaveDialog1->Name = "SaveDialog1";
  OpenDialog1 = new TOpenDialog(this);
  OpenDialog1->Name = "OpenDialog1";
  for (TOpenDialog* D : {static_cast<TOpenDialog*>(SaveDialog1), OpenDialog1}) {
    D->DefaultExt = "qwl";
    D->Filter = "Quillon Layouts|*.qwl|Text files|*.txt";
    D->InitialDir = ".";
  }

  Loaded();
}

TStateForm::~TStateForm()
{
  if (StateForm == this)
    StateForm = nullptr;
}

// ---- Showing a state ------------------------------------------------------------------

void TStateForm::FormCreate(TObject*)
{
  ShowState(0);
  Layout->SetItemIndex(0);
  LayoutClick(Layout);
  Predictor->SetItemIndex(0);
}

void TStateForm::ShowState(int Index)
{
  CurrentState = Index;
  if (!Program.States.count(Index)) {
    Tstate State;
    for (int K = 0; K < 12; ++K)
      State[K] = Tqwbutton();
    State.Title = u"Untitled";
    Program.States[Index] = State;
    Program.Layouts[Index] = wsEDITOR;
  }
  Layout->SetItemIndex(Program.Layouts[Index]);
  LayoutClick(Layout);
  RefreshGrid();
  RefreshStateLists();
  if (m_titleOwner) {
    auto Owner = Program.States.find(*m_titleOwner);
    if (Owner != Program.States.end())
      Owner->second.Title = StateTitle->Text();
  }
  ShowingMark S(m_showing);
  m_titleOwner = Index;
  StateTitle->SetText(Program.States[Index].Title);
  DwellFactor->SetText(IntToStr(Program.States[Index].DwellFactor));
}

void TStateForm::RefreshGrid()
{
  ShowingMark S(m_showing);
  const Tstate State = current();
  for (int K : {0, 4, 8, 1, 5, 9, 2, 6, 10, 3, 7, 11}) {
    auto Found = State.find(K);
    ShowButton(Found == State.end() ? Tqwbutton() : Found->second, cell(K));
  }
  Layout->SetItemIndex(Program.Layouts[CurrentState]);
  LanguageCode->SetItemIndex(Program.Language);
  const Tcolorscheme& C = State.ColorScheme;
  const TColor Colors[5] = {C.Fontcolor, C.Buttoncolor, C.Highlightcolor, C.Barcolor,
                            C.Bordercolor};
  TShape* Swatches[5] = {Shape1, Shape2, Shape3, Shape4, Shape5};
  for (int I = 0; I < 5; ++I)
    Swatches[I]->changeBrush([&](TBrush& B) { B.Color = Colors[I]; });
  MaskEdit1->SetText(IntToStr(State.BorderWidth));
  CheckBox1->SetChecked(Program.Mode == mEXPERIMENT);
}

void TStateForm::AppendNextStateText(const Tqwbutton& Button, WideString& Description)
{
  Description += u"\n";
  if (Button.NextState == -1)
    Description += u"Stays in this state";
  else
    Description += u"Next state on completion: " + number(Button.NextState);
}

void TStateForm::AppendFailStateText(const Tqwbutton& Button, WideString& Description)
{
  Description += u"\n";
  if (Button.NextStateOnEventFail == -1)
    Description += u"Stays in this state on failure";
  else
    Description += u"Next state on failure: " + number(Button.NextStateOnEventFail);
}

void TStateForm::ShowButton(Tqwbutton Button, TTntLabel* Cell)
{
  const WideString& Caption = Button.Caption;
  // The caption followed by one blank, or nothing for an empty caption.
  const WideString Lead = Caption.empty() ? WideString() : Caption + u" ";
  auto enters = [&](const char16_t* What, const WideString& Empty) {
    return Caption.empty() ? Empty : Caption + What + Button.Parameter + u"')";
  };
  WideString D;
  switch (Button.Buttontype) {
  case bMLC:
    D = u"Most likely character #" + number(Button.idx);
    AppendNextStateText(Button, D);
    break;
  case bMLW:
    D = u"Most likely word #" + number(Button.idx);
    AppendNextStateText(Button, D);
    break;
  case bT9MLW:
    D = u"Most likely T9-word #" + number(Button.idx);
    AppendNextStateText(Button, D);
    break;
  case bT9ANDNORMALMLW:
    D = u"Most likely ambiguous/predicted word #" + number(Button.idx);
    AppendNextStateText(Button, D);
    break;
  case bCHAR:
    D = enters(u" (enters letter '", Button.Parameter);
    AppendNextStateText(Button, D);
    break;
  case bWORD:
    D = enters(u" (enters word '", Button.Parameter);
    AppendNextStateText(Button, D);
    break;
  case bJAPCHAR:
    D = enters(u" (enters japanese character '", Button.Parameter);
    AppendNextStateText(Button, D);
    break;
  case bSPACE:
    D = Caption.empty() ? WideString(u"* SPACE *") : Caption + u" (enters space)";
    AppendNextStateText(Button, D);
    break;
  case bBACKSPACE:
    D = Caption.empty() ? WideString(u"* BACKSPACE *") : Caption + u" (performs backspace)";
    AppendNextStateText(Button, D);
    break;
  case bNEWLINE:
    D = Caption.empty() ? WideString(u"* NEWLINE *") : Caption + u" (performs newline)";
    AppendNextStateText(Button, D);
    break;
  case bSTATECHANGE:
    D = Lead + u"(performs goto to state " + number(Button.NextState) + u")";
    break;
  case bJAPACCENT:
    D = Lead + u"(adds japanese accent '";
    if (Button.Accent == jaBALL)
      D += W(AnsiString(1, char(0xDF))) + u"')";
    else if (Button.Accent == jaDOUBLESTROKE)
      D += W(AnsiString(1, char(0xDE))) + u"')";
    AppendNextStateText(Button, D);
    break;
  case bDEAD:
    D = Lead + u"(this button does nothing at all)";
    break;
  case bEVENT:
    D = Caption + u"\nPerforms an event";
    AppendNextStateText(Button, D);
    AppendFailStateText(Button, D);
    break;
  case bCHINESE:
    D = Lead + u"( " + Button.Parameter + u")";
    AppendNextStateText(Button, D);
    break;
  case bENDINPUTSTRINGOK:
  case bENDINPUTSTRINGCANCEL:
  case bSTARTINPUTSTRING:
  case bSTARTADDFROMADDRESSBOOK:
  case bENDADDFROMADDRESSBOOK:
  case bSTARTINPUTTEXT:
  case bENDINPUTTEXTOK:
  case bENDINPUTTEXTCANCEL:
    D = Caption;
    break;
  default:
    LUMIVOX_ASSERT(Button.Buttontype < lumivox::buttonTypeCount);
    break;
  }
  Cell->SetCaption(D);
}

void TStateForm::showCells(Twindowstate Kind)
{
  unsigned Hidden = Kind < lumivox::windowStateCount ? hiddenCells[Kind] : 0;
  for (int K = 0; K < 12; ++K)
    cell(K)->SetVisible((Hidden & (1u << K)) == 0);
}

void TStateForm::LayoutClick(TObject*)
{
  int Item = Layout->ItemIndex();
  if (Item >= 0 && Item < lumivox::windowStateCount) {
    Twindowstate& Kind = Program.Layouts[CurrentState];
    if (Kind != Item) {
      Kind = static_cast<Twindowstate>(Item);
      Program.Modified = true;
    }
  }
  showCells(Program.Layouts[CurrentState]);
}

void TStateForm::RefreshStateLists()
{
  StateIdx->Items()->Clear();
  StartState->Items()->Clear();
  if (CopyColorForm)
    CopyColorForm->StateIdx->Items()->Clear();
  int CurrentPosition = 0;
  int StartPosition = 0;
  int Position = 0;
  for (const auto& [Key, State] : Program.States) {
    AnsiString Text = IntToStr(Key);
    StateIdx->Items()->Add(Text);
    StartState->Items()->Add(Text);
    if (CopyColorForm)
      CopyColorForm->StateIdx->Items()->Add(Text);
    if (Key == CurrentState)
      CurrentPosition = Position;
    if (Key == Program.StartState)
      StartPosition = Position;
    ++Position;
  }
  StateIdx->SetItemIndex(CurrentPosition);
  StartState->SetItemIndex(StartPosition);
}

int TStateForm::keyAtPosition(int Position) const
{
  auto It = Program.States.begin();
  for (int I = 0; I < Position && std::next(It) != Program.States.end(); ++I)
    ++It;
  return It->first;
}

void TStateForm::StateIdxClick(TObject*)
{
  if (Program.States.empty())
    return;
  ShowState(keyAtPosition(StateIdx->ItemIndex()));
}

void TStateForm::StateTitleChange(TObject*)
{
  // The title is stored into its state lazily, but typing it is an edit: a
  // close or load before the next showing must not drop it unasked.
  if (m_showing || !m_titleOwner)
    return;
  auto Owner = Program.States.find(*m_titleOwner);
  if (Owner != Program.States.end() && Owner->second.Title != StateTitle->Text())
    Program.Modified = true;
}

void TStateForm::FormClose(TObject*, TCloseAction& Action)
{
  if (!Program.Modified)
    return;
  if (MessageBoxA(
          "The current layout has unsaved changes - do you really want to close without saving?",
          "Unsaved changes", MB_OKCANCEL) != IDOK)
    Action = caNone;
}

// ---- State commands and layout settings --------------------------------------------------

void TStateForm::Button1Click(TObject*)
{
  AnsiString Answer = InputBox("Enter index for new state", "Index for new state:", "");
  if (Answer.empty())
    return;
  int Index = StrToInt(Answer);
  bool Created = !Program.States.count(Index);
  ShowState(Index);
  if (Created)
    Program.Modified = true;
}

void TStateForm::Button5Click(TObject*)
{
  AnsiString Answer =
      InputBox("Enter index for destination state", "Which state to copy this state to:", "");
  if (Answer.empty())
    return;
  int Destination = StrToInt(Answer);
  if (Program.States.count(Destination) &&
      MessageBoxA("The destination state is already defined - do you want to overwrite it?",
                  "State exists!", MB_OKCANCEL) != IDOK)
    return;
  if (Destination != CurrentState) {
    // The copy gets the title the user sees for the source, typed or stored.
    Tstate Copy = current();
    if (m_titleOwner == CurrentState)
      Copy.Title = StateTitle->Text();
    Program.States.erase(Destination);
    Program.States[Destination] = Copy;
    Program.Modified = true;
  }
  ShowState(Destination);
}

void TStateForm::Button2Click(TObject*)
{
  if (Program.States.size() < 2) {
    MessageBoxA("Can't delete state - there must be at least one state in program!", "Delete error",
                MB_OK);
    return;
  }
  if (MessageBoxA("Do you really want to delete this state?", "Delete state", MB_OKCANCEL) != IDOK)
    return;
  Program.States.erase(CurrentState);
  Program.Layouts.erase(CurrentState);
  int Lowest = Program.States.begin()->first;
  if (Program.StartState == CurrentState)
    Program.StartState = Lowest;
  m_titleOwner.reset();
  Program.Modified = true;
  ShowState(Lowest);
}

void TStateForm::Button6Click(TObject*)
{
  AnsiString Report;
  Tprogram Copy = Program;
  if (ValidateProgram(Copy, Report))
    MessageBoxA("No errors found", "No errors found", MB_OK);
  else
    MessageBoxA(Report, "Found errors", MB_OK);
}

void TStateForm::StartStateClick(TObject*)
{
  if (Program.States.empty())
    return;
  int Key = keyAtPosition(StartState->ItemIndex());
  if (Key != Program.StartState) {
    Program.StartState = Key;
    Program.Modified = true;
  }
}

void TStateForm::SetFontCharset(TControl* Control, int Charset)
{
  if (Control)
    Control->changeFont([&](TFont& F) { F.Charset = Charset; });
}

void TStateForm::SetAllCharsets(int Charset)
{
  SetFontCharset(StateTitle, Charset);
  for (TTntLabel* Cell : Cells)
    SetFontCharset(Cell, Charset);
  if (EditButtonForm) {
    SetFontCharset(EditButtonForm->Caption, Charset);
    SetFontCharset(EditButtonForm->NextState, Charset);
    SetFontCharset(EditButtonForm->NextStateOnEventFail, Charset);
    SetFontCharset(EditButtonForm->IntParameter, Charset);
    SetFontCharset(EditButtonForm->Parameter, Charset);
    SetFontCharset(EditButtonForm->idx, Charset);
  }
}

void TStateForm::LanguageCodeClick(TObject*)
{
  int Item = LanguageCode->ItemIndex();
  if (Item < 0 || Item >= lumivox::languageCount)
    return; // nothing chosen: the language stays
  if (Program.Language != Item) {
    Program.Language = static_cast<Tlayoutlanguage>(Item);
    Program.Modified = true;
  }
  int Charset = DEFAULT_CHARSET;
  if (Item == Japanese)
    Charset = SHIFTJIS_CHARSET;
  else if (Item == Chinese || Item == ChineseNew)
    Charset = GB2312_CHARSET;
  SetAllCharsets(Charset);
}

void TStateForm::PredictorClick(TObject*)
{
  int Item = Predictor->ItemIndex();
  if (Item < 0 || Item >= lumivox::predictorCount || Program.Predictor == Item)
    return;
  Program.Predictor = static_cast<Tpredictor>(Item);
  Program.Modified = true;
}

void TStateForm::CheckBox1Click(TObject*)
{
  if (m_showing)
    return;
  Tmode Mode = CheckBox1->Checked() ? mEXPERIMENT : mNORMAL;
  if (Program.Mode != Mode) {
    Program.Mode = Mode;
    Program.Modified = true;
  }
}

void TStateForm::MaskEdit1Change(TObject*)
{
  if (m_showing)
    return;
  int Value = boxNumber(MaskEdit1);
  Tstate& State = current();
  if (State.BorderWidth != Value) {
    State.BorderWidth = Value;
    Program.Modified = true;
  }
}

void TStateForm::DwellFactorChange(TObject*)
{
  if (m_showing)
    return;
  int Value = boxNumber(DwellFactor);
  Tstate& State = current();
  if (State.DwellFactor != Value) {
    State.DwellFactor = Value;
    Program.Modified = true;
  }
}

// ---- Colours ----------------------------------------------------------------------------

void TStateForm::pickStateColor(TColor Tcolorscheme::*Member)
{
  TColor& Color = current().ColorScheme.*Member;
  ColorDialog1->Color = Color;
  if (ColorDialog1->Execute() && ColorDialog1->Color != Color) {
    Color = ColorDialog1->Color;
    Program.Modified = true;
  }
  RefreshGrid();
}

void TStateForm::Button7Click(TObject*)
{
  pickStateColor(&Tcolorscheme::Fontcolor);
}
void TStateForm::Button8Click(TObject*)
{
  pickStateColor(&Tcolorscheme::Buttoncolor);
}
void TStateForm::Button9Click(TObject*)
{
  pickStateColor(&Tcolorscheme::Highlightcolor);
}
void TStateForm::Button10Click(TObject*)
{
  pickStateColor(&Tcolorscheme::Barcolor);
}
void TStateForm::Button11Click(TObject*)
{
  pickStateColor(&Tcolorscheme::Bordercolor);
}

void TStateForm::setColors(const std::array<TColor, 5>& Colors)
{
  Tcolorscheme Scheme{Colors[0], Colors[1], Colors[2], Colors[3], Colors[4]};
  Tcolorscheme& Current = current().ColorScheme;
  if (Current != Scheme) {
    Current = Scheme;
    Program.Modified = true;
  }
}

void TStateForm::Button12Click(TObject*)
{
  if (!CopyColorForm || CopyColorForm->ShowModal() != mrOk)
    return;
  setColors(CopyColorForm->Colors);
  RefreshGrid();
}

// ---- Save and load ------------------------------------------------------------------------

void TStateForm::Button3Click(TObject*)
{
  ShowState(CurrentState); // stores the title box into its state
  if (!LastFileName.empty() && FileExists(LastFileName))
    SaveDialog1->FileName = LastFileName;
  // Saving over a file other than the one opened asks first; No chooses again.
  for (;;) {
    if (!SaveDialog1->Execute())
      return;
    const std::filesystem::path Chosen = lumivox::mapPath(SaveDialog1->FileName);
    std::error_code Ec;
    const bool Opened = !LastFileName.empty() &&
                        std::filesystem::equivalent(Chosen, lumivox::mapPath(LastFileName), Ec);
    if (!std::filesystem::exists(Chosen, Ec) || Opened ||
        MessageBoxW(lumivox::ansiToWide(Chosen.filename().string()) +
                        u" already exists.\nDo you want to replace it?",
                    u"Confirm Save As", MB_YESNO | MB_ICONWARNING) == IDYES)
      break;
  }
  // Modified is cleared only when the file was written whole.
  Program.SaveProgram(lumivox::ansiToWide(SaveDialog1->FileName));
}

void TStateForm::Button4Click(TObject*)
{
  if (Program.Modified && MessageBoxA("The current layout has unsaved changes - do you really want "
                                      "to load without saving these changes?",
                                      "Unsaved changes", MB_OKCANCEL) != IDOK)
    return;
  if (!OpenDialog1->Execute())
    return;
  AnsiString FileName = OpenDialog1->FileName;
  // A file that cannot be read leaves the layout, the screen and the name of
  // the last good load as they were; the loop shows the error.
  Program.LoadProgram(FileName);
  LastFileName = FileName;
  m_titleOwner.reset(); // the box's text belongs to the layout that went
  if (!Program.States.count(Program.StartState))
    Program.States[Program.StartState] = Tstate();
  {
    ShowingMark S(m_showing);
    StateTitle->SetText(Program.States[Program.StartState].Title);
  }
  ShowState(Program.StartState);
  Predictor->SetItemIndex(Program.Predictor);
  RefreshGrid();
  Program.Modified = false;
}
