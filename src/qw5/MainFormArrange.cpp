// The arrangement of the main window: the twelve grid buttons, their common
// caption size, colours and dwell times, and the working area of the window
// kind with the cells it covers. Every call starts from the client size, the
// current state and its window kind.
#include "qw5/QwUnit.h"

#include "qw5/dasher/DasherArea.h"

#include "controls/BoolIniFileItem.h"
#include "controls/IntIniFileItem.h"
#include "controls/KqEdit.h"
#include "controls/KqEditField.h"
#include "controls/KqLabel.h"
#include "controls/MyAssert.h"
#include "controls/UCLabelComponent.h"
#include "controls/YNform.h"
#include "platform/os/CodePage.h"
#include "platform/os/Files.h"
#include "platform/os/Sound.h"
#include "platform/vcl/Canvas.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Timer.h"
#include "platform/vcl/TntStdCtrls.h"
#include "qw5/CaptionFitting.h"
#include "qw5/QwUnitFiles.h"
#include "qw5/Translation.h"
#include "qw5/mail/MailArea.h"
#include "qw5/mail/MailListView.h"
#include "qw5/textentry/IMEControl.h"
#include "qw5/textentry/TextEntryValues.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>

namespace {

// Sizes the Title column of the music list: a title of ordinary length.
constexpr const char* MusicTitleSample = "The quick brown fox jumps over the lazy do";

int percentOf(int Percent, int Ms)
{
  return static_cast<int>(static_cast<std::int64_t>(Percent) * Ms / 100);
}

using Cells = std::array<bool, 12>; // true: the button is shown

Cells hiding(std::initializer_list<int> Hidden)
{
  Cells Shown;
  Shown.fill(true);
  for (int k : Hidden)
    Shown[static_cast<std::size_t>(k)] = false;
  return Shown;
}

const Cells ColumnsAB = hiding({0, 1, 4, 5, 8, 9});
const Cells ColumnsABC = hiding({0, 1, 2, 4, 5, 6, 8, 9, 10});
const Cells A1B1 = hiding({0, 1});
const Cells Row1 = hiding({0, 1, 2, 3});
const Cells A1B1A2B2 = hiding({0, 1, 4, 5});

int textWidthIn(TControl* Control, const AnsiString& Text)
{
  TCanvas Canvas;
  Canvas.Font = Control->Font();
  return Canvas.TextWidth(Text);
}

void setColumn(TListView* List, int Index, int Width)
{
  if (Index < List->Columns()->Count())
    List->Columns()->Items(Index)->Width = Width;
}

// The list's first item is selected and shown when the list has items and
// none is selected.
void selectFirstItem(TListView* List)
{
  if (List->Items()->Count() == 0 || List->Selected())
    return;
  List->Items()->Item(0)->SetSelected(true);
  List->Items()->Item(0)->MakeVisible(false);
}

// The list's selection handler is run for its selected item, so that the
// preview shows it also when the selection was already there.
void previewSelected(TListView* List)
{
  if (List->Items()->Count() > 0 && List->Selected() && List->OnSelectItem)
    List->OnSelectItem(List, List->Selected(), true);
}

} // namespace

TUCLabelComponent* TMainForm::ButtonByIndex(int k) const
{
  MyAssert(k >= 0 && k < 12, "TMainForm::ButtonByIndex - index out of range");
  return UCLabel[static_cast<std::size_t>(k)];
}

void TMainForm::StyleGridButton(TUCLabelComponent& Button)
{
  Button.changeFont([](TFont& F) { F.Name = "Arial"; });
  Button.SetWordWrap(true);
  // The highlight is what shows a click or scan user which button the
  // pointer is on; the state's colours give its colour.
  Button.Highlight = true;
  Button.HighlightColor = clPurple;
  Button.BarColor = clWhite;
  Button.EyePauseToClick = 1500;
  Button.EyeStepsOnBar = 10;
  Button.BorderWidth = 10;
  Button.ZoomToFontsize = 10;
  Button.SetBreakTimeForDoubleDwell(500);
  Button.OnDoubleDwell = [this](TObject* S) { UCLabel1DoubleDwell(S); };
}

