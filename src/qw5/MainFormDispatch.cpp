// A press of a grid button, from the shared click handler to the next state:
// the bookkeeping of the press, the action of each button type, the three
// input modes, and the one dispatch of the events to their owners.
#include "qw5/QwUnit.h"

#include "controls/BoolIniFileItem.h"
#include "controls/IntIniFileItem.h"
#include "controls/KqEdit.h"
#include "controls/KqEditField.h"
#include "controls/MyAssert.h"
#include "controls/UCLabelComponent.h"
#include "language/KqLanguage.h"
#include "platform/os/CodePage.h"
#include "platform/os/Files.h"
#include "platform/os/Sound.h"
#include "platform/vcl/Timer.h"
#include "platform/vcl/TntStdCtrls.h"
#include "qw5/EventTable.h"
#include "qw5/QwUnitFiles.h"
#include "qw5/apps/ApplicationsArea.h"
#include "qw5/archive/ArchiveArea.h"
#include "qw5/dasher/DasherArea.h"
#include "qw5/documents/DocumentsArea.h"
#include "qw5/experiment/ExperimentArea.h"
#include "qw5/mail/MailArea.h"
#include "qw5/media/MediaArea.h"
#include "qw5/speech/SpeechArea.h"
#include "qw5/textentry/IMEControl.h"
#include "qw5/textentry/TextEntryValues.h"
#include "qw5/web/WebArea.h"
#include "speech/Voice.h"

#include <filesystem>
#include <functional>

namespace {

// The input modes (UnitState::InputModes) by their names.
Tevent& PendingInputEvent = Unit.Modes.PendingInputEvent;
int& InputOkState = Unit.Modes.InputOkState;
int& InputCancelState = Unit.Modes.InputCancelState;
Tevent& PendingAddressEvent = Unit.Modes.PendingAddressEvent;
Taddresslist& PendingAddressList = Unit.Modes.PendingAddressList;
int& AddressOkState = Unit.Modes.AddressOkState;
int& AddressCancelState = Unit.Modes.AddressCancelState;
Tevent& PendingTextEvent = Unit.Modes.PendingTextEvent;
int& TextOkState = Unit.Modes.TextOkState;
int& TextCancelState = Unit.Modes.TextCancelState;
AnsiString& SavedEditorText = Unit.Modes.SavedEditorText;
int& SavedEditorCaret = Unit.Modes.SavedEditorCaret;
bool& SavedEditorModified = Unit.Modes.SavedEditorModified;
// The body of the outgoing mail; the mail area keeps it once it is built.

using lumivox::qw5::EventOperations;
using lumivox::qw5::EventOwner;

// The main window's own events, handed to it through the same interface as
// every other owner's.
class FunctionOperations : public EventOperations {
public:
  using Run = std::function<bool(Tevent, const AnsiString&, int, int)>;
  explicit FunctionOperations(Run R) : m_run(std::move(R)) {}
  bool perform(Tevent Event, const AnsiString& Parameter, int IntParameter, int Action) override
  {
    return m_run(Event, Parameter, IntParameter, Action);
  }

private:
  Run m_run;
};

} // namespace

Tqwbutton cellOf(int State, int Index)
{
  const auto S = states.find(State);
  if (S == states.end())
    return Tqwbutton();
  const auto B = S->second.find(Index);
  return B == S->second.end() ? Tqwbutton() : B->second;
}

// ---- The press -----------------------------------------------------------------------

void TMainForm::ResetButtonsAfterClick()
{
  for (TUCLabelComponent* B : UCLabel)
    B->ResetAfterClick();
}

void TMainForm::PlayClickSound()
{
  const std::filesystem::path Sound = lumivox::mapPath("click.wav");
  std::error_code Ec;
  if (std::filesystem::is_regular_file(Sound, Ec))
    lumivox::playWaveFile(Sound, true);
}

void TMainForm::Label1Click(TObject* Sender)
{
  const auto* Pressed = dynamic_cast<const TComponent*>(Sender);
  MyAssert(Pressed != nullptr && Pressed->Tag >= 0 && Pressed->Tag < 12,
           "TMainForm::Label1Click - not a grid button");
  ResetButtonsAfterClick();
  if (Voice && Voice->IsReading()) {
    // A press during a reading is the user asking for quiet: it stops the
    // voice and does nothing else.
    Voice->StopReading();
    return;
  }
  ++ClickCount;
  PlayClickSound();
  LogClick(Pressed->Tag);
  ProcessButton(CurrentStateId, Pressed->Tag);
  if (ControlType->Default == 2)
    pauseScanAfterClick();
  if (ExperimentActive && IsDwellActive() && DecreaseDwell->Default)
    decreaseDwellAfterClick();
}

