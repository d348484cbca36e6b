#pragma once
#include "layout/LayoutRecords.h"
#include "platform/vcl/Form.h"
#include "qw5/UnitState.h"
#include "qw5/area/EventOperations.h"
#include "qw5/scan/ScanArea.h"
#include "qw5/statistics/StatisticsArea.h"
#include "qw5/textentry/TextEntryArea.h"

#include <array>
#include <cstdint>
#include <memory>
#include <set>
#include <vector>

class TBigCharPred;
class TBigWordPred;
class TBitmap;
class TCanvas;
class TPrintDialog;
class TBoolIniFileItem;
class TIntIniFileItem;
class TKqAutoCorrect;
class TKqEdit;
class TKqEditField;
class TKqIniFile;
class TKqLabel;
class TKqLanguage;
class TKqMenu;
class TKqRichEdit;
class TListView;
class TMailListView;
class TPanel;
class TTrackBar;
class TTntListView;
class TStringIniFileItem;
class TTimer;
class TTntLabel;
class TTntListBox;
class TTntMemo;
class TUCLabelComponent;
class TIniFileItem;
class TVoice;
class TIMEControl;

namespace lumivox {
class EyeTrackerLink;
}
namespace lumivox::qw5 {
class SpeechArea;
class DocumentsArea;
class MailArea;
class MediaArea;
class ApplicationsArea;
class WebArea;
class ExperimentArea;
class DasherArea;
class StartupPointerHold;
} // namespace lumivox::qw5

// Messages exchanged with the outside eye-tracker program.
constexpr UINT WM_TRACKER_HELLO = WM_APP + 223; // wParam: the tracker
constexpr UINT WM_TRACKER_HELLO_ANSWER = WM_APP + 224;
constexpr UINT WM_TRACKER_CLOSE = WM_APP + 225;
constexpr UINT WM_TRACKER_CLOSE2 = WM_APP + 226;
constexpr UINT WM_TRACKER_FOCUS = WM_APP + 227;
constexpr UINT WM_TRACKER_MOUSEDOWN = WM_APP + 228;

// ---- The loaded layout and what is on screen ----------------------------------

// The unit-level state (states, CurrentStateId, ...) is in UnitState.h.
// The shortest dwell time any step or setting gives.
constexpr int MinDwellTime = 300;
// How long a change that takes dwell away waits for a press to keep it.
constexpr int KeepControlTypeMs = 10000;
// Processes messages until at least Ms ms have passed; returns the ms passed.
unsigned WaitMs(unsigned Ms);

// The button as pressed; a cell the layout does not define is a fresh, dead one.
Tqwbutton cellOf(int State, int Index);

// ---- Layout printing: what a page says of its state -----------------------------

// Fills Set, which must be empty, with every state of the layout that has a
// button going to State on success or on failure; none for -1 (stay).
void FindStatesPointingTo(int State, std::set<int>& Set);
// Appends the indices ascending, separated by ", "; "<NONE>" for an empty set.
void JoinStateSet(AnsiString& Text, const std::set<int>& Set);
// Appends "t success button A1", "f fail button B2", ... for the buttons of
// State in index order, separated by ", "; nothing for a state without targets.
void DescribeStateTargets(int State, AnsiString& Text);
// The bitmap stretched into the rectangle.
void PrintBitmap(TCanvas* Canvas, int Left, int Top, int Width, int Height, const TBitmap& Bitmap);

// The main window of the gaze program: the 4 x 3 grid of dwell buttons with
// the working areas, and the owner of every setting, timer, text control and
// language component of the program. Its members are built in the
// constructor; nothing is read from the settings files until Startup.
class TMainForm : public TForm {
public:
  explicit TMainForm(TComponent* AOwner);
  ~TMainForm() override;

  // ---- Grid and working areas -------------------------------------------------

