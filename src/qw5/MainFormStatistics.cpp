// The typing statistics of the main window: the files they go to, the lines
// of the main log, the key-event records and the rows computed from them.
// Nothing in the program reads them back, so a file that cannot be written
// only loses its lines: no statistics write may stop a press or the text.
#include "qw5/QwUnit.h"

#include "controls/BoolIniFileItem.h"
#include "controls/IntIniFileItem.h"
#include "controls/KqEdit.h"
#include "controls/UCLabelComponent.h"
#include "platform/os/Clock.h"
#include "platform/os/CodePage.h"
#include "platform/os/Files.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Mouse.h"
#include "platform/vcl/SysUtils.h"
#include "platform/vcl/Timer.h"
#include "qw5/GazeMessageBoxes.h"
#include "qw5/QwUnitFiles.h"
#include "qw5/Translation.h"
#include "qw5/statistics/StatisticsArea.h"
#include "qw5/statistics/TypingStatistics.h"

#include <algorithm>

using lumivox::qw5::StatEol;

namespace {

std::int64_t counterNow()
{
  return lumivox::qw5::StatisticsArea::now();
}

void put(std::ofstream& File, const AnsiString& Text)
{
  lumivox::qw5::StatisticsArea::put(File, Text);
}

TUCLabelComponent* gridButton(const TMainForm& Form, int ButtonIndex)
{
  return ButtonIndex >= 0 && ButtonIndex < static_cast<int>(Form.UCLabel.size())
             ? Form.UCLabel[static_cast<std::size_t>(ButtonIndex)]
             : nullptr;
}

const Tqwbutton* cellOnScreen(int ButtonIndex)
{
  const auto S = states.find(CurrentStateId);
  if (S == states.end())
    return nullptr;
  const auto B = S->second.find(ButtonIndex);
  return B == S->second.end() ? nullptr : &B->second;
}

AnsiString eventOrTypeName(const Tqwbutton& b)
{
  const AnsiString Event = lumivox::wideToAnsi(EventToString(b.Event));
  if (Event == "eINVALID" || Event == "eNONE")
    return lumivox::wideToAnsi(ButtonTypeToString(b.Buttontype));
  return Event;
}

} // namespace

// ---- The files ----------------------------------------------------------------------------

namespace {
constexpr int ReportNamePromptMs = 20000;
constexpr std::uintmax_t StatsLimit = 16u << 20;
} // namespace

void TMainForm::OpenStatisticsFiles()
{
  StatMainLogName = "Stats.txt";
  StatSummaryLogName = "Stats1.txt";
  StatBaseName.clear();
  if (AskForStat->Default) {
    // Asked before the grid, by keyboard: unanswered, the prompt goes by
    // itself and the reports take the name it offers.
    lumivox::qw5::closingByItself(ReportNamePromptMs, mrCancel, [this] {
      StatBaseName = InputBox(lumivox::wideToAnsi(TheTranslation.Get(35, u"File name for reports")),
                              lumivox::wideToAnsi(TheTranslation.Get(36, u"File name:")), "Stats");
    });
    StatMainLogName = StatBaseName + "_old.txt";
    StatSummaryLogName = StatBaseName + "1_old.txt";
  }
  const std::ios::openmode Mode =
      std::ios::out | std::ios::binary | (AppendStats->Default ? std::ios::app : std::ios::trunc);
  lumivox::qw5::UnitFiles& Files = lumivox::qw5::unitFiles();
  const bool Appending = AppendStats->Default;
  auto reopen = [Mode, Appending](std::ofstream& F, const AnsiString& Name) {
    F.close();
    F.clear();
    // Reports appended run after run start again past their limit, the last
    // one kept beside them.
    if (Appending)
      lumivox::rotateIfLarger(lumivox::mapPath(Name), StatsLimit);
    F.open(lumivox::mapPath(Name), Mode);
  };
  reopen(Files.MainLog, StatMainLogName);
  reopen(Files.SummaryLog, StatSummaryLogName);
  for (std::size_t n = 0; n < Files.Numbered.size(); ++n)
    reopen(Files.Numbered[n], StatBaseName + std::to_string(n + 1) + ".txt");
  for (std::size_t n = 1; n < Files.Numbered.size(); ++n)
    put(Files.Numbered[n], lumivox::qw5::statisticsHeader());
}

lumivox::qw5::StatisticsFiles TMainForm::statisticsFiles()
{
  lumivox::qw5::UnitFiles& Files = lumivox::qw5::unitFiles();
  return {Files.MainLog, Files.SummaryLog, Files.MoreStats, Files.Numbered};
}

