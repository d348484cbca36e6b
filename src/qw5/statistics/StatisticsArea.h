#pragma once
#include "layout/LayoutRecords.h"
#include "platform/vcl/Strings.h"
#include "qw5/statistics/TypingStatistics.h"

#include <array>
#include <cstdint>
#include <fstream>
#include <functional>
#include <utility>

class TBoolIniFileItem;
class TIntIniFileItem;
class TKqEdit;
class TKqLanguage;
class TTimer;
class TTntListView;
class TUCLabelComponent;

namespace lumivox::qw5 {

// The files the statistics write, opened and owned by the main window's unit.
struct StatisticsFiles {
  std::ofstream& MainLog;
  std::ofstream& SummaryLog;
  std::ofstream& MoreStats;
  std::array<std::ofstream, 5>& Numbered;
};

// What the statistics read and show, handed by the main window.
struct StatisticsContext {
  TKqEdit*& Editor;
  TKqLanguage*& Lang;
  TBoolIniFileItem*& AskForStat;
  TBoolIniFileItem*& LongStats;
  TIntIniFileItem*& StatisticTime;
  TTimer*& StatisticTimer;
  // Shows the count of the studied buttons of the sentence.
  TTntListView*& NearActivations;
  const Tstates& States;
  const int& CurrentStateId;
  const Twindowstate& CurrentWindowType;
  const bool& ExperimentActive;
  // The editor holds an outgoing mail's text.
  const bool& MailTextEditing;
  // The counter value the log's times count from.
  const std::int64_t& GlobalClockStart;
  // Grid button k (0..11); null for any other k.
  std::function<TUCLabelComponent*(int k)> Button;
  // "mouse cursor at X , Y (X,Y relative to upper left of window)".
  std::function<AnsiString()> MousePosition;
  // The date and time of now, as the summary rows give them.
  std::function<AnsiString()> DateTime;
  // The experiment asks the experimenter for its range (ExperimentInteractive).
  std::function<bool()> ExperimentInteractive;
};

// The typing statistics: their state, the clock readings and the lines and
// rows they write. It owns no event; the main window's handlers forward to it.
class StatisticsArea {
public:
  StatisticsArea(StatisticsFiles Files, StatisticsContext Context)
      : m_files(Files), m_context(std::move(Context))
  {
  }

  // The key-event record's index for the editor.
  static constexpr int TextFieldRecord = -1;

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

  // ---- The handlers (StatisticsHandlers.cpp)
  // The description of a press or study of button ButtonIndex, line end included.
  AnsiString logButtonActivation(int ButtonIndex) const;
  void logClick(int ButtonIndex);
  // The button was studied: counted, shown and logged.
  void study(int ButtonIndex);
  void logStudy(int ButtonIndex);
  // The enter line of the main log (LongStats).
  void logButtonEnter(int ButtonIndex);
  void logButtonLeave(int ButtonIndex);
  void editorLeave();
  void recordKeyEvent(int ButtonIndex, bool Selected, std::int64_t Leave);
  void writeSentenceSummary();
  void writeTextStatistics();
  void writeSentenceStatistics();
  // StatisticTimer's tick: the minute and interval rows.
  void minuteTick();
  void writeMinuteStatistics();
  void writeIntervalStatistics(int Minute);
  // The key-event table, while AskForStat is on.
  void writeKeyEventTableAsked();
  bool startUserDataCollection();
  int editorTextLength() const;

private:
  const Tqwbutton* cellOnScreen(int ButtonIndex) const;

  StatisticsFiles m_files;
  StatisticsContext m_context;
  StatisticsState m_state;
};

} // namespace lumivox::qw5
