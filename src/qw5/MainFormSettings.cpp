/*
 * Creates the main window's persistent settings and ties each to a group and key in one of two ini
 * files. buildSettings makes the file objects first, then the items, since every item stores a
 * pointer to its file. Each item is reachable both through its own member and through the shared
 * list m_settings. The rest of the window reads a setting through the item's Default field, so
 * this must run before makeDocumentsArea and makeSpeechArea, which dereference items made here.
 */
#include "qw5/QwUnit.h"

#include "controls/BoolIniFileItem.h"
#include "controls/IntIniFileItem.h"
#include "controls/KqIniFile.h"
#include "controls/StringIniFileItem.h"
#include "qw5/archive/SearchPortType.h"

namespace {

// Callers name Item, while Value is deduced from the default, so one body serves bool, int and
// string settings. The returned pointer is the one stored in All: member and list share a single
// object.
template <class Item, class Value>
Item* makeItem(TMainForm* Form, std::vector<TIniFileItem*>& All, TKqIniFile* File,
               const char* Group, const char* Key, Value Default)
{
  auto* I = new Item(Form);
  // Keep keys distinct across groups and files, or two items would carry the same name.
  I->Name = Key; // the item's name on the window is its key
  I->IniFile = File;
  I->IniGroup = Group;
  I->IniName = Key;
  // Readers such as RefreshCaptions take the setting's current value from this field, so the
  // built-in default applies until something replaces it.
  I->Default = Default;
  All.push_back(I);
  return I;
}

} // namespace

