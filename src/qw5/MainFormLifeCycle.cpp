/*
 * Builds the main window, brings it from its settings to a first usable screen, and saves what
 * must outlive it on the way out. The constructor makes the controls, timers and language
 * components; Startup then applies the settings and puts a layout's tables in force, and the first
 * activation shows StartState and looks for the eye tracker. Closing has two steps: FormClose
 * stops timers and keeps the window's place while a message can still be shown, and FormDestroy
 * saves the volume and the learned words when none can. Tracker messages come in through Dispatch,
 * and answers go to the window kept in MasterWindow.
 */
#include "qw5/QwUnit.h"
#include "qw5/web/WebArea.h"

#include "controls/BoolIniFileItem.h"
#include "controls/IntIniFileItem.h"
#include "controls/KqAutoCorrect.h"
#include "controls/KqEdit.h"
#include "controls/KqEditField.h"
#include "controls/KqIniFile.h"
#include "controls/KqLabel.h"
#include "controls/KqMenu.h"
#include "controls/StringIniFileItem.h"
#include "controls/UCLabelComponent.h"
#include "language/BigCharPred.h"
#include "language/BigWordPred.h"
#include "language/KqLanguage.h"
#include "language/LanguageChecks.h"
#include "platform/os/Clock.h"
#include "platform/os/CodePage.h"
#include "platform/os/Files.h"
#include "platform/pdf/PdfView.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Mouse.h"
#include "platform/vcl/Timer.h"
#include "platform/vcl/TntStdCtrls.h"
#include "qw5/EyeTrackerLink.h"
#include "qw5/GazeMessageBoxes.h"
#include "qw5/QwUnitFiles.h"
#include "qw5/StartupPointerHold.h"
#include "qw5/Translation.h"
#include "qw5/mail/MailListView.h"
#include "qw5/speech/SpeechArea.h"
#include "qw5/textentry/IMEControl.h"
#include "speech/Voice.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <exception>
#include <filesystem>
#include <optional>

UnitState Unit;
TMainForm* MainForm = nullptr;

namespace {

// The form is passed to the constructor as the owner and is then made the parent too. By VCL rules
// the owner frees its components, so the pointers kept in the form's fields are not deleted by
// hand. A later SetParent, such as FormCreate's, changes where the control is drawn and leaves the
// owner as it was.
template <class T> T* place(TMainForm* Form, const char* Name)
{
  auto* C = new T(Form);
  C->Name = Name;
  C->SetParent(Form);
  return C;
}

} // namespace

// The order of the steps matters. The input-method controller needs the Editor's window, the edit
// fields need Lang, CharPred needs WordPred, and makeEventOperations needs Voice, so each is made
// before it is used. No layout is loaded here: the language components exist but get their
// language later, from useLayout.
TMainForm::TMainForm(TComponent* AOwner) : TForm(AOwner)
{
  Name = "MainForm";
  SetCaption("Lumivox");
  FormStyle = fsStayOnTop;
  KeyPreview = true;
  Position = poDefault;
  SetBounds(100, 100, 800, 600);
  buildSettings();
  buildControls();
  buildTimers();
  wireScan();
  wireEyeNavigation();
  // The controller is given the address of TextEntry.ImeInputActive, so that flag has to outlive
  // it. This first one serves until useLayout closes it and makes another for the loaded layout.
  IME = std::make_unique<TIMEControl>(Editor->Handle(), &TextEntry.ImeInputActive);

  Lang = new TKqLanguage(this);
  Lang->Name = "Lang";
  Lang->OnLoadFailed = [this](TObject* S, const AnsiString& F) { LangLoadFailed(S, F); };
  WordPred = new TBigWordPred(this);
  WordPred->Name = "WordPred";
  CharPred = new TBigCharPred(this);
  CharPred->Name = "CharPred";
  CharPred->WordPred = WordPred; // its letters start with those of the expected words
  AutoCorrect = new TKqAutoCorrect(this);
  AutoCorrect->Name = "AutoCorrect";
  // Lang and AutoCorrect share one handler because the empty form of their files is the same;
  // WordPredLoadFailed writes a different one.
  AutoCorrect->OnLoadFailed = [this](TObject* S, const AnsiString& F) { LangLoadFailed(S, F); };
  Voice = new TVoice(this);
  Voice->Name = "Voice";
  makeEventOperations(); // the speech area works on the voice
  Editor->Language = Lang;
  Editor->AutoCorrector = AutoCorrect;
  AutoCorrect->Language = Lang; // its character set folds the words it looks up
  Input->Language = Lang;
  ShowFile->Language = Lang;
  UCEditor->Language = Lang;
  for (TKqEditField* F : {From, To, CC, BCC, Subject})
    F->Language = Lang;

  // The form's handlers are set only now, when the controls and language components exist. The
  // SetBounds call above therefore cannot run FormResize on a half-built window.
  OnCreate = [this](TObject* S) { FormCreate(S); };
  OnActivate = [this](TObject* S) { FormActivate(S); };
  OnClose = [this](TObject* S, TCloseAction& A) { FormClose(S, A); };
  OnDestroy = [this](TObject* S) { FormDestroy(S); };
  OnResize = [this](TObject* S) { FormResize(S); };
  OnMouseDown = [this](TObject* S, TMouseButton B, TShiftState Sh, int X, int Y) {
    FormMouseDown(S, B, Sh, X, Y);
  };
  // No tracker is known yet. FindEyeTracker or a hello message fills in MasterWindow, and until
  // then postToTracker sends nothing.
  MasterWindow = nullptr;
  TrackerHelloSent = false;
  bindEditorEvents();
  bindStatisticsEvents();
  // The value is a raw counter reading in ticks, not in milliseconds; a time span needs the
  // difference of two readings divided by the counter's frequency.
  QueryPerformanceCounter(&GlobalClockStart);
  // In the VCL, Loaded is called once a form has been read from its resource. This form is built
  // in code, so the call is made here, after the last property is set.
  Loaded();
}