void TMainForm::UCLabel1DoubleDwell(TObject*)
{
  const std::filesystem::path Sound = lumivox::mapPath("ddwell_start.wav");
  std::error_code Ec;
  if (std::filesystem::is_regular_file(Sound, Ec))
    lumivox::playWaveFile(Sound, true);
}

void TMainForm::PlaceButton(int Column, int Row, int FontSize, int ZoomSize)
{
  const int W = ClientWidth() / 4;
  const int H = ClientHeight() / 3;
  const int k = Column + 4 * Row;
  TUCLabelComponent* B = ButtonAt(Column, Row);
  B->SetBounds(Column * W, Row * H, W, H);
  // Looked up, not indexed: arranging must not make up states a later
  // change would then find.
  Tcolorscheme Colors;
  int Border = 1;
  if (const auto State = states.find(CurrentStateId); State != states.end()) {
    Colors = State->second.ColorScheme;
    Border = State->second.BorderWidth;
    if (const auto Button = State->second.find(k);
        Button != State->second.end() && Button->second.OverrideStateColors)
      Colors = Button->second.ColorScheme;
  }
  TFont F = B->Font();
  F.Color = Colors.Fontcolor;
  B->SetFont(F);
  B->HighlightColor = Colors.Highlightcolor;
  B->SetFaceColor(Colors.Buttoncolor);
  B->BarColor = Colors.Barcolor;
  B->BorderColor = Colors.Bordercolor;
  B->BorderWidth = Border;
  B->SetFontSize(FontSize);
  B->ZoomToFontsize = ZoomSize;
}

void TMainForm::SetButtonsVisible(const std::array<bool, 12>& Visible)
{
  for (int k = 0; k < 12; ++k)
    ButtonByIndex(k)->NewSetVisible(Visible[static_cast<std::size_t>(k)]);
}

void TMainForm::DisableMouseClicks()
{
  for (TUCLabelComponent* B : UCLabel)
    B->DisableMouseClick = true;
}

void TMainForm::PlaceMailHeaderField(TControl* Label, TControl* Field, int Top, int Left, int Right)
{
  Label->SetBounds(0, Top, Label->Width(), Label->Height());
  Field->SetBounds(Left, Top, Right - Left, Field->Height());
}

void TMainForm::ShowMailHeaderFields(bool Show)
{
  for (TControl* C : std::initializer_list<TControl*>{FromLabel, From, ToLabel, To, SubjectLabel,
                                                      Subject, CCLabel, CC, BCCLabel, BCC})
    C->SetVisible(Show);
}

void TMainForm::ArrangeLayout()
{
  // The button under a resting pointer now stands for something else: it
  // presses only once the pointer has left it and come back.
  for (TUCLabelComponent* B : UCLabel)
    B->WaitForNewEntry();
  placeGrid();
  applyDwellTimes();
  // The stop label copies a placed button, so it follows the grid.
  StopLabel->SetFont(UCLabel[0]->Font());
  StopLabel->SetBoundsRect(UCLabel[7]->BoundsRect());
  placeWorkingAreas();
  sizeListColumns();
  // The mail kinds place their body below the header rows: these come first.
  const int HeaderBottom = placeMailHeader();
  showCommonControls();
  if (CurrentWindowType <= wsCHINESE)
    showWindowKind(HeaderBottom);
  placeCandidateLabel();
  // Dasher's window is not ours: it is put over its panel, or away.
  if (m_dasher)
    m_dasher->follow();
}

