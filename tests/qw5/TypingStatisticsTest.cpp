// The typing statistics: the arithmetic of the rows and the summary over
// hand-made key events, and a sentence written by dwell on the shipped
// English layout with the lines and rows it leaves in the files.
#include "qw5/TypingStatistics.h"

#include "Qw5TestSupport.h"
#include "controls/KqEdit.h"
#include "controls/UCLabelComponent.h"
#include "language/KqLanguage.h"
#include "platform/vcl/StdCtrls.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace lumivox::qw5;
using lumivox::test::Desk;
using lumivox::test::ProgramFolders;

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
  return {record("h", 0, 1000, true),
          record("TextField", 1000, 3000, false, false),
          record("Backspace", 3000, 4000, true),
          record("Backspace", 4000, 4500, false),
          record("i", 4500, 6000, true)};
}

}  // namespace

TEST(TypingStatistics, RowsOverKeyEventsCountWhatTheirRangeHolds)
{
  struct Case {
    const char* what;
    std::size_t first;
    int chars;
    std::int64_t frequency;
    DeleteKeys deletes;
    const char* row;  // nullptr: no row
  } cases[] = {
      // T 6 s; AKNS 2 of 4 chars; 3 presses over 4 s not spent on the editor;
      // (1 + 1 + 0.5 + 1.5) s off the editor over 1 look + 1 stretch.
      {"all five", 0, 4, PerSecond, DeleteKeys::All, "7\t1\t0.5\t8\t40\t4\t9\t0.75\t2\t2\t2\t4\r\n"},
      {"the minute file counts pressed back-spaces only", 0, 4, PerSecond, DeleteKeys::SelectedOnly,
       "7\t1\t0.5\t8\t40\t4\t9\t0.75\t2\t2\t1\t4\r\n"},
      // From the back-space's leave: T 2 s, one leave, one press.
      {"the last two", 3, 4, PerSecond, DeleteKeys::All, "7\t0\t0.25\t24\t120\t2\t6\t0.25\t2\t1\t1\t4\r\n"},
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
      {"no full stop", {record("a", 0, 1, true), record("b", 1, 2, true), record("c", 2, 3, true)}, 0},
      {"the newest full stop before the last record",
       {record(".", 0, 1, true), record(".", 1, 2, true), record("a", 2, 3, true), record(".", 3, 4, true),
        record("b", 4, 5, true), record(".", 5, 6, true)},
       3},
      {"a full stop only left, not pressed",
       {record("a", 0, 1, true), record(".", 1, 2, false), record("b", 2, 3, true)}, 0},
      {"the first record is never the start", {record(".", 0, 1, true), record("a", 1, 2, true)}, 0},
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
  EXPECT_EQ(sentenceSummary("Hi there.", true, 30, C),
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
      {"Hi there.", 3, 0},  // the full stop is a token of its own
      {"Wonderful, (isn't) it - yes?", 6, 1},  // "isn", "t", "it", "yes", "?", "Wonderful"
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
  Window.add({20, 2});  // the oldest goes: 1010 words, 200 long
  EXPECT_EQ(Window.size(), 100u);
  EXPECT_DOUBLE_EQ(Window.value(), 1010 / 100.0 + 200 * 100.0 / 1010);
}

TEST(TypingStatistics, TheKeyEventTableAndTheListOfEventsThatAreNoInput)
{
  std::vector<ExpKeyInfo> Events = {record("h", 2000, 2500, true),
                                    record("TextField", 2500, 3750, false, false)};
  Events[0].Text = escapeLineFeeds("Dear\r\nSir\n");
  Events[1].Event = "bDEAD";
  EXPECT_EQ(keyEventTable(Events, PerSecond),
            "Id\tEvent\tEnterTime\tLeaveTime\tDuration\tInputRelated\tAKNS\tSelected\tKeyName\tText\r\n"
            "0\tbCHAR \t   0.000 \t   0.500\t   0.500\t1 \t0 \t1\t[h]\t[Dear\r\\nSir\\n]\r\n"
            "1\tbDEAD \t   0.500 \t   1.750\t   1.250\t0 \t1 \t0\t[TextField]\t[]\r\n");

  EXPECT_EQ(parseNotInputRelated("eSAYTEXT\r\n\r\neSPEAK WORD\neNONE"),
            (std::set<AnsiString>{"eSAYTEXT", "eSPEAK WORD", "eNONE"}));
  EXPECT_EQ(trimSentence(" \r\n\tHi there. \x01"), "Hi there.");
}
