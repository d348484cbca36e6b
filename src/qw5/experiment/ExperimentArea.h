#pragma once
#include "platform/vcl/Strings.h"
#include "qw5/area/EventOperations.h"
#include "qw5/experiment/Experiment.h"

#include <functional>
#include <istream>
#include <optional>
#include <vector>

namespace lumivox::qw5 {

// Who starts an experiment: their messages differ.
enum class ExperimentCaller { StartUp, LayoutLoading, Event };

// The lists the sentence summaries of an interactive experiment fill, one
// entry per sentence, written at its end.
struct InteractiveLists {
  std::vector<AnsiString> Wpm;
  std::vector<AnsiString> Kspc;
  std::vector<AnsiString> UserInput;
};

// What the experiment works on, handed by the main window.
struct ExperimentContext {
  // "script.txt", opened when the program started (unopened when missing).
  std::function<std::istream&()> Script;
  std::function<WideString(int Number, const WideString& Default)> Translate;
  std::function<void(const WideString& Message)> ShowMessage; // a gaze message
  // A text prompt; nothing when cancelled.
  std::function<std::optional<AnsiString>(const AnsiString& Caption, const AnsiString& Prompt)>
      AskText;
  std::function<bool()> Interactive; // ExperimentInteractive, loaded
  std::function<void(const AnsiString& Text)> WriteMainLog;
  std::function<void(const AnsiString& Text)> WriteSummaryLog;
  std::function<bool()> SummaryLogOpen;
  std::function<void(const AnsiString& FileName)> OpenSummaryLog;
  // The parameters dialog: true with the first sentence's row and the count.
  std::function<bool(const std::vector<AnsiString>& Sentences, int& Start, int& Count)>
      AskParameters;
  // eEXPERIENCE's switch to experiment mode: the flag, the statistics timer
  // and the read-only editor.
  std::function<void()> EnterExperimentMode;
  std::function<bool()> ExperimentActive;
  // The mouse lock and the decreasing dwell (in dwell control).
  std::function<void()> SetUpDwell;
  // The sentence counters of the statistics start anew.
  std::function<void()> ResetSentence;
  // The sentence becomes the editor's whole text, selected, shift on.
  std::function<void(const AnsiString& Sentence)> ShowSentence;
  std::function<InteractiveLists()> Lists;
  std::function<void()> WriteKeyEventTable;
  std::function<void()> CloseMainWindow;
};

// The typing experiment: the manuscript, its set-up and the run from item to
// item to the closing summaries; the event eEXPERIENCE.
class ExperimentArea : public EventOperations {
public:
  explicit ExperimentArea(ExperimentContext Context) : m_context(std::move(Context)) {}

  bool perform(Tevent Event, const AnsiString& Parameter, int IntParameter, int Action) override;

  // The set-up; false when there is no manuscript to run.
  bool StartExperiment(ExperimentCaller Caller);
  // The next item in experiment mode, after the sentence reset.
  void NextManuscriptSentence();

  const Texperiment& experiment() const { return m_experiment; }
  bool finished() const { return m_finished; }

private:
  bool readManuscript(ExperimentCaller Caller);
  void askParameters(ExperimentCaller Caller);
  void endExperiment();
  WideString text(int Number, ExperimentCaller Caller) const;

  ExperimentContext m_context;
  Texperiment m_experiment;
  unsigned ExperimentStart = 0;
  int ExperimentItemsLeft = 0;
  bool m_read = false; // the manuscript is read at most once a run
  bool m_finished = false;
};

} // namespace lumivox::qw5
