// The events the main window runs itself: the settings a user changes with
// the eyes, the on/off toggles that rename their button, the current list,
// minimising, closing and the keyboard lock.
#include "qw5/QwUnit.h"

#include "qw5/dasher/DasherArea.h"

#include "controls/BoolIniFileItem.h"
#include "controls/IntIniFileItem.h"
#include "controls/KqEdit.h"
#include "controls/MyAssert.h"
#include "controls/StringIniFileItem.h"
#include "controls/UCLabelComponent.h"
#include "platform/os/Files.h"
#include "platform/os/Process.h"
#include "platform/pdf/PdfView.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Screen.h"
#include "platform/vcl/Timer.h"
#include "qw5/EventTable.h"
#include "qw5/QwUnitFiles.h"
#include "qw5/Translation.h"
#include "qw5/mail/MailListView.h"
#include "qw5/textentry/TextEntryValues.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <vector>

namespace {

// A dwell time of 0 or less would press every button the moment the pointer
// touches it: dwell then starts at the usual time.
constexpr int FallbackDwellTime = 750;

} // namespace

bool TMainForm::performOwnEvent(Tevent Event, const AnsiString&, int IntParameter, int Action)
{
  auto choose = [this](const char* Setting, bool Summary) {
    CurrentSetting = Setting;
    if (Summary)
      ShowSettingsSummary();
    return true;
  };
  switch (Event) {
  case eINVALID:
    ShowDwellMessageW(TheTranslation.Get(
        74, u"Invalid (eINVALID) event performed - there is probably a bug in the layout!"));
    return false;
  case eLOAD:
  case eNONE:
  case eLAYOUTSCANMODE:
  case eDASHERINFOR:
  case eDASHERCLEAR:
  case eCONFIGDWELLONOFF:
    return true;

  case eSETVOLUME:
    return choose("VOICE", true);
  case eCONFIGDWELL:
    return choose("DWELL", false);
  case eCONFIGSCANTIME:
    return choose("SCANTIME", false);
  case eCONFIGFONTSIZE:
    return choose("FONT", false);
  case eCONFIGSIZE:
    return choose("WINDOWSIZE", false);
  case eCLICKPAUSE:
    return choose("CLICKPAUSE", false);
  case eSETMINFONTSIZE:
    return choose("MINBUTTONFONTSIZE", false);
  case eCONFIGSCROLLLEFT:
    DecreaseSetting();
    ShowSettingsSummary();
    return true;
  case eCONFIGSCROLLRIGHT:
    IncreaseSetting();
    ShowSettingsSummary();
    return true;
  case eCONFIG:
    ShowSettingsSummary();
    return true;
  case eCONFIGSUGGESTIONSONWORDBUTTON:
  case eCONFIGWORDSUGGESTIONNUM: {
    const int n = IntParameter < 1 || IntParameter > 8 ? 1 : IntParameter;
    SuggestionsOnWordButton->SetValue(n);
    SuggestionsOnWordButton->Save();
    ShowSettingsSummary();
    return true;
  }
  case eCONFIGREADWHEN: {
    const int n = IntParameter < 0 || IntParameter > 3 ? 0 : IntParameter;
    ReadWhen->SetValue(n);
    ReadWhen->Save();
    ShowSettingsSummary();
    return true;
  }
  case eCONFIGSAVEUSERLANGUAGE:
    SaveUserLanguage->SetValue(IntParameter != 0); // for this run only
    return true;
  case eCONTROLTYPE:
    return setControlType(IntParameter);
  case ePREDICTONOFF:
  case eBARACTION:
  case eACCUMULATEDWELL:
  case eSHOWCURSOR:
    return toggleSetting(Event, Action);

  case ePREVITEMCURRENTLIST:
  case eNEXTITEMCURRENTLIST:
  case ePAGEUPCURRENTLIST:
  case ePAGEDOWNCURRENTLIST:
  case eTOPCURRENTLIST:
  case eBOTTOMCURRENTLIST:
    stepCurrentList(Event);
    return true;
  case eMINIMIZE:
    return minimize();
  case eCLOSEPROGRAM:
    if (IntParameter == 0 && !AskYesNo(TheTranslation.Get(75, u"Do you want to close Lumivox?")))
      return false;
    Close();
    return true;
  case eEXIT:
    if (!AskYesNo(TheTranslation.Get(75, u"Do you want to close Lumivox?")))
      return true;
    exitAtOnce();
  case eLOCKKEYBOARD:
    SetTextReadOnly(!Editor->ReadOnly());
    ShowSettingsSummary();
    return true;

  case eLOADLAYOUTLIST:
    showLayoutFileList();
    return true;
  case eLOADSELECTEDLAYOUT:
    return loadSelectedLayout();
  case eEYECONTROLSTART:
    EyeNavigateTimer->SetEnabled(true);
    EyeNaviDwellTimer->SetEnabled(false);
    if (const auto* Pdf = dynamic_cast<const TPdfView*>(PDFBrowser))
      NaviLog(Pdf->src());
    NaviLog("Gaze Navigate function on");
    NaviLog(dateTimeText());
    NaviLog("-----------------------");
    return true;
  case eEYECONTROLSTOP:
    EyeNavigateTimer->SetEnabled(false);
    EyeNaviDwellTimer->SetEnabled(false);
    NaviLog("Gaze Navigate function off");
    NaviLog("-----------------------");
    NaviLog(dateTimeText());
    return true;

  case eSTARTGETUSERDATA:
    return StartUserDataCollection();

  case eKEZTEST:
    TypeTestFile();
    return true;

  default:
    return lumivox::qw5::askNotImplemented();
  }
}

