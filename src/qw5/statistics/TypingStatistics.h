#pragma once
#include "platform/vcl/Strings.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <set>
#include <vector>

class TKqLanguage;

// One key event of the typing statistics: a press or a leave of a grid
// button, or a look at the editor. Times are counter values.
struct ExpKeyInfo {
  AnsiString KeyName;        // "TextField", "Backspace", the caption, or "Other"
  std::int64_t Enter = 0;    // the button-enter time in force when it was made
  std::int64_t Leave = 0;    // when the press or the leave happened
  std::int64_t Duration = 0; // Leave - Enter
  bool InputRelated = true;
  bool AKNS = false;     // not a selection
  bool Selected = false; // a press
  AnsiString Event;      // the event name, or the button-type name
  AnsiString Text;       // the editor's text, line feeds written as "\n"
};

// The words and long words of one sentence.
struct Tsentencedata {
  int Words = 0;
  int LongWords = 0;
};

// The readability window: the last 100 sentences. Its value is 0 until it
// holds 100 of them, so a value always speaks for the same amount of text.
class Tlixdata {
public:
  static constexpr std::size_t Capacity = 100;
  void add(const Tsentencedata& Sentence);
  std::size_t size() const { return m_sentences.size(); }
  double value() const;

private:
  std::deque<Tsentencedata> m_sentences;
};

namespace lumivox::qw5 {

// Every line of the statistics files ends so.
inline constexpr const char* StatEol = "\r\n";

// ---- Numbers ---------------------------------------------------------------------------

// Seconds of a counter difference; 0 without a counter (frequency 0).
double ticksToSeconds(std::int64_t Ticks, std::int64_t Frequency);
// Seconds with three decimals in at least eight characters ("%8.3f").
AnsiString formatSeconds(double Seconds);
// The stream's general form: at most six significant digits, a point.
AnsiString formatGeneral(double Value);
// A rate whose divisor is not positive is written as 0, not as "inf".
double ratio(double Value, double Divisor);
// Characters and words (five characters each) per minute over Seconds.
double charactersPerMinute(double Chars, double Seconds);
double wordsPerMinute(double Chars, double Seconds);

// ---- The sentence -----------------------------------------------------------------------

// What one sentence cost, from its start to its summary.
struct SentenceCounters {
  bool Started = false;
  std::int64_t Start = 0; // counter value of its first press or character
  int Clicks = 0;
  int Backspaces = 0;
  int StudiedButtons = 0;
  int PredictedWords = 0;
  int LayoutCharacters = 0;
  int PredictedCharacters = 0;
  int Spaces = 0;
  std::vector<AnsiString> ChosenPredictions;

  void reset() { *this = SentenceCounters(); }
};

// Every line feed written as a backslash and the letter n; carriage returns stay.
AnsiString escapeLineFeeds(const AnsiString& Text);

// The words and the long words (more than 6 characters) of a sentence, read
// backwards with the language's parser; a lone punctuation mark of the
// thirteen that do not end a sentence is no word.
Tsentencedata CountLongWords(const TKqLanguage& Language, const AnsiString& Sentence);
// The readability of one sentence: W + W6 * 100 / W (0 without words).
double sentenceReadability(const Tsentencedata& Sentence);

// The sentence summary of the main log, from its first "----" line to its
// last. Seconds counts only when Started.
AnsiString sentenceSummary(const AnsiString& Sentence, bool Started, double Seconds,
                           const SentenceCounters& Counters);

// ---- Rows over key events ---------------------------------------------------------------

struct StatisticsRow {
  int Index = 0;
  int TextFieldEvent = 0;
  float AKNSperChar = 0;
  float WPM = 0;
  float CPM = 0;
  double EffectiveTime = 0;
  float Net_WPM = 0;
  float KeyStrokePerChar = 0;
  double AverageDurationOfUninterrupted = 0;
  int numUninterrupted = 0;
  int DeleteKey = 0;
  int TextLength = 0;
};

// Which back-space records DeleteKey counts.
enum class DeleteKeys { SelectedOnly, All };

// The row over the records from First to the newest, for Chars characters;
// none when the range holds fewer than two records or Chars is not positive.
std::optional<StatisticsRow> statisticsRow(const std::vector<ExpKeyInfo>& Records,
                                           std::size_t First, int Chars, std::int64_t Frequency,
                                           DeleteKeys Deletes, int Index);
// The header line of the four row files.
AnsiString statisticsHeader();
AnsiString formatStatisticsRow(const StatisticsRow& Row);

// Where the interval of minute Minute starts: the first record whose enter
// lies (Minute - 1) * IntervalSeconds or more after the first record's.
std::size_t intervalFirstRecord(const std::vector<ExpKeyInfo>& Records, int Minute,
                                int IntervalSeconds, std::int64_t Frequency);
// Where the sentence rows start: the newest selected "." among the second to
// the second-newest record; the first record when there is none.
std::size_t sentenceFirstRecord(const std::vector<ExpKeyInfo>& Records);

// The whole key-event table, header included; times in seconds since the
// first record's enter.
AnsiString keyEventTable(const std::vector<ExpKeyInfo>& Records, std::int64_t Frequency);

// Reads the event names that do not count as input, one a line; CR LF and LF
// alike, empty lines skipped.
std::set<AnsiString> parseNotInputRelated(const std::string& Bytes);

// Everything the typing statistics keep between the main window's handlers.
struct StatisticsState {
  SentenceCounters Sentence;
  std::vector<ExpKeyInfo> KeyEvents;
  std::set<AnsiString> NotInputRelated;
  std::vector<AnsiString> EditorLooks; // "%8.3f" seconds, one a look
  std::optional<Tlixdata> Lix;         // made by the first summary
  int MinuteCounter = 0;
  int RememberedTextLength = 0;
  std::int64_t Frequency = 0;
  std::int64_t ButtonEnterTime = 0;
  std::int64_t EditorEnterTime = 0;
  // An interactive experiment's lists, one entry a sentence summary: words
  // a minute, presses a character and the sentence.
  std::vector<AnsiString> InteractiveWpm;
  std::vector<AnsiString> InteractiveKspc;
  std::vector<AnsiString> InteractiveInput;
};

} // namespace lumivox::qw5
