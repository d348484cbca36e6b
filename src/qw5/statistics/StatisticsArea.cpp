/*
 * Reads the performance counter, turns its ticks into the seconds quoted in log lines, and writes
 * pieces of text to the statistics files. The frequency that logTimerResolution notes is the
 * divisor for these conversions, so it has to run before times are formatted; until then spans
 * come out as 0. The sentence clock is set by startSentence, and the row and table writers pass
 * the collected key events to the formatting functions and the result on to put.
 */
#include "qw5/statistics/StatisticsArea.h"

#include "platform/os/Clock.h"
#include "platform/os/Files.h"

namespace lumivox::qw5 {

void StatisticsArea::put(std::ofstream& File, const AnsiString& Text)
{
  // Flushed at once so that a crash keeps what came before; a failed write
  // is dropped and the next one tried afresh.
  if (!File.is_open())
    return;
  File.write(Text.data(), static_cast<std::streamsize>(Text.size()));
  File.flush();
  if (!File)
    File.clear();
}

std::int64_t StatisticsArea::now()
{
  std::int64_t Now = 0;
  QueryPerformanceCounter(&Now);
  return Now;
}

void StatisticsArea::logTimerResolution()
{
  std::int64_t PerSecond = 0;
  if (QueryPerformanceFrequency(&PerSecond) && PerSecond > 0) {
    m_state.Frequency = PerSecond;
    writeMainLog("Timer resolution is " + std::to_string(PerSecond) + " ticks pr. second" +
                 StatEol + "-----" + StatEol);
  } else {
    // With a frequency of 0 ticksToSeconds returns 0, so later lines show 0.000 seconds instead of
    // dividing by zero.
    m_state.Frequency = 0;
    writeMainLog(AnsiString("Timer resolution is NO HIGH PERFORMANCE TIMING AVAILABLE - STATISTICS "
                            "ARE NOT USABLE!") +
                 StatEol);
  }
}

AnsiString StatisticsArea::secondsSince(std::int64_t From) const
{
  return formatSeconds(ticksToSeconds(now() - From, m_state.Frequency)) + " seconds";
}

double StatisticsArea::sentenceSeconds() const
{
  if (!m_state.Sentence.Started)
    return 0;
  return ticksToSeconds(now() - m_state.Sentence.Start, m_state.Frequency);
}

AnsiString StatisticsArea::sentenceTimeText() const
{
  if (!m_state.Sentence.Started)
    return "UNDEFINED seconds";
  return formatSeconds(sentenceSeconds()) + " seconds";
}

void StatisticsArea::startSentence(int Clicks)
{
  m_state.Sentence.Started = true;
  m_state.Sentence.Start = now();
  m_state.Sentence.Clicks = Clicks;
  writeMainLog(AnsiString("Sentence started") + StatEol + "-----" + StatEol);
}

void StatisticsArea::sentenceCharacter()
{
  // A character that arrives with no press before it stands for one click, hence the 1.
  if (!m_state.Sentence.Started)
    startSentence(1);
}

void StatisticsArea::writeRow(std::size_t File, std::size_t First, int Chars, DeleteKeys Deletes)
{
  // File must lie within 0 to 4, the indexes of Numbered.
  if (const auto Row = statisticsRow(m_state.KeyEvents, First, Chars, m_state.Frequency, Deletes,
                                     m_state.MinuteCounter))
    put(m_files.Numbered[File], formatStatisticsRow(*Row));
}

void StatisticsArea::writeKeyEventTable()
{
  if (m_state.KeyEvents.size() > 1)
    put(m_files.Numbered[0], keyEventTable(m_state.KeyEvents, m_state.Frequency));
}

void StatisticsArea::loadNotInputRelated()
{
  // Cleared before the read, so without the file no button event is marked as unrelated to input.
  m_state.NotInputRelated.clear();
  std::string Bytes;
  if (readFile(resolveForReading("NotInputRelated.txt"), Bytes))
    m_state.NotInputRelated = parseNotInputRelated(Bytes);
}

} // namespace lumivox::qw5
