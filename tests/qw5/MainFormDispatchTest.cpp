#include "qw5/QwUnit.h"
#include "qw5/mail/MailArea.h"

#include "PressTestSupport.h"
#include "controls/BoolIniFileItem.h"
#include "controls/IntIniFileItem.h"
#include "controls/KqEdit.h"
#include "controls/KqEditField.h"
#include "language/KqLanguage.h"
#include "platform/vcl/Timer.h"
#include "qw5/EventTable.h"
#include "qw5/QwUnitFiles.h"
#include "qw5/textentry/TextEntryValues.h"

#include <array>
#include <map>

using lumivox::qw5::EventOperations;
using lumivox::qw5::EventOwner;
using lumivox::test::Desk;
using lumivox::test::eventButton;
using lumivox::test::Pressing;
using lumivox::test::stateButton;

namespace {

// The dispatch test makes a recorder for each owner listed here. For an owner missing from the
// list its loop would find no recorder to compare, and would pass that owner's events without
// seeing them arrive.
constexpr EventOwner AllOwners[] = {
    EventOwner::MainWindow,   EventOwner::TextEntry, EventOwner::Speech,     EventOwner::Mail,
    EventOwner::Web,          EventOwner::Documents, EventOwner::Media,      EventOwner::Archive,
    EventOwner::Applications, EventOwner::Dasher,    EventOwner::Experiment, EventOwner::Nobody};

// Records what reaches one owner.
struct Recorder : EventOperations {
  struct Call {
    // Held as a number, so it can be compared with values that have no event name.
    int event;
    AnsiString parameter;
    int intParameter;
    int action;
  };
  bool perform(Tevent Event, const AnsiString& Parameter, int IntParameter, int Action) override
  {
    calls.push_back({Event, Parameter, IntParameter, Action});
    return answer;
  }
  std::vector<Call> calls;
  // What the dispatcher gets back: false makes the event count as failed, which lets a test choose
  // the outcome without a real operation.
  bool answer = true;
};

// Switches dwell on at Ms through the control-type event, as a layout does.
void dwellControl(Pressing& p, int Ms)
{
  // The time is set before the event runs, so that the switch to dwell finds it in place. The 1
  // passed to the event selects dwell control; the scan test passes 2 for scanning. A failing
  // ASSERT ends just this helper, and the calling test goes on.
  p.form->DwellTime->SetValue(Ms);
  ASSERT_TRUE(p.form->PerformEvent(eCONTROLTYPE, "", 1, -1));
}

} // namespace

// ---- One press, end to end, per button family ---------------------------------------------

TEST(TMainForm, ADwellOnAStateButtonShowsTheNextState)
{
  Desk desk;
  Pressing p(desk);
  // The two states use the same button to point at each other, so a second dwell on the same spot
  // must lead back to the start.
  states[0][5] = stateButton(1, u"Go on");
  states[1][5] = stateButton(0, u"Back");
  dwellControl(p, 400);
  p.show();
  EXPECT_EQ(p.form->UCLabel[5]->Caption(), u"Go on");
  p.dwellOn(5);
  EXPECT_EQ(CurrentStateId, 1);
  EXPECT_EQ(p.form->UCLabel[5]->Caption(), u"Back");
  // One completed dwell counts as one press, even though the pointer is still on the button when
  // the new state appears.
  EXPECT_EQ(ClickCount, 1);
  p.dwellOn(5);
  EXPECT_EQ(CurrentStateId, 0);
  EXPECT_EQ(ClickCount, 2);
}