// Defaulted here and not in the class, because destroying the unique_ptr in IME needs the complete
// TIMEControl type, which this file includes.
TMainForm::~TMainForm() = default;

// Makes each control once, with a name and a parent, and then hides the working areas in one pass.
// A new working area has to be added to the hiding list as well, or it shows before any state has
// asked for it.
void TMainForm::buildControls()
{
  static const char* const Names[12] = {"UCLabel1", "UCLabel2",  "UCLabel3",  "UCLabel4",
                                        "UCLabel5", "UCLabel6",  "UCLabel7",  "UCLabel8",
                                        "UCLabel9", "UCLabel10", "UCLabel11", "UCLabel12"};
  for (int k = 0; k < 12; ++k) {
    TUCLabelComponent* B = place<TUCLabelComponent>(this, Names[k]);
    // Tag holds the button's index from 0 to 11, the same index as in UCLabel, and it is what
    // LogButtonEnter is given.
    B->Tag = k;
    // Four columns and three rows of 200 by 200 fill the 800 by 600 window set in the constructor.
    // Button 5 gives 5 % 4 = 1 and 5 / 4 = 1, so it stands at (200, 200), the second column of the
    // second row.
    B->SetBounds((k % 4) * 200, (k / 4) * 200, 200, 200);
    B->OnClick = [this](TObject* S) { Label1Click(S); };
    // B is captured by value, so each handler keeps its own button.
    B->OnEnter = [this, B](TObject*) { LogButtonEnter(B->Tag); };
    StyleGridButton(*B);
    UCLabel[static_cast<std::size_t>(k)] = B;
  }
  StopLabel = place<TKqLabel>(this, "StopLabel");
  StopLabel->SetVisible(false);
  // The one button of the minimised window: its press, dwelt or clicked, is
  // the press that restores the window.
  RestoreLabel = place<TUCLabelComponent>(this, "RestoreLabel");
  // The grid's second button also has Tag 1 and the same click handler, so Label1Click cannot tell
  // the two apart by Tag alone.
  RestoreLabel->Tag = 1;
  RestoreLabel->SetCaption(u"Restore");
  RestoreLabel->SetColor(clBlack);
  RestoreLabel->changeFont([](TFont& F) {
    F.Color = clWhite;
    F.Name = "Arial";
  });
  RestoreLabel->SetWordWrap(true);
  RestoreLabel->Highlight = true;
  RestoreLabel->HighlightColor = clGrayText;
  RestoreLabel->BorderColor = clWhite;
  RestoreLabel->EyePauseToClick = 1500;
  RestoreLabel->EyeStepsOnBar = 10;
  RestoreLabel->BorderWidth = 10;
  RestoreLabel->ZoomToFontsize = 10;
  RestoreLabel->SetBreakTimeForDoubleDwell(500);
  RestoreLabel->OnClick = [this](TObject* S) { Label1Click(S); };
  RestoreLabel->SetVisible(false);

  Editor = place<TKqEdit>(this, "Editor");
  InputCaption = place<TTntLabel>(this, "InputCaption");
  Input = place<TKqEditField>(this, "Input");
  From = place<TKqEditField>(this, "From");
  To = place<TKqEditField>(this, "To");
  CC = place<TKqEditField>(this, "CC");
  BCC = place<TKqEditField>(this, "BCC");
  Subject = place<TKqEditField>(this, "Subject");
  FromLabel = place<TTntLabel>(this, "FromLabel");
  ToLabel = place<TTntLabel>(this, "ToLabel");
  CCLabel = place<TTntLabel>(this, "CCLabel");
  BCCLabel = place<TTntLabel>(this, "BCCLabel");
  SubjectLabel = place<TTntLabel>(this, "SubjectLabel");
  ShowFile = place<TKqRichEdit>(this, "ShowFile");
  ShowFile->SetReadOnly(true);
  ConfigWindow = place<TTntMemo>(this, "ConfigWindow");
  MP3InfoWin = place<TTntMemo>(this, "MP3InfoWin");
  FileList = place<TTntListView>(this, "FileList");
  FileList1 = place<TTntListView>(this, "FileList1");
  MusicList = place<TTntListView>(this, "MusicList");
  MP3ListWin = place<TTntListView>(this, "MP3ListWin");
  MailList = place<TTntListView>(this, "MailList");
  LayoutList = place<TTntListView>(this, "LayoutList");
  NearActivations = place<TTntListView>(this, "NearActivations");
  TntListBox1 = place<TTntListBox>(this, "TntListBox1");
  // Adds the headings from left to right in the order given. The order is the column order of the
  // list, so whatever fills a row has to follow it: for MusicList artist, then title, then file
  // name.
  auto columns = [](TListView* List, std::initializer_list<const char*> Captions) {
    for (const char* Caption : Captions)
      List->Columns()->Add()->Caption = Caption;
  };
  columns(FileList, {"Name", "Date"});
  columns(MusicList, {"Artist", "Title", "FileName"});
  columns(MP3ListWin, {"Current list"});
  columns(MailList, {"From", "Subject", "Date"});
  Addressbook = place<TMailListView>(this, "Addressbook");
  DestinationAddresses = place<TMailListView>(this, "DestinationAddresses");
  Browser = place<TPanel>(this, "Browser");
  PDFBrowser = place<TPdfView>(this, "PDFBrowser");
  VideoPanel = place<TPanel>(this, "VideoPanel");
  WindowsMediaPlayer1 = place<TPanel>(this, "WindowsMediaPlayer1");
  DasherPanel = place<TPanel>(this, "DasherPanel");
  Scrollbg = place<TPanel>(this, "Scrollbg");
  // Not made with place, because its parent is Scrollbg and not the form. It shows and hides with
  // that panel, which is why it is missing from the hiding list below.
  TrackBar1 = new TTrackBar(this);
  TrackBar1->Name = "TrackBar1";
  TrackBar1->SetParent(Scrollbg);
  LabelCandidate = place<TTntLabel>(this, "LabelCandidate");
  static const char* const PredNames[6] = {"PredLabel1", "PredLabel2", "PredLabel3",
                                           "PredLabel4", "PredLabel5", "PredLabel6"};
  // The loop runs over PredLabel while the names come from a table of six, so the array must not
  // grow beyond six without new names in the table.
  for (std::size_t n = 0; n < PredLabel.size(); ++n) {
    PredLabel[n] = place<TTntLabel>(this, PredNames[n]);
    // The index counts from 0 and the caption from 1: PredLabel[0] reads "PL1".
    PredLabel[n]->SetCaption(lumivox::ansiToWide("PL" + std::to_string(n + 1)));
    PredLabel[n]->SetColor(clSkyBlue);
    PredLabel[n]->SetTransparent(true);
  }
  PrevLinkLabel = place<TKqLabel>(this, "PrevLinkLabel");
  NextLinkLabel = place<TKqLabel>(this, "NextLinkLabel");
  UCEditor = place<TKqRichEdit>(this, "UCEditor");
  // The menus and the print dialog get an owner but no parent, since they take up no place on the
  // window.
  KqMenu1 = new TKqMenu(this);
  KqMenu1->Name = "KqMenu1";
  KqMenu2 = new TKqMenu(this);
  KqMenu2->Name = "KqMenu2";
  PD = new TPrintDialog(this);
  PD->Name = "PD";

  // Every working area starts hidden; the arrangement of a state shows its own.
  for (TControl* C : std::initializer_list<TControl*>{Editor,
                                                      InputCaption,
                                                      Input,
                                                      From,
                                                      To,
                                                      CC,
                                                      BCC,
                                                      Subject,
                                                      FromLabel,
                                                      ToLabel,
                                                      CCLabel,
                                                      BCCLabel,
                                                      SubjectLabel,
                                                      ShowFile,
                                                      ConfigWindow,
                                                      MP3InfoWin,
                                                      FileList,
                                                      FileList1,
                                                      MusicList,
                                                      MP3ListWin,
                                                      MailList,
                                                      LayoutList,
                                                      NearActivations,
                                                      TntListBox1,
                                                      Addressbook,
                                                      DestinationAddresses,
                                                      Browser,
                                                      PDFBrowser,
                                                      VideoPanel,
                                                      WindowsMediaPlayer1,
                                                      DasherPanel,
                                                      Scrollbg,
                                                      LabelCandidate,
                                                      PrevLinkLabel,
                                                      NextLinkLabel,
                                                      UCEditor})
    C->SetVisible(false);
  // The prediction labels are an array, so they are hidden in a loop of their own next to the list
  // above.
  for (TTntLabel* P : PredLabel)
    P->SetVisible(false);

  // A mouse button going down anywhere on the window is told to the tracker.
  auto down = [this](TObject* S, TMouseButton B, TShiftState Sh, int X, int Y) {
    // The controls keep copies of this lambda, and with it the pointer to the form. The form owns
    // them, so they do not outlive it.
    FormMouseDown(S, B, Sh, X, Y);
  };
  for (TControl* C : std::initializer_list<TControl*>{StopLabel,
                                                      RestoreLabel,
                                                      Editor,
                                                      InputCaption,
                                                      Input,
                                                      From,
                                                      To,
                                                      CC,
                                                      BCC,
                                                      Subject,
                                                      FromLabel,
                                                      ToLabel,
                                                      CCLabel,
                                                      BCCLabel,
                                                      SubjectLabel,
                                                      ShowFile,
                                                      ConfigWindow,
                                                      MP3InfoWin,
                                                      FileList,
                                                      FileList1,
                                                      MusicList,
                                                      MP3ListWin,
                                                      MailList,
                                                      LayoutList,
                                                      NearActivations,
                                                      TntListBox1,
                                                      Addressbook,
                                                      DestinationAddresses,
                                                      LabelCandidate,
                                                      PrevLinkLabel,
                                                      NextLinkLabel,
                                                      UCEditor})
    C->OnMouseDown = down;
  for (TUCLabelComponent* B : UCLabel)
    B->OnMouseDown = down;
}

