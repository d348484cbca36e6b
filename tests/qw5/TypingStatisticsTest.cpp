// The typing statistics: the arithmetic of the rows and the summary over
// hand-made key events, and a sentence written by dwell on the shipped
// English layout with the lines and rows it leaves in the files.
#include "qw5/statistics/TypingStatistics.h"

#include "TextEntryTestSupport.h"
#include "controls/BoolIniFileItem.h"
#include "controls/IntIniFileItem.h"
#include "controls/KqEdit.h"
#include "controls/UCLabelComponent.h"
#include "language/KqLanguage.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/Timer.h"
#include "qw5/StartupPointerHold.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace lumivox::qw5;
using lumivox::test::Desk;
using lumivox::test::ProgramFolders;
using lumivox::test::Typing;

namespace {

// The counter ticks in milliseconds here, so the times below read as such.
constexpr std::int64_t PerSecond = 1000;

ExpKeyInfo record(const char* Key, std::int64_t Enter, std::int64_t Leave, bool Selected,
                  bool InputRelated = true)
{
  ExpKeyInfo R;
  R.KeyName = Key;
  R.Enter = Enter;
  R.Leave = Leave;
  R.Duration = Leave - Enter;
  R.Selected = Selected;
  R.AKNS = !Selected;
  R.InputRelated = InputRelated;
  R.Event = "bCHAR";
  return R;
}

// A press of h, a look at the editor, a back-space pressed and left, a press of i.
std::vector<ExpKeyInfo> fiveEvents()
{
  return {record("h", 0, 1000, true), record("TextField", 1000, 3000, false, false),
          record("Backspace", 3000, 4000, true), record("Backspace", 4000, 4500, false),
          record("i", 4500, 6000, true)};
}

} // namespace

TEST(TypingStatistics, RowsOverKeyEventsCountWhatTheirRangeHolds)
{
  struct Case {
    const char* what;
    std::size_t first;
    int chars;
    std::int64_t frequency;
    DeleteKeys deletes;
    const char* row; // nullptr: no row
  } cases[] = {
      // T 6 s; AKNS 2 of 4 chars; 3 presses over 4 s not spent on the editor;
      // (1 + 1 + 0.5 + 1.5) s off the editor over 1 look + 1 stretch.
      {"all five", 0, 4, PerSecond, DeleteKeys::All,
       "7\t1\t0.5\t8\t40\t4\t9\t0.75\t2\t2\t2\t4\r\n"},
      {"the minute file counts pressed back-spaces only", 0, 4, PerSecond, DeleteKeys::SelectedOnly,
       "7\t1\t0.5\t8\t40\t4\t9\t0.75\t2\t2\t1\t4\r\n"},
      // From the back-space's leave: T 2 s, one leave, one press.
      {"the last two", 3, 4, PerSecond, DeleteKeys::All,
       "7\t0\t0.25\t24\t120\t2\t6\t0.25\t2\t1\t1\t4\r\n"},
      {"without a counter the rates are 0, not infinite", 0, 4, 0, DeleteKeys::All,
       "7\t1\t0.5\t0\t0\t0\t0\t0.75\t0\t2\t2\t4\r\n"},
      {"one record", 4, 4, PerSecond, DeleteKeys::All, nullptr},
      {"no characters", 0, 0, PerSecond, DeleteKeys::All, nullptr},
      {"fewer characters than before", 0, -3, PerSecond, DeleteKeys::All, nullptr},
  };
  const std::vector<ExpKeyInfo> Events = fiveEvents();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto Row = statisticsRow(Events, c.first, c.chars, c.frequency, c.deletes, 7);
    if (!c.row) {
      EXPECT_FALSE(Row.has_value());
      continue;
    }
    ASSERT_TRUE(Row.has_value());
    EXPECT_EQ(formatStatisticsRow(*Row), c.row);
  }
}

