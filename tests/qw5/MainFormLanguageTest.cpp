// The language set-up of a layout: the folder its language names loaded into
// the language components, the splash meanwhile, the captions, the words
// never to suggest, and what happens to what the user taught on a change or
// when a folder is missing.
#include "PressTestSupport.h"
#include "controls/BoolIniFileItem.h"
#include "controls/KqAutoCorrect.h"
#include "controls/KqEdit.h"
#include "controls/OpstartF.h"
#include "controls/StringIniFileItem.h"
#include "language/BigCharPred.h"
#include "language/BigWordPred.h"
#include "language/KqLanguage.h"
#include "language/ModelWriter.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Screen.h"
#include "platform/vcl/TntStdCtrls.h"
#include "qw5/CharPredictTable.h"
#include "qw5/mail/MailListView.h"
#include "qw5/textentry/TextEntryValues.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

using lumivox::test::Desk;
using lumivox::test::Pressing;

namespace {

const char* const Settings =
    "[General]\r\nAskForStat=0\r\nSaveUserLanguage=1\r\n[Voice]\r\nOutputDevice=1\r\n";

void saveLayout(const Pressing& p, Tlayoutlanguage Language, const std::string& Name)
{
  Tprogram Layout;
  Layout.Language = Language;
  Layout.States[0][3] = lumivox::test::stateButton(-1, u"Here");
  Layout.Layouts[0] = wsEDITOR;
  p.folders.writeWorkFile(Name, Layout.saveToBytes());
}

// A word list the word predictor can learn against.
void writeWordList(const Pressing& p, const std::string& Folder)
{
  std::filesystem::create_directories(p.folders.work() / Folder);
  p.folders.writeWorkFile(Folder + "/dict.factory", lumivox::dictFactoryText({".", "hello"}));
}

// What the user teaches in a run: a new word, and the words after "hello".
void teach(TMainForm& F)
{
  F.Lang->findwordoradd("zebra");
  F.WordPred->Train("hello zebra ", 12);
}

bool holds(const Pressing& p, const std::string& File, const std::string& Text)
{
  return p.folders.workFileExists(File) &&
         p.folders.readWorkFile(File).find(Text) != std::string::npos;
}

} // namespace

TEST(LanguageSetUp, WhatTheUserTaughtIsSavedBeforeALayoutChangeLetsItGo)
{
  for (bool Save : {true, false}) {
    SCOPED_TRACE(Save);
    Desk desk;
    Pressing p(desk, std::string("[General]\r\nAskForStat=0\r\nSaveUserLanguage=") +
                         (Save ? "1" : "0") + "\r\n[Voice]\r\nOutputDevice=1\r\n");
    p.form->SaveUserLanguage->Load();
    writeWordList(p, "english");
    saveLayout(p, English, "en.qwl");
    saveLayout(p, Danish, "da.qwl");
    ASSERT_TRUE(p.form->LoadLayout("en.qwl"));
    teach(*p.form);

    ASSERT_TRUE(p.form->LoadLayout("da.qwl"));
    EXPECT_EQ(holds(p, "data6.kq", "zebra"), Save); // the user dictionary, for every language
    EXPECT_EQ(holds(p, "english/1gram.user", "zebra"), Save);
    EXPECT_EQ(holds(p, "english/2gram.user", "hello"), Save);
    // Back on English the saved words are there again.
    ASSERT_TRUE(p.form->LoadLayout("en.qwl"));
    EXPECT_EQ(p.form->Lang->findwordnoadd("zebra") != Dunknown, Save);
  }
}