// Makes the timers, all of them stopped. Only the tracker poll gets its interval and handler here;
// Startup sets the interval of several others once the settings are read.
void TMainForm::buildTimers()
{
  auto timer = [this](const char* Name) {
    auto* T = new TTimer(this);
    T->Name = Name;
    T->SetEnabled(false); // each is started by the work it serves
    return T;
  };
  EyeNavigateTimer = timer("EyeNavigateTimer");
  EyeNaviDwellTimer = timer("EyeNaviDwellTimer");
  WWWScrollTimer = timer("WWWScrollTimer");
  WWWLinkScanTimer = timer("WWWLinkScanTimer");
  LayoutScanTimer = timer("LayoutScanTimer");
  WebScanTimer = timer("WebScanTimer");
  BackupFileTimer = timer("BackupFileTimer");
  Bf_Timer = timer("Bf_Timer");
  StatisticTimer = timer("StatisticTimer");
  ChangeToScanTimer = timer("ChangeToScanTimer");
  // A link whose sockets no thread watches is read on this thread, between
  // other work; a watched one hands its reads to the loop as they come.
  m_trackerPoll = timer("TrackerPoll");
  // At 50 ms the link is read at most 20 times a second, so a tracker message may wait that long
  // before it is seen.
  m_trackerPoll->SetInterval(50);
  m_trackerPoll->OnTimer = [this](TObject*) {
    if (m_tracker)
      m_tracker->poll();
  };
}