// ---- Layouts and the log ------------------------------------------------------------

void TMainForm::showLayoutFileList()
{
  std::vector<std::string> Names;
  std::error_code Ec;
  for (const auto& Entry :
       std::filesystem::directory_iterator(std::filesystem::current_path(), Ec)) {
    std::string Ext = Entry.path().extension().string();
    for (char& c : Ext)
      c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (Ext == ".qwl" && Entry.is_regular_file(Ec))
      Names.push_back(Entry.path().filename().string());
  }
  std::sort(Names.begin(), Names.end());
  FileList->Items()->Clear();
  for (const std::string& Name : Names)
    FileList->Items()->Add()->SetCaption(Name);
}

bool TMainForm::loadSelectedLayout()
{
  // With no row chosen there is no layout to load: the button's failure
  // state tells the user.
  if (!FileList->Selected())
    return false;
  const AnsiString Path =
      std::filesystem::current_path().string() + "\\" + FileList->Selected()->Caption();
  try {
    // A layout whose language folder is missing would end the program: the
    // user is told, and the layout in use stays, as with a damaged file.
    Tprogram Program;
    Program.LoadProgram(Path);
    if (!hasLanguageFolder(Program.Language))
      throw Exception("The language folder '" + languageFolderOf(Program.Language) +
                      "' of this layout is missing. The layout in use stays.");
    useLayout(Program, false);
    DefaultLayout->SetValue(Path);
    DefaultLayout->Save();
  } catch (const std::exception& E) {
    // The layout in use stays, and stays the one of the next start; the user
    // learns why by gaze and can pick another.
    ShowDwellMessage(E.what());
    return false;
  }
  ShowSettingsSummary();
  return true;
}

void TMainForm::exitAtOnce()
{
  WriteKeyEventTable();
  // At once, without the close handler; but a Dasher this run started is
  // not left running without its window's host, and what the user taught
  // the language in this run is not lost with it.
  try {
    saveUserLanguage();
  } catch (...) {
    // The failed save is in the error log; the user asked to end.
  }
  endDasher();
  std::exit(0);
}

void TMainForm::endDasher()
{
  if (m_dasher)
    m_dasher->end();
  if (DasherProcess > 0)
    lumivox::terminateProcess(DasherProcess);
  DasherProcess = 0;
}

void TMainForm::TypeTestFile()
{
  TOpenDialog Dialog(this);
  if (!Dialog.Execute())
    return;
  std::string Bytes;
  if (!lumivox::readFile(lumivox::resolveForReading(Dialog.FileName), Bytes))
    return; // nothing to type
  // Each line typed letter by letter as if pressed, the window's caption
  // counting the lines; the line ends are not typed. A line is typed whole,
  // however long: cut, it would run on into the next just the same.
  int Line = 0;
  std::size_t From = 0;
  while (From < Bytes.size()) {
    std::size_t To = Bytes.find('\n', From);
    if (To == std::string::npos)
      To = Bytes.size();
    std::size_t End = To;
    if (End > From && Bytes[End - 1] == '\r')
      --End;
    SetCaption(IntToStr(++Line));
    for (std::size_t i = From; i < End; ++i)
      InsertLetter(static_cast<unsigned char>(Bytes[i]));
    TextEntry.TextChanged = true;
    From = To + 1;
  }
}