  std::array<TUCLabelComponent*, 12> UCLabel{}; // UCLabel1 ... UCLabel12, Tag = index
  TKqLabel* StopLabel = nullptr;
  TUCLabelComponent* RestoreLabel = nullptr;
  TKqEdit* Editor = nullptr;
  TTntLabel* InputCaption = nullptr;
  TKqEditField* Input = nullptr;
  TKqEditField* From = nullptr;
  TKqEditField* To = nullptr;
  TKqEditField* CC = nullptr;
  TKqEditField* BCC = nullptr;
  TKqEditField* Subject = nullptr;
  TTntLabel* FromLabel = nullptr;
  TTntLabel* ToLabel = nullptr;
  TTntLabel* CCLabel = nullptr;
  TTntLabel* BCCLabel = nullptr;
  TTntLabel* SubjectLabel = nullptr;
  TKqRichEdit* ShowFile = nullptr;
  TTntMemo* ConfigWindow = nullptr;
  TTntMemo* MP3InfoWin = nullptr;
  TTntListView* FileList = nullptr; // Name, Date
  TTntListView* FileList1 = nullptr;
  TTntListView* MusicList = nullptr;  // Artist, Title, FileName
  TTntListView* MP3ListWin = nullptr; // the current music list
  TTntListView* MailList = nullptr;   // From, Subject, Date
  TTntListView* LayoutList = nullptr;
  TTntListView* NearActivations = nullptr;
  TTntListBox* TntListBox1 = nullptr;
  TMailListView* Addressbook = nullptr;
  TMailListView* DestinationAddresses = nullptr;
  // Hosts of the browser, the PDF reader, the media player and Dasher.
  TPanel* Browser = nullptr;
  TPanel* PDFBrowser = nullptr;
  TPanel* VideoPanel = nullptr;
  TPanel* WindowsMediaPlayer1 = nullptr;
  TPanel* DasherPanel = nullptr;
  TPanel* Scrollbg = nullptr;
  TTrackBar* TrackBar1 = nullptr;
  TTntLabel* LabelCandidate = nullptr;
  std::array<TTntLabel*, 6> PredLabel{}; // PredLabel1 ... PredLabel6
  TKqLabel* PrevLinkLabel = nullptr;
  TKqLabel* NextLinkLabel = nullptr;
  TKqRichEdit* UCEditor = nullptr;

  // Two menus no operation opens.
  TKqMenu* KqMenu1 = nullptr;
  TKqMenu* KqMenu2 = nullptr;

  // ---- Timers -------------------------------------------------------------------

  TTimer* EyeNavigateTimer = nullptr;
  TTimer* EyeNaviDwellTimer = nullptr;
  TTimer* WWWScrollTimer = nullptr;
  TTimer* WWWLinkScanTimer = nullptr;
  TTimer* LayoutScanTimer = nullptr;
  TTimer* WebScanTimer = nullptr;
  TTimer* BackupFileTimer = nullptr;
  TTimer* Bf_Timer = nullptr;
  TTimer* StatisticTimer = nullptr;
  TTimer* ChangeToScanTimer = nullptr;

  // ---- Language components ----------------------------------------------------

  TKqLanguage* Lang = nullptr;
  TBigWordPred* WordPred = nullptr;
  TBigCharPred* CharPred = nullptr;
  TKqAutoCorrect* AutoCorrect = nullptr;

  // ---- Speech ---------------------------------------------------------------------

  // The one speech output of the window, made with it.
  TVoice* Voice = nullptr;

  // Applies the voice settings to Voice, may offer to copy a recorded voice
  // found on a CD, and loads the voice (at each language set-up).
  void SetupVoice();
  // Speaks Text whether speech is switched on or not (the speech area's).
  void SpeakTextAlways(const AnsiString& Text);
  // Kind 0 rings the call three times; any other kind sounds the alarm until
  // the user stops it (the speech area's).
  void PlayCallOrAlarm(int Kind);

  // ---- Settings (Qw5.ini; the statistics mail in MailStats.ini) ----------------

  TKqIniFile* IniFile = nullptr;
  TKqIniFile* MailStatsIni = nullptr;