void TMainForm::pauseScanAfterClick()
{
  // The scan stands still after a press so the user sees what happened. The
  // pause runs on a timer, not in a blocked thread, and a negative setting
  // counts as no pause: the scan must always come back.
  LayoutScanTimer->SetEnabled(false);
  const int Pause = std::max(0, ClickPause->Default);
  if (Pause == 0) {
    LayoutScanTimer->SetEnabled(true);
    return;
  }
  if (!m_clickPauseTimer) {
    m_clickPauseTimer = new TTimer(this);
    m_clickPauseTimer->Name = "ClickPauseTimer";
    m_clickPauseTimer->OnTimer = [this](TObject*) {
      m_clickPauseTimer->SetEnabled(false);
      if (ControlType->Default == 2)
        LayoutScanTimer->SetEnabled(true);
    };
  }
  m_clickPauseTimer->SetEnabled(false);
  m_clickPauseTimer->SetInterval(Pause);
  m_clickPauseTimer->SetEnabled(true);
}

void TMainForm::decreaseDwellAfterClick()
{
  const int Start = DecreaseDwellStart->Default;
  const int Stop = DecreaseDwellStop->Default;
  const int Over = DecreaseDwellOver->Default;
  // A schedule over no presses has nothing to spread: the final level at once.
  if (Over <= 0 || Over < ClickCount) {
    CurrentDwell = Stop;
    SetDwell(true, Stop);
    return;
  }
  const int Step = (Start - Stop) / Over;
  const int Now = Start - Step * ClickCount;
  CurrentDwell = Now;
  SetDwell(true, Now);
  if (ClickCount == Over) {
    auto& Log = lumivox::qw5::unitFiles().MainLog;
    Log << "DECREASE_DWELL: Dwell is now at final level (" << Stop << ")\n";
    Log.flush();
  }
}

void TMainForm::ProcessButton(int State, int Index)
{
  MyAssert(Index >= 0 && Index < 12, "TMainForm::ProcessButton - index out of range");
  const Tqwbutton b = cellOf(State, Index);
  int Next = b.NextState;
  TextEntry.TextChanged = false;
  Scan.IdleTicks = 0;

  if (MinimizedWindow) {
    PerformEvent(eMINIMIZE, AnsiString(), 0, Index);
    ChangeState(StateBeforeMinimize, Index);
    return;
  }

  switch (b.Buttontype) {
  case bMLC:
    pressPredictedLetter(b);
    break;
  case bMLW:
    pressSuggestion(b);
    break;
  case bCHAR:
    pressLetter(b);
    break;
  case bWORD:
    InsertWideText(b.Parameter, b.Intparameter == 0);
    TextEntry.TextChanged = true;
    break;
  case bJAPACCENT:
    JapaneseAccentPressed(b);
    TextEntry.TextChanged = true;
    break;
  case bSPACE:
    ++Statistics.Sentence.Spaces;
    InsertSpace();
    TextEntry.TextChanged = true;
    break;
  case bBACKSPACE:
    DoBackspace();
    TextEntry.TextChanged = true;
    break;
  case bSTATECHANGE:
    Next = pressStateChange(b);
    break;
  case bJAPCHAR:
    JapaneseCharPressed(b);
    TextEntry.TextChanged = true;
    break;
  case bDEAD:
    break;
  case bEVENT:
    Next = pressEvent(b, Index);
    break;
  case bENDINPUTSTRINGOK:
    Next = endInput(PendingInputEvent, InputOkState, Index);
    break;
  case bENDINPUTSTRINGCANCEL:
    Input->SetText(AnsiString());
    break;
  case bSTARTINPUTSTRING:
    startInputString(b);
    break;
  case bSTARTADDFROMADDRESSBOOK:
    startAddressInput(b);
    break;
  case bENDADDFROMADDRESSBOOK: {
    // The list the start button named: the event may start another edit.
    const Taddresslist Edited = PendingAddressList;
    Next = endInput(PendingAddressEvent, AddressOkState, Index);
    m_mail->endAddressEdit(Edited);
    break;
  }
  case bSTARTINPUTTEXT:
    startTextInput(b);
    break;
  case bENDINPUTTEXTOK:
    Next = endTextInput(Index);
    break;
  case bENDINPUTTEXTCANCEL:
    Next = TextCancelState;
    restoreEditorAfterMail();
    break;
  case bNEWLINE:
    if (Editor->Visible())
      InsertLetter(10);
    TextEntry.TextChanged = true;
    break;
  case bT9MLW:
  case bT9ANDNORMALMLW:
    pressT9Suggestion(b);
    break;
  case bCHINESE:
    ChineseButtonPressed(State, Index);
    break;
  }

  if (Next == -1 || b.Buttontype == bDEAD)
    Next = CurrentStateId;
  if (b.Event == eLOADSELECTEDLAYOUT)
    Next = CurrentStateId; // a loaded layout has made its start state current
  ChangeState(Next, Index);
}

