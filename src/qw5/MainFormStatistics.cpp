// The typing statistics of the main window: the files they go to, and the
// handlers of the buttons, the Editor and StatisticTimer, which forward to
// the statistics area (qw5/statistics). Nothing in the program reads the
// files back, so a file that cannot be written only loses its lines.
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

void put(std::ofstream& File, const AnsiString& Text)
{
  lumivox::qw5::StatisticsArea::put(File, Text);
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

lumivox::qw5::StatisticsContext TMainForm::statisticsContext()
{
  return {
      .Editor = Editor,
      .Lang = Lang,
      .AskForStat = AskForStat,
      .LongStats = LongStats,
      .StatisticTime = StatisticTime,
      .StatisticTimer = StatisticTimer,
      .NearActivations = NearActivations,
      .States = states,
      .CurrentStateId = CurrentStateId,
      .CurrentWindowType = CurrentWindowType,
      .ExperimentActive = ExperimentActive,
      .MailTextEditing = MailTextEditing,
      .GlobalClockStart = GlobalClockStart,
      .Button = [this](int k) { return k >= 0 && k < 12 ? UCLabel[std::size_t(k)] : nullptr; },
      .MousePosition = [this] { return mousePositionText(); },
      .DateTime = [] { return dateTimeText(); },
      .ExperimentInteractive =
          [this] { return ExperimentInteractive && ExperimentInteractive->Default; },
  };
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

// ---- The sentence ---------------------------------------------------------------------------

void TMainForm::ResetSentenceStatistics()
{
  Statistics.Sentence.reset();
}

void TMainForm::sentenceCharacter()
{
  m_statistics.sentenceCharacter();
}

// ---- Presses, studies, enter and leave ----------------------------------------------------------

AnsiString TMainForm::LogButtonActivation(int ButtonIndex) const
{
  return m_statistics.logButtonActivation(ButtonIndex);
}

void TMainForm::LogClick(int ButtonIndex)
{
  m_statistics.logClick(ButtonIndex);
}

void TMainForm::Label1Study(TObject* Sender)
{
  if (const auto* Button = dynamic_cast<const TComponent*>(Sender))
    m_statistics.study(Button->Tag);
}

void TMainForm::LogStudy(int ButtonIndex)
{
  m_statistics.logStudy(ButtonIndex);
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
  m_statistics.logButtonEnter(ButtonIndex);
}

void TMainForm::LogButtonLeave(int ButtonIndex)
{
  m_statistics.logButtonLeave(ButtonIndex);
}

void TMainForm::EditorMouseEnter(TObject*)
{
  m_statistics.markEditorEnterTime();
}

void TMainForm::EditorMouseLeave(TObject*)
{
  m_statistics.editorLeave();
}

void TMainForm::RecordKeyEvent(int ButtonIndex, bool Selected, std::int64_t Leave)
{
  m_statistics.recordKeyEvent(ButtonIndex, Selected, Leave);
}

void TMainForm::LoadNotInputRelated()
{
  m_statistics.loadNotInputRelated();
}

// ---- The end of a sentence ----------------------------------------------------------------------

void TMainForm::WriteSentenceSummary()
{
  m_statistics.writeSentenceSummary();
}

void TMainForm::WriteTextStatistics()
{
  m_statistics.writeTextStatistics();
}

void TMainForm::WriteSentenceStatistics()
{
  m_statistics.writeSentenceStatistics();
}

// ---- The timer rows ---------------------------------------------------------------------------

void TMainForm::StatisticTimerTimer(TObject*)
{
  m_statistics.minuteTick();
}

void TMainForm::WriteMinuteStatistics()
{
  m_statistics.writeMinuteStatistics();
}

void TMainForm::WriteIntervalStatistics(int Minute)
{
  m_statistics.writeIntervalStatistics(Minute);
}

// ---- Collection and the end of the run -------------------------------------------------------

void TMainForm::WriteKeyEventTable()
{
  m_statistics.writeKeyEventTableAsked();
}

bool TMainForm::StartUserDataCollection()
{
  return m_statistics.startUserDataCollection();
}

// SendStatisticsMail is in MainFormMail.cpp, with the mail settings.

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