TEST(TypingStatistics, IntervalAndSentenceRowsStartWhereTheirStretchBegins)
{
  // Enters at 0, 30, 60 and 90 s, intervals of 60 s.
  std::vector<ExpKeyInfo> Events;
  for (int s : {0, 30, 60, 90})
    Events.push_back(record("a", s * 1000, s * 1000 + 500, true));
  EXPECT_EQ(intervalFirstRecord(Events, 1, 60, PerSecond), 0u);
  EXPECT_EQ(intervalFirstRecord(Events, 2, 60, PerSecond), 2u);
  EXPECT_EQ(intervalFirstRecord(Events, 3, 60, PerSecond), 4u) << "nothing in the third minute";

  struct Case {
    const char* what;
    std::vector<ExpKeyInfo> events;
    std::size_t first;
  } cases[] = {
      {"no full stop",
       {record("a", 0, 1, true), record("b", 1, 2, true), record("c", 2, 3, true)},
       0},
      {"the newest full stop before the last record",
       {record(".", 0, 1, true), record(".", 1, 2, true), record("a", 2, 3, true),
        record(".", 3, 4, true), record("b", 4, 5, true), record(".", 5, 6, true)},
       3},
      {"a full stop only left, not pressed",
       {record("a", 0, 1, true), record(".", 1, 2, false), record("b", 2, 3, true)},
       0},
      {"the first record is never the start",
       {record(".", 0, 1, true), record("a", 1, 2, true)},
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(sentenceFirstRecord(c.events), c.first);
  }
}

TEST(TypingStatistics, TheSummaryOfASentence)
{
  SentenceCounters C;
  C.Clicks = 12;
  C.Backspaces = 1;
  C.StudiedButtons = 3;
  C.PredictedWords = 2;
  C.LayoutCharacters = 4;
  C.PredictedCharacters = 1;
  C.Spaces = 1;
  C.ChosenPredictions = {"there", "you"};
  // 9 characters in half a minute.
  EXPECT_EQ(
      sentenceSummary("Hi there.", true, 30, C),
      "----\r\n"
      "SUMMARY1: Sentence ended at   30.000 seconds\r\n"
      "SUMMARY2: Number of backspaces used 1\r\n"
      "SUMMARY3: Number of buttons studied for more than 125 ms 3\r\n"
      "SUMMARY4: Sentence was: Hi there.\r\n"
      "SUMMARY5: Number of characters in sentence is: 9\r\n"
      "SUMMARY6: Number of characters pr. minute is: 18\r\n"
      "SUMMARY7: Number of words (approx., word set at 5 chars incl. space) in sentence is: 1.8\r\n"
      "SUMMARY8: Number of words (approx.) pr. minute is: 3.6\r\n"
      "SUMMARY9: Number of clicks (including backspaces): 12\r\n"
      "SUMMARY10: Number of clicks (including backspaces) pr. minute: 24\r\n"
      "SUMMARY11: Number of clicks pr. char produced: 1.33333\r\n"
      "SUMMARY12: Number of words selected from predictions: 2\r\n"
      "SUMMARY13: Number of characters selected from alphabetical layout: 4\r\n"
      "SUMMARY14: Number of characters selected from predicted characters: 1\r\n"
      "SUMMARY15: Number of spaces explicitly selected: 1\r\n"
      "SUMMARY16: Number of word predictions selected: 2\r\n"
      "SUMMARY17: Length of word predictions selected (including space): 6 4 \r\n"
      "SUMMARY18: Average length of word predictions selected (including space): 5\r\n"
      "----\r\n");

  // A sentence whose first press never came has no time, and no rate
  // divides by it.
  const AnsiString Untimed = sentenceSummary("Hi.", false, 99, SentenceCounters());
  EXPECT_NE(Untimed.find("SUMMARY1: Sentence ended at UNDEFINED seconds\r\n"), AnsiString::npos);
  EXPECT_NE(Untimed.find("SUMMARY6: Number of characters pr. minute is: 0\r\n"), AnsiString::npos);
  EXPECT_NE(Untimed.find("SUMMARY10: Number of clicks (including backspaces) pr. minute: 0\r\n"),
            AnsiString::npos);
  EXPECT_NE(Untimed.find("(including space): No predictions selected...\r\n"), AnsiString::npos);
}

TEST(TypingStatistics, WordsReadabilityAndTheWindowOfTheLast100Sentences)
{
  TKqLanguage Lang(nullptr);
  struct Case {
    const char* sentence;
    int words;
    int longWords;
  } cases[] = {
      {"Hi there.", 3, 0},                    // the full stop is a token of its own
      {"Wonderful, (isn't) it - yes?", 6, 1}, // "isn", "t", "it", "yes", "?", "Wonderful"
      {"", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sentence);
    const Tsentencedata d = CountLongWords(Lang, c.sentence);
    EXPECT_EQ(d.Words, c.words);
    EXPECT_EQ(d.LongWords, c.longWords);
  }
  EXPECT_DOUBLE_EQ(sentenceReadability({4, 1}), 4 + 25);
  EXPECT_EQ(sentenceReadability({0, 0}), 0) << "no words, no division";

  Tlixdata Window;
  for (int i = 0; i < 99; ++i)
    Window.add({10, 2});
  EXPECT_EQ(Window.value(), 0) << "not yet 100 sentences";
  Window.add({10, 2});
  EXPECT_DOUBLE_EQ(Window.value(), 1000 / 100.0 + 200 * 100.0 / 1000);
  Window.add({20, 2}); // the oldest goes: 1010 words, 200 long
  EXPECT_EQ(Window.size(), 100u);
  EXPECT_DOUBLE_EQ(Window.value(), 1010 / 100.0 + 200 * 100.0 / 1010);
}

TEST(TypingStatistics, TheKeyEventTableAndTheListOfEventsThatAreNoInput)
{
  std::vector<ExpKeyInfo> Events = {record("h", 2000, 2500, true),
                                    record("TextField", 2500, 3750, false, false)};
  Events[0].Text = escapeLineFeeds("Dear\r\nSir\n");
  Events[1].Event = "bDEAD";
  EXPECT_EQ(
      keyEventTable(Events, PerSecond),
      "Id\tEvent\tEnterTime\tLeaveTime\tDuration\tInputRelated\tAKNS\tSelected\tKeyName\tText\r\n"
      "0\tbCHAR \t   0.000 \t   0.500\t   0.500\t1 \t0 \t1\t[h]\t[Dear\r\\nSir\\n]\r\n"
      "1\tbDEAD \t   0.500 \t   1.750\t   1.250\t0 \t1 \t0\t[TextField]\t[]\r\n");

  EXPECT_EQ(parseNotInputRelated("eSAYTEXT\r\n\r\neSPEAK WORD\neNONE"),
            (std::set<AnsiString>{"eSAYTEXT", "eSPEAK WORD", "eNONE"}));
}

// ---- A sentence written by dwell ----------------------------------------------------------

namespace {

const std::filesystem::path Shipped = std::filesystem::path(LUMIVOX_SOURCE_DIR) / "data";

std::string bytesOf(const std::filesystem::path& File)
{
  std::ifstream In(File, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(In), {});
}

std::vector<std::string> linesOf(const std::string& Text)
{
  std::vector<std::string> Lines;
  std::size_t Start = 0;
  while (Start < Text.size()) {
    std::size_t End = Text.find("\r\n", Start);
    if (End == std::string::npos)
      End = Text.size();
    Lines.push_back(Text.substr(Start, End - Start));
    Start = End + 2;
  }
  return Lines;
}

std::size_t countOf(const std::string& Text, const std::string& Part)
{
  std::size_t n = 0;
  for (std::size_t At = Text.find(Part); At != std::string::npos; At = Text.find(Part, At + 1))
    ++n;
  return n;
}

// The program started on the shipped English layout and the built language
// folder, its statistics asked for under the base name "Run".
struct Recording {
  Recording()
  {
    const std::filesystem::path Built =
        std::filesystem::path(LUMIVOX_BINARY_DIR) / "data" / "english";
    EXPECT_TRUE(std::filesystem::exists(Built / "data2.kq")) << "the build makes " << Built;
    std::string Settings = bytesOf(Shipped / "Qw5.ini");
    Settings.replace(Settings.find("AskForStat=0"), 12, "AskForStat=1");
    folders.writeProgramFile("Qw5.ini", Settings);
    std::filesystem::create_directories(folders.work() / "layouts");
    folders.writeWorkFile("layouts/English.qwl", bytesOf(Shipped / "layouts" / "English.qwl"));
    std::filesystem::copy(Built, folders.work() / "english",
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::overwrite_existing);
    lumivox::qw5::unitFiles().openAtStart();
    desk.app().CreateForm(MainForm);
    desk.app().CreateForm(YNform);
    desk.app().CreateForm(MessageForm);
    form = MainForm;
    desk.answerNextModal([](TForm& f) {
      auto* Edit = dynamic_cast<TEdit*>(f.FindComponent("Edit"));
      ASSERT_NE(Edit, nullptr);
      Edit->SetText("Run");
      f.ModalResult = mrOk;
    });
    form->Startup();
    form->Show();
    desk.round();
    desk.advance(lumivox::qw5::StartupPointerHold::HoldMs); // past the start's hold of the pointer
    // Started with the mouse; the settings screen turns dwell selection on.
    desk.click(button(11));
    desk.click(button(7));
    desk.click(button(11));
  }
  ~Recording() { lumivox::qw5::unitFiles().closeAll(); }

  TUCLabelComponent* button(int k) const { return form->UCLabel[static_cast<std::size_t>(k)]; }
  // The gaze comes from the editor and rests on cell k for the dwell time.
  void dwellOn(int k)
  {
    desk.moveTo(form->Editor);
    desk.round();
    desk.advance(250); // a look at the text
    desk.moveTo(button(k));
    desk.advance(form->CurrentDwell + 50);
  }
  std::string file(const std::string& Name) const
  {
    lumivox::qw5::unitFiles().MainLog.flush();
    return folders.readWorkFile(Name);
  }

  ProgramFolders folders;
  Desk desk;
  TMainForm* form = nullptr;
};

} // namespace

TEST(TypingStatistics, ASentenceWrittenByDwellLeavesItsLinesAndRows)
{
  Recording r;
  r.folders.writeWorkFile("NotInputRelated.txt", "eSAYTEXT\r\n");
  ASSERT_TRUE(r.form->PerformEvent(eSTARTGETUSERDATA, "", 0, -1));
  ASSERT_EQ(r.form->CurrentDwell, 750);
  // "Hi.": h and i on "g h i j k l", the full stop on "y z . , ? !"; the
  // editor puts the blank after the full stop itself, which ends the sentence.
  for (auto [Group, Letter] : {std::pair{3, 2}, {3, 3}, {6, 3}}) {
    r.dwellOn(Group);
    r.dwellOn(Letter);
  }
  ASSERT_EQ(r.form->Editor->GetText(), "Hi. ");

  const std::string Log = r.file("Run_old.txt");
  EXPECT_EQ(Log.find("Timer resolution is 1000000 ticks pr. second\r\n-----\r\n"),
            Log.find("\r\n") + 2)
      << "right after the start line";
  EXPECT_EQ(countOf(Log, "Sentence started\r\n-----\r\n"), 1u) << Log;
  EXPECT_NE(Log.find("CLICK: BY MOUSE: Button 11 in state/menu 0 mouse cursor at "),
            std::string::npos);
  EXPECT_EQ(countOf(Log, "CLICK: BY DWELL: "), 6u);
  EXPECT_NE(Log.find(" button type is bSTATECHANGE (destination state is 3)\r\n"),
            std::string::npos);
  EXPECT_NE(Log.find(" button type is bCHAR (String/char parameter is .)\r\n"), std::string::npos);
  EXPECT_NE(
      Log.find("STAYED: Button 3 mouse cursor at 99 , 96 (X,Y relative to upper left of window) "
               "total time    0.800 seconds\r\n"),
      std::string::npos);
  // Three settings presses and six dwells since the first press, 6.25 s ago.
  EXPECT_NE(Log.find("SUMMARY1: Sentence ended at    6.250 seconds\r\n"), std::string::npos) << Log;
  EXPECT_NE(Log.find("SUMMARY4: Sentence was: Hi.\r\n"), std::string::npos);
  EXPECT_NE(Log.find("SUMMARY9: Number of clicks (including backspaces): 9\r\n"),
            std::string::npos);
  EXPECT_NE(Log.find("SUMMARY13: Number of characters selected from alphabetical layout: 3\r\n"),
            std::string::npos);

  const std::vector<std::string> More = linesOf(r.file("_morestats.txt"));
  ASSERT_EQ(More.size(), 1u);
  // Date, kind, seconds, characters, clicks, studied, back-spaces, predicted
  // words, words a minute (the full stop is a word), characters / 5, readability, the window's.
  EXPECT_EQ(More[0].substr(More[0].find('\t')), "\teditor\t6.25\t3\t9\t6\t0\t0\t19.2\t0.6\t2\t0\t");

  const std::string Looks = r.file("Run1_old.txt");
  EXPECT_EQ(
      Looks, "Look at the editor box 6 times \r\n" + [] {
        std::string Each;
        for (int i = 0; i < 6; ++i)
          Each += "   0.250\r\n";
        return Each;
      }());

  // 18 records: the leave of the settings' Back, then a look, a press and a
  // leave for each dwell but the last, which has not been left. 4 characters
  // in 6.25 s, 6 presses in the 4.75 s not spent looking at the text.
  const std::string Row = "\t6\t3\t7.68\t38.4\t4.75\t15.1579\t1.5\t1.21429\t7\t0\t4\r\n";
  const std::string Header = lumivox::qw5::statisticsHeader();
  EXPECT_EQ(r.file("Run4.txt"), Header + "0" + Row);
  EXPECT_EQ(r.file("Run5.txt"), Header + "0" + Row) << "no full stop before the last one";

  // The statistics timer's first tick, a minute after the collection began:
  // a row over all records in both files. At the second nothing new is
  // typed, so the interval has no row.
  r.desk.advance(60000 - 6250);
  EXPECT_EQ(r.file("Run2.txt"), Header + "1" + Row);
  EXPECT_EQ(r.file("Run3.txt"), Header + "1" + Row);
  r.desk.advance(60000);
  EXPECT_EQ(r.file("Run2.txt"), Header + "1" + Row + "2" + Row);
  EXPECT_EQ(r.file("Run3.txt"), Header + "1" + Row);

  // The key-event table, as the exit writes it.
  r.form->WriteKeyEventTable();
  const std::vector<std::string> Table = linesOf(r.file("Run1.txt"));
  ASSERT_EQ(Table.size(), 19u);
  EXPECT_EQ(Table[12], "11\tbCHAR \t   3.400 \t   4.150\t   0.750\t1 \t0 \t1\t[i]\t[H]");
  EXPECT_EQ(Table[11], "10\tbDEAD \t   3.150 \t   3.400\t   0.250\t0 \t1 \t0\t[TextField]\t[H]");
  // The gaze leaves the cell after the press brought up the letters: the
  // button left is the letter now shown there.
  EXPECT_EQ(Table[10], "9\tbCHAR \t   2.350 \t   3.150\t   0.800\t1 \t1 \t0\t[i]\t[H]");
}

// ---- The main window's hooks -------------------------------------------------------------

namespace {

// The main window on an editor state with the statistics settings loaded.
struct Counting {
  explicit Counting(Desk& d, const std::string& General) : t(d, "[General]\r\n" + General)
  {
    t.form->AskForStat->Load();
    t.form->LongStats->Load();
    t.form->StatisticTime->Load();
    t.form->CharacterPrev->Load();
    t.on(wsEDITOR);
  }
  lumivox::test::Typing t;
};

} // namespace

TEST(TypingStatistics, EachKindOfPressCountsIntoItsSentenceCounter)
{
  struct Case {
    const char* what;
    std::function<void(lumivox::test::Typing&)> press;
    std::function<int(const SentenceCounters&)> counter;
    int expected;
  } cases[] = {
      {"a letter of the layout", [](auto& t) { t.pressChar(u"a"); },
       [](auto& c) { return c.LayoutCharacters; }, 1},
      {"the euro", [](auto& t) { t.event(eEURO); }, [](auto& c) { return c.LayoutCharacters; }, 1},
      {"a space", [](auto& t) { t.pressType(bSPACE); }, [](auto& c) { return c.Spaces; }, 1},
      {"a back-space",
       [](auto& t) {
         Typing::place(t.form->Editor, "ab|");
         t.pressType(bBACKSPACE);
       },
       [](auto& c) { return c.Backspaces; }, 1},
      {"a predicted letter",
       [](auto& t) {
         MainForm->TextEntry.PredictedLetters = "x";
         Tqwbutton b;
         b.Buttontype = bMLC;
         b.idx = 1;
         t.press(b);
       },
       [](auto& c) { return c.PredictedCharacters; }, 1},
      {"a suggested word",
       [](auto& t) {
         MainForm->TextEntry.MLWSuggestions[0] = "word";
         Tqwbutton b;
         b.Buttontype = bMLW;
         t.press(b);
       },
       [](auto& c) { return c.PredictedWords * 100 + int(c.ChosenPredictions.size()); }, 101},
      // An empty suggestion button enters nothing: no prediction was chosen.
      {"an empty suggestion",
       [](auto& t) {
         MainForm->TextEntry.MLWSuggestions.clear();
         Tqwbutton b;
         b.Buttontype = bMLW;
         t.press(b);
       },
       [](auto& c) { return c.PredictedWords * 100 + int(c.ChosenPredictions.size()); }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Desk desk;
    Counting k(desk, "");
    c.press(k.t);
    EXPECT_EQ(c.counter(k.t.form->Statistics.Sentence), c.expected);
    k.t.form->NextManuscriptSentence();
    EXPECT_EQ(c.counter(k.t.form->Statistics.Sentence), 0) << "a new sentence starts from nothing";
  }
}

TEST(TypingStatistics, KeyEventsAreRecordedOnlyWithAskForStatAndTimedFromTheButtonsEnter)
{
  struct Case {
    const char* settings;
    bool editorHidden;
    std::size_t records;
  } cases[] = {
      {"AskForStat=1\r\nLongStats=1\r\n", false, 2},
      // Without the detailed lines, or with the preview that ignores a button
      // while the editor is hidden, a record still runs from the button's enter.
      {"AskForStat=1\r\nLongStats=0\r\n", false, 2},
      {"AskForStat=1\r\nCharacterPrev=1\r\n", true, 2},
      {"AskForStat=0\r\n", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.settings);
    Desk desk;
    Counting k(desk, c.settings);
    TMainForm* f = k.t.form;
    states[0][5].Buttontype = bDEAD;
    f->Editor->SetVisible(!c.editorHidden);
    desk.advance(1000); // the button is entered well after anything before
    desk.moveTo(f->UCLabel[5]);
    desk.advance(400);
    desk.click(f->UCLabel[5]);
    desk.advance(300);
    desk.moveTo(0, 590);
    ASSERT_EQ(f->Statistics.KeyEvents.size(), c.records);
    if (c.records == 0)
      continue;
    const ExpKeyInfo& Press = f->Statistics.KeyEvents[0];
    const ExpKeyInfo& Leave = f->Statistics.KeyEvents[1];
    EXPECT_TRUE(Press.Selected);
    EXPECT_EQ(Press.Duration, 400 * 1000) << "microsecond ticks";
    EXPECT_EQ(Press.KeyName, "Other") << "no caption, no parameter";
    EXPECT_EQ(Press.Event, "bDEAD");
    EXPECT_FALSE(Leave.Selected);
    EXPECT_TRUE(Leave.AKNS);
    EXPECT_EQ(Leave.Duration, 700 * 1000);
  }
}

TEST(TypingStatistics, AKeyEventIsNamedAfterWhatTheButtonShowsAndSaysOfItsEvent)
{
  struct Case {
    const char* what;
    Tbuttontype type;
    Tevent event;
    const char16_t* caption;
    const char16_t* parameter;
    const char16_t* shown;
    const char* key;
    const char* eventName;
    bool inputRelated;
  } cases[] = {
      {"the caption shown", bCHAR, eNONE, u"Cap", u"x", u"shown", "shown", "bCHAR", true},
      {"the layout's caption", bCHAR, eNONE, u"Cap", u"x", u"", "Cap", "bCHAR", true},
      {"the parameter", bCHAR, eNONE, u"", u"x", u"", "x", "bCHAR", true},
      {"nothing to name it", bDEAD, eINVALID, u"", u"", u"", "Other", "bDEAD", true},
      {"a back-space, whatever it shows", bBACKSPACE, eNONE, u"Cap", u"", u"Back-space",
       "Backspace", "bBACKSPACE", true},
      {"a list of suggestions stays on one row", bSTATECHANGE, eNONE, u"", u"", u"one\r\ntwo",
       "one\r\\ntwo", "bSTATECHANGE", true},
      {"an event listed as no input", bEVENT, eSAYTEXT, u"Speak", u"", u"Speak", "Speak",
       "eSAYTEXT", false},
      {"an event not listed", bEVENT, eSAYWORD, u"Say", u"", u"Say", "Say", "eSAYWORD", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Desk desk;
    Counting k(desk, "AskForStat=1\r\n");
    TMainForm* f = k.t.form;
    k.t.p.folders.writeWorkFile("NotInputRelated.txt", "eSAYTEXT\r\neCONFIGDWELL\r\n");
    f->LoadNotInputRelated();
    Tqwbutton& b = states[CurrentStateId][5];
    b.Buttontype = c.type;
    b.Event = c.event;
    b.Caption = c.caption;
    b.Parameter = c.parameter;
    f->UCLabel[5]->SetCaption(c.shown);
    f->LogClick(5);
    ASSERT_EQ(f->Statistics.KeyEvents.size(), 1u);
    EXPECT_EQ(f->Statistics.KeyEvents[0].KeyName, c.key);
    EXPECT_EQ(f->Statistics.KeyEvents[0].Event, c.eventName);
    EXPECT_EQ(f->Statistics.KeyEvents[0].InputRelated, c.inputRelated);
  }
}

TEST(TypingStatistics, CollectingUserDataStartsAfreshAndTicksAtLeastOnceASecond)
{
  struct Case {
    const char* settings;
    bool ticking;
    int interval;
  } cases[] = {
      {"AskForStat=1\r\nStatisticTime=30\r\n", true, 30000},
      {"AskForStat=1\r\nStatisticTime=0\r\n", true, 1000},
      {"AskForStat=0\r\n", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.settings);
    Desk desk;
    Counting k(desk, c.settings);
    TMainForm* f = k.t.form;
    Typing::place(f->Editor, "old text|");
    f->Statistics.KeyEvents.resize(3);
    f->Statistics.MinuteCounter = 4;
    EXPECT_TRUE(f->PerformEvent(eSTARTGETUSERDATA, "", 0, -1));
    EXPECT_EQ(f->Editor->GetText(), "");
    EXPECT_TRUE(f->Statistics.KeyEvents.empty());
    EXPECT_EQ(f->Statistics.MinuteCounter, 0);
    EXPECT_EQ(f->StatisticTimer->Enabled(), c.ticking);
    if (c.ticking) {
      EXPECT_EQ(f->StatisticTimer->Interval(), c.interval);
    }
  }
}

TEST(TypingStatistics, TheSummaryTakesTheSentenceBeforeTheCaretAndSkipsASingleCharacter)
{
  struct Case {
    const char* text;
    const char* sentence; // nullptr: no summary
  } cases[] = {
      {"Hi there. How are you? |", "How are you?"},
      {"Hi there. How a|re you?", "How a"},
      {"a|", nullptr},
      {"|", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Desk desk;
    Counting k(desk, "AskForStat=0\r\n");
    auto& Log = lumivox::qw5::unitFiles().MainLog;
    Log.open(k.t.p.folders.work() / "Stats.txt", std::ios::binary);
    Typing::place(k.t.form->Editor, c.text);
    const int Caret = k.t.form->Editor->SelStart();
    k.t.form->WriteSentenceSummary();
    Log.close();
    const std::string Written = k.t.p.folders.readWorkFile("Stats.txt");
    EXPECT_EQ(k.t.form->Editor->SelStart(), Caret) << "the caret goes back";
    if (!c.sentence) {
      EXPECT_EQ(Written, "");
      continue;
    }
    EXPECT_NE(Written.find(std::string("SUMMARY4: Sentence was: ") + c.sentence + "\r\n"),
              std::string::npos)
        << Written;
  }
}

TEST(TypingStatistics, AStatisticsFileThatCannotBeWrittenLosesOnlyItsOwnLines)
{
  Desk desk;
  Counting k(desk, "AskForStat=0\r\n");
  lumivox::qw5::UnitFiles& Files = lumivox::qw5::unitFiles();
  Files.MainLog.open("/dev/full", std::ios::binary); // every write fails: the disk is full
  ASSERT_TRUE(Files.MainLog.is_open());
  Files.MoreStats.open(k.t.p.folders.work() / "_morestats.txt", std::ios::binary);
  Typing::place(k.t.form->Editor, "Hi there. |");
  k.t.form->WriteSentenceSummary();
  k.t.form->WriteSentenceSummary();
  Files.MoreStats.close();
  Files.MainLog.close();
  EXPECT_EQ(k.t.form->Editor->GetText(), "Hi there. ");
  EXPECT_EQ(linesOf(k.t.p.folders.readWorkFile("_morestats.txt")).size(), 2u)
      << "the user statistics file has both lines";
}

TEST(TypingStatistics, TheEditorStartsASentenceThatNoPressStarted)
{
  Desk desk;
  Counting k(desk, "AskForStat=0\r\n");
  TMainForm* f = k.t.form;
  f->Editor->AddChar('H');
  EXPECT_TRUE(f->Statistics.Sentence.Started);
  EXPECT_EQ(f->Statistics.Sentence.Clicks, 1)
      << "the character counts as its sentence's first click";
  desk.advance(2000);
  f->Editor->AddChar('i');
  EXPECT_EQ(f->Statistics.Sentence.Clicks, 1) << "started once";
  f->LogClick(5);
  EXPECT_EQ(f->Statistics.Sentence.Clicks, 2);

  // In an experiment a click on the text keeps the caret; before a sentence
  // has started it selects the whole text.
  ExperimentActive = true;
  f->ResetSentenceStatistics();
  MainForm->TextEntry.EditorCaretPos = 1;
  f->EditorMouseUp(f->Editor, mbLeft, TShiftState(), 0, 0);
  EXPECT_EQ(f->Editor->SelLength(), 2);
  f->Editor->AddChar('!');
  f->Editor->SetSelStart(0);
  f->EditorMouseUp(f->Editor, mbLeft, TShiftState(), 0, 0);
  EXPECT_EQ(f->Editor->SelStart(), 1);
  EXPECT_EQ(f->Editor->SelLength(), 0);
  ExperimentActive = false;
}