// ---- The button types -----------------------------------------------------------------

void TMainForm::pressPredictedLetter(const Tqwbutton& b)
{
  m_textEntry.pressPredictedLetter(b);
}

void TMainForm::pressSuggestion(const Tqwbutton& b)
{
  m_textEntry.pressSuggestion(b);
}

void TMainForm::pressT9Suggestion(const Tqwbutton& b)
{
  m_textEntry.pressT9Suggestion(b);
}

void TMainForm::pressLetter(const Tqwbutton& b)
{
  m_textEntry.pressLetter(b);
}

int TMainForm::pressStateChange(const Tqwbutton& b)
{
  if (b.CaptionGenerator == cgMLW) {
    if (SuggestionsOnWordButton->Default != 1)
      return b.Intparameter;
    pressSuggestion(b);
  } else if (b.CaptionGenerator == cgRECENTFILE) {
    if (!openRecentFile(b.Intparameter))
      return b.NextStateOnEventFail;
  }
  return b.NextState;
}

bool TMainForm::openRecentFile(int k)
{
  return m_documents->OpenRecentFile(k);
}

int TMainForm::pressEvent(const Tqwbutton& b, int Index)
{
  WideString p = b.Parameter;
  if (b.CaptionGenerator == cgADDFILENAME)
    p = CaptionAddFilename(p);
  else if (b.CaptionGenerator == cgADDDATE)
    p = CaptionAddDate(p);
  if (!PerformEvent(b.Event, lumivox::wideToAnsi(p), b.Intparameter, Index))
    return b.NextStateOnEventFail;
  return b.NextState;
}

// ---- The input modes ------------------------------------------------------------------

int TMainForm::endInput(Tevent Pending, int OkState, int Index)
{
  // OkState is taken before the event runs: the event may start a new input.
  PerformEvent(Pending, AnsiString(), 0, Index);
  return OkState;
}

void TMainForm::startInputString(const Tqwbutton& b)
{
  InputCaption->SetCaption(b.Parameter);
  InputOkState = b.Intparameter;
  InputCancelState = b.NextStateOnEventFail;
  PendingInputEvent = b.Event;
  if (b.Event == eWWWEDITLINK) {
    m_web->CopyLinkToInput(); // the user edits the marked favourite's address
    Input->AutoSelect = false;
    Input->SetSelStart(static_cast<int>(Input->GetText().size()));
    Input->SetSelLength(0);
  } else {
    Input->SelectAll();
    Input->SetShiftState(ON);
  }
  Input->SetCaseSensitive(b.Event == eCHANGEMAILSUBJECT);
}

void TMainForm::startAddressInput(const Tqwbutton& b)
{
  InputCaption->SetCaption(b.Parameter);
  AddressOkState = b.Intparameter;
  AddressCancelState = b.NextStateOnEventFail;
  PendingAddressEvent = b.Event;
  PendingAddressList = b.AddressList;
  m_mail->startAddressEdit(b.AddressList);
}

// The mail's body is written in the editor; the user's document waits aside
// and comes back whole at the end, however the input ends.
void TMainForm::startTextInput(const Tqwbutton& b)
{
  TextOkState = b.Intparameter;
  TextCancelState = b.NextStateOnEventFail;
  PendingTextEvent = b.Event;
  if (MailTextEditing)
    return; // already editing the body: the editor holds no document now
  SavedEditorText = Editor->GetText();
  SavedEditorCaret = Editor->SelStart();
  SavedEditorModified = Editor->Modified;
  Editor->setFileText(m_mail->outgoingBodyText());
  Editor->SetSelStart(static_cast<int>(Editor->GetText().size()));
  MailTextEditing = true;
}