void TMainForm::placeGrid()
{
  // One caption size for the grid, measured at the buttons' present bounds;
  // a button whose caption needs less gets its own.
  int S = 1024;
  for (int Column = 0; Column < 4; ++Column)
    for (int Row = 0; Row < 3; ++Row)
      S = std::min(S, FitFontSize(*ButtonAt(Column, Row)));
  S = std::max(S, 1); // fitting never goes below 5 unless a font starts there
  S = std::max(S, UserDefineMinFontSize->Default);
  const int Z = std::max(2, std::min(S, 10));
  for (int Column = 0; Column < 4; ++Column)
    for (int Row = 0; Row < 3; ++Row) {
      PlaceButton(Column, Row, S, Z);
      const int F = FitFontSize(*ButtonAt(Column, Row));
      if (F < S)
        PlaceButton(Column, Row, F, Z);
    }
}

void TMainForm::applyDwellTimes()
{
  if (!IsDwellActive())
    return;
  const auto State = states.find(CurrentStateId);
  const int StateFactor = State == states.end() ? 100 : State->second.DwellFactor;
  for (int k = 0; k < 12; ++k) {
    TUCLabelComponent* B = ButtonByIndex(k);
    B->EyePauseToClick = percentOf(StateFactor, CurrentDwell);
    B->SetAccumulateDwellTime(AccumulateDwellTime->Default != 0);
    B->SetBarAction(BarAction->Default == 1);
    if (State == states.end())
      continue;
    if (const auto Button = State->second.find(k);
        Button != State->second.end() && Button->second.DwellFactor != 100)
      B->EyePauseToClick = percentOf(Button->second.DwellFactor, CurrentDwell);
  }
  StopLabel->EyePauseToClick = GlobalEyePauseToClick;
}

// Where each working area stands unless its kind says otherwise.
void TMainForm::placeWorkingAreas()
{
  const int W = ClientWidth() / 4;
  const int H = ClientHeight() / 3;
  Editor->SetBounds(0, 0, W - 1, H - 1);
  PDFBrowser->SetBounds(0, 0, 3 * W - 1, 3 * H - 1);
  PDFBrowser->SetVisible(false);
  MP3InfoWin->SetBounds(0, 0, 2 * W - 1, H - 1);
  InputCaption->SetBounds(10, 20, W - 11, 20);
  Scrollbg->SetBounds(W, 2 * H, 2 * W - 1, H - 1);
  TrackBar1->SetBounds(10, lumivox::truncatedProduct(H, 0.3), 2 * W - 20, TrackBar1->Height());
  MusicList->SetBounds(0, 0, 3 * W + 1, H - 1);
  MP3ListWin->SetBounds(3 * W, 0, W - 1, H - 1);
  if (MP3ListWin->Columns()->Count() > 0)
    MP3ListWin->Columns()->Items(0)->Caption =
        lumivox::wideToAnsi(TheTranslation.Get(93, u"Current list"));
  VideoPanel->SetAlign(alCustom);
  VideoPanel->SetBounds(0, 0, 4 * W, 2 * H - 1);
  VideoPanel->Realign();
  VideoPanel->Realign();
  WindowsMediaPlayer1->SetParent(VideoPanel);
  WindowsMediaPlayer1->SetAlign(alCustom);
  WindowsMediaPlayer1->SetBounds(0, 0, 4 * W, 2 * H + 40);
  VideoPanel->Realign();
  WindowsMediaPlayer1->SetBounds(0, 0, 4 * W, 2 * H + 40);
  MP3InfoWin->SetReadOnly(true);
  ConfigWindow->SetReadOnly(true);
  DasherPanel->SetBounds(0, 0, 2 * W - 2, 3 * H - 1);
  // Below the caption, so after it.
  Input->SetBounds(0, InputCaption->Top() + InputCaption->Height() + 1, 2 * W - 1, Input->Height());
  FileList->SetBounds(0, 0, 2 * W + 1, 2 * H - 1);
  Browser->SetBounds(0, 0, 2 * W, ClientHeight());
  MailList->SetBounds(0, 0, ClientWidth(), H - 1);
  for (TMailListView* L : {Addressbook, DestinationAddresses})
    L->SetBounds(0, InputCaption->Height() + 1, 2 * W - 1,
                 ClientHeight() - InputCaption->Height() - 1);
}