void TMainForm::writeMainLog(const AnsiString& Text)
{
  m_statistics.writeMainLog(Text);
}

// ---- Clocks and the pieces of the log lines --------------------------------------------------

void TMainForm::LogTimerResolution()
{
  m_statistics.logTimerResolution();
}

AnsiString TMainForm::mousePositionText() const
{
  const TPoint P = ScreenToClient(Mouse->CursorPos());
  return "mouse cursor at " + std::to_string(P.X) + " , " + std::to_string(P.Y) +
         " (X,Y relative to upper left of window)";
}

AnsiString TMainForm::secondsSince(std::int64_t From) const
{
  return m_statistics.secondsSince(From);
}

double TMainForm::sentenceSeconds() const
{
  return m_statistics.sentenceSeconds();
}

AnsiString TMainForm::sentenceTimeText() const
{
  return m_statistics.sentenceTimeText();
}

// ---- The sentence ---------------------------------------------------------------------------

void TMainForm::ResetSentenceStatistics()
{
  Statistics.Sentence.reset();
}

void TMainForm::startSentence(int Clicks)
{
  m_statistics.startSentence(Clicks);
}

void TMainForm::sentenceCharacter()
{
  m_statistics.sentenceCharacter();
}

// ---- Presses, studies, enter and leave ----------------------------------------------------------

AnsiString TMainForm::LogButtonActivation(int ButtonIndex) const
{
  Tqwbutton Fresh;
  const Tqwbutton* Cell = cellOnScreen(ButtonIndex);
  const Tqwbutton& b = Cell ? *Cell : Fresh;
  AnsiString Line = "Button " + std::to_string(ButtonIndex) + " in state/menu " +
                    std::to_string(CurrentStateId) + " " + mousePositionText() +
                    " at global time " + secondsSince(GlobalClockStart) +
                    " (time since sentence start is " + sentenceTimeText() + " ) button type is " +
                    lumivox::wideToAnsi(ButtonTypeToString(b.Buttontype));
  if (b.Buttontype == bCHAR || b.Buttontype == bWORD || b.Buttontype == bJAPCHAR)
    Line += " (String/char parameter is " + lumivox::wideToAnsi(b.Parameter) + ")";
  else if (b.Buttontype == bSTATECHANGE)
    Line += " (destination state is " + std::to_string(b.NextState) + ")";
  else if (b.Buttontype == bEVENT)
    Line += " performing event " + lumivox::wideToAnsi(EventToString(b.Event));
  return Line + StatEol;
}

void TMainForm::LogClick(int ButtonIndex)
{
  const std::int64_t Now = counterNow();
  if (!Statistics.Sentence.Started)
    startSentence(0);
  ++Statistics.Sentence.Clicks;
  if (LongStats->Default) {
    const TUCLabelComponent* B = gridButton(*this, ButtonIndex);
    writeMainLog(AnsiString("CLICK: ") + (B && B->ClickWasDwell ? "BY DWELL: " : "BY MOUSE: ") +
                 LogButtonActivation(ButtonIndex));
  }
  if (AskForStat->Default)
    RecordKeyEvent(ButtonIndex, true, Now);
}

void TMainForm::Label1Study(TObject* Sender)
{
  ++Statistics.Sentence.StudiedButtons;
  NearActivations->SetCaption(std::to_string(Statistics.Sentence.StudiedButtons));
  if (const auto* Button = dynamic_cast<const TComponent*>(Sender))
    LogStudy(Button->Tag);
}

void TMainForm::LogStudy(int ButtonIndex)
{
  if (LongStats->Default)
    writeMainLog("STUDY: " + LogButtonActivation(ButtonIndex));
}

void TMainForm::markButtonEnterTime()
{
  // Noted on every enter, whatever LongStats and the preview say: the
  // key-event records measure from it, and without it every duration would
  // run from an earlier button.
  m_statistics.markButtonEnterTime();
}

void TMainForm::logButtonEnterStatistics(int ButtonIndex)
{
  if (LongStats->Default)
    writeMainLog("ENTER: Button " + std::to_string(ButtonIndex) + " " + mousePositionText() +
                 " at global time " + secondsSince(GlobalClockStart) + StatEol);
}