  // General
  TBoolIniFileItem* AskForStat = nullptr;
  TBoolIniFileItem* AskForControl = nullptr;
  TBoolIniFileItem* AskForLayout = nullptr;
  TIntIniFileItem* ControlType = nullptr;
  TBoolIniFileItem* SaveUserLanguage = nullptr;
  TIntIniFileItem* SuggestionsOnWordButton = nullptr;
  TIntIniFileItem* EditorFontSize = nullptr;
  TBoolIniFileItem* UseT9 = nullptr;
  TBoolIniFileItem* AppendStats = nullptr;
  TBoolIniFileItem* ExperimentInteractive = nullptr;
  TBoolIniFileItem* LongStats = nullptr;
  TBoolIniFileItem* AskToCopyVoice = nullptr;
  TBoolIniFileItem* ZoomOnEnter = nullptr;
  TIntIniFileItem* DwellTime = nullptr;
  TIntIniFileItem* AccumulateDwellTime = nullptr;
  TIntIniFileItem* BarAction = nullptr;
  TIntIniFileItem* LumivoxHeight = nullptr;
  TIntIniFileItem* LumivoxWidth = nullptr;
  TIntIniFileItem* CharacterPrev = nullptr;
  TIntIniFileItem* AutoScanTime = nullptr;
  TIntIniFileItem* ClickPause = nullptr;
  TIntIniFileItem* LayoutScanReverseKey = nullptr;
  TIntIniFileItem* UserDefineMinFontSize = nullptr;
  TIntIniFileItem* ShowOrHideCursor = nullptr;
  TIntIniFileItem* ChangeToScanTime = nullptr;
  TIntIniFileItem* EnableChangeToScan = nullptr;
  TIntIniFileItem* StatisticTime = nullptr;
  TIntIniFileItem* CharPrevMethod = nullptr;
  TIntIniFileItem* TextFieldColor = nullptr;
  TIntIniFileItem* BreakTimeForDoubleDwell = nullptr;
  TBoolIniFileItem* EyeRepeat = nullptr;
  TIntIniFileItem* LumivoxTop = nullptr;
  TIntIniFileItem* LumivoxLeft = nullptr;
  TIntIniFileItem* UseBrainFinger = nullptr;
  // Voice
  TBoolIniFileItem* ReadEachLetter = nullptr;
  TIntIniFileItem* ReadWhen = nullptr;
  TIntIniFileItem* ReadUnknown = nullptr;
  TIntIniFileItem* ExternalVoiceType = nullptr;
  TIntIniFileItem* OutputDevice = nullptr;
  TIntIniFileItem* VoiceGender = nullptr;
  TBoolIniFileItem* VoiceTryLoadFromNet = nullptr;
  TBoolIniFileItem* InputCaseSensitive = nullptr;
  // Sound
  TIntIniFileItem* Volume = nullptr;
  // Printer
  TIntIniFileItem* PrinterLeft = nullptr;
  TIntIniFileItem* PrinterRight = nullptr;
  TIntIniFileItem* PrinterTop = nullptr;
  TIntIniFileItem* PrinterBottom = nullptr;
  // WWW
  TIntIniFileItem* ScanSpeed = nullptr;
  // Sentences: s1 ... s11
  std::array<TStringIniFileItem*, 11> s{};
  // Experiment
  TBoolIniFileItem* DisableMouseInExperiments = nullptr;
  TIntIniFileItem* DecreaseDwellStart = nullptr;
  TIntIniFileItem* DecreaseDwellStop = nullptr;
  TIntIniFileItem* DecreaseDwellOver = nullptr;
  TBoolIniFileItem* DecreaseDwell = nullptr;
  // Path
  TStringIniFileItem* DasherPath = nullptr;
  TStringIniFileItem* DefaultLayout = nullptr;
  // Mail. The passwords are written by the configuration program; they are
  // read for the mail account only and never logged, shown or mailed.
  TStringIniFileItem* SMTPusername = nullptr;
  TStringIniFileItem* SMTPpassword = nullptr;
  TStringIniFileItem* SMTPservername = nullptr;
  TIntIniFileItem* SMTPserverport = nullptr;
  TIntIniFileItem* SMTPauthenticationtype = nullptr;
  TStringIniFileItem* Pop3ServerName = nullptr;
  TStringIniFileItem* Pop3ServerUser = nullptr;
  TStringIniFileItem* Pop3ServerPassword = nullptr;
  TBoolIniFileItem* UseDialup = nullptr;
  TStringIniFileItem* DialupConnection = nullptr;
  TStringIniFileItem* ReplyToName = nullptr;
  TStringIniFileItem* ReplyToMail = nullptr;
  // MailStats.ini, section Main
  TBoolIniFileItem* MailStats = nullptr;
  TStringIniFileItem* MailStatsFrom = nullptr;
  TStringIniFileItem* MailStatsRecipient = nullptr;
  // Qw5.ini, section Library: the archive service's endpoint address
  TStringIniFileItem* LibraryServiceAddress = nullptr;

  // Every settings item, in the order they were made.
  const std::vector<TIniFileItem*>& settingsItems() const { return m_settings; }

  // ---- State ----------------------------------------------------------------------

  int StartState = 0;
  HWND MasterWindow = nullptr; // the eye-tracker program, once known
  bool TrackerHelloSent = false;
  int CurrentDwell = 0; // ms in force; 0 when dwell selection is off
  std::set<AnsiString> notapproved;
  // The statistics base name and the names of the two logs (set by Startup).
  AnsiString StatBaseName;
  AnsiString StatMainLogName = "Stats.txt";
  AnsiString StatSummaryLogName = "Stats1.txt";