// The columns, each list measuring with its own font; after the lists'
// bounds, which their widths come from.
void TMainForm::sizeListColumns()
{
  const int W = ClientWidth() / 4;
  {
    const int d = std::min(textWidthIn(FileList, "99-99-999999"), FileList->Width() - 50);
    setColumn(FileList, 1, d);
    setColumn(FileList, 0, FileList->ClientWidth() - d - 1);
  }
  {
    const int m = std::min(textWidthIn(MusicList, MusicTitleSample), MusicList->Width() - 50);
    setColumn(MusicList, 1, m);
    setColumn(MusicList, 2, 0);
    setColumn(MusicList, 0, MusicList->ClientWidth() - m - 1);
  }
  setColumn(MP3ListWin, 0, W - 5);
  for (TTntLabel* P : PredLabel)
    P->SetVisible(false);
  {
    const int d = std::min(textWidthIn(MailList, "99-99-999999") + 50, MailList->Width() - 50);
    setColumn(MailList, 2, d);
    const int r = MailList->ClientWidth() - d - 1;
    setColumn(MailList, 0, r / 2 - 1);
    setColumn(MailList, 1, r / 2);
  }
  for (TMailListView* L : {Addressbook, DestinationAddresses})
    setColumn(L, 0, L->ClientWidth() - 1);
}

// The mail header rows: From, To, Subject, CC, BCC; the bottom of the last.
int TMainForm::placeMailHeader()
{
  int X = 0;
  for (TControl* L :
       std::initializer_list<TControl*>{FromLabel, ToLabel, CCLabel, BCCLabel, SubjectLabel})
    X = std::max(X, L->Width());
  X += 1;
  const int Right = ClientWidth() / 2;
  int Top = 0;
  if (CurrentWindowType != wsSHOWOUTGOINGMAIL) {
    PlaceMailHeaderField(FromLabel, From, Top, X, Right);
    Top = From->Top() + From->Height() + 1;
  }
  PlaceMailHeaderField(ToLabel, To, Top, X, Right);
  Top = To->Top() + To->Height() + 1;
  PlaceMailHeaderField(SubjectLabel, Subject, Top, X, Right);
  Top = Subject->Top() + Subject->Height() + 1;
  PlaceMailHeaderField(CCLabel, CC, Top, X, Right);
  Top = CC->Top() + CC->Height() + 1;
  PlaceMailHeaderField(BCCLabel, BCC, Top, X, Right);
  return BCC->Top() + BCC->Height() + 1;
}

// The controls every window kind decides on, also those past wsCHINESE.
void TMainForm::showCommonControls()
{
  const Twindowstate Kind = CurrentWindowType;
  WWWScrollTimer->SetEnabled(Kind == wsBROWSER || Kind == wsWEBBROWSER || Kind == wsWEBBROWSER1);
  PrevLinkLabel->SetVisible(false);
  NextLinkLabel->SetVisible(false);
  TrackBar1->SetVisible(Kind == wsCONFIGSCROLL);
  Scrollbg->SetVisible(Kind == wsCONFIGSCROLL);
  UCEditor->SetVisible(false);
}

void TMainForm::showWindowKind(int HeaderBottom)
{
  // Taken before the hiding: the input method's rules look at what was shown.
  const ShownBefore Before{Editor->Visible(), ConfigWindow->Visible(), Input->Visible()};
  hideWorkingAreas();
  SetButtonsVisible(showWorkingArea(Before, HeaderBottom));
}