// Keeps the pointer without taking it over: the link has to live until another one, or null, is
// set here. With null the polling stops and postToTracker sends nothing. The poll timer must exist
// already, so this can be called only after buildTimers.
void TMainForm::setTrackerLink(lumivox::EyeTrackerLink* Link)
{
  m_tracker = Link;
  // Null gives false, a link watched by a thread gives false, and only a link that nobody watches
  // starts the timer. The null test must come first, as it guards the call on Link.
  m_trackerPoll->SetEnabled(Link != nullptr && !Link->watching());
}

// ---- Life cycle --------------------------------------------------------------------

void TMainForm::FormCreate(TObject*)
{
  // The window is painted off screen first and then copied, which keeps the grid from flickering
  // when it is redrawn.
  DoubleBuffered = true;
  // The player was placed on the form like the other areas. Inside VideoPanel it can be seen only
  // while that panel is visible too.
  WindowsMediaPlayer1->SetParent(VideoPanel);
}

namespace {

// The layout the program ships, as its settings file names it.
const char* const ShippedLayout = "layouts\\English.qwl";

// True only for a regular file: a folder of that name gives false. The overload with an error code
// does not throw, so a path that cannot be examined counts as no layout and the caller goes on to
// its next choice.
bool isLayoutFile(const AnsiString& Name)
{
  const std::optional<std::filesystem::path> Found = lumivox::findExisting(lumivox::mapPath(Name));
  std::error_code Ec;
  return Found && std::filesystem::is_regular_file(*Found, Ec);
}

// One screen with an Exit button: what is left when no layout can be read,
// so that the user is never held on an empty grid.
Tprogram builtInLayout()
{
  Tprogram Program;
  Program.Language = English;
  // State 0 is the only state in the table. Whatever StartState the program holds, useLayout ends
  // up with 0, because a start state that is not in the table is replaced by the lowest one.
  Tstate& State = Program.States[0];
  State.Title = u"Lumivox";
  Tqwbutton& Exit = State[5]; // B2: in the grid, clear of the text
  Exit.Buttontype = bEVENT;
  Exit.Event = eEXIT;
  Exit.Caption = u"Exit";
  Program.Layouts[0] = wsEDITOR;
  return Program;
}

WideString quoted(const AnsiString& Name)
{
  return u"\"" + lumivox::ansiToWide(Name) + u"\"";
}

} // namespace