TEST(TMainForm, AnEventThatSucceedsShowsTheButtonsNextState)
{
  Desk desk;
  Pressing p(desk);
  // The arguments after the event are the state on success, the state on failure and the event's
  // number. Here success leads to 1, failure to 2, and 3 is the number of suggestions to set.
  states[0][2] = eventButton(eCONFIGSUGGESTIONSONWORDBUTTON, 1, 2, 3, u"Three words");
  states[1][2] = stateButton(0, u"Succeeded");
  states[2][2] = stateButton(0, u"Failed");
  dwellControl(p, 300);
  p.show();
  p.dwellOn(2);
  EXPECT_EQ(CurrentStateId, 1);
  EXPECT_EQ(p.form->UCLabel[2]->Caption(), u"Succeeded");
  EXPECT_EQ(p.form->SuggestionsOnWordButton->Default, 3);
  // The new value has to reach the stored settings as well as the control, or it would be lost at
  // the next start.
  EXPECT_TRUE(p.saved("SuggestionsOnWordButton=3"));
}

TEST(TMainForm, AnEventThatFailsShowsTheButtonsFailureState)
{
  Desk desk;
  Pressing p(desk);
  // Three ways to fail: an event that reports itself as invalid, one that no area carries out, and
  // an invalid one whose failure state is -1. Success would lead to state 1 from each of them, so
  // a wrong answer shows in the state number.
  states[0][4] = eventButton(eINVALID, 1, 2, 0, u"Broken");
  states[0][6] = eventButton(eWWWSTOPLOADING, 1, 2, 0, u"Unbuilt");
  states[0][3] = eventButton(eINVALID, 1, -1, 0, u"Stays");
  states[1][4] = stateButton(0, u"Succeeded");
  states[2][4] = stateButton(0, u"Failed");
  dwellControl(p, 300);
  p.show();

  WideString said;
  // Prepared before the dwell, since the message comes up during it; the text shown ends up in
  // said.
  p.answerMessage(said);
  p.dwellOn(4);
  EXPECT_EQ(said, u"Invalid (eINVALID) event performed - there is probably a bug in the layout!");
  EXPECT_EQ(CurrentStateId, 2);
  EXPECT_EQ(p.form->UCLabel[4]->Caption(), u"Failed");

  // An event no area has (75): the user's Cancel is a failure.
  CurrentStateId = 0;
  p.form->ChangeState(0, -1);
  desk.answerNextBox(IDCANCEL);
  p.dwellOn(6);
  ASSERT_EQ(desk.boxes().size(), 1u);
  EXPECT_EQ(desk.boxes()[0].caption, "Function not implemented");
  EXPECT_EQ(CurrentStateId, 2);

  // A failure state of -1 keeps the state, shown afresh.
  p.form->ChangeState(0, -1);
  p.answerMessage(said);
  p.dwellOn(3);
  EXPECT_EQ(CurrentStateId, 0);
  EXPECT_EQ(p.form->UCLabel[3]->Caption(), u"Stays");
}

// The button has -1 for both outcomes, so the state stays and the caption alone tells the user
// what happened. The layout's text, Bar, gives way to one that names the new setting: decrease for
// 0, increase for 1.
TEST(TMainForm, AToggleButtonRenamesItselfAfterEachPress)
{
  Desk desk;
  Pressing p(desk);
  states[0][6] = eventButton(eBARACTION, -1, -1, 0, u"Bar");
  dwellControl(p, 300);
  p.show();
  // The later checks count on this start value: the first press has to bring 0 and the second 1
  // again.
  ASSERT_EQ(p.form->BarAction->Default, 1);
  p.dwellOn(6);
  EXPECT_EQ(CurrentStateId, 0);
  EXPECT_EQ(p.form->BarAction->Default, 0);
  EXPECT_TRUE(p.saved("BarAction=0"));
  EXPECT_EQ(p.form->UCLabel[6]->Caption(), u"Bar decrease");
  p.dwellOn(6);
  EXPECT_EQ(p.form->BarAction->Default, 1);
  EXPECT_TRUE(p.saved("BarAction=1"));
  EXPECT_EQ(p.form->UCLabel[6]->Caption(), u"Bar increase");
  // The caption is the loaded layout's: shown again later, the state keeps it.
  EXPECT_EQ(states[0][6].Caption, u"Bar increase");
}

// ---- The dispatch -------------------------------------------------------------------------