void TMainForm::hideWorkingAreas()
{
  const Twindowstate Kind = CurrentWindowType;
  // Kinds that leave a control as it was keep it out of this list.
  const bool KeepBrowser = Kind == wsSHOWFILELISTWITHOUTDATA || Kind == wsMUSIC;
  const bool KeepStop = Kind == wsSHOWFILELISTWITHOUTDATA;
  const bool KeepInput = Kind == wsPDFREADER || Kind == wsLISTEDITOR || Kind == wsMOVIE;
  for (TControl* C : std::initializer_list<TControl*>{
           Editor, ConfigWindow, InputCaption, ShowFile, FileList, MailList, Addressbook,
           DestinationAddresses, PDFBrowser, MusicList, MP3ListWin, MP3InfoWin, VideoPanel,
           WindowsMediaPlayer1, DasherPanel, RestoreLabel})
    C->SetVisible(false);
  ShowMailHeaderFields(false);
  if (!KeepBrowser)
    Browser->SetVisible(false);
  if (!KeepStop)
    StopLabel->SetVisible(false);
  if (!KeepInput)
    Input->SetVisible(false);
}

// While the input method types into a control that is already shown, it
// stays bound and its view stays where the user has it.
void TMainForm::showEditControl(TWinControl* Control, bool WasShown)
{
  if (TextEntry.ImeInputActive && WasShown) {
    Control->SetVisible(true);
  } else {
    IME->Attach(Control->Handle());
    Control->Perform(EM_SCROLLCARET, 0, 0);
    Control->SetVisible(true);
  }
  SetActiveControl(Control);
}

void TMainForm::showInputLine(bool WasShown)
{
  InputCaption->SetVisible(true);
  if (!(TextEntry.ImeInputActive && WasShown)) {
    IME->Attach(Input->Handle());
    Input->SetVisible(true);
  }
  Input->SetVisible(true);
  SetActiveControl(Input);
}

void TMainForm::showList(TListView* List)
{
  List->SetVisible(true);
  selectFirstItem(List);
  SetActiveControl(List);
}

void TMainForm::showMailBody(int HeaderBottom)
{
  ShowFile->SetBounds(0, HeaderBottom + 1, ClientWidth() / 2, ClientHeight() - HeaderBottom - 1);
  ShowFile->SetVisible(true);
}

void TMainForm::showBrowser(int Width, int Height)
{
  Browser->SetBounds(0, 0, Width, Height);
  Browser->SetVisible(true);
  SetActiveControl(Browser);
}

void TMainForm::showMinimized()
{
  RestoreLabel->SetBounds(0, 0, Width(), Height());
  RestoreLabel->BarColor = static_cast<TColor>(0);
  RestoreLabel->SetColor(clBlack);
  RestoreLabel->Highlight = false;
  RestoreLabel->SetVisible(true);
}