// Runs once, before the first activation. Settings are loaded, then applied to the window, the
// timers and the way of control, and then a layout is loaded. Problems on the way do not stop it:
// their texts are gathered in SettingsProblem, one per line, and shown together when a layout is
// in force. FormActivate relies on the StartState left here.
void TMainForm::Startup()
{
  Addressbook->Load(".\\Addressbook.txt");

  // These items are loaded before the code below reads their Default. An item missing here would
  // keep the value it was made with, whatever the settings file says. ShowOrHideCursor is loaded
  // further down, and ZoomOnEnter by useLayout.
  for (TIniFileItem* Item : std::initializer_list<TIniFileItem*>{SMTPusername,
                                                                 SMTPpassword,
                                                                 SMTPservername,
                                                                 SMTPserverport,
                                                                 SMTPauthenticationtype,
                                                                 ReplyToMail,
                                                                 ReplyToName,
                                                                 Pop3ServerPassword,
                                                                 Pop3ServerName,
                                                                 Pop3ServerUser,
                                                                 UseDialup,
                                                                 DialupConnection,
                                                                 AskForStat,
                                                                 AskForControl,
                                                                 AskForLayout,
                                                                 SaveUserLanguage,
                                                                 SuggestionsOnWordButton,
                                                                 ReadWhen,
                                                                 ReadEachLetter,
                                                                 ReadUnknown,
                                                                 ExternalVoiceType,
                                                                 OutputDevice,
                                                                 MailStats,
                                                                 MailStatsFrom,
                                                                 MailStatsRecipient,
                                                                 ScanSpeed,
                                                                 AppendStats,
                                                                 LongStats,
                                                                 AccumulateDwellTime,
                                                                 BarAction,
                                                                 Volume,
                                                                 ControlType,
                                                                 EditorFontSize,
                                                                 DwellTime,
                                                                 ClickPause,
                                                                 CharacterPrev,
                                                                 LumivoxHeight,
                                                                 LumivoxWidth,
                                                                 LumivoxTop,
                                                                 LumivoxLeft,
                                                                 AutoScanTime,
                                                                 DasherPath,
                                                                 DefaultLayout,
                                                                 LayoutScanReverseKey,
                                                                 UserDefineMinFontSize,
                                                                 ChangeToScanTime,
                                                                 EnableChangeToScan,
                                                                 StatisticTime,
                                                                 CharPrevMethod,
                                                                 TextFieldColor,
                                                                 UseBrainFinger,
                                                                 EyeRepeat,
                                                                 BreakTimeForDoubleDwell})
    Item->Load();
  // A damaged settings file is told once the grid is there; what could be
  // read is in force, and its good lines are kept by every write.
  WideString SettingsProblem;
  for (TKqIniFile* File : {IniFile, MailStatsIni}) {
    // An empty text means the file was read without damage. Both files are checked, so two damaged
    // ones give two lines in the same message.
    const AnsiString Damage = File->IniFile()->Damage();
    if (Damage.empty())
      continue;
    if (!SettingsProblem.empty())
      SettingsProblem += u"\n";
    SettingsProblem += u"The settings file " + quoted(File->IniFile()->FileName()) +
                       u" is damaged: " + lumivox::ansiToWide(Damage) +
                       u". Lumivox uses the settings it could read; mend the file to use the "
                       u"rest.";
  }

  SetEditColors(TextFieldColor->Default != 0);
  ShowOrHideCursor->Load();
  SetCursorVisible(ShowOrHideCursor->Default != 0);

  OpenStatisticsFiles();

  for (TControl* C : std::initializer_list<TControl*>{Editor, ConfigWindow, Input}) {
    // The font is taken as a copy, changed and set again. Changing the copy alone would leave the
    // control as it was.
    TFont F = C->Font();
    F.SetSize(EditorFontSize->Default);
    C->SetFont(F);
  }
  ApplyVolume();
  Editor->NewText();
  ConfigWindow->Clear();
  MP3InfoWin->Clear();

  // Resizing saves all four settings, so the wanted size is taken first.
  const int WantedWidth = LumivoxWidth->Default;
  const int WantedHeight = LumivoxHeight->Default;
  // A settings file that cannot be written (a read-only one) must not end
  // the start: the window takes its place all the same, and the user is told.
  bool Unwritable = false;
  // Runs one placing step and turns a failed write of the settings into a line of the message.
  // Each of the four steps goes through it separately, so a failure at the left edge does not keep
  // the top, width and height from being set. Other kinds of exception pass through.
  auto placing = [&](auto&& Step) {
    try {
      Step();
    } catch (const EIniFileException& E) {
      // One line is enough: when all four steps fail on the same file, the first adds the text and
      // the other three return here.
      if (Unwritable)
        return;
      Unwritable = true;
      if (!SettingsProblem.empty())
        SettingsProblem += u"\n";
      SettingsProblem += u"The settings file " + quoted(IniFile->IniFile()->FileName()) +
                         u" cannot be written (" + lumivox::ansiToWide(E.Message) +
                         u"). Lumivox runs on the settings it read; changes are not kept.";
    }
  };
  placing([&] { SetLeft(LumivoxLeft->Default); });
  placing([&] { SetTop(LumivoxTop->Default); });
  placing([&] { SetWidth(WantedWidth); });
  placing([&] { SetHeight(WantedHeight); });

  ArrangeLayout();

  // These timers are stopped before their intervals are set, so none fires with half the settings
  // applied. The switch below starts LayoutScanTimer again if scanning is chosen.
  for (TTimer* T : {EyeNavigateTimer, EyeNaviDwellTimer, WWWScrollTimer, WWWLinkScanTimer,
                    LayoutScanTimer, WebScanTimer, BackupFileTimer, Bf_Timer})
    T->SetEnabled(false);
  WebScanTimer->SetInterval(600);
  LayoutScanTimer->SetInterval(AutoScanTime->Default);

  // 0 means neither dwelling nor scanning, 1 means a button is pressed by dwelling on it for
  // DwellTime, and any other number means scanning. DwellControlActive, CurrentDwell and SetDwell
  // have to agree, so each case sets all three.
  switch (ControlType->Default) {
  case 0:
    DwellControlActive = false;
    CurrentDwell = 0;
    SetDwell(false, 0);
    Bf_Timer->SetEnabled(false);
    break;
  case 1:
    DwellControlActive = true;
    CurrentDwell = DwellTime->Default;
    SetDwell(true, DwellTime->Default);
    Bf_Timer->SetEnabled(false);
    break;
  default:
    DwellControlActive = false;
    CurrentDwell = 0;
    SetDwell(false, 0);
    // The interval was set from AutoScanTime above, so the first step of the scan already comes at
    // the user's speed.
    LayoutScanTimer->SetEnabled(true);
    break;
  }

  EyeNavigateTimer->SetInterval(100);
  EyeNavigateTimer->SetEnabled(false);
  // Takes the DwellTime setting itself and not CurrentDwell, which is 0 when dwell control is off.
  EyeNaviDwellTimer->SetInterval(DwellTime->Default);
  EyeNaviDwellTimer->SetEnabled(false);

  ChangeToScanTimer->SetInterval(1000);
  // The timer ticks once a second, and runs only if changeToScanAllowed agrees.
  ChangeToScanTimer->SetEnabled(changeToScanAllowed());

  SetTextReadOnly(false);
  // A value to begin with; useLayout puts the layout's own start state in its place.
  StartState = 0;

  // A damaged favourites file is told and left alone; the program runs without it.
  if (const auto FavouritesProblem = m_web->loadFavourites())
    SettingsProblem += (SettingsProblem.empty() ? u"" : u"\n") + *FavouritesProblem;

  SetCaption(lumivox::wideToAnsi(TheTranslation.Get(88, u"Lumivox 5")));
  const bool LayoutLoaded = loadStartLayout();
  // Shown only after the layout is in, because useLayout loads the translation from which the
  // caption of the OK button is taken.
  if (!SettingsProblem.empty())
    ShowDwellMessageButton(SettingsProblem, TheTranslation.Get(94, u"OK"));
  reportSoundDevice();
  ShowSettingsSummary();
  // The lists name the user's files; without the user's layout they are left alone.
  if (LayoutLoaded) {
    LoadRecentFiles();
    loadMusicFiles();
  }
}