// Before, the failed save of the window's place raised out of the close: the
// program stayed open, and the destroy steps never saved what was learned.
TEST(LanguageSetUp, ClosingWithASettingsFileThatCannotBeWrittenFinishesAndSavesTheLearnedWords)
{
  Desk desk;
  Pressing p(desk, Settings);
  p.form->SaveUserLanguage->Load();
  writeWordList(p, "english");
  saveLayout(p, English, "en.qwl");
  ASSERT_TRUE(p.form->LoadLayout("en.qwl"));
  teach(*p.form);
  // The settings file turns into a folder: no write to it can succeed,
  // whoever runs the test.
  std::filesystem::remove(p.folders.program() / "Qw5.ini");
  std::filesystem::create_directory(p.folders.program() / "Qw5.ini");
  p.form->SetLeft(p.form->Left() + 10);
  WideString Said;
  desk.answerNextModal([&Said](TForm& f) {
    if (auto* M = dynamic_cast<TMessageForm*>(&f))
      Said = M->MessageText;
    f.ModalResult = mrOk;
  });
  EXPECT_NO_THROW(p.form->Close());
  EXPECT_TRUE(desk.app().Terminated());
  EXPECT_NE(Said.find(u"Unable to write"), WideString::npos) << lumivox::wideToAnsi(Said);
  EXPECT_NO_THROW(p.form->Free());
  MainForm = nullptr;
  EXPECT_TRUE(holds(p, "data6.kq", "zebra"));
  EXPECT_TRUE(holds(p, "english/1gram.user", "zebra"));
}

