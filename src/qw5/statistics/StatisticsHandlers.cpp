// The typing statistics' handlers: the lines of the main log for presses,
// studies, enters and leaves, the key-event records, the sentence's summary
// and the rows of the numbered files. A file that cannot be written only
// loses its lines: no statistics write may stop a press or the text.
#include "qw5/statistics/StatisticsArea.h"

#include "controls/BoolIniFileItem.h"
#include "controls/IntIniFileItem.h"
#include "controls/KqEdit.h"
#include "controls/UCLabelComponent.h"
#include "platform/os/CodePage.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/SysUtils.h"
#include "platform/vcl/Timer.h"

#include <algorithm>
#include <cstdio>

namespace lumivox::qw5 {

namespace {

// Falls back to the button type when the event says nothing, so that plain character keys also get
// a telling Event column.
AnsiString eventOrTypeName(const Tqwbutton& b)
{
  const AnsiString Event = wideToAnsi(EventToString(b.Event));
  if (Event == "eINVALID" || Event == "eNONE")
    return wideToAnsi(ButtonTypeToString(b.Buttontype));
  return Event;
}

} // namespace

// Looks the button up among the cells of the current state. The pointer leads into the main
// window's States map, so use it at once and do not keep it; it is null when the state or the
// button has no entry.
const Tqwbutton* StatisticsArea::cellOnScreen(int ButtonIndex) const
{
  const auto S = m_context.States.find(m_context.CurrentStateId);
  if (S == m_context.States.end())
    return nullptr;
  const auto B = S->second.find(ButtonIndex);
  return B == S->second.end() ? nullptr : &B->second;
}

AnsiString StatisticsArea::logButtonActivation(int ButtonIndex) const
{
  // A button without a cell is described from a default record, so its line is still written.
  // Fresh has to live as long as b, which may refer to it.
  Tqwbutton Fresh;
  const Tqwbutton* Cell = cellOnScreen(ButtonIndex);
  const Tqwbutton& b = Cell ? *Cell : Fresh;
  AnsiString Line = "Button " + std::to_string(ButtonIndex) + " in state/menu " +
                    std::to_string(m_context.CurrentStateId) + " " + m_context.MousePosition() +
                    " at global time " + secondsSince(m_context.GlobalClockStart) +
                    " (time since sentence start is " + sentenceTimeText() + " ) button type is " +
                    wideToAnsi(ButtonTypeToString(b.Buttontype));
  if (b.Buttontype == bCHAR || b.Buttontype == bWORD || b.Buttontype == bJAPCHAR)
    Line += " (String/char parameter is " + wideToAnsi(b.Parameter) + ")";
  else if (b.Buttontype == bSTATECHANGE)
    Line += " (destination state is " + std::to_string(b.NextState) + ")";
  else if (b.Buttontype == bEVENT)
    Line += " performing event " + wideToAnsi(EventToString(b.Event));
  return Line + StatEol;
}

void StatisticsArea::logClick(int ButtonIndex)
{
  // Taken before any logging, so the time spent writing files does not lengthen the recorded
  // duration.
  const std::int64_t Now = now();
  // Has to come before the increment: startSentence overwrites Clicks, and the other order would
  // lose this press. A first press leaves Clicks at 1.
  if (!m_state.Sentence.Started)
    startSentence(0);
  ++m_state.Sentence.Clicks;
  if (m_context.LongStats->Default) {
    const TUCLabelComponent* B = m_context.Button(ButtonIndex);
    writeMainLog(AnsiString("CLICK: ") + (B && B->ClickWasDwell ? "BY DWELL: " : "BY MOUSE: ") +
                 logButtonActivation(ButtonIndex));
  }
  if (m_context.AskForStat->Default)
    recordKeyEvent(ButtonIndex, true, Now);
}

void StatisticsArea::study(int ButtonIndex)
{
  // Counts even while LongStats is off; that setting governs just the log line.
  ++m_state.Sentence.StudiedButtons;
  m_context.NearActivations->SetCaption(std::to_string(m_state.Sentence.StudiedButtons));
  logStudy(ButtonIndex);
}

void StatisticsArea::logStudy(int ButtonIndex)
{
  if (m_context.LongStats->Default)
    writeMainLog("STUDY: " + logButtonActivation(ButtonIndex));
}

void StatisticsArea::logButtonEnter(int ButtonIndex)
{
  if (m_context.LongStats->Default)
    writeMainLog("ENTER: Button " + std::to_string(ButtonIndex) + " " + m_context.MousePosition() +
                 " at global time " + secondsSince(m_context.GlobalClockStart) + StatEol);
}

void StatisticsArea::logButtonLeave(int ButtonIndex)
{
  if (m_context.LongStats->Default) {
    // STAYED is measured from ButtonEnterTime, so markButtonEnterTime must have run when this
    // button was entered.
    const AnsiString n = std::to_string(ButtonIndex);
    writeMainLog("LEAVE: Button " + n + " " + m_context.MousePosition() + " at global time " +
                 secondsSince(m_context.GlobalClockStart) + StatEol + "STAYED: Button " + n + " " +
                 m_context.MousePosition() + " total time " +
                 secondsSince(m_state.ButtonEnterTime) + StatEol);
  }
  const std::int64_t Now = now();
  if (m_context.AskForStat->Default)
    recordKeyEvent(ButtonIndex, false, Now);
}

void StatisticsArea::editorLeave()
{
  const std::int64_t Now = now();
  // Kept as finished text whether or not AskForStat is on, until the next sentence summary writes
  // the list and empties it.
  m_state.EditorLooks.push_back(
      formatSeconds(ticksToSeconds(Now - m_state.EditorEnterTime, m_state.Frequency)));
  if (m_context.AskForStat->Default)
    recordKeyEvent(TextFieldRecord, false, Now);
}

// Appends one record, with Enter taken from the last marked enter time. A press and the later
// leave of a button therefore share their Enter when no new mark comes between: entered at 100,
// pressed at 150 and left at 180 gives durations of 50 and 80, which overlap.
void StatisticsArea::recordKeyEvent(int ButtonIndex, bool Selected, std::int64_t Leave)
{
  ExpKeyInfo R;
  if (ButtonIndex == TextFieldRecord) {
    // statisticsRow compares with this exact name to tell looks at the editor from button events,
    // so both places must change together.
    R.KeyName = "TextField";
    R.InputRelated = false;
    R.Event = "bDEAD";
  } else {
    Tqwbutton Fresh;
    const Tqwbutton* Cell = cellOnScreen(ButtonIndex);
    const Tqwbutton& b = Cell ? *Cell : Fresh;
    if (m_state.NotInputRelated.count(wideToAnsi(EventToString(b.Event))))
      R.InputRelated = false;
    const TUCLabelComponent* Shown = m_context.Button(ButtonIndex);
    const AnsiString OnScreen = Shown ? wideToAnsi(Shown->Caption()) : AnsiString();
    // The first match wins. Backspace goes by type and comes first because statisticsRow counts
    // deletions by that name, whatever caption the button shows. After it the caption on screen
    // goes before the stored one, and the parameter is the last resort.
    if (b.Buttontype == bBACKSPACE)
      R.KeyName = "Backspace";
    else if (!OnScreen.empty())
      R.KeyName = OnScreen;
    else if (!b.Caption.empty())
      R.KeyName = wideToAnsi(b.Caption);
    else if (!b.Parameter.empty())
      R.KeyName = wideToAnsi(b.Parameter);
    else
      R.KeyName = "Other";
    // A caption of several lines (a list of suggestions) keeps the table's
    // one row per record.
    R.KeyName = escapeLineFeeds(R.KeyName);
    R.Event = eventOrTypeName(b);
  }
  // The whole text is stored with each record, escaped because a line feed would split the row in
  // the table.
  R.Text = escapeLineFeeds(m_context.Editor->GetText());
  // A look at the editor lasts from the gaze entering it, not from the
  // button entered before: the button's stay would count as time off input.
  R.Enter = ButtonIndex == TextFieldRecord ? m_state.EditorEnterTime : m_state.ButtonEnterTime;
  R.Leave = Leave;
  R.Duration = Leave - R.Enter;
  R.Selected = Selected;
  R.AKNS = !Selected;
  m_state.KeyEvents.push_back(std::move(R));
}

// Cuts the sentence out of the editor, logs its summary, and extends the experiment's lists when
// that mode is on. It then adds the sentence to the readability window, writes one row to
// MoreStats and moves the editor looks to the summary log. The sentence counters are read here but
// not reset.
void StatisticsArea::writeSentenceSummary()
{
  const AnsiString Text = m_context.Editor->GetText();
  int Start = 0; // 1-based
  int End = 0;
  if (m_context.ExperimentActive) {
    Start = 1;
    End = static_cast<int>(Text.size());
  } else {
    // BackSentence moves the caret, so its place is saved and restored. Start is 1-based: with the
    // caret at 20 and the sentence starting at offset 12, Start is 13 and End is 20, and the 8
    // characters at offsets 12 to 19 are cut.
    const int Caret = m_context.Editor->SelStart();
    End = Caret;
    m_context.Editor->BackSentence();
    Start = m_context.Editor->SelStart() + 1;
    m_context.Editor->SetSelStart(Caret);
  }
  End = std::min(End, static_cast<int>(Text.size()));
  // A range of one character or none ends here: nothing is logged, and EditorLooks waits for the
  // next summary. Passing this test also means that substr starts inside the text.
  if (Start < 1 || Start >= End)
    return;
  const AnsiString Sentence = Trim(
      Text.substr(static_cast<std::size_t>(Start - 1), static_cast<std::size_t>(End - Start + 1)));
  const SentenceCounters& C = m_state.Sentence;
  const double s = sentenceSeconds();
  const double m = s / 60;
  const double L = static_cast<double>(Sentence.size());
  writeMainLog(sentenceSummary(Sentence, C.Started, s, C));
  if (m_context.ExperimentInteractive && m_context.ExperimentInteractive()) {
    // Fifteen significant digits, where formatGeneral would keep six.
    const auto full = [](double Value) {
      char Buffer[40];
      std::snprintf(Buffer, sizeof Buffer, "%.15g", Value);
      return AnsiString(Buffer);
    };
    // A single click is entered as no input. The three lists grow together, so the same index
    // means the same sentence in each of them.
    const bool NoInput = C.Clicks == 1;
    m_state.InteractiveWpm.push_back(NoInput ? AnsiString("0") : full(ratio(L * 0.2, m)));
    // Presses for each character: 50 clicks for 40 characters give 1.25.
    m_state.InteractiveKspc.push_back(NoInput ? AnsiString("0") : full(ratio(C.Clicks, L)));
    m_state.InteractiveInput.push_back(NoInput ? AnsiString("No input") : Sentence);
  }

  const Tsentencedata Words = CountLongWords(*m_context.Lang, Sentence);
  if (!m_state.Lix)
    m_state.Lix.emplace();
  // Has to come before the row below, whose last field reads the window with this sentence already
  // in it. That field stays 0 up to the 99th sentence.
  m_state.Lix->add(Words);

  const Twindowstate Shown = m_context.CurrentWindowType;
  const bool EditorKind = Shown == wsEDITOR || Shown == wsEDITOR2 || Shown == wsINPUT ||
                          Shown == wsPROBEDITOR || Shown == wsPROBINPUT;
  const char* Kind = !EditorKind ? "other" : (m_context.MailTextEditing ? "email" : "editor");
  AnsiString Line;
  // The order here is the column order of MoreStats. A tab follows each field, the last one
  // included.
  for (const AnsiString& Field :
       {m_context.DateTime(), AnsiString(Kind), formatGeneral(s), std::to_string(Sentence.size()),
        std::to_string(C.Clicks), std::to_string(C.StudiedButtons), std::to_string(C.Backspaces),
        std::to_string(C.PredictedWords), formatGeneral(ratio(Words.Words, m)),
        formatGeneral(L * 0.2), formatGeneral(sentenceReadability(Words)),
        formatGeneral(m_state.Lix->value())})
    Line += Field + "\t";
  put(m_files.MoreStats, Line + StatEol);

  AnsiString Looks =
      "Look at the editor box " + std::to_string(m_state.EditorLooks.size()) + " times " + StatEol;
  for (const AnsiString& Look : m_state.EditorLooks)
    Looks += Look + StatEol;
  // Emptied so that a look is reported with one summary and not again with the next.
  m_state.EditorLooks.clear();
  put(m_files.SummaryLog, Looks);
}

void StatisticsArea::writeTextStatistics()
{
  // Starts at record 0 with the full text length, so this row covers the whole collection.
  writeRow(3, 0, editorTextLength(), DeleteKeys::All);
}

void StatisticsArea::writeSentenceStatistics()
{
  writeRow(4, sentenceFirstRecord(m_state.KeyEvents),
           editorTextLength() - m_state.RememberedTextLength, DeleteKeys::All);
}

// ---- The timer rows ---------------------------------------------------------------------------

void StatisticsArea::minuteTick()
{
  // Raised first, so the first tick writes its rows with index 1. A tick lasts StatisticTime
  // seconds, which need not be a minute.
  ++m_state.MinuteCounter;
  writeMinuteStatistics();
  writeIntervalStatistics(m_state.MinuteCounter);
  // Has to come last, because the interval row needs the length at the previous tick: 90
  // characters then and 120 now make a row for 30. Setting it earlier would make the difference 0,
  // and statisticsRow would give no row.
  m_state.RememberedTextLength = editorTextLength();
}

void StatisticsArea::writeMinuteStatistics()
{
  writeRow(1, 0, editorTextLength(), DeleteKeys::SelectedOnly);
}

void StatisticsArea::writeIntervalStatistics(int Minute)
{
  writeRow(2,
           intervalFirstRecord(m_state.KeyEvents, Minute, m_context.StatisticTime->Default,
                               m_state.Frequency),
           editorTextLength() - m_state.RememberedTextLength, DeleteKeys::All);
}

// ---- Collection and the end of the run -------------------------------------------------------

void StatisticsArea::writeKeyEventTableAsked()
{
  if (m_context.AskForStat->Default)
    writeKeyEventTable();
}

bool StatisticsArea::startUserDataCollection()
{
  // Records, text, remembered length and counter start over together; a leftover from the previous
  // run would shift the intervals and the character counts.
  m_state.KeyEvents.clear();
  m_context.Editor->SetText(AnsiString());
  m_state.RememberedTextLength = 0;
  m_state.MinuteCounter = 0;
  loadNotInputRelated();
  if (m_context.AskForStat->Default) {
    // An interval below a second would tick the statistics in a tight loop.
    const int Seconds = std::max(1, m_context.StatisticTime->Default);
    // Switching the timer off and on restarts its wait, so the first tick comes a full interval
    // after the collection begins.
    m_context.StatisticTimer->SetEnabled(false);
    // The upper bound of a day keeps the milliseconds within int: 86400 * 1000 is 86,400,000.
    m_context.StatisticTimer->SetInterval(std::min(Seconds, 24 * 3600) * 1000);
    m_context.StatisticTimer->SetEnabled(true);
  }
  return true;
}

int StatisticsArea::editorTextLength() const
{
  // Counts the bytes of the AnsiString; this is what the rows take as characters.
  return static_cast<int>(m_context.Editor->GetText().size());
}

} // namespace lumivox::qw5
