// The language set-up: the language folder of the layout's language loaded
// into the language components, the captions and character sets that go with
// the language, and the words never to suggest.
#include "qw5/QwUnit.h"

#include "qw5/CharPredictTable.h"

#include "controls/BoolIniFileItem.h"
#include "controls/KqAutoCorrect.h"
#include "controls/KqEdit.h"
#include "controls/KqEditField.h"
#include "controls/OpstartF.h"
#include "controls/StringIniFileItem.h"
#include "controls/UCLabelComponent.h"
#include "language/BigCharPred.h"
#include "language/BigWordPred.h"
#include "language/KqLanguage.h"
#include "platform/os/Clock.h"
#include "platform/os/CodePage.h"
#include "platform/os/Files.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Screen.h"
#include "platform/vcl/TntStdCtrls.h"
#include "qw5/Translation.h"
#include "qw5/mail/MailListView.h"
#include "qw5/textentry/ChineseInput.h"
#include "qw5/textentry/TextEntryValues.h"
#include "speech/Voice.h"

#include <cstdlib>
#include <exception>
#include <filesystem>

namespace {

constexpr int DefaultCharset = 1;
constexpr int ShiftJisCharset = 128;
constexpr int Gb2312Charset = 134;

// The hour-glass and the splash while a folder loads; both go again however
// the load ends.
class LoadingSplash {
public:
  explicit LoadingSplash(TMainForm* Owner)
  {
    if (Screen) {
      m_cursor = Screen->Cursor();
      Screen->SetCursor(crHourGlass);
    }
    m_splash = new TOpstartF(Owner);
    m_splash->BringToFront();
    m_splash->Label1->SetCaption(TheTranslation.Get(30, u" Lumivox is loading, please wait... "));
    m_splash->Show();
    m_splash->Repaint();
  }
  ~LoadingSplash()
  {
    if (Screen)
      Screen->SetCursor(m_cursor);
    m_splash->Hide();
    m_splash->Free();
  }
  LoadingSplash(const LoadingSplash&) = delete;
  LoadingSplash& operator=(const LoadingSplash&) = delete;

private:
  TCursor m_cursor = crDefault;
  TOpstartF* m_splash = nullptr;
};

// Every non-empty line of the list, lower-cased; a missing file gives none.
std::set<AnsiString> readNotApproved(const TKqLanguage& Lang, const AnsiString& FileName)
{
  std::set<AnsiString> Words;
  std::string Bytes;
  if (!lumivox::readFile(lumivox::resolveForReading(FileName), Bytes))
    return Words;
  for (const std::string& Line : lumivox::splitLines(Bytes))
    if (!Line.empty())
      Words.insert(Lang.charset.lower(Line));
  return Words;
}

void setUp(TMainForm& F, Tlayoutlanguage Language, const char* PreviewTable, int Charset = 0)
{
  F.LoadLanguage(TMainForm::languageFolderOf(Language));
  F.TranslateMailCaptions();
  if (Charset != 0)
    F.SetAllCharsets(Charset);
  if (PreviewTable)
    LoadCharPredictTable(PreviewTable);
}

} // namespace

AnsiString TMainForm::languageFolderOf(Tlayoutlanguage Language)
{
  switch (Language) {
  case Danish:
    return "danish";
  case Japanese:
    return "japanese";
  case Italian:
    return "italian";
  // Lower case, as the build makes them: the user's word tables are written
  // into the folder by this name.
  case Chinese:
  case ChineseNew:
    return "english";
  case German:
    return "german";
  case Finnish:
    return "finnish";
  case Norwegian:
    return "norwegian";
  case Swedish:
    return "swedish";
  default:
    return "english"; // English, and the languages that have no folder of their own
  }
}

AnsiString TMainForm::voiceLanguageOf(Tlayoutlanguage Language)
{
  switch (Language) {
  case Danish:
    return "da";
  case Japanese:
    return "ja";
  case Italian:
    return "it";
  case Chinese:
  case ChineseNew:
    return "cmn";
  case German:
    return "de";
  case Finnish:
    return "fi";
  case Norwegian:
    return "nb";
  case Swedish:
    return "sv";
  default:
    return "en"; // English, and the languages that write from the English folder
  }
}

void TMainForm::saveUserLanguage()
{
  if (!SaveUserLanguage->Default)
    return;
  // The word tables are saved even when the dictionary could not be.
  std::exception_ptr Failed;
  try {
    Lang->Save();
  } catch (...) {
    Failed = std::current_exception();
  }
  WordPred->Save(); // logs its own failures
  if (Failed)
    std::rethrow_exception(Failed);
}

namespace {
bool isFolder(const AnsiString& Folder)
{
  std::error_code Ec;
  return std::filesystem::is_directory(lumivox::resolveForReading(Folder), Ec);
}
} // namespace

bool TMainForm::hasLanguageFolder(Tlayoutlanguage Language)
{
  return isFolder(languageFolderOf(Language));
}

void TMainForm::checkLanguageFolder(const AnsiString& Folder)
{
  if (isFolder(Folder))
    return;
  try {
    saveUserLanguage();
  } catch (...) {
    // The failed check is in the error log; the program stops all the same.
  }
  ShowDwellMessage("The 'Lumivox5\\" + Folder + "' folder is not exists. Lumivox will stop!");
  // Without its language the program cannot work; a failure is no success.
  endDasher();
  std::exit(1);
}