TEST(TMainForm, EveryEventValueReachesExactlyTheOwnerItsEntryNames)
{
  Desk desk;
  Pressing p(desk);
  std::map<EventOwner, Recorder> recorders;
  // The form is given the address of a map entry. That works because a std::map does not move its
  // entries when more are added.
  for (EventOwner o : AllOwners)
    p.form->setEventOperations(o, &recorders[o]);

  std::map<EventOwner, int> perOwner;
  for (int v = 0; v < 256; ++v) {
    SCOPED_TRACE(v);
    for (auto& [o, r] : recorders)
      r.calls.clear();
    // Starts from a value other than 0, so that the reset is visible. Performing an event restarts
    // the idle count of the scan, also for a value that has no operation.
    p.form->Scan.IdleTicks = 7;
    // The number differs from the event for v above 0, so exchanged arguments are noticed. It goes
    // up to 765, which would not survive being squeezed into a byte.
    EXPECT_TRUE(p.form->PerformEvent(static_cast<Tevent>(v), "text", v * 3, 4));
    EXPECT_EQ(p.form->Scan.IdleTicks, 0);
    // Values without an event belong to Nobody, which has a recorder too, so they have to arrive
    // somewhere just like the others.
    const EventOwner expected = lumivox::qw5::eventEntry(static_cast<unsigned>(v)).owner;
    for (auto& [o, r] : recorders) {
      SCOPED_TRACE(lumivox::qw5::ownerName(o));
      if (o != expected) {
        EXPECT_TRUE(r.calls.empty());
        continue;
      }
      ASSERT_EQ(r.calls.size(), 1u);
      EXPECT_EQ(r.calls[0].event, v);
      EXPECT_EQ(r.calls[0].parameter, "text");
      EXPECT_EQ(r.calls[0].intParameter, v * 3);
      EXPECT_EQ(r.calls[0].action, 4);
    }
    ++perOwner[expected];
  }
  // The share of each area; 75 and the values past the last event have none.
  EXPECT_EQ(perOwner[EventOwner::MainWindow], 40);
  // The twelve counts add up to 256. The 33 of Nobody are event 75 and the 32 values from 224 to
  // 255.
  EXPECT_EQ(perOwner[EventOwner::TextEntry], 47);
  EXPECT_EQ(perOwner[EventOwner::Speech], 6);
  EXPECT_EQ(perOwner[EventOwner::Mail], 26);
  EXPECT_EQ(perOwner[EventOwner::Web], 15);
  EXPECT_EQ(perOwner[EventOwner::Documents], 22);
  EXPECT_EQ(perOwner[EventOwner::Media], 22);
  EXPECT_EQ(perOwner[EventOwner::Archive], 22);
  EXPECT_EQ(perOwner[EventOwner::Applications], 15);
  EXPECT_EQ(perOwner[EventOwner::Dasher], 7);
  EXPECT_EQ(perOwner[EventOwner::Experiment], 1);
  EXPECT_EQ(perOwner[EventOwner::Nobody], 33);
}