// The working area of the window kind; the grid cells it leaves shown.
std::array<bool, 12> TMainForm::showWorkingArea(const ShownBefore& Before, int HeaderBottom)
{
  const int W = ClientWidth() / 4;
  const int H = ClientHeight() / 3;
  switch (CurrentWindowType) {
  case wsEDITOR:
    Editor->SetBounds(1, 1, W - 1, H - 1);
    showEditControl(Editor, Before.Editor);
    return hiding({0});
  case wsEDITOR2:
  case wsPROBEDITOR:
  case wsCHINESE:
    Editor->SetBounds(1, 1, 2 * W - 1, H - 1);
    showEditControl(Editor, Before.Editor);
    return A1B1;
  case wsCONFIG:
    ConfigWindow->SetBounds(1, 1, 2 * W - 1, H - 1);
    showEditControl(ConfigWindow, Before.Config);
    return A1B1;
  case wsCONFIGSCROLL:
    ConfigWindow->SetBounds(1, 1, 2 * W - 1, H - 1);
    showEditControl(ConfigWindow, Before.Config);
    return hiding({0, 1, 9, 10});
  case wsINPUT:
  case wsPROBINPUT:
    showInputLine(Before.Input);
    return A1B1;
  case wsFILELIST:
    ShowFile->SetBounds(0, 2 * H, ClientWidth() / 2, H - 1);
    ShowFile->SetVisible(true);
    showList(FileList);
    previewSelected(FileList);
    return ColumnsAB;
  case wsMAILLIST:
    showList(MailList);
    return Row1;
  case wsSHOWMAIL:
    ShowMailHeaderFields(true);
    showMailBody(HeaderBottom);
    return ColumnsAB;
  case wsSHOWOUTGOINGMAIL:
    m_mail->ShowOutgoingMail();
    ShowMailHeaderFields(true);
    FromLabel->SetVisible(false);
    From->SetVisible(false);
    showMailBody(HeaderBottom);
    return ColumnsAB;
  case wsSHOWADDRESSBOOK:
    InputCaption->SetVisible(true);
    showList(Addressbook);
    return ColumnsAB;
  case wsSHOWENTEREDADDRESSES:
    InputCaption->SetVisible(true);
    showList(DestinationAddresses);
    return ColumnsAB;
  case wsALLBUTTONS:
    return hiding({});
  case wsBROWSER:
    showBrowser(2 * W, ClientHeight());
    return ColumnsAB;
  case wsSHOWFILELISTWITHOUTDATA:
    showList(FileList);
    return A1B1A2B2;
  case wsPDFREADER:
    PDFBrowser->SetBounds(0, 0, 3 * W - 1, 3 * H - 1);
    PDFBrowser->SetVisible(true);
    SetActiveControl(PDFBrowser);
    return ColumnsABC;
  case wsLISTEDITOR:
    MusicList->SetVisible(true);
    MP3ListWin->SetVisible(true);
    SetActiveControl(MusicList);
    return Row1;
  case wsMOVIE:
    VideoPanel->SetVisible(true);
    WindowsMediaPlayer1->SetVisible(true);
    return hiding({0, 1, 2, 3, 4, 5, 6, 7});
  case wsMUSICLIST:
    ShowFile->SetBounds(0, 2 * H, ClientWidth() / 2, H - 1);
    showList(MusicList);
    previewSelected(MusicList);
    return hiding({0, 1, 2});
  case wsMUSIC:
    MP3InfoWin->SetVisible(true);
    SetActiveControl(MP3InfoWin);
    return A1B1;
  case wsWEBEDITOR:
    showBrowser(2 * W, 2 * H);
    return A1B1A2B2;
  case wsMINIMIZE:
    showMinimized();
    return Cells{};
  case wsDASHER:
    DasherPanel->SetVisible(true);
    return ColumnsAB;
  case wsWEBBROWSER:
    showBrowser(3 * W, 3 * H);
    return ColumnsABC;
  case wsWEBBROWSER1:
    showBrowser(3 * W, 2 * H);
    return hiding({0, 1, 2, 4, 5, 6});
  default:
    return hiding({});
  }
}

// The candidate label stands over button C1, its caption a size larger.
void TMainForm::placeCandidateLabel()
{
  TFont Candidate = LabelCandidate->Font();
  Candidate.SetSize(lumivox::truncatedProduct(UCLabel[2]->Font().Size(), 1.2));
  LabelCandidate->SetFont(Candidate);
  LabelCandidate->SetBoundsRect(UCLabel[2]->BoundsRect());
}

void TMainForm::FormResize(TObject*)
{
  lumivox::qw5::unitFiles().MainLog << "WINDOWRESIZE: Size is now " << Width() << " by " << Height()
                                    << " , position is " << Left() << " , " << Top() << "\r\n";
  ArrangeLayout();
  // Minimised, the window has no size of its own: saving it would start the
  // next run as a sliver.
  if (WindowState() == wsMinimized)
    return;
  LumivoxWidth->SetValue(Width());
  LumivoxHeight->SetValue(Height());
  LumivoxTop->SetValue(Top());
  LumivoxLeft->SetValue(Left());
  LumivoxWidth->Save();
  LumivoxHeight->Save();
  LumivoxTop->Save();
  LumivoxLeft->Save();
}
