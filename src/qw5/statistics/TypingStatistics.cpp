/*
 * Computes typing rates, readability figures and summaries from key events, counters and text, and
 * formats them as lines for the statistics files. Counter differences become seconds in
 * ticksToSeconds, and rates pass through ratio, so a missing clock or an empty time span yields 0.
 * Rows are made in two steps: statisticsRow calculates the values and formatStatisticsRow writes
 * them out. What lasts between calls is the sentence window in Tlixdata; the other functions work
 * from their arguments.
 */
#include "qw5/statistics/TypingStatistics.h"

#include "language/KqLanguage.h"
#include "platform/os/Files.h"

#include <cstdio>
#include <locale>
#include <sstream>
#include <string_view>

void Tlixdata::add(const Tsentencedata& Sentence)
{
  // The oldest sentence leaves before the new one enters, so the window never exceeds Capacity.
  if (m_sentences.size() == Capacity)
    m_sentences.pop_front();
  m_sentences.push_back(Sentence);
}

// Average sentence length plus the percentage of long words, both over the whole window. With 100
// sentences of 12 words, 3 of them long, it is 1200 / 100 + 300 * 100 / 1200 = 12 + 25 = 37.
double Tlixdata::value() const
{
  if (m_sentences.size() < Capacity)
    return 0;
  double Words = 0;
  double LongWords = 0;
  for (const Tsentencedata& S : m_sentences) {
    Words += S.Words;
    LongWords += S.LongWords;
  }
  return Words / static_cast<double>(Capacity) + lumivox::qw5::ratio(LongWords * 100, Words);
}