void TMainForm::LogButtonLeave(int ButtonIndex)
{
  if (LongStats->Default) {
    const AnsiString n = std::to_string(ButtonIndex);
    writeMainLog("LEAVE: Button " + n + " " + mousePositionText() + " at global time " +
                 secondsSince(GlobalClockStart) + StatEol + "STAYED: Button " + n + " " +
                 mousePositionText() + " total time " + secondsSince(Statistics.ButtonEnterTime) +
                 StatEol);
  }
  const std::int64_t Now = counterNow();
  if (AskForStat->Default)
    RecordKeyEvent(ButtonIndex, false, Now);
}

void TMainForm::EditorMouseEnter(TObject*)
{
  m_statistics.markEditorEnterTime();
}

void TMainForm::EditorMouseLeave(TObject*)
{
  const std::int64_t Now = counterNow();
  Statistics.EditorLooks.push_back(lumivox::qw5::formatSeconds(
      lumivox::qw5::ticksToSeconds(Now - Statistics.EditorEnterTime, Statistics.Frequency)));
  if (AskForStat->Default)
    RecordKeyEvent(TextFieldRecord, false, Now);
}

void TMainForm::RecordKeyEvent(int ButtonIndex, bool Selected, std::int64_t Leave)
{
  ExpKeyInfo R;
  if (ButtonIndex == TextFieldRecord) {
    R.KeyName = "TextField";
    R.InputRelated = false;
    R.Event = "bDEAD";
  } else {
    Tqwbutton Fresh;
    const Tqwbutton* Cell = cellOnScreen(ButtonIndex);
    const Tqwbutton& b = Cell ? *Cell : Fresh;
    if (Statistics.NotInputRelated.count(lumivox::wideToAnsi(EventToString(b.Event))))
      R.InputRelated = false;
    const TUCLabelComponent* Shown = gridButton(*this, ButtonIndex);
    const AnsiString OnScreen = Shown ? lumivox::wideToAnsi(Shown->Caption()) : AnsiString();
    if (b.Buttontype == bBACKSPACE)
      R.KeyName = "Backspace";
    else if (!OnScreen.empty())
      R.KeyName = OnScreen;
    else if (!b.Caption.empty())
      R.KeyName = lumivox::wideToAnsi(b.Caption);
    else if (!b.Parameter.empty())
      R.KeyName = lumivox::wideToAnsi(b.Parameter);
    else
      R.KeyName = "Other";
    // A caption of several lines (a list of suggestions) keeps the table's
    // one row per record.
    R.KeyName = lumivox::qw5::escapeLineFeeds(R.KeyName);
    R.Event = eventOrTypeName(b);
  }
  R.Text = lumivox::qw5::escapeLineFeeds(Editor->GetText());
  // A look at the editor lasts from the gaze entering it, not from the
  // button entered before: the button's stay would count as time off input.
  R.Enter =
      ButtonIndex == TextFieldRecord ? Statistics.EditorEnterTime : Statistics.ButtonEnterTime;
  R.Leave = Leave;
  R.Duration = Leave - R.Enter;
  R.Selected = Selected;
  R.AKNS = !Selected;
  Statistics.KeyEvents.push_back(std::move(R));
}

void TMainForm::LoadNotInputRelated()
{
  m_statistics.loadNotInputRelated();
}

// ---- The end of a sentence ----------------------------------------------------------------------

void TMainForm::WriteSentenceSummary()
{
  const AnsiString Text = Editor->GetText();
  int Start = 0; // 1-based
  int End = 0;
  if (ExperimentActive) {
    Start = 1;
    End = static_cast<int>(Text.size());
  } else {
    const int Caret = Editor->SelStart();
    End = Caret;
    Editor->BackSentence();
    Start = Editor->SelStart() + 1;
    Editor->SetSelStart(Caret);
  }
  End = std::min(End, static_cast<int>(Text.size()));
  if (Start < 1 || Start >= End)
    return;
  const AnsiString Sentence = Trim(
      Text.substr(static_cast<std::size_t>(Start - 1), static_cast<std::size_t>(End - Start + 1)));
  const lumivox::qw5::SentenceCounters& C = Statistics.Sentence;
  const double s = sentenceSeconds();
  const double m = s / 60;
  const double L = static_cast<double>(Sentence.size());
  writeMainLog(lumivox::qw5::sentenceSummary(Sentence, C.Started, s, C));

  const Tsentencedata Words = lumivox::qw5::CountLongWords(*Lang, Sentence);
  if (!Statistics.Lix)
    Statistics.Lix.emplace();
  Statistics.Lix->add(Words);

  using lumivox::qw5::formatGeneral;
  const bool EditorKind = CurrentWindowType == wsEDITOR || CurrentWindowType == wsEDITOR2 ||
                          CurrentWindowType == wsINPUT || CurrentWindowType == wsPROBEDITOR ||
                          CurrentWindowType == wsPROBINPUT;
  const char* Kind = !EditorKind ? "other" : (MailTextEditing ? "email" : "editor");
  AnsiString Line;
  for (const AnsiString& Field :
       {dateTimeText(), AnsiString(Kind), formatGeneral(s), std::to_string(Sentence.size()),
        std::to_string(C.Clicks), std::to_string(C.StudiedButtons), std::to_string(C.Backspaces),
        std::to_string(C.PredictedWords), formatGeneral(lumivox::qw5::ratio(Words.Words, m)),
        formatGeneral(L * 0.2), formatGeneral(lumivox::qw5::sentenceReadability(Words)),
        formatGeneral(Statistics.Lix->value())})
    Line += Field + "\t";
  put(m_statistics.files().MoreStats, Line + StatEol);

  AnsiString Looks = "Look at the editor box " + std::to_string(Statistics.EditorLooks.size()) +
                     " times " + StatEol;
  for (const AnsiString& Look : Statistics.EditorLooks)
    Looks += Look + StatEol;
  Statistics.EditorLooks.clear();
  put(m_statistics.files().SummaryLog, Looks);
}