void TMainForm::LoadLanguage(const AnsiString& Folder)
{
  LoadingSplash Splash(this);
  checkLanguageFolder(Folder);

  // The user dictionary stays in the current folder for every language; the
  // user word tables live in the language folder.
  Lang->Path = Folder;
  CharPred->Path = Folder;
  WordPred->Path = Folder;
  WordPred->UserPath = Folder;
  AutoCorrect->Path = Folder;
  Lang->clear();
  WordPred->clear();
  AutoCorrect->clear();
  SetupVoice();
  Lang->Load();
  CharPred->Load();
  WordPred->Load();
  try {
    AutoCorrect->Load();
  } catch (const std::exception&) {
    // A damaged correction list is in the error log and keeps the pairs read
    // before the damage; it must not cost the user the language, or at the
    // start the whole program.
  }
  for (TStringIniFileItem* Sentence : s)
    Sentence->Load();
  notapproved = readNotApproved(*Lang, Folder + "\\ikkegodkendte.kq");
  // The statistics' times count from the end of the load.
  QueryPerformanceCounter(&GlobalClockStart);
}

void TMainForm::SetupLanguage(Tlayoutlanguage Language)
{
  switch (Language) {
  case Danish:
    SetupDanish();
    break;
  case Japanese:
    SetupJapanese();
    break;
  case Italian:
    SetupItalian();
    break;
  case Chinese:
    SetupChinese();
    break;
  case German:
    SetupGerman();
    break;
  case ChineseNew:
    LoadLanguage(languageFolderOf(ChineseNew)); // the layout loader has set the font
    break;
  case Finnish:
    SetupFinnish();
    break;
  case Norwegian:
    SetupNorwegian();
    break;
  case Swedish:
    SetupSwedish();
    break;
  default:
    SetupEnglish();
    break;
  }
  // espeak-ng has a voice of every layout language: the text is read by the
  // rules of the language it is written in.
  if (Voice)
    Voice->SetLanguageVoice(voiceLanguageOf(Language));
}

void TMainForm::SetupDanish()
{
  setUp(*this, Danish, "danish//charPredictTable.txt");
}

void TMainForm::SetupEnglish()
{
  setUp(*this, English, "english//charPredictTable.txt");
}

void TMainForm::SetupJapanese()
{
  setUp(*this, Japanese, "japanese//charPredictTable.txt", ShiftJisCharset);
}

void TMainForm::SetupItalian()
{
  setUp(*this, Italian, "italian//charPredictTable.txt");
}

void TMainForm::SetupChinese()
{
  changeFont([](TFont& F) { F.Charset = Gb2312Charset; });
  m_textEntry.loadPinyinTable();
  setUp(*this, Chinese, nullptr);
}

void TMainForm::SetupGerman()
{
  setUp(*this, German, "german//charPredictTable.txt");
}

void TMainForm::SetupFinnish()
{
  setUp(*this, Finnish, "finnish//charPredictTable.txt");
}

void TMainForm::SetupNorwegian()
{
  setUp(*this, Norwegian, "norwegian//charPredictTable.txt");
}

void TMainForm::SetupSwedish()
{
  setUp(*this, Swedish, "swedish//charPredictTable.txt");
}

void TMainForm::TranslateMailCaptions()
{
  SetAllCharsets(DefaultCharset);
  auto text = [](int n, const char16_t* Default) { return TheTranslation.Get(n, Default); };
  FromLabel->SetCaption(text(38, u"From:"));
  ToLabel->SetCaption(text(39, u"To:"));
  CCLabel->SetCaption(text(40, u"CC:"));
  BCCLabel->SetCaption(text(41, u"BCC:"));
  SubjectLabel->SetCaption(text(42, u"Subject:"));
  auto column = [&](TListView* List, int Index, int n, const char16_t* Default) {
    if (Index < List->Columns()->Count())
      List->Columns()->Items(Index)->Caption = lumivox::wideToAnsi(text(n, Default));
  };
  column(MailList, 0, 38, u"From");
  column(MailList, 1, 42, u"Subject");
  column(MailList, 2, 44, u"Date");
  column(FileList, 0, 43, u"Name");
  column(FileList, 1, 44, u"Date");
  column(MusicList, 0, 45, u"Artist");
  column(MusicList, 1, 46, u"Title");
  column(Addressbook, 0, 43, u"Name");
}

void TMainForm::SetAllCharsets(int Charset)
{
  auto set = [Charset](TControl* C) {
    C->changeFont([Charset](TFont& F) { F.Charset = Charset; });
  };
  for (TUCLabelComponent* B : UCLabel)
    set(B);
  for (TControl* C : std::initializer_list<TControl*>{
           Editor,    Input,      ShowFile,    ConfigWindow, MP3InfoWin,
           UCEditor,  FileList,   FileList1,   MusicList,    MP3ListWin,
           MailList,  LayoutList, TntListBox1, Addressbook,  DestinationAddresses,
           From,      To,         CC,          BCC,          Subject,
           FromLabel, ToLabel,    CCLabel,     BCCLabel,     SubjectLabel})
    set(C);
}