TEST(LanguageSetUpDeathTest, TheExitButtonSavesWhatTheUserTaughtBeforeTheProcessEnds)
{
  // The shipped layouts end the program with this button alone: it must not
  // cost the user the words of the whole run.
  for (bool Save : {true, false}) {
    SCOPED_TRACE(Save);
    Desk desk;
    Pressing p(desk, std::string("[General]\r\nAskForStat=0\r\nSaveUserLanguage=") +
                         (Save ? "1" : "0") + "\r\n[Voice]\r\nOutputDevice=1\r\n");
    p.form->SaveUserLanguage->Load();
    writeWordList(p, "english");
    saveLayout(p, English, "en.qwl");
    ASSERT_TRUE(p.form->LoadLayout("en.qwl"));
    teach(*p.form);
    EXPECT_EXIT(
        {
          desk.answerNextModal([](TForm& f) { f.ModalResult = mrOk; });
          p.form->PerformEvent(eEXIT, "", 0, 0);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(holds(p, "data6.kq", "zebra"), Save);
    EXPECT_EQ(holds(p, "english/1gram.user", "zebra"), Save);
    EXPECT_EQ(holds(p, "english/2gram.user", "hello"), Save);
  }
}

TEST(LanguageSetUpDeathTest, AMissingFolderIsToldAndEndsTheProgramWithCodeOne)
{
  // At a layout change: what the user taught is saved, and the language in
  // use is still whole while the message is on screen.
  {
    Desk desk;
    Pressing p(desk, Settings);
    p.form->SaveUserLanguage->Load();
    writeWordList(p, "english");
    saveLayout(p, English, "en.qwl");
    saveLayout(p, German, "de.qwl");
    ASSERT_TRUE(p.form->LoadLayout("en.qwl"));
    teach(*p.form);
    EXPECT_EXIT(
        {
          desk.answerNextModal([&p](TForm& f) {
            std::fprintf(stderr, "told: %s\nkept: %d\n",
                         lumivox::toUtf8(MessageForm->MessageText).c_str(),
                         p.form->Lang->findwordnoadd("zebra") != Dunknown);
            f.ModalResult = mrOk;
          });
          p.form->LoadLayout("de.qwl");
          std::fprintf(stderr, "went on\n");
        },
        ::testing::ExitedWithCode(1),
        "told: The 'Lumivox5.german' folder is not exists. Lumivox will stop!\nkept: 1\n");
    EXPECT_TRUE(holds(p, "data6.kq", "zebra"));
    EXPECT_TRUE(holds(p, "english/1gram.user", "zebra"));
  }
  // At start: the same message, the same end.
  {
    Desk desk;
    Pressing p(desk, "[General]\r\nAskForStat=0\r\n[Path]\r\nDefaultLayout=fi.qwl\r\n[Voice]"
                     "\r\nOutputDevice=1\r\n");
    saveLayout(p, Finnish, "fi.qwl");
    EXPECT_EXIT(
        {
          desk.answerNextModal([](TForm& f) {
            std::fprintf(stderr, "told: %s\n", lumivox::toUtf8(MessageForm->MessageText).c_str());
            f.ModalResult = mrOk;
          });
          p.form->Startup();
        },
        ::testing::ExitedWithCode(1),
        "told: The 'Lumivox5.finnish' folder is not exists. Lumivox will stop!\n");
  }
}

TEST(LanguageSetUp, TheLayoutLanguageChoosesTheFolderOfEveryComponent)
{
  struct Case {
    Tlayoutlanguage language;
    const char* onDisk; // the folder as it lies in the current folder
    const char* folder; // as the components are given it
    bool preview;       // its preview table is loaded
    int charset;        // of the editor's font
  } cases[] = {
      {Danish, "danish", "danish", true, 1},
      {English, "english", "english", true, 1},
      {Finnish, "Finnish", "finnish", true, 1}, // letter case does not matter
      {German, "GERMAN", "german", true, 1},
      {Spain, "english", "english", true, 1}, // no folder of its own
      {Swedish, "Swedish", "swedish", true, 1},
      {Japanese, "japanese", "japanese", true, 128},  // Shift-JIS on every font
      {Chinese, "english", "english", false, 1},      // the pinyin input instead
      {ChineseNew, "english", "english", false, 134}, // the window font, GB2312
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    Desk desk;
    Pressing p(desk, Settings);
    std::filesystem::create_directories(p.folders.work() / c.onDisk);
    p.folders.writeWorkFile(std::string(c.onDisk) + "/charPredictTable.txt", "qzzzzzzzz\r\n");
    LoadCharPredictTable("none.txt"); // the built-in rows
    saveLayout(p, c.language, "l.qwl");
    if (c.language == Chinese) // no pinyin table here: told, and answered
      desk.answerNextModal([](TForm& f) { f.ModalResult = mrOk; });
    ASSERT_TRUE(p.form->LoadLayout("l.qwl"));
    TMainForm& F = *p.form;
    EXPECT_EQ(F.Lang->Path, c.folder);
    EXPECT_EQ(F.Lang->UserPath, "."); // the user dictionary serves every language
    EXPECT_EQ(F.WordPred->Path, c.folder);
    EXPECT_EQ(F.WordPred->UserPath, c.folder);
    EXPECT_EQ(F.CharPred->Path, c.folder);
    EXPECT_EQ(F.AutoCorrect->Path, c.folder);
    EXPECT_EQ(CharPredictTable.size(), c.preview ? 1u : 27u);
    EXPECT_EQ(F.Editor->Font().Charset, c.charset);
    EXPECT_TRUE(p.folders.workFileExists(std::string(c.onDisk) + "/data2.kq"))
        << "made empty when missing";
  }
}

TEST(LanguageSetUp, ADamagedCorrectionListKeepsItsFirstPairsAndTheLanguageLoads)
{
  Desk desk;
  Pressing p(desk, Settings);
  p.folders.writeWorkFile("english/data9.kq", "teh the\r\nadn and\r\nwich"); // cut short: no "#"
  p.folders.writeWorkFile("english/ikkegodkendte.kq", "Foo\r\n");
  saveLayout(p, English, "en.qwl");
  ASSERT_TRUE(p.form->LoadLayout("en.qwl"));
  AnsiString Word = "teh";
  EXPECT_TRUE(p.form->AutoCorrect->correct(Word));
  EXPECT_EQ(Word, "the");
  EXPECT_EQ(p.form->notapproved, (std::set<AnsiString>{"foo"})) << "the load went on past the list";
  EXPECT_NE(p.folders.readWorkFile("Errorlog.txt").find("TKqAutoCorrect::load"), std::string::npos);
}

TEST(LanguageSetUp, TheWordsNeverToSuggestAreThoseOfTheLastFolderLoaded)
{
  Desk desk;
  Pressing p(desk, Settings);
  p.folders.writeWorkFile("english/ikkegodkendte.kq", "Foo\r\n\r\nBAR\r\n");
  p.folders.writeWorkFile("danish/ikkegodkendte.kq", "P\xC6N\nbar\n");
  saveLayout(p, English, "en.qwl");
  saveLayout(p, Danish, "da.qwl");
  saveLayout(p, Japanese, "ja.qwl");
  ASSERT_TRUE(p.form->LoadLayout("en.qwl"));
  EXPECT_EQ(p.form->notapproved, (std::set<AnsiString>{"bar", "foo"}));
  ASSERT_TRUE(p.form->LoadLayout("da.qwl"));
  EXPECT_EQ(p.form->notapproved,
            (std::set<AnsiString>{"bar", "p\xE6n"})); // lower-cased past ASCII too
  ASSERT_TRUE(p.form->LoadLayout("ja.qwl"));          // a folder without a list
  EXPECT_TRUE(p.form->notapproved.empty());
}

TEST(LanguageSetUp, TheUserSentencesAreReadAgainFromTheSettingsFile)
{
  Desk desk;
  Pressing p(desk, Settings);
  saveLayout(p, English, "en.qwl");
  ASSERT_TRUE(p.form->LoadLayout("en.qwl"));
  EXPECT_EQ(p.form->s[0]->Default, "");
  // Another program writes the file while the program runs.
  p.folders.writeProgramFile("Qw5.ini", std::string(Settings) +
                                            "[Sentences]\r\ns1=Good morning\r\ns11=Bye\r\n");
  ASSERT_TRUE(p.form->LoadLayout("en.qwl"));
  EXPECT_EQ(p.form->s[0]->Default, "Good morning");
  EXPECT_EQ(p.form->s[10]->Default, "Bye");
}

TEST(LanguageSetUp, TheSplashAndTheHourGlassShowWhileTheFolderLoads)
{
  Desk desk;
  Pressing p(desk, Settings);
  saveLayout(p, English, "en.qwl");
  states[0][3] = lumivox::test::stateButton(-1, u"Here");
  p.show();
  ASSERT_EQ(Screen->ActiveForm(), p.form);
  Screen->SetCursor(crDefault);
  p.form->GlobalClockStart = -1;
  // The dictionary is missing, so its load reports it: a moment inside the load.
  struct Seen {
    TCursor cursor = crDefault;
    WideString splash;
  } seen;
  p.form->Lang->OnLoadFailed = [&seen, &p](TObject* Sender, const AnsiString& File) {
    seen.cursor = Screen->Cursor();
    for (TForm* F : Screen->zOrder())
      if (auto* S = dynamic_cast<TOpstartF*>(F); S && S->Visible())
        seen.splash = S->Label1->Caption();
    p.form->LangLoadFailed(Sender, File);
  };
  ASSERT_TRUE(p.form->LoadLayout("en.qwl"));
  EXPECT_EQ(seen.cursor, crHourGlass);
  EXPECT_EQ(seen.splash, u" Lumivox is loading, please wait... ");
  EXPECT_EQ(Screen->Cursor(), crDefault);
  EXPECT_GE(p.form->GlobalClockStart, 0) << "the statistics' times start again";
  EXPECT_EQ(Screen->ActiveForm(), p.form) << "the window has the keys again";
  for (int n = 0; n < Screen->FormCount(); ++n)
    EXPECT_EQ(dynamic_cast<TOpstartF*>(Screen->Forms(n)), nullptr) << "the splash is gone";
}

TEST(LanguageSetUp, TheMailAndListCaptionsComeFromTheTextTable)
{
  for (bool Table : {false, true}) {
    SCOPED_TRACE(Table);
    Desk desk;
    Pressing p(desk, Settings);
    if (Table) {
      std::string Lines;
      for (int n = 1; n <= 46; ++n)
        Lines += std::string(n < 10 ? "00" : "0") + std::to_string(n) + " T" + std::to_string(n) +
                 "\r\n";
      p.folders.writeProgramFile("locale/English.txt", lumivox::test::utf16Table(Lines));
    }
    saveLayout(p, English, "en.qwl");
    ASSERT_TRUE(p.form->LoadLayout("en.qwl"));
    TMainForm& F = *p.form;
    auto column = [](TListView* List, int n) { return List->Columns()->Items(n)->Caption; };
    EXPECT_EQ(F.FromLabel->Caption(), Table ? u"T38" : u"From:");
    EXPECT_EQ(F.SubjectLabel->Caption(), Table ? u"T42" : u"Subject:");
    EXPECT_EQ(column(F.MailList, 0), Table ? "T38" : "From");
    EXPECT_EQ(column(F.MailList, 2), Table ? "T44" : "Date");
    EXPECT_EQ(column(F.FileList, 0), Table ? "T43" : "Name");
    EXPECT_EQ(column(F.MusicList, 1), Table ? "T46" : "Title");
    EXPECT_EQ(F.Editor->Font().Charset, 1);
  }
}