// Tries the layout named in the settings, then a file of the same name in the current folder, then
// the shipped layout, and last the built-in Exit screen. Returns true when a layout file was
// loaded and false for the built-in screen, and Startup fills the file lists only on true.
// Whenever the first choice fails the user is told why, even if the shipped layout took its place.
bool TMainForm::loadStartLayout()
{
  // The folder a layout's language needs and lacks, the first one found.
  AnsiString MissingFolder;
  // Tries one layout file; on failure says why in Problem.
  auto tryLoad = [this, &MissingFolder](const AnsiString& Name, WideString& Problem) {
    // Tested apart from reading, so that a missing file and a damaged one give different messages.
    if (!isLayoutFile(Name)) {
      Problem = u"The layout file " + quoted(Name) + u" was not found.";
      return false;
    }
    try {
      Tprogram Program;
      Program.LoadProgram(Name);
      // Tested here because useLayout ends the program when the folder is missing. Returning false
      // instead leaves the next layout its chance.
      if (!hasLanguageFolder(Program.Language)) {
        const AnsiString Folder = languageFolderOf(Program.Language);
        // Only the first missing folder is kept. If the shipped layout lacks its folder too, the
        // one reported at the end is still that of the user's own layout.
        if (MissingFolder.empty())
          MissingFolder = Folder;
        Problem = u"The language folder " + quoted(Folder) + u" of the layout " + quoted(Name) +
                  u" is missing.";
        return false;
      }
      // With true for AtStart, useLayout neither saves nor clears a language, as none is loaded
      // yet, and leaves showing the first state to FormActivate.
      useLayout(Program, true);
      return true;
    } catch (const Exception& E) {
      Problem = u"The layout file " + quoted(Name) + u" could not be read: " +
                lumivox::ansiToWide(E.Message);
      return false;
    }
  };

  AnsiString LayoutName = DefaultLayout->Default;
  WideString Problem;
  // A name of nothing but spaces counts as no name. The code then goes straight on to the shipped
  // layout.
  if (Trim(LayoutName).empty()) {
    Problem = u"No layout file is named in Qw5.ini ([Path] DefaultLayout).";
  } else {
    if (!isLayoutFile(LayoutName)) {
      // A layout whose folder is gone is looked for in the current folder.
      const std::size_t Slash = LayoutName.find_last_of("\\/");
      // Keeps what follows the last slash of either kind: "old\Mine.qwl" becomes "Mine.qwl" in the
      // current folder. A name without a slash gives npos, and the whole name is used.
      const AnsiString Here = std::filesystem::current_path().string() + "\\" +
                              LayoutName.substr(Slash == AnsiString::npos ? 0 : Slash + 1);
      // LayoutName changes only if the file is really there. Otherwise the message below names the
      // file as the setting has it.
      if (isLayoutFile(Here))
        LayoutName = Here;
    }
    if (tryLoad(LayoutName, Problem)) {
      SetForegroundWindow(Handle());
      // The name that worked becomes the setting's value; it may be the one found in the current
      // folder. Save is not called here.
      DefaultLayout->SetValue(LayoutName);
      return true;
    }
  }

  // The setting stays as it is: once the file is mended or put back, the
  // next start takes it again.
  WideString Message = Problem;
  WideString Fallback;
  // The comparison ignores letter case. If the setting already names the shipped layout, it has
  // just failed, and a second try would only repeat the same message.
  const bool TryShipped = !SameText(LayoutName, ShippedLayout);
  bool Loaded = false;
  // TryShipped is tested first, so Fallback is filled only when the shipped layout was really
  // tried.
  if (TryShipped && tryLoad(ShippedLayout, Fallback)) {
    Message += u"\nLumivox uses the layout " + quoted(ShippedLayout) + u" instead.";
    Loaded = true;
  } else {
    if (TryShipped)
      Message += u"\n" + Fallback;
    // With no layout whose language is there, the program ends as without
    // its language: told, and with code 1.
    if (!MissingFolder.empty())
      checkLanguageFolder(MissingFolder);
    // Reached when no layout could be used and no language folder was found missing, for example
    // with both files absent. useLayout checks the folder of English here as well, so even this
    // screen needs that language's data.
    useLayout(builtInLayout(), true);
    Message += u"\nLumivox shows only an Exit button.";
  }
  SetForegroundWindow(Handle());
  ShowDwellMessageButton(Message, TheTranslation.Get(94, u"OK"));
  return Loaded;
}

