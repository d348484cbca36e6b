/*
 * Runs a typing experiment from set-up to closing summaries, reaching the rest of the program
 * through the callbacks of its context. StartExperiment reads the manuscript once, asks for a name
 * and a range when interactive, and sets up the dwell. After that, each call of
 * NextManuscriptSentence shows any messages that come next and then one sentence. When the items
 * or the chosen count run out, it writes the summaries and closes the main window.
 */
#include "qw5/experiment/ExperimentArea.h"

#include "platform/os/CodePage.h"

namespace lumivox::qw5 {

namespace {

// The statistics files end their lines so.
constexpr const char* Eol = "\r\n";

// One row per text number, one column per caller.
struct Texts {
  const char16_t* StartUp;
  const char16_t* LayoutLoading;
  const char16_t* Event;
};

// Texts 31 to 34 by caller, as each has always read.
const Texts DefaultTexts[] = {
    {u" Can not find the manuscript for the experiment (' script.txt') - Stop",
     u"Cannot find manuscript file('script.txt') - stop",
     u"Cannot find manuscript file ('script.txt') - stop"},
    {u" The manuscript ('script.txt') is either wrong or empty - Stop",
     u"The manuscript ('script.txt') is faulty or empty - stop",
     u"Manuscript file ('script.txt') is faulty or empty - stop"},
    {u" Key in your name or your experiment-code", u" Key in your name or your experiment-code",
     u"Type your name or code"},
    {u" name or your experiment-code:", u"Name or experiment code:", u"Name or code:"},
};

} // namespace

// Number must be 31 to 34, as it indexes the table directly: 33 takes row 2.
WideString ExperimentArea::text(int Number, ExperimentCaller Caller) const
{
  const Texts& T = DefaultTexts[Number - 31];
  const char16_t* Default = Caller == ExperimentCaller::StartUp         ? T.StartUp
                            : Caller == ExperimentCaller::LayoutLoading ? T.LayoutLoading
                                                                        : T.Event;
  return m_context.Translate(Number, Default);
}

bool ExperimentArea::perform(Tevent Event, const AnsiString&, int, int)
{
  if (Event != eEXPERIENCE)
    return askNotImplemented();
  return StartExperiment(ExperimentCaller::Event);
}

bool ExperimentArea::readManuscript(ExperimentCaller Caller)
{
  std::istream& Script = m_context.Script();
  if (m_read || !Script) {
    m_context.ShowMessage(text(31, Caller));
    return false;
  }
  // Set before Load, so a faulty manuscript also counts as read and a later start reports text 31.
  m_read = true; // a second reading in the same run finds it missing
  std::string Fault;
  if (!m_experiment.Load(Script, Fault)) {
    // A damaged manuscript is not run in part: the experimenter mends it.
    WideString Message = text(32, Caller);
    if (!Fault.empty())
      Message += u"\n" + lumivox::ansiToWide(Fault);
    m_context.ShowMessage(Message);
    return false;
  }
  return true;
}

void ExperimentArea::askParameters(ExperimentCaller Caller)
{
  // An event start with the summary log already open skips the name prompt; the other callers are
  // asked each time.
  if (Caller != ExperimentCaller::Event || !m_context.SummaryLogOpen()) {
    const std::optional<AnsiString> Name = m_context.AskText(lumivox::wideToAnsi(text(33, Caller)),
                                                             lumivox::wideToAnsi(text(34, Caller)));
    // A cancelled prompt counts as an empty name, and the set-up goes on.
    const AnsiString Answer = Name.value_or(AnsiString());
    if (Caller == ExperimentCaller::Event)
      m_context.OpenSummaryLog(Answer + ".txt");
    else
      m_context.WriteMainLog("User is " + Answer + Eol);
  }
  std::vector<AnsiString> Sentences;
  m_experiment.GetSentences(Sentences);
  int Start = 0;
  int Count = static_cast<int>(m_experiment.size());
  // Cancelled, or a choice outside the list: the whole manuscript runs, so
  // no experiment stops half-way for a slip of the experimenter.
  if (Sentences.empty() || !m_context.AskParameters(Sentences, Start, Count) || Start < 0 ||
      Count <= 0 || Start >= static_cast<int>(Sentences.size())) {
    Start = 0;
    Count = static_cast<int>(m_experiment.size());
  }
  // Start is a row among the sentences, not among all items, so SkipSentences has to turn it into
  // a manuscript position. The check above has ruled out a negative value before the cast.
  ExperimentStart = static_cast<unsigned>(Start);
  ExperimentItemsLeft = Count;
  m_experiment.SkipSentences(ExperimentStart);
}

bool ExperimentArea::StartExperiment(ExperimentCaller Caller)
{
  if (Caller == ExperimentCaller::Event)
    m_context.EnterExperimentMode();
  const bool Read = readManuscript(Caller);
  if (Read && m_context.Interactive())
    askParameters(Caller);
  // The start-up and layout callers get the dwell set up even without a manuscript, as long as the
  // experiment is active; the event needs a successful read.
  if ((Read || Caller != ExperimentCaller::Event) && m_context.ExperimentActive())
    m_context.SetUpDwell();
  return Read;
}

// The sentence counters are reset even when no experiment is active or it has already finished.
void ExperimentArea::NextManuscriptSentence()
{
  m_context.ResetSentence();
  if (!m_context.ExperimentActive() || m_finished)
    return;
  const bool Interactive = m_context.Interactive();
  for (;;) {
    // Messages use up the count as well as sentences. With a count of 2, two items pass and the
    // third call for an item finds 0 and ends the run; a run that is not interactive leaves the
    // count untouched.
    if (Interactive && ExperimentItemsLeft-- <= 0)
      break;
    Texperimentatom Item;
    if (!m_experiment.Next(Item))
      break;
    if (Item.Kind == 1) {
      m_context.ShowMessage(lumivox::ansiToWide(Item.SecondLine));
      // A message does not end the call: the loop goes on until a sentence is shown or the run is
      // over.
      continue;
    }
    m_context.ShowSentence(Item.Sentence);
    return;
  }
  endExperiment();
}

void ExperimentArea::endExperiment()
{
  // Set before the callbacks, so a call of NextManuscriptSentence made from within them returns
  // early instead of ending the experiment twice.
  m_finished = true;
  m_context.ShowMessage(
      m_context.Translate(1, u"The experiment is over. Lumivox will shut down, Thanks."));
  const InteractiveLists L = m_context.Lists();
  AnsiString Out;
  // Each list is a blank line, its title and one line per entry, so an entry "42" is written as
  // "42 " and a line end.
  const auto list = [&](const char* Title, const std::vector<AnsiString>& Entries) {
    Out += AnsiString(Eol) + Title + Eol;
    for (const AnsiString& E : Entries)
      Out += E + " " + Eol;
  };
  list("WPM SUMMARY", L.Wpm);
  list("KSPC SUMMARY", L.Kspc);
  list("USER INPUT:", L.UserInput);
  m_context.WriteSummaryLog(Out);
  m_context.WriteKeyEventTable();
  // Closing comes last, once the summaries and the key table are written.
  m_context.CloseMainWindow();
}

} // namespace lumivox::qw5