  // The link to the outside eye-tracker program; the program start gives it,
  // tests give theirs or none.
  void setTrackerLink(lumivox::EyeTrackerLink* Link);

  // ---- Life cycle -----------------------------------------------------------------

  void FormCreate(TObject* Sender);
  void Startup();
  // Tells once a run, by gaze message, that no sound device could be opened.
  void reportSoundDevice();
  void FormActivate(TObject* Sender);
  // The start-up's hold of the pointer in the screen's corner; after it the
  // pointer goes back to a button the user went to meanwhile. It returns at
  // once: the hold runs on a timer with the message loop.
  void parkPointer();
  lumivox::qw5::StartupPointerHold* m_pointerHold = nullptr;
  void FormClose(TObject* Sender, TCloseAction& Action);
  void FormDestroy(TObject* Sender);
  void FormResize(TObject* Sender);
  void FormMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void LangLoadFailed(TObject* Sender, const AnsiString& FileName);
  void WordPredLoadFailed(const AnsiString& FileName);
  void KqPersistentMarkov1LoadFailed(const AnsiString& FileName);

  // ---- The eye-tracker program ----------------------------------------------------

  void NotifyTrackerMouseDown();
  void FindEyeTracker();
  void OnTrackerHello(TMessage& Message);
  void OnTrackerClose(TMessage& Message);
  void OnFocusRequest(TMessage& Message);

  // ---- Layout, state and presses ----------------------------------------------------

  bool LoadLayout(const AnsiString& FileName);
  void ChangeState(int NewState, int ButtonIndex);
  void ArrangeLayout();

  // ---- Presses and events ---------------------------------------------------------

  void Label1Click(TObject* Sender);
  void ProcessButton(int State, int ButtonIndex);
  // Runs one event through the operations of its owner; true is success.
  // Parameter is 8-bit text; ButtonIndex is -1 when no button is involved.
  bool PerformEvent(Tevent Event, const AnsiString& Parameter, int IntParameter, int ButtonIndex);
  // Gives the events of one owner to Operations (not owned); null puts the
  // program's own back.
  void setEventOperations(lumivox::qw5::EventOwner Owner,
                          lumivox::qw5::EventOperations* Operations);
  void ResetButtonsAfterClick();
  void PlayClickSound();
  void IncreaseSetting();
  void DecreaseSetting();
  // ---- Text entry (into the Editor or the Input as the window kind says) ---------

  // The text-entry area (qw5/textentry), handed the text controls, the
  // language and the settings it works on; the names below forward to it.
  lumivox::qw5::TextEntryContext textEntryContext();
  lumivox::qw5::TextEntryArea m_textEntry{textEntryContext()};
  lumivox::qw5::TextEntryState& TextEntry = m_textEntry.state();
  void InsertLetter(unsigned char c);
  void InsertSpace();
  // The word and one space in place of the word at the caret.
  void InsertWord(const AnsiString& Word);
  void InsertText(const AnsiString& Text, bool AddSpace);
  void InsertWideText(const WideString& Text, bool AddSpace);
  AnsiString ApplyShiftToFirstLetter(const AnsiString& Text) const;
  // The letter with the accent ("GRAVE", "ACUTE", "CIRCUMFLEX", "TILDE",
  // "UMLAUT") in code page 1252; any other letter or accent unchanged.
  static unsigned char ApplyAccent(unsigned char c, const WideString& Accent);
  static AnsiString WideToShiftJis(const WideString& Text);
  static AnsiString WideToGb2312(const WideString& Text);

  // ---- Reading the text aloud and the Editor's notifications -------------------