void TMainForm::buildSettings()
{
  IniFile = new TKqIniFile(this);
  IniFile->Name = "IniFile";
  IniFile->Filename = "Qw5.ini";
  IniFile->SetOwnerOnly(true); // the mail passwords live here
  // Loaded() comes after the properties are set, as for a component streamed from a form.
  IniFile->Loaded();
  MailStatsIni = new TKqIniFile(this);
  MailStatsIni->Name = "MailStatsIni";
  MailStatsIni->Filename = "MailStats.ini";
  MailStatsIni->Loaded();

  // The three helpers read IniFile when called, so it must be assigned before the first item is
  // made.
  auto B = [this](const char* Group, const char* Key, bool Default) {
    return makeItem<TBoolIniFileItem>(this, m_settings, IniFile, Group, Key, Default);
  };
  auto I = [this](const char* Group, const char* Key, int Default) {
    return makeItem<TIntIniFileItem>(this, m_settings, IniFile, Group, Key, Default);
  };
  // The conversion makes Value an AnsiString rather than a bare character pointer.
  auto S = [this](const char* Group, const char* Key, const char* Default) {
    return makeItem<TStringIniFileItem>(this, m_settings, IniFile, Group, Key, AnsiString(Default));
  };

  AskForStat = B("General", "AskForStat", true);
  AskForControl = B("General", "AskForControl", true);
  AskForLayout = B("General", "AskForLayout", true);
  // Dwell unless a setting says otherwise: a user who has only their eyes
  // cannot click their way to it.
  ControlType = I("General", "ControlType", 1);
  // While this is off, EditorAfterWord does not train the word model on what is typed.
  SaveUserLanguage = B("General", "SaveUserLanguage", false);
  // With 8, RefreshCaptions fills bMLW buttons of idx 0 to 7 and leaves idx 8 blank.
  SuggestionsOnWordButton = I("General", "SuggestionsOnWordButton", 8);
  // The suggestion lists hold at most 100 words; a larger count would fail
  // every press.
  SuggestionsOnWordButton->MinValue = 0;
  SuggestionsOnWordButton->MaxValue = 100;
  EditorFontSize = I("General", "EditorFontSize", 12);
  UseT9 = B("General", "UseT9", false);
  AppendStats = B("General", "AppendStats", false);
  ExperimentInteractive = B("General", "ExperimentInteractive", false);
  LongStats = B("General", "LongStats", true);
  AskToCopyVoice = B("General", "AskToCopyVoice", true);
  ZoomOnEnter = B("General", "ZoomOnEnter", true);
  DwellTime = I("General", "DwellTime", 750);
  // Shorter than this a dwell presses what the eyes merely pass over.
  DwellTime->MinValue = MinDwellTime;
  AccumulateDwellTime = I("General", "AccumulateDwellTime", 0);
  BarAction = I("General", "BarAction", 1);
  LumivoxHeight = I("General", "LumivoxHeight", 600);
  LumivoxWidth = I("General", "LumivoxWidth", 800);
  CharacterPrev = I("General", "CharacterPrev", 1);
  AutoScanTime = I("General", "AutoScanTime", 500);
  ClickPause = I("General", "ClickPause", 1200);
  LayoutScanReverseKey = I("General", "LayoutScanReverseKey", 16);
  UserDefineMinFontSize = I("General", "UserDefineMinFontSize", 12);
  ShowOrHideCursor = I("General", "ShowOrHideCursor", 1);
  ChangeToScanTime = I("General", "ChangeToScanTime", 60);
  // changeToScanAllowed needs both this and ChangeToScanTime non-zero; with 0 here the 60 above
  // has no effect.
  EnableChangeToScan = I("General", "EnableChangeToScan", 0);
  StatisticTime = I("General", "StatisticTime", 60);
  CharPrevMethod = I("General", "CharPrevMethod", 0);
  TextFieldColor = I("General", "TextFieldColor", 32);
  // Copied to a button together with EyeRepeat in RefreshCaptions, and only while ControlType is
  // 1.
  BreakTimeForDoubleDwell = I("General", "BreakTimeForDoubleDwell", 500);
  EyeRepeat = B("General", "EyeRepeat", false);
  LumivoxTop = I("General", "LumivoxTop", 100);
  LumivoxLeft = I("General", "LumivoxLeft", 100);
  UseBrainFinger = I("General", "UseBrainFinger", 0);

  ReadEachLetter = B("Voice", "ReadEachLetter", false);
  // 0 speaks each finished word, 1 each finished sentence outside an experiment; EditorAfterWord
  // and EditorAfterSentence test for these.
  ReadWhen = I("Voice", "ReadWhen", 1);
  ReadUnknown = I("Voice", "ReadUnknown", 0);
  ExternalVoiceType = I("Voice", "ExternalVoiceType", 0);
  OutputDevice = I("Voice", "OutputDevice", 0);
  VoiceGender = I("Voice", "VoiceGender", 0);
  VoiceTryLoadFromNet = B("Voice", "VoiceTryLoadFromNet", false);
  InputCaseSensitive = B("Voice", "InputCaseSensitive", true);

  // No limits are set here because ApplyVolume clamps to 0..4: a stored 7 plays as 4, the loudest
  // level.
  Volume = I("Sound", "Volume", 4);

  PrinterLeft = I("Printer", "PrinterLeft", 15);
  PrinterRight = I("Printer", "PrinterRight", 15);
  PrinterTop = I("Printer", "PrinterTop", 15);
  PrinterBottom = I("Printer", "PrinterBottom", 15);

  ScanSpeed = I("WWW", "ScanSpeed", 750);

  // Needs at least as many keys as s has elements, since the loop below is bounded by s.size().
  // Keys count from 1: s[0] is stored under "s1", s[10] under "s11".
  static const char* const SentenceKeys[11] = {"s1", "s2", "s3", "s4",  "s5", "s6",
                                               "s7", "s8", "s9", "s10", "s11"};
  for (std::size_t n = 0; n < s.size(); ++n)
    s[n] = S("Sentences", SentenceKeys[n], "");

  DisableMouseInExperiments = B("Experiment", "DisableMouseInExperiments", true);
  DecreaseDwellStart = I("Experiment", "DecreaseDwellStart", 2000);
  DecreaseDwellStop = I("Experiment", "DecreaseDwellStop", 550);
  DecreaseDwellOver = I("Experiment", "DecreaseDwellOver", 450);
  DecreaseDwell = B("Experiment", "DecreaseDwell", false);

  DasherPath = S("Path", "DasherPath", "");
  DefaultLayout = S("Path", "DefaultLayout", "");
  LibraryServiceAddress =
      S("Library", "LibraryServiceAddress", lumivox::qw5::ArchiveEndpointAddress);

  SMTPusername = S("Mail", "SMTPusername", "");
  SMTPpassword = S("Mail", "SMTPpassword", "");
  SMTPservername = S("Mail", "SMTPservername", "");
  SMTPserverport = I("Mail", "SMTPserverport", 25);
  SMTPauthenticationtype = I("Mail", "SMTPauthenticationtype", 0);
  Pop3ServerName = S("Mail", "Pop3ServerName", "");
  Pop3ServerUser = S("Mail", "Pop3ServerUser", "");
  Pop3ServerPassword = S("Mail", "Pop3ServerPassword", "");
  UseDialup = B("Mail", "UseDialup", false);
  DialupConnection = S("Mail", "DialupConnection", "");
  ReplyToName = S("Mail", "ReplyToName", "User");
  ReplyToMail = S("Mail", "ReplyToMail", "");

  // No built-in addresses: the statistics go nowhere until the user names a
  // recipient.
  MailStats =
      makeItem<TBoolIniFileItem>(this, m_settings, MailStatsIni, "Main", "MailStats", false);
  // Made through makeItem directly, as the helpers would bind the item to IniFile instead of
  // MailStatsIni.
  MailStatsFrom = makeItem<TStringIniFileItem>(this, m_settings, MailStatsIni, "Main",
                                               "MailStatsFrom", AnsiString());
  MailStatsRecipient = makeItem<TStringIniFileItem>(this, m_settings, MailStatsIni, "Main",
                                                    "MailStatsRecipient", AnsiString());
}