AnsiString TMainForm::dateTimeText()
{
  const std::time_t Now = std::time(nullptr);
  char Text[64] = {};
  std::strftime(Text, sizeof Text, "%d-%m-%Y %H:%M:%S", std::localtime(&Now));
  return Text;
}

// ---- Control type and dwell ---------------------------------------------------------

void TMainForm::switchDwellOn(int Ms)
{
  if (Ms <= 0) {
    Ms = FallbackDwellTime;
    DwellTime->SetValue(Ms);
  }
  DwellControlActive = true;
  CurrentDwell = Ms;
  SetDwell(true, Ms);
}

bool TMainForm::setControlType(int Type)
{
  const ControlMode Before = controlMode();
  switch (Type) {
  case 0:
    ControlType->SetValue(0);
    DwellControlActive = false;
    CurrentDwell = 0;
    SetDwell(false, 0);
    LayoutScanTimer->SetEnabled(false);
    Bf_Timer->SetEnabled(false);
    break;
  case 1:
    ControlType->SetValue(1);
    switchDwellOn(DwellTime->Default);
    LayoutScanTimer->SetEnabled(false);
    Bf_Timer->SetEnabled(false);
    break;
  case 2:
    ControlType->SetValue(2);
    DwellControlActive = false;
    CurrentDwell = 0;
    SetDwell(false, 0);
    LayoutScanTimer->SetEnabled(true);
    break;
  default:
    break; // no such control type: nothing changes
  }
  // A dwell user pressing "Click" by mistake could press nothing ever after:
  // the change holds only when it is used.
  if (Before.DwellActive && !IsDwellActive() && !keptWithoutDwell(Type)) {
    restoreControlMode(Before);
    ShowSettingsSummary();
    return true;
  }
  ControlType->Save();
  DwellTime->Save();
  ShowSettingsSummary();
  return true;
}

// ---- Toggles ------------------------------------------------------------------------

bool TMainForm::toggleSetting(Tevent Event, int Action)
{
  struct Toggle {
    TIntIniFileItem* Item;
    int TextOn; // the caption once the setting is 1: what the next press does
    const char16_t* DefaultOn;
    int TextOff;
    const char16_t* DefaultOff;
  };
  Toggle T{};
  switch (Event) {
  case ePREDICTONOFF:
    T = {CharacterPrev, 85, u"Stop Character Preview", 84, u"Start Character Preview"};
    break;
  case eBARACTION:
    T = {BarAction, 77, u"Bar increase", 78, u"Bar decrease"};
    break;
  case eACCUMULATEDWELL:
    T = {AccumulateDwellTime, 79, u"Don't Accumulate", 80, u"Accumulate Dwelltime"};
    break;
  case eSHOWCURSOR:
    T = {ShowOrHideCursor, 96, u"Hide cursor", 95, u"Show cursor"};
    break;
  default:
    MyAssert(false, "TMainForm::toggleSetting - not a toggle");
    return false;
  }
  const int Now = T.Item->Default == 0 ? 1 : 0;
  T.Item->SetValue(Now);
  const WideString Caption =
      Now ? TheTranslation.Get(T.TextOn, T.DefaultOn) : TheTranslation.Get(T.TextOff, T.DefaultOff);
  // The caption lives in the loaded layout only; a button the layout lacks is
  // not made up for it.
  if (auto S = states.find(CurrentStateId); S != states.end())
    if (auto B = S->second.find(Action); B != S->second.end())
      B->second.Caption = Caption;
  T.Item->Save();
  if (Event == eSHOWCURSOR) {
    SetCursorVisible(Now != 0);
    ShowSettingsSummary();
  }
  return true;
}

// ---- The current list -----------------------------------------------------------------