void TMainForm::writeRow(std::size_t File, std::size_t First, int Chars,
                         lumivox::qw5::DeleteKeys Deletes)
{
  m_statistics.writeRow(File, First, Chars, Deletes);
}

int TMainForm::editorTextLength() const
{
  return static_cast<int>(Editor->GetText().size());
}

void TMainForm::WriteTextStatistics()
{
  writeRow(3, 0, editorTextLength(), lumivox::qw5::DeleteKeys::All);
}

void TMainForm::WriteSentenceStatistics()
{
  writeRow(4, lumivox::qw5::sentenceFirstRecord(Statistics.KeyEvents),
           editorTextLength() - Statistics.RememberedTextLength, lumivox::qw5::DeleteKeys::All);
}

// ---- The timer rows ---------------------------------------------------------------------------

void TMainForm::StatisticTimerTimer(TObject*)
{
  ++Statistics.MinuteCounter;
  WriteMinuteStatistics();
  WriteIntervalStatistics(Statistics.MinuteCounter);
  Statistics.RememberedTextLength = editorTextLength();
}

void TMainForm::WriteMinuteStatistics()
{
  writeRow(1, 0, editorTextLength(), lumivox::qw5::DeleteKeys::SelectedOnly);
}

void TMainForm::WriteIntervalStatistics(int Minute)
{
  writeRow(2,
           lumivox::qw5::intervalFirstRecord(Statistics.KeyEvents, Minute, StatisticTime->Default,
                                             Statistics.Frequency),
           editorTextLength() - Statistics.RememberedTextLength, lumivox::qw5::DeleteKeys::All);
}

// ---- Collection and the end of the run -------------------------------------------------------

void TMainForm::WriteKeyEventTable()
{
  if (AskForStat->Default)
    m_statistics.writeKeyEventTable();
}

bool TMainForm::StartUserDataCollection()
{
  Statistics.KeyEvents.clear();
  Editor->SetText(AnsiString());
  Statistics.RememberedTextLength = 0;
  Statistics.MinuteCounter = 0;
  LoadNotInputRelated();
  if (AskForStat->Default) {
    // An interval below a second would tick the statistics in a tight loop.
    const int Seconds = std::max(1, StatisticTime->Default);
    StatisticTimer->SetEnabled(false);
    StatisticTimer->SetInterval(std::min(Seconds, 24 * 3600) * 1000);
    StatisticTimer->SetEnabled(true);
  }
  return true;
}

void TMainForm::SendStatisticsMail()
{
  // FIXME: mail is sent by the mail area, which cannot send yet; until it
  // can, "_morestats.txt" (and its previous file "_morestats.txt.1", which
  // the start never replaces while it is there) is kept, as after any failed
  // send, and its lines go out with the first mail that does.
}

void TMainForm::bindStatisticsEvents()
{
  for (TUCLabelComponent* B : UCLabel) {
    B->OnStudy = [this](TObject* S) { Label1Study(S); };
    B->OnLeave = [this, B](TObject*) { LogButtonLeave(B->Tag); };
  }
  Editor->OnMouseEnter = [this](TObject* S) { EditorMouseEnter(S); };
  Editor->OnMouseLeave = [this](TObject* S) { EditorMouseLeave(S); };
  StatisticTimer->OnTimer = [this](TObject* S) { StatisticTimerTimer(S); };
}
