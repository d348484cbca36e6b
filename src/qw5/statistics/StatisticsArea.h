#pragma once
#include "platform/vcl/Strings.h"
#include "qw5/statistics/TypingStatistics.h"

#include <array>
#include <cstdint>
#include <fstream>

namespace lumivox::qw5 {

// The files the statistics write, opened and owned by the main window's unit.
struct StatisticsFiles {
  std::ofstream& MainLog;
  std::ofstream& SummaryLog;
  std::ofstream& MoreStats;
  std::array<std::ofstream, 5>& Numbered;
};

// The typing statistics: their state, the clock readings and the lines and
// rows they write. It owns no event; the main window's handlers call it.
class StatisticsArea {
public:
  explicit StatisticsArea(StatisticsFiles Files) : m_files(Files) {}

  StatisticsState& state() { return m_state; }
  const StatisticsFiles& files() const { return m_files; }

  // One piece of a statistics file; a failed write is dropped.
  static void put(std::ofstream& File, const AnsiString& Text);
  void writeMainLog(const AnsiString& Text) { put(m_files.MainLog, Text); }
  // The counter's frequency, noted and written to the main log.
  void logTimerResolution();
  // A counter value now.
  static std::int64_t now();
  // "%8.3f seconds" since From.
  AnsiString secondsSince(std::int64_t From) const;
  double sentenceSeconds() const;
  AnsiString sentenceTimeText() const;
  void startSentence(int Clicks);
  // The editor took a character: it starts the sentence when no press did.
  void sentenceCharacter();
  void markButtonEnterTime() { m_state.ButtonEnterTime = now(); }
  void markEditorEnterTime() { m_state.EditorEnterTime = now(); }
  // The row over the key events from First for Chars characters into
  // numbered file File.
  void writeRow(std::size_t File, std::size_t First, int Chars, DeleteKeys Deletes);
  // The key-event table into the first numbered file, when it holds two
  // records or more.
  void writeKeyEventTable();
  // The event names that are no input, read from "NotInputRelated.txt".
  void loadNotInputRelated();

private:
  StatisticsFiles m_files;
  StatisticsState m_state;
};

} // namespace lumivox::qw5
