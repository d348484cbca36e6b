// What the experiment works on: the manuscript stream, the editor, the
// statistics' logs and lists, the dialogs and the end of the program.
#include "qw5/QwUnit.h"

#include "controls/BoolIniFileItem.h"
#include "controls/IntIniFileItem.h"
#include "controls/KqEdit.h"
#include "platform/os/Files.h"
#include "platform/os/Mmsystem.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Timer.h"
#include "platform/vcl/Windows.h"
#include "qw5/ParametersForm.h"
#include "qw5/QwUnitFiles.h"
#include "qw5/Translation.h"
#include "qw5/experiment/ExperimentArea.h"

// Builds the experiment's link to the main window and sets the window up for a run. The context is
// a set of callbacks, so the experiment reaches the form, the dialogs and the log streams through
// them alone. Many callbacks hold the raw form pointer, so the area must not be called once the
// form is gone. setUpExperiment needs m_experiment to exist already, and setUpExperimentDwell is
// handed over as a callback for the experiment to call.
std::unique_ptr<lumivox::qw5::ExperimentArea> TMainForm::makeExperimentArea()
{
  namespace q = lumivox::qw5;
  q::ExperimentContext C;
  // The return type is spelled out because a plain lambda would try to return the stream by value,
  // and streams cannot be copied.
  C.Script = []() -> std::istream& { return q::unitFiles().Script; };
  C.Translate = [](int Number, const WideString& Default) {
    return TheTranslation.Get(Number, Default);
  };
  C.ShowMessage = [this](const WideString& Message) { ShowDwellMessageW(Message); };
  C.AskText = [](const AnsiString& Caption, const AnsiString& Prompt) -> std::optional<AnsiString> {
    AnsiString Value;
    if (!InputQuery(Caption, Prompt, Value))
      return std::nullopt;
    return Value;
  };
  C.Interactive = [this] {
    ExperimentInteractive->Load();
    return ExperimentInteractive->Default;
  };
  C.WriteMainLog = [](const AnsiString& Text) {
    q::StatisticsArea::put(q::unitFiles().MainLog, Text);
  };
  C.WriteSummaryLog = [](const AnsiString& Text) {
    q::StatisticsArea::put(q::unitFiles().SummaryLog, Text);
  };
  C.SummaryLogOpen = [] { return q::unitFiles().SummaryLog.is_open(); };
  // Closed first, since open() fails on a stream that still holds a file; clear() then drops the
  // fail bit that close() sets when no file was open. With AppendStats on, earlier results are
  // kept, otherwise the file is emptied.
  C.OpenSummaryLog = [this](const AnsiString& FileName) {
    std::ofstream& Log = q::unitFiles().SummaryLog;
    Log.close();
    Log.clear();
    Log.open(lumivox::mapPath(FileName),
             std::ios::out | std::ios::binary |
                 (AppendStats->Default ? std::ios::app : std::ios::trunc));
  };
  // Without a form the answer is false, and Start and Count keep the caller's values.
  C.AskParameters = [](const std::vector<AnsiString>& Sentences, int& Start, int& Count) {
    return ParametersForm && ParametersForm->Execute(Sentences, Start, Count);
  };
  C.EnterExperimentMode = [this] {
    ExperimentActive = true;
    if (!StatisticTimer->Enabled())
      StatisticTimer->SetEnabled(true);
    Editor->SetReadOnly(true);
  };
  C.ExperimentActive = [] { return ExperimentActive; };
  C.SetUpDwell = [this] { setUpExperimentDwell(); };
  C.ResetSentence = [this] { ResetSentenceStatistics(); };
  // The sentence is shown selected, and HideSelection is off so that the selection stays visible
  // without the focus. Only under dwell does the pointer go to the screen's corner.
  C.ShowSentence = [this](const AnsiString& Sentence) {
    Editor->SetText(Sentence);
    Editor->HideSelection = false;
    Editor->SelectAll();
    Editor->SetShiftState(ON);
    TextEntry.TextChanged = true;
    MessageBeep(0);
    if (IsDwellActive())
      SetCursorPos(0, 0);
  };
  C.Lists = [this] {
    return q::InteractiveLists{Statistics.InteractiveWpm, Statistics.InteractiveKspc,
                               Statistics.InteractiveInput};
  };
  C.WriteKeyEventTable = [this] { WriteKeyEventTable(); };
  C.CloseMainWindow = [this] { Close(); };
  return std::make_unique<q::ExperimentArea>(std::move(C));
}

void TMainForm::setUpExperiment(bool AtStart)
{
  m_experiment->StartExperiment(AtStart ? lumivox::qw5::ExperimentCaller::StartUp
                                        : lumivox::qw5::ExperimentCaller::LayoutLoading);
  SetWindowState(wsMaximized);
}

void TMainForm::setUpExperimentDwell()
{
  // Only control type 1 uses dwell; with another type neither the mouse setting nor the decreasing
  // dwell is touched.
  if (ControlType->Default != 1)
    return;
  DisableMouseInExperiments->Load();
  if (DisableMouseInExperiments->Default)
    DisableMouseClicks();
  DecreaseDwell->Load();
  if (DecreaseDwell->Default) {
    std::ofstream& Log = lumivox::qw5::unitFiles().MainLog;
    DecreaseDwellStart->Load();
    Log << "DECREASEDWELLSTART:Start value is " << DecreaseDwellStart->Default << "\n";
    // Only the running dwell changes: DwellTime keeps the user's own value.
    CurrentDwell = DecreaseDwellStart->Default;
    SetDwell(true, CurrentDwell);
    // The final value and the click count are only loaded and logged here; the dwell starts at the
    // start value.
    DecreaseDwellStop->Load();
    Log << "DECREASEDWELLSTOP: Final value is " << DecreaseDwellStop->Default << "\n";
    DecreaseDwellOver->Load();
    Log << "DECREASEDWELLOVER: Number of clicks until final value is reached is "
        << DecreaseDwellOver->Default << "\n";
    Log.flush();
  }
}