void TMainForm::stepCurrentList(Tevent Event)
{
  TListView* List = nullptr;
  switch (CurrentWindowType) {
  case wsFILELIST:
  case wsSHOWFILELISTWITHOUTDATA:
    List = FileList;
    break;
  case wsLISTEDITOR:
  case wsMUSICLIST:
    List = MusicList;
    break;
  case wsMAILLIST:
    List = MailList;
    break;
  case wsSHOWADDRESSBOOK:
    List = Addressbook;
    break;
  case wsSHOWENTEREDADDRESSES:
    List = DestinationAddresses;
    break;
  default:
    return;
  }
  const int n = List->Items()->Count();
  if (List->ItemIndex() < 0 && n > 0)
    List->SetItemIndex(0);
  const int i = List->ItemIndex();
  const int Page = List->VisibleRowCount();
  int To = i;
  switch (Event) {
  case ePREVITEMCURRENTLIST:
    if (i > 0)
      To = i - 1;
    break;
  case eNEXTITEMCURRENTLIST:
    if (i >= 0 && i < n - 1)
      To = i + 1;
    break;
  case ePAGEUPCURRENTLIST:
    if (i >= 0)
      To = std::max(0, i - Page);
    break;
  case ePAGEDOWNCURRENTLIST:
    if (i >= 0)
      To = std::min(n - 1, i + Page);
    break;
  case eTOPCURRENTLIST:
    if (n >= 1)
      To = 0;
    break;
  case eBOTTOMCURRENTLIST:
    if (n >= 1)
      To = n - 1;
    break;
  default:
    break;
  }
  if (To != List->ItemIndex())
    List->SetItemIndex(To);
  if (List->Selected())
    List->Selected()->MakeVisible(false);
}

// ---- Minimising -------------------------------------------------------------------------

bool TMainForm::minimize()
{
  TUCLabelComponent* D1 = UCLabel[3];
  if (!MinimizedWindow) {
    TFont Small = RestoreLabel->Font();
    Small.SetSize(D1->Font().Size() - 6);
    RestoreLabel->SetFont(Small);
    SetWidth(Width() / 4);
    SetHeight(Height() / 3);
    RestoreLabel->NewSetVisible(true);
    RestoreLabel->SetAlign(alClient);
    RestoreLabel->SetLeft(0);
    RestoreLabel->SetTop(0);
    BoundsBeforeMinimize = TPoint{Left(), Top()};
    SetLeft(Screen->Width() - Width());
    SetTop(Screen->Height() - Height() - 40);
    RestoreLabel->Highlight = false;
    RestoreLabel->SetColor(static_cast<TColor>(0x000000));
    TFont Green = RestoreLabel->Font();
    Green.Color = static_cast<TColor>(0x008000);
    RestoreLabel->SetFont(Green);
    RestoreLabel->HighlightColor = static_cast<TColor>(0);
    RestoreLabel->BarColor = static_cast<TColor>(0);
    RestoreLabel->BorderColor = static_cast<TColor>(0xFFFFFF);
    StateBeforeMinimize = CurrentStateId;
    ControlTypeBeforeMinimize = ControlType->Default;
    if (ControlType->Default == 2) {
      // The small window is pressed, not scanned; not saved. The pointer goes
      // onto its button: the switch clicks where the pointer is, and left
      // where the scan stood it would miss the small window for good.
      ControlType->SetValue(0);
      CurrentDwell = 0;
      SetDwell(false, 0);
      LayoutScanTimer->SetEnabled(false);
      const TPoint Middle = RestoreLabel->ClientToScreen(
          Point(RestoreLabel->Width() / 2, RestoreLabel->Height() / 2));
      SetCursorPos(Middle.X, Middle.Y);
      if (UseBrainFinger->Default != 0)
        Bf_Timer->SetEnabled(true);
    }
    MinimizedWindow = true;
    return true;
  }
  SetWidth(Width() * 4);
  SetHeight(Height() * 3);
  RestoreLabel->NewSetVisible(false);
  RestoreLabel->SetAlign(alNone);
  SetLeft(BoundsBeforeMinimize.X);
  SetTop(BoundsBeforeMinimize.Y);
  MinimizedWindow = false;
  D1->SetFont(RestoreLabel->Font());
  if (ControlType->Default != ControlTypeBeforeMinimize) {
    // Back to the control the user had, whatever changed it meanwhile; not saved.
    ControlType->SetValue(ControlTypeBeforeMinimize);
    switch (ControlTypeBeforeMinimize) {
    case 1:
      switchDwellOn(DwellTime->Default);
      LayoutScanTimer->SetEnabled(false);
      break;
    case 2:
      DwellControlActive = false;
      CurrentDwell = 0;
      SetDwell(false, 0);
      LayoutScanTimer->SetEnabled(true);
      break;
    default:
      DwellControlActive = false;
      CurrentDwell = 0;
      SetDwell(false, 0);
      LayoutScanTimer->SetEnabled(false);
      break;
    }
  }
  return true;
}