// Reads the table directly, without a form. Several events can share one operation, as the two
// link events do with Favorites, so the operation's name is compared as text besides the owner.
TEST(EventTable, NamesTheOwnerAndOperationOfEachKindOfEvent)
{
  struct Case {
    Tevent event;
    EventOwner owner;
    const char* operation;
  } cases[] = {
      {eINVALID, EventOwner::MainWindow, "InvalidEvent"},
      {ePRINT, EventOwner::Documents, "PrintEditorText"},
      {ePAGEDOWN, EventOwner::Documents, "PageEditorOrPdf"},
      {eWWWFORWARD, EventOwner::Web, "BrowserNavigate"},
      {eWWWDELETELINK, EventOwner::Web, "Favorites"},
      {eWWWSWITCHSCAN, EventOwner::Web, "BrowserLinkScan"},
      {eWWWEDITLINK, EventOwner::Web, "Favorites"},
      {eWWWSCANJUMP, EventOwner::Web, "BrowserLinkScan"},
      {eVIDEOPAUSE, EventOwner::Media, "VideoPlayer"},
      {eGOTOCURRENTLIST, EventOwner::Archive, "Archive"},
      {eEXPERIENCE, EventOwner::Experiment, "StartExperiment"},
      {eDASHERFASTER, EventOwner::Dasher, "Dasher"},
      {eDASHERSTARTORSTOPINPUT, EventOwner::Dasher, "Dasher"},
      {eSHOUTTHIS, EventOwner::Speech, "ShoutThis"},
      {eSETVOLUME, EventOwner::MainWindow, "ChooseSetting"},
      {eSORTMAILLISTSUBJECTZTOA, EventOwner::Mail, "SortMailList"},
      {eBOTTOMCURRENTLIST, EventOwner::MainWindow, "StepCurrentList"},
      {eLINEDOWN, EventOwner::TextEntry, "MoveCaret"},
      {eWWWSTOPLOADING, EventOwner::Nobody, "NotImplemented"},
      {eCONFIGSUGGESTIONSONWORDBUTTON, EventOwner::MainWindow, "SetSuggestionNumber"},
      {eCONFIGWORDSUGGESTIONNUM, EventOwner::MainWindow, "SetSuggestionNumber"},
      {eIMESENDESC, EventOwner::TextEntry, "InputMethod"},
      {eAPPOPENINPUTFILE, EventOwner::Applications, "ApplicationControl"},
      {eMUSICMODIFYLIST, EventOwner::Media, "ModifyMusicList"},
      {eMUSICMODIFYLISTREMOVE, EventOwner::Media, "ModifyMusicList"},
      {ePREDICTONOFF, EventOwner::MainWindow, "Toggle"},
      {eSHOWCURSOR, EventOwner::MainWindow, "Toggle"},
      {eOUTPUTDEVICE, EventOwner::Speech, "OutputDevice"},
      {ePREPARESELECTEDDRAFT, EventOwner::Mail, "PrepareSelectedDraft"},
      {eEURO, EventOwner::TextEntry, "Euro"},
      {eKEZTEST, EventOwner::MainWindow, "TypeTestFile"},
      {eINPUTCHINESEORENGLISH, EventOwner::TextEntry, "ChineseInput"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(lumivox::wideToAnsi(EventToString(c.event)));
    EXPECT_EQ(lumivox::qw5::eventEntry(c.event).owner, c.owner);
    EXPECT_STREQ(lumivox::qw5::eventEntry(c.event).operation, c.operation);
  }
  // The two ends of the range without events: the first value after the last event, and the
  // highest a byte can hold.
  EXPECT_EQ(lumivox::qw5::eventEntry(224).owner, EventOwner::Nobody);
  EXPECT_EQ(lumivox::qw5::eventEntry(255).owner, EventOwner::Nobody);
}

TEST(TMainForm, AnEventWithoutAnOperationLetsTheUserChooseTheOutcome)
{
  struct Case {
    int event;
    int answer;
    bool result;
  } cases[] = {
      // Numbers no event has: whatever areas are built, these have no
      // operation.
      {224, IDOK, true},
      {230, IDCANCEL, false},
      {240, IDOK, true},
      {255, IDCANCEL, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.event);
    Desk desk;
    Pressing p(desk);
    // The queued answer is the whole result: OK makes the event succeed and Cancel makes it fail,
    // so the button goes to its success or its failure state accordingly.
    desk.answerNextBox(c.answer);
    EXPECT_EQ(p.form->PerformEvent(static_cast<Tevent>(c.event), "", 0, -1), c.result);
    ASSERT_EQ(desk.boxes().size(), 1u);
    EXPECT_EQ(desk.boxes()[0].caption, "Function not implemented");
    EXPECT_EQ(desk.boxes()[0].text,
              "The function you selected has not yet been implemented. Select 'OK' to indicate "
              "success, 'Cancel' to indicate failure.");
  }
}

TEST(TMainForm, TheEventsThatDoNothingSucceedWithoutAWord)
{
  Desk desk;
  Pressing p(desk);
  // These report success, so a button that carries one of them goes on to its next state as if
  // something had been done.
  for (Tevent e : {eLOAD, eNONE, eLAYOUTSCANMODE, eDASHERINFOR, eDASHERCLEAR, eCONFIGDWELLONOFF,
                   eMUSICSHOWLIST, ePDFREADOUT, ePDFREADSTOP, eVIDEONEXT, eVIDEOPREVIOUS}) {
    SCOPED_TRACE(lumivox::wideToAnsi(EventToString(e)));
    EXPECT_TRUE(p.form->PerformEvent(e, "", 0, 0));
  }
  // The desk is shared by the whole loop, so one check at the end covers any box or dialog that
  // one of the events might have opened.
  EXPECT_TRUE(desk.boxes().empty());
  EXPECT_EQ(desk.modalsShown(), 0);
}

TEST(TMainForm, AnApplicationEventForAProgramAppInfoLacksFailsWithoutAWord)
{
  Desk desk;
  Pressing p(desk);
  // The program is named by the text parameter. An unknown name must give false, which takes the
  // button to its failure state, and must not fall through to the question asked for events
  // without an operation.
  for (Tevent e : {eAPPLAUNCH, eAPPSAVEEXIT, eAPPKEYENTER, eAPPOPENINPUTFILE}) {
    SCOPED_TRACE(lumivox::wideToAnsi(EventToString(e)));
    EXPECT_FALSE(p.form->PerformEvent(e, "NoSuchProgram", 0, 0));
  }
  EXPECT_TRUE(desk.boxes().empty());
  EXPECT_EQ(desk.modalsShown(), 0);
}

// ---- Letters -------------------------------------------------------------------------------

TEST(TMainForm, ALetterButtonEntersItsLetterInTheCodePageOfTheText)
{
  // The button holds its letter as UTF-16, while the editor's text is made of bytes. The euro sign
  // shows the difference: its code 20AC does not fit in a byte and has to become 80 through the
  // code page, whereas E6 and 7 keep their value.
  struct Case {
    const char16_t* letter;
    const char* entered;
  } cases[] = {
      {u"\u20AC", "\x80"}, // the euro sign, 0x80 in code page 1252
      {u"\u00E6", "\xE6"},
      {u"7", "7"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(lumivox::toUtf8(c.letter));
    Desk desk;
    Pressing p(desk);
    Tqwbutton b;
    b.Buttontype = bCHAR;
    b.Parameter = c.letter;
    states[0][4] = b;
    p.show();
    p.form->Editor->SetText("");
    // With shift off and the text empty, what the editor holds after the click is the letter
    // exactly as the button gives it.
    p.form->Editor->SetShiftState(OFF);
    desk.click(p.form->UCLabel[4]);
    EXPECT_EQ(p.form->Editor->GetText(), c.entered);
  }
}

// ---- After the press ---------------------------------------------------------------------

TEST(TMainForm, InScanModeThePressHoldsTheScanForTheClickPause)
{
  struct Case {
    const char* what;
    int pause;
    int held; // ms the scan stands still
  } cases[] = {
      {"the set pause", 1200, 1200},
      {"no pause", 0, 0},
      {"a negative pause counts as none", -500, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Desk desk;
    Pressing p(desk);
    // A next state of -1 keeps the press from leading elsewhere, so that the pause is the one
    // thing that can hold the scan.
    states[0][5] = stateButton(-1, u"Stay");
    p.show();
    ASSERT_TRUE(p.form->PerformEvent(eCONTROLTYPE, "", 2, -1));
    p.form->ClickPause->SetValue(c.pause);
    desk.click(p.form->UCLabel[5]);
    // The boundary is tested to the millisecond: after 1199 ms the timer is still off, and 1 ms
    // later it runs. Without a pause it must be running as soon as the click returns.
    if (c.held > 0) {
      EXPECT_FALSE(p.form->LayoutScanTimer->Enabled());
      desk.advance(c.held - 1);
      EXPECT_FALSE(p.form->LayoutScanTimer->Enabled());
      desk.advance(1);
    }
    EXPECT_TRUE(p.form->LayoutScanTimer->Enabled());
  }
}

TEST(TMainForm, InAnExperimentTheDwellShortensWithEachPress)
{
  struct Case {
    const char* what;
    int start, stop, over;
    // The whole step is cut to an integer before it is multiplied: (1000 - 600) / 3 gives 133, so
    // the dwell goes 867, 734, 601. A fourth step would reach 468 and is held at 600 instead. A
    // count of 0 or less has no step to divide into and goes straight to 600.
    std::vector<int> dwells; // after presses 1, 2, ...
  } cases[] = {
      {"three steps", 1000, 600, 3, {867, 734, 601, 600, 600}},
      {"over no presses: the final level at once", 1000, 600, 0, {600, 600}},
      {"over a negative count", 1000, 600, -4, {600}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Desk desk;
    Pressing p(desk);
    // The log has to be open before the first press, because the drop to the final level is
    // written to it while the presses are handled.
    lumivox::qw5::unitFiles().MainLog.open(p.folders.work() / "Stats.txt", std::ios::binary);
    states[0][5] = stateButton(-1, u"Stay");
    p.show();
    dwellControl(p, 1000);
    ExperimentActive = true;
    p.form->DecreaseDwell->SetValue(true);
    p.form->DecreaseDwellStart->SetValue(c.start);
    p.form->DecreaseDwellStop->SetValue(c.stop);
    p.form->DecreaseDwellOver->SetValue(c.over);
    for (std::size_t n = 0; n < c.dwells.size(); ++n) {
      SCOPED_TRACE(n + 1);
      desk.click(p.form->UCLabel[5]);
      EXPECT_EQ(p.form->CurrentDwell, c.dwells[n]);
      // The new time must reach the button at once, so that the next dwell on it is already the
      // shorter one.
      EXPECT_EQ(p.form->UCLabel[5]->EyePauseToClick, c.dwells[n]);
    }
    // Closed before the file is read, so that lines still in the stream's buffer are on disk.
    lumivox::qw5::unitFiles().closeAll();
    const std::string log = p.folders.readWorkFile("Stats.txt");
    // The line is expected when the level was reached step by step. With a count of 0 or less the
    // dwell is at 600 as well, but the log says nothing about it.
    EXPECT_EQ(log.find("DECREASE_DWELL: Dwell is now at final level (600)\n") != std::string::npos,
              c.over > 0);
  }
}

// ---- The input modes and the suggestion buttons -------------------------------------------

TEST(TMainForm, TheMailTextModeGivesTheEditorBackWhicheverWayItEnds)
{
  // The mode borrows the editor for the mail's body. Both ways out have to bring back the text and
  // the caret the user had before; they differ in the state shown next and in whether the event
  // runs.
  struct Case {
    const char* what;
    Tbuttontype end;
    int state; // after the closing press
    const char* text;
  } cases[] = {
      {"OK runs the event and puts the earlier text back", bENDINPUTTEXTOK, 5, "my letter"},
      {"cancel puts the earlier text back too", bENDINPUTTEXTCANCEL, 6, "my letter"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Desk desk;
    Pressing p(desk);
    Recorder mail;
    p.form->setEventOperations(EventOwner::Mail, &mail);
    Tqwbutton start;
    start.Buttontype = bSTARTINPUTTEXT;
    start.Event = eSENDOUTGOINGMAIL;
    // The opening button carries the destinations for the closing press: 5 after OK and 6 after
    // cancel. Its NextState, 1, is just the state in which the body is typed, and the closing
    // button brings nothing but its type.
    start.Intparameter = 5;
    start.NextStateOnEventFail = 6;
    start.NextState = 1;
    states[0][2] = start;
    Tqwbutton end;
    end.Buttontype = c.end;
    states[1][2] = end;
    for (int s : {5, 6})
      states[s][2] = stateButton(0, u"after");
    p.show();
    p.form->Editor->SetText("my letter");
    // A position away from both ends, so a caret put back at the start or at the end of the text
    // would be noticed.
    p.form->Editor->SetSelStart(3);
    desk.click(p.form->UCLabel[2]);
    EXPECT_EQ(CurrentStateId, 1);
    EXPECT_EQ(p.form->Editor->GetText(), ""); // the mail body, empty for a new mail
    desk.click(p.form->UCLabel[2]);
    EXPECT_EQ(CurrentStateId, c.state);
    EXPECT_EQ(p.form->Editor->GetText(), c.text);
    EXPECT_EQ(mail.calls.size(), c.end == bENDINPUTTEXTOK ? 1u : 0u);
    EXPECT_EQ(p.form->Editor->SelStart(), 3);
    // After a cancel the record is empty and has no first call to look at.
    if (c.end == bENDINPUTTEXTOK) {
      EXPECT_EQ(mail.calls[0].event, eSENDOUTGOINGMAIL);
    }
  }
}

// The user went on from the mail's body without ending the input and saved
// the document: the body once went into the document's file.
TEST(TMainForm, ADocumentEventDuringTheMailBodyInputActsOnTheDocument)
{
  Desk desk;
  Pressing p(desk);
  // Notes the editor's text at the moment the event is carried out. Looking after the press would
  // not be enough, as the text could have been put back too late for the operation.
  struct Seen : EventOperations {
    explicit Seen(TMainForm& F) : form(F) {}
    bool perform(Tevent, const AnsiString&, int, int) override
    {
      editorText = form.Editor->GetText();
      return true;
    }
    TMainForm& form;
    AnsiString editorText;
  } documents(*p.form);
  p.form->setEventOperations(EventOwner::Documents, &documents);
  Tqwbutton start;
  start.Buttontype = bSTARTINPUTTEXT;
  start.Event = eSENDOUTGOINGMAIL;
  start.NextState = 1;
  states[0][2] = start;
  states[1][3] = eventButton(eSAVE, 0, 0);
  p.show();
  p.form->Editor->SetText("my letter");
  desk.click(p.form->UCLabel[2]);
  p.form->Editor->SetText("Dear Anne");
  desk.click(p.form->UCLabel[3]);
  // The document's text has to be back before the operation runs, and it stays there afterwards,
  // while the typed body is kept by the mail area instead of being lost.
  EXPECT_EQ(documents.editorText, "my letter");
  EXPECT_EQ(p.form->Editor->GetText(), "my letter");
  EXPECT_EQ(p.form->mailArea().outgoingBodyText(), "Dear Anne");
}

TEST(TMainForm, TheInputLineModeRunsItsEventAtOkAndEmptiesTheLineAtCancel)
{
  Desk desk;
  Pressing p(desk);
  Recorder mail;
  mail.answer = false; // the OK press goes on whatever the event says
  p.form->setEventOperations(EventOwner::Mail, &mail);
  Tqwbutton start;
  start.Buttontype = bSTARTINPUTSTRING;
  start.Event = eCHANGEMAILSUBJECT;
  start.Parameter = u"Subject:";
  // OK leads to this state. The event's answer is false here and yet state 3 is expected, so the 4
  // set as failure state below must not be taken.
  start.Intparameter = 3;
  start.NextState = 1;
  start.NextStateOnEventFail = 4;
  states[0][2] = start;
  Tqwbutton ok;
  ok.Buttontype = bENDINPUTSTRINGOK;
  states[1][2] = ok;
  Tqwbutton cancel;
  cancel.Buttontype = bENDINPUTSTRINGCANCEL;
  // Unlike the cancel of the mail text mode, which follows the opening button, this one names its
  // destination itself.
  cancel.NextState = 0;
  states[1][3] = cancel;
  states[3][2] = stateButton(0, u"done");
  p.show();
  desk.click(p.form->UCLabel[2]);
  EXPECT_EQ(CurrentStateId, 1);
  EXPECT_TRUE(p.form->Input->GetCaseSensitive());
  p.form->Input->SetText("Hello");
  desk.click(p.form->UCLabel[2]);
  EXPECT_EQ(CurrentStateId, 3);
  ASSERT_EQ(mail.calls.size(), 1u);
  EXPECT_EQ(mail.calls[0].event, eCHANGEMAILSUBJECT);
  // Cancel empties the line and goes to its own next state.
  CurrentStateId = 1;
  p.form->ChangeState(1, -1);
  desk.click(p.form->UCLabel[3]);
  EXPECT_EQ(p.form->Input->GetText(), "");
  EXPECT_EQ(CurrentStateId, 0);
}

TEST(TMainForm, ASuggestionListButtonListsOrEntersBySuggestionsOnTheButton)
{
  // With 3 suggestions on a button the press enters nothing and opens the state that lists them,
  // number 2 from Intparameter. With 1 there is nothing to choose: the first suggestion goes into
  // the text with a space after it, and NextState, 1, follows.
  struct Case {
    int onButton;
    int state;
    const char* text;
  } cases[] = {{3, 2, ""}, {1, 1, "house "}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.onButton);
    Desk desk;
    Pressing p(desk);
    p.form->SuggestionsOnWordButton->SetValue(c.onButton);
    p.form->Lang->Load(); // an empty language: an entered word is learnt
    Tqwbutton list = stateButton(1, u"Words");
    list.CaptionGenerator = cgMLW;
    list.Intparameter = 2;
    states[0][5] = list;
    states[1][5] = stateButton(0, u"one");
    states[2][5] = stateButton(0, u"list");
    p.show();
    p.form->Editor->SetText("");
    // Filled after the state is shown and the text is emptied, so that nothing these two calls do
    // can replace the list before the click.
    MainForm->TextEntry.MLWSuggestions = {{0, "house"},
                                          {1, "home"}}; // as the last update left them
    desk.click(p.form->UCLabel[5]);
    EXPECT_EQ(CurrentStateId, c.state);
    EXPECT_EQ(p.form->Editor->GetText(), c.text);
    MainForm->TextEntry.MLWSuggestions.clear();
  }
}

TEST(TMainForm, ClosingAsksFirstUnlessTheButtonSaysNotTo)
{
  // Closing and exiting differ in how they report a refusal: answered No, close returns false and
  // so counts as failed, while exit returns true although the window stays open. An intParameter
  // of 1 leaves the question out.
  struct Case {
    const char* what;
    Tevent event;
    int intParameter;
    bool asked;
    int answer;
    bool result;
    bool closed;
  } cases[] = {
      {"close, answered No", eCLOSEPROGRAM, 0, true, mrCancel, false, false},
      {"close, answered Yes", eCLOSEPROGRAM, 0, true, mrOk, true, true},
      {"close without a question", eCLOSEPROGRAM, 1, false, 0, true, true},
      {"exit, answered No", eEXIT, 0, true, mrCancel, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Desk desk;
    Pressing p(desk);
    states[0][5] = stateButton(-1, u"Close");
    p.show();
    WideString asked;
    if (c.asked) {
      const int answer = c.answer;
      // Queued before the event, because the dialog is modal and PerformEvent does not return
      // until it has been answered. Setting ModalResult is what ends it.
      desk.answerNextModal([&asked, answer](TForm& f) {
        auto* yn = dynamic_cast<TYNform*>(&f);
        ASSERT_NE(yn, nullptr);
        asked = yn->QuestionText;
        f.ModalResult = answer;
      });
    }
    EXPECT_EQ(p.form->PerformEvent(c.event, "", c.intParameter, 0), c.result);
    // Without a question the handler is not installed and the text stays empty, which is what the
    // third case expects.
    EXPECT_EQ(asked, c.asked ? u"Do you want to close Lumivox?" : u"");
    EXPECT_EQ(desk.app().Terminated(), c.closed); // the main window closed ends the run
  }
}