int TMainForm::endTextInput(int Index)
{
  if (!MailTextEditing)
    return endInput(PendingTextEvent, TextOkState, Index);
  m_mail->setOutgoingBody(Editor->fileText());
  const int Next = endInput(PendingTextEvent, TextOkState, Index);
  restoreEditorAfterMail();
  return Next;
}

void TMainForm::parkMailBody()
{
  if (!MailTextEditing)
    return;
  m_mail->setOutgoingBody(Editor->fileText());
  restoreEditorAfterMail();
}

void TMainForm::restoreEditorAfterMail()
{
  if (!MailTextEditing)
    return;
  MailTextEditing = false;
  Editor->SetText(SavedEditorText);
  Editor->SetSelStart(SavedEditorCaret);
  Editor->Modified = SavedEditorModified;
  SavedEditorText = AnsiString();
}

// ---- The dispatch -----------------------------------------------------------------------

void TMainForm::makeEventOperations()
{
  namespace q = lumivox::qw5;
  auto own = [this](auto Run) {
    return std::make_unique<FunctionOperations>(
        [this, Run](Tevent E, const AnsiString& P, int I, int A) {
          return (this->*Run)(E, P, I, A);
        });
  };
  auto set = [this](EventOwner Owner, std::unique_ptr<EventOperations> Operations) {
    m_ownOperations[static_cast<std::size_t>(Owner)] = Operations.get();
    m_madeOperations.push_back(std::move(Operations));
  };
  // An area the window holds as a member.
  auto lend = [this](EventOwner Owner, EventOperations& Operations) {
    m_ownOperations[static_cast<std::size_t>(Owner)] = &Operations;
  };
  set(EventOwner::MainWindow, own(&TMainForm::performOwnEvent));
  lend(EventOwner::TextEntry, m_textEntry);
  auto Speech = makeSpeechArea();
  m_speech = Speech.get();
  set(EventOwner::Speech, std::move(Speech));
  auto Mail = makeMailArea();
  m_mail = Mail.get();
  set(EventOwner::Mail, std::move(Mail));
  auto Web = makeWebArea();
  m_web = Web.get();
  set(EventOwner::Web, std::move(Web));
  auto Documents = makeDocumentsArea();
  m_documents = Documents.get();
  auto Media = makeMediaArea(); // works on the documents' folder and list order
  m_media = Media.get();
  set(EventOwner::Documents, std::move(Documents));
  set(EventOwner::Media, std::move(Media));
  set(EventOwner::Archive, makeArchiveArea());
  auto Apps = makeApplicationsArea();
  m_apps = Apps.get();
  set(EventOwner::Applications, std::move(Apps));
  auto Dasher = makeDasherArea();
  m_dasher = Dasher.get();
  set(EventOwner::Dasher, std::move(Dasher));
  auto Experiment = makeExperimentArea();
  m_experiment = Experiment.get();
  set(EventOwner::Experiment, std::move(Experiment));
  set(EventOwner::Nobody,
      std::make_unique<FunctionOperations>(
          [](Tevent, const AnsiString&, int, int) { return q::askNotImplemented(); }));
}

void TMainForm::setEventOperations(EventOwner Owner, EventOperations* Operations)
{
  m_operations[static_cast<std::size_t>(Owner)] = Operations;
}

bool TMainForm::PerformEvent(Tevent Event, const AnsiString& Parameter, int IntParameter,
                             int ButtonIndex)
{
  Scan.IdleTicks = 0; // any event is the user at work, also one that fails
  const lumivox::qw5::EventOwner Of = lumivox::qw5::eventEntry(Event).owner;
  // A document event while the mail's body is in the editor (the user went
  // on without ending the input) acts on the document: the body is kept in
  // the mail and the document comes back first, so a save never writes the
  // body over it.
  if (MailTextEditing && Of == lumivox::qw5::EventOwner::Documents)
    parkMailBody();
  const auto Owner = static_cast<std::size_t>(Of);
  EventOperations* Operations = m_operations[Owner] ? m_operations[Owner] : m_ownOperations[Owner];
  MyAssert(Operations != nullptr, "TMainForm::PerformEvent - an owner without operations");
  return Operations->perform(Event, Parameter, IntParameter, ButtonIndex);
}