// A window is activated each time it comes to the front, but this work belongs to the first time
// only. It needs the tables and StartState that Startup leaves behind.
void TMainForm::FormActivate(TObject*)
{
  if (FirstActivationDone)
    return;
  // Set before the work and not after it, so that an activation that comes while the steps below
  // run returns at once.
  FirstActivationDone = true;

  ClearOutgoingMail();
  {
    const std::time_t Now = std::time(nullptr);
    char Text[64] = {};
    std::strftime(Text, sizeof Text, "%d-%m-%Y %H:%M:%S", std::localtime(&Now));
    lumivox::qw5::unitFiles().MainLog << "Date and time is " << Text << "\r\n";
  }
  LogTimerResolution();
  NextManuscriptSentence();
  // Startup loaded the tables without showing a state; this is where the first one appears on the
  // grid.
  ChangeState(StartState, -1);

  // Only under dwell control can a pointer that merely rests on a button press it, so only then is
  // it held.
  if (IsDwellActive())
    parkPointer();
  FindEyeTracker();
}

// The hold object is made on first use and used again afterwards. It gets a function for the
// window's origin and not a fixed point, so it can ask again when the window has moved. FormClose
// ends the hold.
void TMainForm::parkPointer()
{
  // Held by a timer: the grid paints and input is read meanwhile.
  if (!m_pointerHold)
    m_pointerHold = new lumivox::qw5::StartupPointerHold(this, [this] { return ClientOrigin(); });
  m_pointerHold->start(UCLabel);
}

namespace {

// A failure while closing is told by a message that goes by itself: the user
// asked to end, and closing goes on whatever they do.
constexpr int ClosingProblemShownMs = 6000;

} // namespace

// The first of the two closing steps. The hold, the timers and Dasher are ended before the test
// for a minimised window, so that they stop in either case and only saving the place is left out.
void TMainForm::FormClose(TObject*, TCloseAction&)
{
  // Null when the pointer was never parked, as when the program ran without dwell control.
  if (m_pointerHold)
    m_pointerHold->end(false); // closing: the pointer stays where it is
  // Stopped before the saves: a failed save shows a message, and these timers could otherwise fire
  // while it stands.
  for (TTimer* T : {WWWLinkScanTimer, WWWScrollTimer, EyeNavigateTimer, EyeNaviDwellTimer,
                    LayoutScanTimer, Bf_Timer, StatisticTimer})
    T->SetEnabled(false);
  endDasher();
  // A minimised window is off the screen: its place is not worth keeping.
  if (WindowState() == wsMinimized)
    return;
  LumivoxTop->SetValue(Top());
  LumivoxLeft->SetValue(Left());
  // One try covers both saves. If the first fails the second is not attempted, and the user gets
  // one message and not two about the same file.
  try {
    LumivoxTop->Save();
    LumivoxLeft->Save();
  } catch (const std::exception& E) {
    // Closing finishes all the same: the destroy steps still save what the
    // user taught, wherever it can be written.
    const WideString Text = lumivox::ansiToWide(E.what()) + u".";
    // The message stays for 6000 ms, that is six seconds. Text is captured by reference, so the
    // lambda has to run before closingByItself returns.
    lumivox::qw5::closingByItself(ClosingProblemShownMs, IDOK,
                                  [this, &Text] { ShowDwellMessageButton(Text, u"OK"); });
  }
}

// The last step, and its order counts: a shout is ended before the volume is saved, and the
// statistics file is closed before the mail is made. Each step that can fail goes through attempt,
// so that no exception leaves this handler.
void TMainForm::FormDestroy(TObject*)
{
  // Each save runs even when one before it failed: a settings file that can't
  // be written must not cost the user the words learned in this run. Nothing
  // can be shown any more: failures go to the error log and standard error.
  auto attempt = [this](auto&& Step) {
    try {
      Step();
    } catch (const std::exception& E) {
      lumivox::language::appendToErrorLog(AnsiString("Closing: ") + E.what());
      std::fprintf(stderr, "Lumivox: %s\n", E.what());
    } catch (...) {
      std::fprintf(stderr, "Lumivox: a step of closing failed\n");
    }
  };
  // A shout still playing must not leave its loud volume as the setting.
  attempt([this] {
    if (m_speech)
      m_speech->endShout();
  });
  attempt([this] { Volume->Save(); });
  // Without this setting the words learned in this run are dropped. The language and the word
  // predictor are saved in separate attempts, so one that fails does not cost the other.
  if (SaveUserLanguage->Default) {
    attempt([this] { Lang->Save(); });
    attempt([this] { WordPred->Save(); });
  }
  // Closing writes out the lines still held in the stream's buffer, so the file on disk is
  // complete before the statistics mail is sent.
  lumivox::qw5::unitFiles().MoreStats.close();
  if (MailStats->Default)
    attempt([this] { SendStatisticsMail(); });
}

// Handles mouse presses on the form itself and, through the handler set in buildControls, on many
// of its controls. The tracker learns only that a button went down, not which one or where, so the
// arguments are not used.
void TMainForm::FormMouseDown(TObject*, TMouseButton, TShiftState, int, int)
{
  NotifyTrackerMouseDown();
}