  void SpeakText(const AnsiString& Text);
  // The word, sentence or paragraph at the Editor's caret; the caret stays.
  void SpeakCurrentWord();
  void SpeakCurrentSentence();
  void SpeakCurrentParagraph();
  void SpeakAllText();
  void EditorAfterChar(TObject* Sender);
  void EditorAfterWord(TObject* Sender);
  void EditorAfterSentence(TObject* Sender);
  void EditorMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);

  // ---- Deletion, undo and caret moves ------------------------------------------

  void DoBackspace();
  // A key-down and a key-up of Key, each handled before this returns.
  void SendKeyToEdit(TWinControl* Control, WORD Key);
  void DeleteCurrentWord();
  void DeleteCurrentSentence();
  void DeleteCurrentParagraph();
  // Puts the newest deletion back into the control it came from.
  void OperationUndo();

  // ---- Scan mode, the BrainFinger switch and eye navigation -------------------------

  void ScanStep();
  void LayoutScanTimerTimer(TObject* Sender);
  void ChangeToScanTimerTimer(TObject* Sender);
  void Bf_TimerTimer(TObject* Sender);
  void EyeNavigateTimerTimer(TObject* Sender);
  void EyeNaviDwellTimerTimer(TObject* Sender);
  void FormKeyDown(TObject* Sender, WORD& Key, TShiftState Shift);
  void FormKeyPress(TObject* Sender, char& Key);
  // Ctrl+P: the print dialog, then one page per state of the layout.
  TPrintDialog* PD = nullptr;
  // Leaves the window maximised on the last state printed. Throws EInOutError
  // when the document cannot be written; any failure ends the job unwritten.
  void PrintLayout();
  // The first button (index order) whose bounds, edges included, hold the
  // client point; -1 for none. Hidden buttons count.
  int ButtonAtPoint(TPoint P) const;
  static bool PointInButton(const TControl* Button, int X, int Y);
  // The pointer to the middle of button k.
  void MoveCursorToButton(int k);

  // ---- Grid services ------------------------------------------------------------------

  TUCLabelComponent* ButtonByIndex(int k) const;
  TUCLabelComponent* ButtonAt(int Column, int Row) const { return ButtonByIndex(Column + 4 * Row); }
  bool IsDwellActive() const { return CurrentDwell != 0; }
  void SetDwell(bool On, int Ms);
  void SetEditColors(bool Normal);
  void SetTextReadOnly(bool ReadOnly);
  void SetZoomOnEnter(bool Value);
  void SetCursorVisible(bool Visible);
  void ApplyVolume();
  void ShowSettingsSummary();

  // ---- Captions and arrangement -------------------------------------------------------

  // LoadLayout, then the layout is the one loaded at the next start: the
  // setting is saved only once the file has been read.
  bool LoadLayoutAndKeepIt(const AnsiString& FileName);
  void RefreshCaptions(const Tqwbutton& b, int k);
  void PlaceButton(int Column, int Row, int FontSize, int ZoomSize);
  // The look and dwell values every grid button is made with.
  void StyleGridButton(TUCLabelComponent& Button);
  void UCLabel1DoubleDwell(TObject* Sender);
  void SetButtonsVisible(const std::array<bool, 12>& Visible);
  void DisableMouseClicks();
  void PlaceMailHeaderField(TControl* Label, TControl* Field, int Top, int Left, int Right);
  void ShowMailHeaderFields(bool Show);
  // The text-entry services the captions use.
  bool IsShiftOn() const;
  AnsiString ApplyShiftCase(const AnsiString& Text) const;
  WideString CaptionAddFilename(const WideString& Text) const;
  WideString CaptionAddDate(const WideString& Text) const;
  WideString GetUserSentence(int n) const;
  // The word suggestions and the predicted letters for the text at the
  // caret; the lists are computed anew only while TextChanged is set.
  void UpdatePredictions();
  // Shift ON at a sentence start, OFF inside a sentence.
  void UpdateAutoShift();
  // Appends at most maxres suggestions for the text at the caret to list.
  void Getpredictions(AnsiString text, unsigned caret, std::vector<AnsiString>& list,
                      unsigned maxres, bool sameLength);
  // Tops list up to maxres with dictionary words that start like pattern.
  void addfromdictionary(const AnsiString& pattern, bool capitalize, std::vector<AnsiString>& list,
                         const std::set<AnsiString>& already, bool sameLength, int maxres);
  void ResetChineseInput(int State);

  // ---- Input method, Japanese and Chinese -----------------------------------------

  // The input-method controller, bound to one text control at a time.
  std::unique_ptr<TIMEControl> IME;
  // The events eIMEINPUTSTART ... eIMESENDESC; IntParameter is the button's.
  bool PerformInputMethodEvent(Tevent Event, int IntParameter);
  // The events eINITCHINESE, eDELETECHINESE, eSHOW6PREDICTCHINESE and
  // eINPUTCHINESEORENGLISH; ButtonIndex is the pressed button (-1: none).
  bool PerformChineseEvent(Tevent Event, int ButtonIndex);
  void JapEndOfSentence();
  // A kana button: opens the input method on the Editor and enters the kana.
  void JapaneseCharPressed(const Tqwbutton& b);
  // A voicing-mark button: the kana before the caret becomes its partner.
  void JapaneseAccentPressed(const Tqwbutton& b);
  void ChineseButtonPressed(int State, int ButtonIndex);
  void InsertChineseText(const WideString& Text);
  void DeleteChinese(int State);

  // ---- Character preview and the six-key keyboard -----------------------------------

  // The pointer entered grid button ButtonIndex (its Tag): the preview
  // inside it and the enter line of the statistics.
  void LogButtonEnter(int ButtonIndex);
  // The six likeliest followers of the button's letter, inside the button.
  void ShowCharPreview(int ButtonIndex);
  // PredLabel1 ... PredLabel6 for k = 1 ... 6.
  TTntLabel* GetPredLabel(int k) const;
  void PlacePreviewLabels(TUCLabelComponent* Button);
  void PlacePreviewLabel(TTntLabel* Label, int X, int Y, bool Visible);
  // Makes the six letter keys of state State the letters likeliest after the
  // press of ButtonIndex (-1: none) in state Previous.
  void FillSixLetterKeys(int State, int Previous, int ButtonIndex);
  std::int64_t GlobalClockStart = 0; // counter value the log's times count from

  // ---- Gaze dialogs -------------------------------------------------------------------

  bool AskYesNo(const WideString& Question);
  // The same question with its own two answers.
  bool AskWithAnswers(const WideString& Question, const WideString& Yes, const WideString& No);
  void ShowDwellMessage(const AnsiString& Text);
  void ShowDwellMessageW(const WideString& Text);
  void ShowDwellMessageButton(const WideString& Text, const WideString& ButtonCaption);

  // ---- Language set-up ----------------------------------------------------------------

  void LoadLanguage(const AnsiString& Folder);
  // The set-up of the layout language: its folder, the captions, the
  // character sets and the preview table.
  void SetupLanguage(Tlayoutlanguage Language);
  void SetupDanish();
  void SetupEnglish();
  void SetupJapanese();
  void SetupItalian();
  void SetupChinese();
  void SetupGerman();
  void SetupFinnish();
  void SetupNorwegian();
  void SetupSwedish();
  void TranslateMailCaptions();
  void SetAllCharsets(int Charset);
  // The folder the set-up of a layout language loads.
  static AnsiString languageFolderOf(Tlayoutlanguage Language);
  // Whether the folder the set-up of Language loads is there.
  static bool hasLanguageFolder(Tlayoutlanguage Language);
  // The code of the voice language a layout language is read in ("fi").
  static AnsiString voiceLanguageOf(Tlayoutlanguage Language);
  // A missing folder stops the program: what the user taught the loaded
  // language is saved, the message shown, and the program ends with code 1.
  void checkLanguageFolder(const AnsiString& Folder);
  // Writes the user dictionary and the user word tables (SaveUserLanguage on).
  void saveUserLanguage();
  // The end of the exit button, once the user said yes (and of a termination
  // signal): the key-event table and what the user taught are saved, a Dasher
  // this run started is ended, and the process exits with code 0 at once.
  [[noreturn]] void exitAtOnce();

  // ---- Mail, favourites and lists ---------------------------------------------------

  void ClearOutgoingMail();
  // The mail area (qw5/mail): the outgoing mail and the one shown live there.
  lumivox::qw5::MailArea& mailArea() const { return *m_mail; }
  void LoadRecentFiles();
  void LoadFileListXml(const AnsiString& FileName, std::vector<WideString>& List);
  // The media area, and the user's music list it reads at start.
  lumivox::qw5::MediaArea& media() const { return *m_media; }
  lumivox::qw5::DocumentsArea& documents() const { return *m_documents; }
  // The web area: the browser, its link scan and the favourites.
  lumivox::qw5::WebArea& webArea() const { return *m_web; }
  // The Dasher area: the outside Dasher and its window.
  lumivox::qw5::DasherArea& dasher() const { return *m_dasher; }
  void loadMusicFiles();

  // ---- Statistics -----------------------------------------------------------------------

  // Every statistics write is dropped when its file can't take it; none
  // throws. Presses, studies and leaves are recorded as key events while
  // AskForStat is on.
  // The statistics area (qw5/statistics), handed the unit's files; the
  // handlers below call it.
  static lumivox::qw5::StatisticsFiles statisticsFiles();
  lumivox::qw5::StatisticsContext statisticsContext();
  lumivox::qw5::StatisticsArea m_statistics{statisticsFiles(), statisticsContext()};
  lumivox::qw5::StatisticsState& Statistics = m_statistics.state();
  static constexpr int TextFieldRecord =
      lumivox::qw5::StatisticsArea::TextFieldRecord; // RecordKeyEvent's index for the editor
  void OpenStatisticsFiles();
  void LogTimerResolution();
  void NextManuscriptSentence();
  // The counters of a new sentence; the sentence starts at its next press
  // or character.
  void ResetSentenceStatistics();
  void LogClick(int ButtonIndex);
  void Label1Study(TObject* Sender);
  void LogStudy(int ButtonIndex);
  void LogButtonLeave(int ButtonIndex);
  // The description of a press or study of button ButtonIndex, line end included.
  AnsiString LogButtonActivation(int ButtonIndex) const;
  void EditorMouseEnter(TObject* Sender);
  void EditorMouseLeave(TObject* Sender);
  void RecordKeyEvent(int ButtonIndex, bool Selected, std::int64_t Leave);
  void LoadNotInputRelated();
  void WriteSentenceSummary();
  void WriteTextStatistics();
  void WriteSentenceStatistics();
  void StatisticTimerTimer(TObject* Sender);
  void WriteMinuteStatistics();
  void WriteIntervalStatistics(int Minute);
  void WriteKeyEventTable();
  bool StartUserDataCollection();
  void SendStatisticsMail();

  // ---- Scan ------------------------------------------------------------------------------

  // The scan area (qw5/scan), handed the grid, the timers and the settings it
  // works on; the timer handlers forward to it.
  lumivox::qw5::ScanContext scanContext();
  lumivox::qw5::ScanArea m_scan{scanContext()};
  lumivox::qw5::ScanState& Scan = m_scan.state();