namespace lumivox::qw5 {

// ---- Numbers ---------------------------------------------------------------------------

double ticksToSeconds(std::int64_t Ticks, std::int64_t Frequency)
{
  return Frequency > 0 ? static_cast<double>(Ticks) / static_cast<double>(Frequency) : 0.0;
}

AnsiString formatSeconds(double Seconds)
{
  char Text[64] = {};
  // Short values are padded on the left: 1.5 gets three spaces before 1.500.
  std::snprintf(Text, sizeof Text, "%8.3f", Seconds);
  return Text;
}

AnsiString formatGeneral(double Value)
{
  std::ostringstream Out;
  // Keeps the decimal point and leaves out digit grouping, whatever global locale the program has
  // set.
  Out.imbue(std::locale::classic());
  Out << Value;
  return Out.str();
}

double ratio(double Value, double Divisor)
{
  // The comparison also fails for a negative or NaN divisor, so these give 0 as well.
  return Divisor > 0 ? Value / Divisor : 0.0;
}

double charactersPerMinute(double Chars, double Seconds)
{
  return ratio(Chars, Seconds) * 60;
}

double wordsPerMinute(double Chars, double Seconds)
{
  // A word is five characters, hence 0.2: 50 characters in 30 seconds make 50 / 30 * 0.2 * 60 = 20
  // words a minute.
  return ratio(Chars, Seconds) * 0.2 * 60;
}

// ---- The sentence -----------------------------------------------------------------------

AnsiString escapeLineFeeds(const AnsiString& Text)
{
  AnsiString Out;
  Out.reserve(Text.size());
  for (char c : Text) {
    if (c == '\n')
      Out += "\\n";
    else
      Out += c;
  }
  return Out;
}

Tsentencedata CountLongWords(const TKqLanguage& Language, const AnsiString& Sentence)
{
  static constexpr std::string_view NoWord = ",;-()*<>/+\"%'";
  Tsentencedata Count;
  // Starts just past the last character, since the parser works towards the front. The loop relies
  // on parse_back returning false to end.
  unsigned Pos = static_cast<unsigned>(Sentence.size());
  unsigned Idx = 0;
  AnsiString Token;
  while (Language.parse_back(Sentence, Pos, Idx, Token)) {
    // Applies to tokens of one character, so a single dash is skipped while a longer token made of
    // dashes would count as a word.
    if (Token.size() == 1 && NoWord.find(Token[0]) != std::string_view::npos)
      continue;
    ++Count.Words;
    // Seven bytes or more: "letters" is long, "letter" is not.
    if (Token.size() > 6)
      ++Count.LongWords;
  }
  return Count;
}

double sentenceReadability(const Tsentencedata& Sentence)
{
  if (Sentence.Words <= 0)
    return 0;
  // Ten words with two long ones give 10 + 200 / 10 = 30.
  return Sentence.Words + ratio(Sentence.LongWords * 100.0, Sentence.Words);
}

AnsiString sentenceSummary(const AnsiString& Sentence, bool Started, double Seconds,
                           const SentenceCounters& C)
{
  // For a sentence that never started, the minutes are 0 and ratio turns the figures per minute
  // into 0, while SUMMARY1 reads UNDEFINED.
  const double s = Started ? Seconds : 0.0;
  const double m = s / 60;
  const double L = static_cast<double>(Sentence.size());
  const AnsiString Eol = StatEol;
  AnsiString Out;
  Out += "----" + Eol;
  Out += "SUMMARY1: Sentence ended at " +
         (Started ? formatSeconds(Seconds) : AnsiString("UNDEFINED")) + " seconds" + Eol;
  Out += "SUMMARY2: Number of backspaces used " + std::to_string(C.Backspaces) + Eol;
  Out += "SUMMARY3: Number of buttons studied for more than 125 ms " +
         std::to_string(C.StudiedButtons) + Eol;
  Out += "SUMMARY4: Sentence was: " + Sentence + Eol;
  Out += "SUMMARY5: Number of characters in sentence is: " + std::to_string(Sentence.size()) + Eol;
  // The divisor is in minutes: 40 characters in 30 seconds are 40 / 0.5 = 80 a minute, and
  // SUMMARY8 makes 16 words a minute of them.
  Out += "SUMMARY6: Number of characters pr. minute is: " + formatGeneral(ratio(L, m)) + Eol;
  Out += "SUMMARY7: Number of words (approx., word set at 5 chars incl. space) in sentence is: " +
         formatGeneral(L / 5) + Eol;
  Out += "SUMMARY8: Number of words (approx.) pr. minute is: " + formatGeneral(ratio(L * 0.2, m)) +
         Eol;
  Out += "SUMMARY9: Number of clicks (including backspaces): " + std::to_string(C.Clicks) + Eol;
  Out += "SUMMARY10: Number of clicks (including backspaces) pr. minute: " +
         formatGeneral(ratio(C.Clicks, m)) + Eol;
  Out +=
      "SUMMARY11: Number of clicks pr. char produced: " + formatGeneral(ratio(C.Clicks, L)) + Eol;
  Out +=
      "SUMMARY12: Number of words selected from predictions: " + std::to_string(C.PredictedWords) +
      Eol;
  Out += "SUMMARY13: Number of characters selected from alphabetical layout: " +
         std::to_string(C.LayoutCharacters) + Eol;
  Out += "SUMMARY14: Number of characters selected from predicted characters: " +
         std::to_string(C.PredictedCharacters) + Eol;
  Out += "SUMMARY15: Number of spaces explicitly selected: " + std::to_string(C.Spaces) + Eol;
  Out +=
      "SUMMARY16: Number of word predictions selected: " + std::to_string(C.PredictedWords) + Eol;
  Out += "SUMMARY17: Length of word predictions selected (including space): ";
  double Sum = 0;
  for (const AnsiString& w : C.ChosenPredictions) {
    // The extra one is the space after the word, so "hello" counts as 6.
    Out += std::to_string(w.size() + 1) + " ";
    Sum += static_cast<double>(w.size() + 1);
  }
  Out += Eol;
  Out += "SUMMARY18: Average length of word predictions selected (including space): ";
  // Without this case the average would be 0 divided by 0.
  if (C.ChosenPredictions.empty())
    Out += "No predictions selected..." + Eol;
  else
    Out += formatGeneral(Sum / static_cast<double>(C.ChosenPredictions.size())) + Eol;
  Out += "----" + Eol;
  return Out;
}

// ---- Rows over key events ---------------------------------------------------------------

std::optional<StatisticsRow> statisticsRow(const std::vector<ExpKeyInfo>& Records,
                                           std::size_t First, int Chars, std::int64_t Frequency,
                                           DeleteKeys Deletes, int Index)
{
  // The first test guards the second: the subtraction is unsigned and would wrap if First lay past
  // the end. intervalFirstRecord returns Records.size() when no record is late enough, and that
  // case also ends here.
  if (First >= Records.size() || Records.size() - First < 2 || Chars <= 0)
    return std::nullopt;
  const double C = Chars;
  // Runs from the first enter to the newest leave, pauses between events included.
  const double T = ticksToSeconds(Records.back().Leave - Records[First].Enter, Frequency);
  StatisticsRow Row;
  Row.Index = Index;
  Row.TextLength = Chars;
  int AKNS = 0;
  int Selected = 0;
  bool AnyOther = false;
  double NotInput = 0;
  double Uninterrupted = 0;
  for (std::size_t i = First; i < Records.size(); ++i) {
    const ExpKeyInfo& R = Records[i];
    const double Duration = ticksToSeconds(R.Duration, Frequency);
    if (R.KeyName == "TextField") {
      ++Row.TextFieldEvent;
    } else {
      AnyOther = true;
      Uninterrupted += Duration;
    }
    if (R.AKNS)
      ++AKNS;
    if (R.Selected)
      ++Selected;
    if (!R.InputRelated)
      NotInput += Duration;
    // A backspace that is pressed and then left makes two records: All counts both, SelectedOnly
    // just the press.
    if (R.KeyName == "Backspace" && (Deletes == DeleteKeys::All || R.Selected))
      ++Row.DeleteKey;
  }
  Row.AKNSperChar = static_cast<float>(AKNS / C);
  Row.WPM = static_cast<float>(wordsPerMinute(C, T));
  Row.CPM = static_cast<float>(charactersPerMinute(C, T));
  Row.EffectiveTime = T - NotInput;
  // Uses presses instead of text length, over the time left after the events unrelated to input.
  // With T at 40 seconds, 10 of them not input, 30 presses give 30 / 30 * 0.2 * 60 = 12.
  // Overlapping durations can push EffectiveTime to 0 or below, and then ratio makes this 0.
  Row.Net_WPM = static_cast<float>(wordsPerMinute(Selected, Row.EffectiveTime));
  Row.KeyStrokePerChar = Selected > 0 ? static_cast<float>(Selected / C) : 0.0f;
  // Each look at the editor counts as one, and all button events together as one more. Three looks
  // and some buttons make 4; if the button durations add up to 8 seconds, the average below is 2.
  Row.numUninterrupted = Row.TextFieldEvent + (AnyOther ? 1 : 0);
  Row.AverageDurationOfUninterrupted = ratio(Uninterrupted, Row.numUninterrupted);
  return Row;
}

AnsiString statisticsHeader()
{
  return AnsiString(
             "Index\tTextFieldEvent\tAKNSperChar\tWPM\tCPM\tEffectiveTime\tNet_WPM\t"
             "KeyStrokePerChar\tAverageDurationOfUninterrupted\tnumUninterrupted\tDeleteKey\t"
             "TextLength") +
         StatEol;
}

AnsiString formatStatisticsRow(const StatisticsRow& R)
{
  std::ostringstream Out;
  Out.imbue(std::locale::classic());
  // The fields have to stay in the order of statisticsHeader, which names the columns.
  Out << R.Index << '\t' << R.TextFieldEvent << '\t' << R.AKNSperChar << '\t' << R.WPM << '\t'
      << R.CPM << '\t' << R.EffectiveTime << '\t' << R.Net_WPM << '\t' << R.KeyStrokePerChar << '\t'
      << R.AverageDurationOfUninterrupted << '\t' << R.numUninterrupted << '\t' << R.DeleteKey
      << '\t' << R.TextLength << StatEol;
  return Out.str();
}

// With intervals of 60 seconds, minute 3 begins at the first record entered 120 seconds or more
// after the first one. Minute 1 and anything lower begin at record 0. When no record is that late
// the result is Records.size(), an empty range.
std::size_t intervalFirstRecord(const std::vector<ExpKeyInfo>& Records, int Minute,
                                int IntervalSeconds, std::int64_t Frequency)
{
  if (Minute <= 1 || Records.empty())
    return 0;
  const double From = static_cast<double>(Minute - 1) * IntervalSeconds;
  for (std::size_t i = 0; i < Records.size(); ++i)
    if (ticksToSeconds(Records[i].Enter - Records.front().Enter, Frequency) >= From)
      return i;
  return Records.size();
}

std::size_t sentenceFirstRecord(const std::vector<ExpKeyInfo>& Records)
{
  // Begins before the newest record, so a full stop that was just pressed is not taken as the
  // start of its own sentence. With five records and selected stops at 1 and 4, the search begins
  // at 3 and returns 1. Stopping at 1 keeps the unsigned index from wrapping below 0.
  for (std::size_t i = Records.size() >= 2 ? Records.size() - 2 : 0; i >= 1; --i)
    if (Records[i].Selected && Records[i].KeyName == ".")
      return i;
  return 0;
}

AnsiString keyEventTable(const std::vector<ExpKeyInfo>& Records, std::int64_t Frequency)
{
  AnsiString Out = AnsiString("Id\tEvent\tEnterTime\tLeaveTime\tDuration\tInputRelated\tAKNS\tSelec"
                              "ted\tKeyName\tText") +
                   StatEol;
  if (Records.empty())
    return Out;
  // Enter and leave are shown relative to this value, so the first row enters at 0.000; Duration
  // is a difference already and is not shifted.
  const std::int64_t Zero = Records.front().Enter;
  auto flag = [](bool b) { return b ? "1" : "0"; };
  for (std::size_t i = 0; i < Records.size(); ++i) {
    const ExpKeyInfo& R = Records[i];
    // The spaces before some tabs are part of the row format. The brackets show where a key name
    // or text begins and ends, even when it is a blank.
    Out += std::to_string(i) + "\t" + R.Event + " \t" +
           formatSeconds(ticksToSeconds(R.Enter - Zero, Frequency)) + " \t" +
           formatSeconds(ticksToSeconds(R.Leave - Zero, Frequency)) + "\t" +
           formatSeconds(ticksToSeconds(R.Duration, Frequency)) + "\t" + flag(R.InputRelated) +
           " \t" + flag(R.AKNS) + " \t" + flag(R.Selected) + "\t[" + R.KeyName + "]\t[" + R.Text +
           "]" + StatEol;
  }
  return Out;
}

// The set drops repeated names. recordKeyEvent looks up the whole event name, so a line has to
// match it exactly, upper and lower case included.
std::set<AnsiString> parseNotInputRelated(const std::string& Bytes)
{
  std::set<AnsiString> Names;
  for (const std::string& Line : lumivox::splitLines(Bytes))
    if (!Line.empty())
      Names.insert(Line);
  return Names;
}

} // namespace lumivox::qw5