namespace {

// Writes the empty form of a component's file only where there is no file:
// an existing one that failed to open (locked, unreadable) keeps what it holds.
void createEmptyList(const AnsiString& FileName, std::string_view Content)
{
  std::filesystem::path Path = lumivox::mapPath(FileName);
  std::error_code Ec;
  // The first test asks for the exact name, the second also accepts another letter case. Without
  // the second, an existing list could get an empty twin beside it on a file system that tells the
  // cases apart.
  if (std::filesystem::exists(Path, Ec) || lumivox::findExisting(Path))
    return;
  // The folder may lie in another letter case than the language names it.
  if (!Path.parent_path().empty())
    if (const auto Folder = lumivox::findExisting(Path.parent_path()))
      Path = *Folder / Path.filename();
  try {
    lumivox::writeFileAtomic(Path, Content);
  } catch (const std::exception&) {
    // The component reports the file again when its second attempt fails.
  }
}

} // namespace

// Set as OnLoadFailed of both Lang and AutoCorrect. It leaves a file with the single line "#", so
// that the next attempt to load finds one; an existing file is not touched.
void TMainForm::LangLoadFailed(TObject*, const AnsiString& FileName)
{
  createEmptyList(FileName, "#\r\n");
}

// The predictor's empty file holds the single line "-1" and not "#", so the two handlers cannot be
// exchanged.
void TMainForm::WordPredLoadFailed(const AnsiString& FileName)
{
  createEmptyList(FileName, "-1\r\n");
}

// Here the empty form is a file of no bytes at all.
void TMainForm::KqPersistentMarkov1LoadFailed(const AnsiString& FileName)
{
  createEmptyList(FileName, "");
}

// ---- The eye-tracker program -----------------------------------------------------

void TMainForm::postToTracker(UINT Msg)
{
  // Needs both a window to send to and a link to send through. Callers need not check either:
  // without a tracker the message is simply dropped.
  if (MasterWindow && m_tracker)
    m_tracker->Post(MasterWindow, Msg, 0, 0);
}

void TMainForm::NotifyTrackerMouseDown()
{
  postToTracker(WM_TRACKER_MOUSEDOWN);
}

// Looks for a tracker that is already running and answers it as if it had said hello. If none is
// found, MasterWindow is null and the answer goes nowhere; a tracker started later reports through
// OnTrackerHello.
void TMainForm::FindEyeTracker()
{
  MasterWindow = m_tracker ? m_tracker->FindWindow("Vzu EyeTracker") : nullptr;
  postToTracker(WM_TRACKER_HELLO_ANSWER);
  // Set even when no tracker was found. From here on a hello is answered at once, while one that
  // came earlier was only noted.
  TrackerHelloSent = true;
}

// The first tracker known is kept: a hello that comes while MasterWindow is set changes nothing
// and gets no answer.
void TMainForm::OnTrackerHello(TMessage& Message)
{
  if (MasterWindow)
    return;
  if (!Message.WParam)
    return; // a hello that names no window is not a tracker
  // The sender passes its own window handle as a number in WParam.
  MasterWindow = reinterpret_cast<HWND>(Message.WParam);
  if (TrackerHelloSent)
    postToTracker(WM_TRACKER_HELLO_ANSWER);
}

// Ends the program by the same path as a user closing the window, so FormClose still keeps the
// window's place.
void TMainForm::OnTrackerClose(TMessage&)
{
  Close();
}

// Gives the keyboard to the control that the current window type works with. Several types share
// one control; the web and PDF types, for instance, all lead to Browser. A type that is not listed
// leaves the active control as it is, but the window still comes to the front.
void TMainForm::OnFocusRequest(TMessage&)
{
  TWinControl* Target = nullptr;
  switch (CurrentWindowType) {
  case wsEDITOR:
  case wsEDITOR2:
  case wsPROBEDITOR:
    Target = Editor;
    break;
  case wsCONFIG:
    Target = ConfigWindow;
    break;
  case wsINPUT:
  case wsPROBINPUT:
    Target = Input;
    break;
  case wsFILELIST:
  case wsSHOWFILELISTWITHOUTDATA:
    Target = FileList;
    break;
  case wsMAILLIST:
    Target = MailList;
    break;
  case wsSHOWADDRESSBOOK:
    Target = Addressbook;
    break;
  case wsSHOWENTEREDADDRESSES:
    Target = DestinationAddresses;
    break;
  case wsBROWSER:
  case wsPDFREADER:
  case wsWEBEDITOR:
  case wsWEBBROWSER:
  case wsWEBBROWSER1:
    Target = Browser;
    break;
  case wsLISTEDITOR:
  case wsMUSICLIST:
    Target = MusicList;
    break;
  case wsMUSIC:
    Target = MP3InfoWin;
    break;
  case wsDASHER:
    Target = DasherPanel;
    break;
  default:
    break;
  }
  // The control is chosen before the window is brought forward, so that keys typed from then on go
  // to the right place.
  if (Target)
    SetActiveControl(Target);
  SetForegroundWindow(Handle());
}

// Every message to the window passes here first. The tracker's messages are used up here; the
// others must go on to TForm, or the window would lose its painting, mouse and keyboard handling.
// A new tracker message needs a case here to be seen.
void TMainForm::Dispatch(TMessage& Message)
{
  switch (Message.Msg) {
  case WM_TRACKER_HELLO:
    OnTrackerHello(Message);
    return;
  case WM_TRACKER_CLOSE:
  case WM_TRACKER_CLOSE2:
    OnTrackerClose(Message);
    return;
  case WM_TRACKER_FOCUS:
    OnFocusRequest(Message);
    return;
  default:
    TForm::Dispatch(Message);
  }
}