protected:
  void Dispatch(TMessage& Message) override;

private:
  void buildControls();
  void buildTimers();
  void buildSettings();
  bool loadLayout(const AnsiString& FileName, bool AtStart);
  void useLayout(const Tprogram& Program, bool AtStart);
  // False when no layout file could be loaded (the built-in one is shown).
  bool loadStartLayout();
  // The experiment's set-up at start-up or layout loading, then the window
  // maximised.
  void setUpExperiment(bool AtStart);
  // The mouse lock and the decreasing dwell of an experiment in dwell control.
  void setUpExperimentDwell();
  bool changeToScanAllowed() const;
  bool performOwnEvent(Tevent Event, const AnsiString& Parameter, int IntParameter, int Action);
  bool setControlType(int Type);
  // What decides how the user presses, to put back a change not kept.
  struct ControlMode {
    int Type = 1;
    bool DwellActive = true;
    int Dwell = 0;
    bool GlobalOn = true;
    int GlobalMs = 0;
    bool Scanning = false;
    bool BrainFinger = false;
  };
  ControlMode controlMode() const;
  void restoreControlMode(const ControlMode& Mode);
  // After a change that took dwell away, already in force: true when the user
  // kept it with a press by the new means within KeepControlTypeMs.
  bool keptWithoutDwell(int Type);
  TTimer* m_keepTimer = nullptr;
  bool toggleSetting(Tevent Event, int Action);
  bool minimize();
  void stepCurrentList(Tevent Event);
  void resizeForSettings(int NewWidth);
  void stepEditorFont(int By);
  bool loadSelectedLayout();
  void endDasher();
  void TypeTestFile();
  void showLayoutFileList();
  static AnsiString dateTimeText();
  void pauseScanAfterClick();
  // One button type each; those returning an int give the next state.
  void pressPredictedLetter(const Tqwbutton& b);
  void pressSuggestion(const Tqwbutton& b);
  void pressT9Suggestion(const Tqwbutton& b);
  void pressLetter(const Tqwbutton& b);
  int pressStateChange(const Tqwbutton& b);
  bool openRecentFile(int k); // false: no such recent file
  int pressEvent(const Tqwbutton& b, int Index);
  // The input modes: their start and their OK.
  int endInput(Tevent Pending, int OkState, int Index);
  void startInputString(const Tqwbutton& b);
  void startAddressInput(const Tqwbutton& b);
  void startTextInput(const Tqwbutton& b);
  int endTextInput(int Index);
  // The body typed so far into the outgoing mail and the document back in the
  // editor; the input counts as ended.
  void parkMailBody();
  void restoreEditorAfterMail();
  void wireScan();
  void wireEyeNavigation();
  // The scan goes on, unless scan control has ended or a click pause runs.
  void resumeScan();
  bool m_eyeNaviSending = false; // an eye-navigation action is sending its keys
  void decreaseDwellAfterClick();
  // The steps of ArrangeLayout, in its order.
  void placeGrid();
  void applyDwellTimes();
  void placeWorkingAreas();
  void sizeListColumns();
  int placeMailHeader();
  void showCommonControls();
  void showWindowKind(int HeaderBottom);
  void placeCandidateLabel();
  // The window kind's working area and what it is made of.
  struct ShownBefore {
    bool Editor = false;
    bool Config = false;
    bool Input = false;
  };
  void hideWorkingAreas();
  std::array<bool, 12> showWorkingArea(const ShownBefore& Before, int HeaderBottom);
  void showEditControl(TWinControl* Control, bool WasShown);
  void showInputLine(bool WasShown);
  void showList(TListView* List);
  void showMailBody(int HeaderBottom);
  void showBrowser(int Width, int Height);
  void showMinimized();
  void switchDwellOn(int Ms);
  void setPreviewFont(TUCLabelComponent* Button);
  // The operations of each owner: the program's own, made once with the
  // window (or areas it holds), and the ones given in their place (not owned).
  void makeEventOperations();
  std::vector<std::unique_ptr<lumivox::qw5::EventOperations>> m_madeOperations;
  std::array<lumivox::qw5::EventOperations*, lumivox::qw5::EventOwnerCount> m_ownOperations{};
  std::array<lumivox::qw5::EventOperations*, lumivox::qw5::EventOwnerCount> m_operations{};
  // The speech events' area, owned among m_ownOperations; made after Voice.
  lumivox::qw5::SpeechArea* m_speech = nullptr;
  std::unique_ptr<lumivox::qw5::SpeechArea> makeSpeechArea();
  // The archive's events (MainFormArchive.cpp).
  std::unique_ptr<lumivox::qw5::EventOperations> makeArchiveArea();
  // The documents' area (texts, file lists, recent files, PDF), owned among
  // m_ownOperations.
  lumivox::qw5::DocumentsArea* m_documents = nullptr;
  std::unique_ptr<lumivox::qw5::DocumentsArea> makeDocumentsArea();
  // The mail events' area, owned among m_ownOperations; made after Lang.
  lumivox::qw5::MailArea* m_mail = nullptr;
  std::unique_ptr<lumivox::qw5::MailArea> makeMailArea();
  // The music and video area, owned among m_ownOperations (MainFormMedia.cpp).
  lumivox::qw5::MediaArea* m_media = nullptr;
  std::unique_ptr<lumivox::qw5::MediaArea> makeMediaArea();
  // The music and movie branches of the documents' folder events, which the
  // media area runs.
  bool mediaBranch(Tevent Event, const AnsiString& Folder);
  // The application events' area, owned among m_ownOperations; it holds the
  // controls of "./AppInfo.ini", made anew at every layout load.
  lumivox::qw5::ApplicationsArea* m_apps = nullptr;
  std::unique_ptr<lumivox::qw5::ApplicationsArea> makeApplicationsArea();
  // The web events' area, owned among m_ownOperations (MainFormWeb.cpp).
  lumivox::qw5::WebArea* m_web = nullptr;
  std::unique_ptr<lumivox::qw5::WebArea> makeWebArea();
  // The experiment's area (MainFormExperiment.cpp), owned among m_ownOperations.
  lumivox::qw5::ExperimentArea* m_experiment = nullptr;
  std::unique_ptr<lumivox::qw5::ExperimentArea> makeExperimentArea();
  // The Dasher events' area (MainFormDasher.cpp), owned among m_ownOperations.
  lumivox::qw5::DasherArea* m_dasher = nullptr;
  std::unique_ptr<lumivox::qw5::DasherArea> makeDasherArea();
  void bindEditorEvents();
  // The statistics' handlers on the buttons, the Editor and StatisticTimer.
  void bindStatisticsEvents();
  AnsiString mousePositionText() const;
  // The Editor took a character: it starts the sentence when no press did.
  void sentenceCharacter();
  void markButtonEnterTime();
  void logButtonEnterStatistics(int ButtonIndex);
  TTimer* m_clickPauseTimer = nullptr;
  void postToTracker(UINT Msg);

  std::vector<TIniFileItem*> m_settings;
  lumivox::EyeTrackerLink* m_tracker = nullptr;
  TTimer* m_trackerPoll = nullptr;
};

extern TMainForm* MainForm;
