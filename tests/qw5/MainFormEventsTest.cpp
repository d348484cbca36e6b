/*
 * Drives the main form through PerformEvent, as a pressed button would, and checks what each event
 * leaves in the form's settings, in the globals it shares with the rest of the program and in the
 * settings file. A test builds a Desk first and then a Pressing on it, which gives the form as
 * p.form and looks into the file through p.saved and p.settingsFile. Stepping takes two events in
 * order: one chooses the setting, then the scroll events change it. Where an event asks a
 * question, the answer is queued on the desk beforehand, because the question is met and answered
 * inside PerformEvent.
 */
#include "qw5/QwUnit.h"

#include "PressTestSupport.h"
#include "controls/BoolIniFileItem.h"
#include "controls/IntIniFileItem.h"
#include "controls/KqEdit.h"
#include "controls/KqEditField.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Screen.h"
#include "platform/vcl/Timer.h"
#include "qw5/QwUnitFiles.h"

using lumivox::test::Desk;
using lumivox::test::eventButton;
using lumivox::test::Pressing;

// Two events write the same setting, so both run through the same cases. A number outside 1 to 8
// is not clamped to the nearer end: 9 gives 1, not 8, and -3 gives 1 as well.
TEST(TMainForm, TheSuggestionNumberEventsStoreOneToEightAndOneForAnythingElse)
{
  struct Case {
    int given;
    int stored;
  } cases[] = {{0, 1}, {9, 1}, {-3, 1}, {8, 8}, {3, 3}, {1, 1}};
  for (Tevent e : {eCONFIGSUGGESTIONSONWORDBUTTON, eCONFIGWORDSUGGESTIONNUM}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(lumivox::wideToAnsi(EventToString(e)) + " " + std::to_string(c.given));
      // A new desk and form for each case, so that a number stored by the case before cannot
      // satisfy the checks.
      Desk desk;
      Pressing p(desk);
      EXPECT_TRUE(p.form->PerformEvent(e, "", c.given, 0));
      EXPECT_EQ(p.form->SuggestionsOnWordButton->Default, c.stored);
      EXPECT_TRUE(p.saved("SuggestionsOnWordButton=" + std::to_string(c.stored)));
    }
  }
}

// Here the fallback is 0, and again there is no clamping: 4 gives 0 rather than 3. The file must
// hold the corrected number, not the one given.
TEST(TMainForm, TheReadWhenEventStoresZeroToThreeAndZeroForAnythingElse)
{
  struct Case {
    int given;
    int stored;
  } cases[] = {{4, 0}, {3, 3}, {-1, 0}, {2, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.given);
    Desk desk;
    Pressing p(desk);
    EXPECT_TRUE(p.form->PerformEvent(eCONFIGREADWHEN, "", c.given, 0));
    EXPECT_EQ(p.form->ReadWhen->Default, c.stored);
    EXPECT_TRUE(p.saved("ReadWhen=" + std::to_string(c.stored)));
  }
}

// The event turns the setting on in memory and leaves the file alone, so a later Load brings back
// the file's 0. The given 5 shows that a value other than 1 also counts as on.
TEST(TMainForm, SavingTheUsersWordsIsChosenForThisRunOnly)
{
  Desk desk;
  Pressing p(desk, "[General]\r\nAskForStat=0\r\nSaveUserLanguage=0\r\n");
  p.form->SaveUserLanguage->Load();
  // Taken after Load, so that the comparison covers the event alone and nothing written while the
  // form was set up.
  const std::string before = p.settingsFile();
  EXPECT_TRUE(p.form->PerformEvent(eCONFIGSAVEUSERLANGUAGE, "", 5, 0));
  EXPECT_TRUE(p.form->SaveUserLanguage->Default);
  EXPECT_EQ(p.settingsFile(), before);
  p.form->SaveUserLanguage->Load(); // as the next start reads it
  EXPECT_FALSE(p.form->SaveUserLanguage->Default);
}

// Each of these events leaves a name in CurrentSetting, which tells the scroll events what to
// step. One form serves all the rows, so each event must also replace the name left by the row
// before.
TEST(TMainForm, TheChoosingEventsNameTheSettingTheStepsChange)
{
  struct Case {
    Tevent event;
    const char* setting;
  } cases[] = {
      {eSETVOLUME, "VOICE"},
      {eCONFIGDWELL, "DWELL"},
      {eCONFIGSCANTIME, "SCANTIME"},
      {eCONFIGFONTSIZE, "FONT"},
      {eCONFIGSIZE, "WINDOWSIZE"},
      {eCLICKPAUSE, "CLICKPAUSE"},
      {eSETMINFONTSIZE, "MINBUTTONFONTSIZE"},
  };
  Desk desk;
  Pressing p(desk);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setting);
    EXPECT_TRUE(p.form->PerformEvent(c.event, "", 2, 0));
    EXPECT_EQ(CurrentSetting, c.setting);
  }
}

// Choosing the volume must not change it: the 4 given with the event is ignored and the volume
// stays at 1. The steps then run within 0 to 3, and a press at either end still returns true but
// moves nothing.
TEST(TMainForm, TheVolumeIsChosenFirstAndThenSteppedUpToLevelThree)
{
  Desk desk;
  Pressing p(desk);
  p.form->Volume->SetValue(1);
  EXPECT_TRUE(p.form->PerformEvent(eSETVOLUME, "", 4, 0));
  EXPECT_EQ(p.form->Volume->Default, 1);
  const int expected[] = {2, 3, 3};
  for (int v : expected) {
    EXPECT_TRUE(p.form->PerformEvent(eCONFIGSCROLLRIGHT, "", 0, 0));
    EXPECT_EQ(p.form->Volume->Default, v);
  }
  for (int v : {2, 1, 0, 0}) {
    EXPECT_TRUE(p.form->PerformEvent(eCONFIGSCROLLLEFT, "", 0, 0));
    EXPECT_EQ(p.form->Volume->Default, v);
  }
}

namespace {

// How the user meets the question that keeps a change away from dwell.
enum class Keep { Click, Dwell, Nothing };

// Answers the next question to keep a control type as the user would, and
// keeps what it said.
void answerKeep(Desk& desk, Keep How, std::string& Said)
{
  // The lambda runs later, while the question is on screen. It holds desk and Said by reference,
  // so both must live until the event that asks has returned; How is copied.
  desk.answerNextModal([&desk, How, &Said](TForm& f) {
    // A failed ASSERT leaves just this lambda, not the test, so an unexpected form is then left
    // without an answer from here.
    ASSERT_EQ(&f, MessageForm);
    Said = lumivox::toUtf8(MessageForm->MessageText);
    switch (How) {
    case Keep::Click:
      desk.click(MessageForm->YesLabel);
      break;
    case Keep::Dwell:
      // The pointer rests on the answer for 5000 ms, far longer than the dwell times used here,
      // and the question must still be open. The next 5100 ms bring the total to 10100 ms, past
      // the 10 second limit, so the question ends unanswered.
      desk.moveTo(MessageForm->YesLabel);
      desk.advance(5000);
      EXPECT_EQ(f.ModalResult, mrNone) << "a dwell cannot keep a change away from dwell";
      desk.advance(5100);
      break;
    case Keep::Nothing:
      // The two advances lie on either side of the limit: still open at 9900 ms, over at 10100 ms.
      desk.advance(9900);
      EXPECT_EQ(f.ModalResult, mrNone) << "asked for 10 s";
      desk.advance(200);
      break;
    }
  });
}

} // namespace

// Covers the way down from dwell to clicking and back up. From 400 ms two presses reach 300; the
// next would give 250, which is below the floor, so the form offers click control instead of a
// shorter dwell.
TEST(TMainForm, DwellStepsDownInFiftiesToThreeHundredThenAsksToKeepClicking)
{
  Desk desk;
  Pressing p(desk);
  p.form->DwellTime->SetValue(400);
  // Control type 1 is dwell, 0 is click and 2 is scan. The last argument is the index of the
  // pressed button, and -1 means that no button was pressed.
  ASSERT_TRUE(p.form->PerformEvent(eCONTROLTYPE, "", 1, -1));
  ASSERT_TRUE(p.form->PerformEvent(eCONFIGDWELL, "", 0, 0));
  for (int ms : {350, 300}) {
    EXPECT_TRUE(p.form->PerformEvent(eCONFIGSCROLLLEFT, "", 0, 0));
    EXPECT_EQ(p.form->CurrentDwell, ms);
    EXPECT_TRUE(p.saved("DwellTime=" + std::to_string(ms)));
  }
  // The step below the floor, not kept: dwell at 300 ms again, nothing saved.
  std::string said;
  answerKeep(desk, Keep::Nothing, said);
  EXPECT_TRUE(p.form->PerformEvent(eCONFIGSCROLLLEFT, "", 0, 0));
  EXPECT_NE(said.find("Click"), std::string::npos) << said;
  EXPECT_NE(said.find("10 seconds"), std::string::npos) << said;
  EXPECT_EQ(p.form->CurrentDwell, 300);
  EXPECT_TRUE(DwellControlActive);
  EXPECT_TRUE(p.form->UCLabel[0]->EyeDwell);
  EXPECT_EQ(p.form->UCLabel[0]->EyePauseToClick, 300);
  EXPECT_TRUE(p.saved("ControlType=1"));
  EXPECT_TRUE(p.saved("DwellTime=300"));
  // Kept with a click: click control, the dwell time kept for the way back.
  answerKeep(desk, Keep::Click, said);
  EXPECT_TRUE(p.form->PerformEvent(eCONFIGSCROLLLEFT, "", 0, 0));
  // CurrentDwell is the time in force, and 0 means that dwell is off. The stored DwellTime stays
  // at 300, which gives the step up something to start from.
  EXPECT_EQ(p.form->CurrentDwell, 0);
  EXPECT_FALSE(DwellControlActive);
  EXPECT_FALSE(p.form->UCLabel[0]->EyeDwell);
  EXPECT_TRUE(p.saved("ControlType=0"));
  EXPECT_TRUE(p.saved("DwellTime=300"));
  // Up again from clicking: dwell on, and on at the next start too.
  EXPECT_TRUE(p.form->PerformEvent(eCONFIGSCROLLRIGHT, "", 0, 0));
  // The step starts from the stored 300, not from the 0 in force, so one press gives 300 + 50 =
  // 350.
  EXPECT_EQ(p.form->CurrentDwell, 350);
  EXPECT_TRUE(p.form->UCLabel[0]->EyeDwell);
  EXPECT_TRUE(p.saved("ControlType=1"));
}

// The floor of 300 holds on both ways in: a file value of 50 is read as 300, and steps stop there
// however often "Less" is pressed.
TEST(TMainForm, NoDwellTimeStepOrSettingGoesBelowThreeHundred)
{
  Desk desk;
  Pressing p(desk, "[General]\r\nAskForStat=0\r\nDwellTime=50\r\n");
  p.form->DwellTime->Load();
  EXPECT_EQ(p.form->DwellTime->Default, 300) << "read from the file";
  // 750 is nine steps of 50 above 300. The first nine of the twelve presses lower the time, and
  // the last three each raise the question.
  p.form->DwellTime->SetValue(750);
  ASSERT_TRUE(p.form->PerformEvent(eCONTROLTYPE, "", 1, -1));
  ASSERT_TRUE(p.form->PerformEvent(eCONFIGDWELL, "", 0, 0));
  // Twelve presses of "Less", none of them kept as clicking.
  for (int n = 0; n < 12; ++n) {
    SCOPED_TRACE(n);
    // Declared outside the if because the queued answer writes to it during PerformEvent, after
    // answerKeep has returned.
    std::string said;
    // An answer is queued just for the presses that will ask. At 350 the step lands on 300 exactly
    // and asks nothing; an answer queued then would wait for a later question.
    if (p.form->DwellTime->Default - 50 < 300)
      answerKeep(desk, Keep::Dwell, said);
    EXPECT_TRUE(p.form->PerformEvent(eCONFIGSCROLLLEFT, "", 0, 0));
    EXPECT_GE(p.form->CurrentDwell, 300);
    EXPECT_TRUE(p.form->UCLabel[5]->EyeDwell);
  }
  EXPECT_EQ(p.form->CurrentDwell, 300);
  EXPECT_TRUE(p.saved("ControlType=1"));
}

// Leaving dwell is on trial until it is confirmed by the means being switched to. Without that,
// the form returns to dwell with the old 600 ms, and the file says type 1 again.
TEST(TMainForm, AControlTypeThatTakesDwellAwayHoldsOnlyWhenKeptByTheNewMeans)
{
  struct Case {
    const char* what;
    int type;
    Keep how;
    bool kept;
    const char* said; // in the question
  } cases[] = {
      {"click, kept by a click", 0, Keep::Click, true, "Click"},
      {"click, not answered", 0, Keep::Nothing, false, "Click"},
      {"click, answered by a dwell", 0, Keep::Dwell, false, "Click"},
      {"scan, kept by the switch", 2, Keep::Click, true, "switch"},
      {"scan, not answered", 2, Keep::Nothing, false, "switch"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Desk desk;
    Pressing p(desk);
    p.form->DwellTime->SetValue(600);
    // Dwell must be in force before the change, since the question is about losing it. This switch
    // to dwell asks nothing itself, which is why the modal count below is exactly 1.
    ASSERT_TRUE(p.form->PerformEvent(eCONTROLTYPE, "", 1, -1));
    std::string said;
    answerKeep(desk, c.how, said);
    EXPECT_TRUE(p.form->PerformEvent(eCONTROLTYPE, "", c.type, 0));
    EXPECT_EQ(desk.modalsShown(), 1);
    EXPECT_NE(said.find(c.said), std::string::npos) << said;
    EXPECT_NE(said.find("10 seconds"), std::string::npos) << said;
    EXPECT_EQ(DwellControlActive, !c.kept);
    EXPECT_EQ(p.form->CurrentDwell, c.kept ? 0 : 600);
    EXPECT_EQ(p.form->UCLabel[7]->EyeDwell, !c.kept);
    // Scanning runs only if the change to type 2 was kept; a refused scan must not leave its timer
    // going beside the dwell.
    EXPECT_EQ(p.form->LayoutScanTimer->Enabled(), c.kept && c.type == 2);
    EXPECT_EQ(p.form->ControlType->Default, c.kept ? c.type : 1);
    EXPECT_TRUE(p.saved("ControlType=" + std::to_string(c.kept ? c.type : 1)));
    EXPECT_EQ(lumivox::toUtf8(MessageForm->YesLabel->Caption()), "Yes")
        << "the message keeps its own answer for the next message";
  }
}

// Dwell is not in force at the start here, so none of these changes raises the question and no
// answer is queued. A dwell time of 0 or -20 becomes 300, both in force and in the file.
TEST(TMainForm, TheControlTypeEventSwitchesDwellAndScanAndSavesBoth)
{
  struct Case {
    const char* what;
    int dwellTime;
    int type;
    // What is in force and what is saved can differ: in the row with type 5 dwell stays off while
    // the file keeps its ControlType=1.
    int dwell; // in force afterwards
    bool scan;
    int savedType;
    int savedDwellTime;
  } cases[] = {
      {"click", 600, 0, 0, false, 0, 600},
      {"dwell", 600, 1, 600, false, 1, 600},
      {"dwell without a dwell time takes the shortest one", 0, 1, 300, false, 1, 300},
      {"dwell with a negative dwell time takes the shortest one", -20, 1, 300, false, 1, 300},
      {"scan", 600, 2, 0, true, 2, 600},
      {"no such type changes nothing", 600, 5, 0, false, 1, 600},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Desk desk;
    Pressing p(desk);
    p.form->DwellTime->SetValue(c.dwellTime);
    EXPECT_TRUE(p.form->PerformEvent(eCONTROLTYPE, "", c.type, 0));
    EXPECT_EQ(p.form->CurrentDwell, c.dwell);
    EXPECT_EQ(DwellControlActive, c.dwell != 0);
    EXPECT_EQ(p.form->UCLabel[7]->EyeDwell, c.dwell != 0);
    // The pause on the label has a meaning only while dwell is on, so it is left unchecked in the
    // other rows.
    if (c.dwell != 0) {
      EXPECT_EQ(p.form->UCLabel[7]->EyePauseToClick, c.dwell);
    }
    EXPECT_EQ(p.form->LayoutScanTimer->Enabled(), c.scan);
    EXPECT_TRUE(p.saved("ControlType=" + std::to_string(c.savedType)));
    EXPECT_TRUE(p.saved("DwellTime=" + std::to_string(c.savedDwellTime)));
  }
}

// A toggle turns its value v into 1 - v and then rewrites the caption of the pressed button to
// suit the new value. With CharacterPrev, 0 becomes 1 and the caption "Stop Character Preview";
// the second press restores 0 and "Start Character Preview".
TEST(TMainForm, EachTogglePressedTwiceComesBackWithTheCaptionOfItsValue)
{
  struct Case {
    Tevent event;
    const char* key;
    int start;
    const char16_t* first;  // caption after the first press
    const char16_t* second; // after the second
  } cases[] = {
      {ePREDICTONOFF, "CharacterPrev", 0, u"Stop Character Preview", u"Start Character Preview"},
      {eBARACTION, "BarAction", 1, u"Bar decrease", u"Bar increase"},
      {eACCUMULATEDWELL, "AccumulateDwellTime", 0, u"Don't Accumulate", u"Accumulate Dwelltime"},
      {eSHOWCURSOR, "ShowOrHideCursor", 1, u"Show cursor", u"Hide cursor"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    Desk desk;
    Pressing p(desk);
    // The event finds its button by CurrentStateId and the index passed to it, here state 0 and
    // button 9. The caption set here differs from both expected ones, so a match proves that the
    // event wrote it.
    states[0][9] = eventButton(c.event, -1, -1, 0, u"layout's own");
    CurrentStateId = 0;
    // The key in the settings file is also the component's name. The cast gives null if the
    // component is missing or of another type, and the ASSERT then stops the test before item is
    // used.
    TIntIniFileItem* item = dynamic_cast<TIntIniFileItem*>(p.form->FindComponent(c.key));
    ASSERT_NE(item, nullptr);
    item->SetValue(c.start);
    EXPECT_TRUE(p.form->PerformEvent(c.event, "", 0, 9));
    EXPECT_EQ(item->Default, 1 - c.start);
    EXPECT_EQ(states[0][9].Caption, c.first);
    EXPECT_TRUE(p.saved(std::string(c.key) + "=" + std::to_string(1 - c.start)));
    EXPECT_TRUE(p.form->PerformEvent(c.event, "", 0, 9));
    EXPECT_EQ(item->Default, c.start);
    EXPECT_EQ(states[0][9].Caption, c.second);
    EXPECT_TRUE(p.saved(std::string(c.key) + "=" + std::to_string(c.start)));
  }
}

// With index -1 there is no caption to rewrite, but the setting must still flip from 1 to 0.
TEST(TMainForm, AToggleWithoutAButtonChangesOnlyItsSetting)
{
  Desk desk;
  Pressing p(desk);
  states[0];
  p.form->BarAction->SetValue(1);
  EXPECT_TRUE(p.form->PerformEvent(eBARACTION, "", 0, -1));
  EXPECT_EQ(p.form->BarAction->Default, 0);
  EXPECT_TRUE(states[0].empty()); // no button made up for the caption
}

// The small window is 320 by 320 against the right edge of the desk, 1280 - 320 = 960, with its
// bottom at 664 + 320 = 984. While it is small, clicking replaces scanning in memory, but the file
// keeps type 2.
TEST(TMainForm, MinimisingInScanControlClicksAndRestoringScansAgain)
{
  Desk desk(1280, 1024);
  Pressing p(desk);
  states[0][3] = eventButton(eMINIMIZE, -1, -1, 0, u"Small");
  states[4][0] = eventButton(eNONE, -1, -1, 0, u"Four");
  p.show(4);
  p.form->SetBounds(0, 0, 1280, 960);
  ASSERT_TRUE(p.form->PerformEvent(eCONTROLTYPE, "", 2, -1));
  CurrentStateId = 4;
  EXPECT_TRUE(p.form->PerformEvent(eMINIMIZE, "", 0, 3));
  EXPECT_TRUE(MinimizedWindow);
  EXPECT_EQ(p.form->Width(), 320);
  EXPECT_EQ(p.form->Height(), 320);
  EXPECT_EQ(p.form->Left(), 960);
  EXPECT_EQ(p.form->Top(), 664);
  EXPECT_TRUE(p.form->RestoreLabel->Visible());
  EXPECT_FALSE(p.form->LayoutScanTimer->Enabled());
  EXPECT_EQ(p.form->ControlType->Default, 0);
  EXPECT_TRUE(p.saved("ControlType=2")); // the small window's control is not saved

  // The switch clicks where the pointer stands: on the small window's button,
  // which restores it, back to the state that was on screen, scanning.
  desk.round();
  desk.click();
  EXPECT_FALSE(MinimizedWindow);
  EXPECT_FALSE(p.form->RestoreLabel->Visible());
  EXPECT_EQ(p.form->Width(), 1280);
  EXPECT_EQ(p.form->Height(), 960);
  EXPECT_EQ(p.form->Left(), 0);
  EXPECT_EQ(CurrentStateId, 4);
  EXPECT_EQ(p.form->ControlType->Default, 2);
  // Scanning does not resume until the pause is over, so the clock goes 1 ms past it. The max
  // keeps a negative ClickPause from moving the clock backwards.
  desk.advance(std::max(0, p.form->ClickPause->Default) + 1); // the pause after a press
  EXPECT_TRUE(p.form->LayoutScanTimer->Enabled());
  EXPECT_FALSE(p.form->UCLabel[0]->EyeDwell);
}

// Minimising remembers the control type, and restoring brings it back whatever happened in
// between: the scan set up below is dropped, its timer stops, and dwell returns with 900 ms.
TEST(TMainForm, RestoringTheWindowBringsBackTheControlTypeItHad)
{
  Desk desk;
  Pressing p(desk);
  p.form->DwellTime->SetValue(900);
  ASSERT_TRUE(p.form->PerformEvent(eCONTROLTYPE, "", 1, -1));
  EXPECT_TRUE(p.form->PerformEvent(eMINIMIZE, "", 0, 3));
  EXPECT_EQ(p.form->CurrentDwell, 900); // the small window is dwelt on too
  // Meanwhile something switches to scanning (the automatic change, a key).
  p.form->ControlType->SetValue(2);
  p.form->LayoutScanTimer->SetEnabled(true);
  // The same event that minimises restores the window when it is already small.
  EXPECT_TRUE(p.form->PerformEvent(eMINIMIZE, "", 0, 3));
  EXPECT_EQ(p.form->ControlType->Default, 1);
  EXPECT_TRUE(DwellControlActive);
  EXPECT_EQ(p.form->CurrentDwell, 900);
  EXPECT_TRUE(p.form->UCLabel[0]->EyeDwell);
  EXPECT_EQ(p.form->UCLabel[0]->EyePauseToClick, 900);
  EXPECT_FALSE(p.form->LayoutScanTimer->Enabled());
}

// One event serves as both lock and unlock, and the two fields must change together on each press.
TEST(TMainForm, TheKeyboardLockLocksAndUnlocksTheTextFieldsTogether)
{
  Desk desk;
  Pressing p(desk);
  EXPECT_TRUE(p.form->PerformEvent(eLOCKKEYBOARD, "", 0, 0));
  EXPECT_TRUE(p.form->Editor->ReadOnly());
  EXPECT_TRUE(p.form->Input->ReadOnly());
  EXPECT_TRUE(p.form->PerformEvent(eLOCKKEYBOARD, "", 0, 0));
  EXPECT_FALSE(p.form->Editor->ReadOnly());
  EXPECT_FALSE(p.form->Input->ReadOnly());
}

// The current window kind decides which list the event moves. Moves stop at the first and last row
// without wrapping, and an empty list keeps -1. With nothing selected, "next" first takes row 0
// and then steps, so it ends on row 1.
TEST(TMainForm, TheListEventsStepTheListOfTheWindowKind)
{
  struct Case {
    const char* what;
    Twindowstate kind;
    int rows;
    int from; // -1: none selected
    Tevent event;
    int to;
  } cases[] = {
      {"next with none selected starts at the top, then steps", wsMAILLIST, 3, -1,
       eNEXTITEMCURRENTLIST, 1},
      {"next", wsMAILLIST, 3, 0, eNEXTITEMCURRENTLIST, 1},
      {"next at the end stays", wsMAILLIST, 3, 2, eNEXTITEMCURRENTLIST, 2},
      {"previous at the top stays", wsFILELIST, 3, 0, ePREVITEMCURRENTLIST, 0},
      {"bottom", wsMUSICLIST, 5, 1, eBOTTOMCURRENTLIST, 4},
      {"top", wsMUSICLIST, 5, 3, eTOPCURRENTLIST, 0},
      {"page down past the end", wsFILELIST, 5, 0, ePAGEDOWNCURRENTLIST, 4},
      {"page up past the top", wsFILELIST, 5, 3, ePAGEUPCURRENTLIST, 0},
      {"an empty list", wsMAILLIST, 0, -1, eNEXTITEMCURRENTLIST, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Desk desk;
    Pressing p(desk);
    TListView* list = c.kind == wsMAILLIST   ? p.form->MailList
                      : c.kind == wsFILELIST ? p.form->FileList
                                             : p.form->MusicList;
    // With at most five rows, a page is longer than the list, so the page events must stop at an
    // end: from 0 down to 4, and from 3 up to 0.
    list->SetBounds(0, 0, 300, 600); // ten rows or more to a page
    for (int n = 0; n < c.rows; ++n)
      list->Items()->Add()->SetCaption("row " + std::to_string(n));
    // Set after the rows are added, because the index must refer to a row that exists.
    list->SetItemIndex(c.from);
    CurrentWindowType = c.kind;
    EXPECT_TRUE(p.form->PerformEvent(c.event, "", 0, 0));
    EXPECT_EQ(list->ItemIndex(), c.to);
  }
  // Outside a list window nothing moves.
  Desk desk;
  Pressing p(desk);
  p.form->MailList->Items()->Add()->SetCaption("only");
  CurrentWindowType = wsEDITOR;
  EXPECT_TRUE(p.form->PerformEvent(eNEXTITEMCURRENTLIST, "", 0, 0));
  EXPECT_EQ(p.form->MailList->ItemIndex(), -1);
}

// The list takes .qwl files whatever their letter case, leaves out notes.txt and shows them sorted
// by name, although Second.qwl was written first.
TEST(TMainForm, TheLayoutListShowsTheLayoutsOfTheFolderAndTheChosenOneIsLoadedAndKept)
{
  Desk desk;
  Pressing p(desk, "[General]\r\nAskForStat=0\r\n[Voice]\r\nOutputDevice=1\r\n");
  Tprogram small;
  small.Language = English;
  small.States[0][3] = lumivox::test::stateButton(-1, u"Loaded");
  small.Layouts[0] = wsEDITOR;
  p.folders.writeWorkFile("Second.qwl", small.saveToBytes());
  p.folders.writeWorkFile("First.QWL", small.saveToBytes());
  p.folders.writeWorkFile("notes.txt", "no layout");

  // With nothing chosen there is nothing to load.
  EXPECT_FALSE(p.form->PerformEvent(eLOADSELECTEDLAYOUT, "", 0, 0));
  EXPECT_TRUE(p.form->PerformEvent(eLOADLAYOUTLIST, "", 0, 0));
  ASSERT_EQ(p.form->FileList->Items()->Count(), 2);
  EXPECT_EQ(p.form->FileList->Items()->Item(0)->Caption(), "First.QWL");
  EXPECT_EQ(p.form->FileList->Items()->Item(1)->Caption(), "Second.qwl");

  p.form->FileList->SetItemIndex(1);
  EXPECT_TRUE(p.form->PerformEvent(eLOADSELECTEDLAYOUT, "", 0, 0));
  // Both files hold the same layout, so the caption proves that one was loaded, and the path in
  // DefaultLayout proves that it was the selected one.
  EXPECT_EQ(states[0][3].Caption, u"Loaded");
  // The next start opens it too.
  EXPECT_NE(p.settingsFile().find("DefaultLayout=" + p.folders.work().string() + "\\Second.qwl"),
            std::string::npos);
}

// Starting turns on the navigation timer but not its dwell timer; stopping leaves both off. Each
// event also adds its line to the log.
TEST(TMainForm, GazeNavigationOfThePdfPageRunsBetweenItsTwoEventsAndIsLogged)
{
  Desk desk;
  Pressing p(desk);
  EXPECT_TRUE(p.form->PerformEvent(eEYECONTROLSTART, "", 0, 0));
  EXPECT_TRUE(p.form->EyeNavigateTimer->Enabled());
  EXPECT_FALSE(p.form->EyeNaviDwellTimer->Enabled());
  EXPECT_TRUE(p.form->PerformEvent(eEYECONTROLSTOP, "", 0, 0));
  EXPECT_FALSE(p.form->EyeNavigateTimer->Enabled());
  EXPECT_FALSE(p.form->EyeNaviDwellTimer->Enabled());
  // The log is closed first, so that buffered text has reached the disk before the file is read.
  lumivox::qw5::unitFiles().closeAll();
  const std::string log = p.folders.readWorkFile("navi_log.txt");
  EXPECT_NE(log.find("\r\nGaze Navigate function on\r\n"), std::string::npos);
  EXPECT_NE(log.find("Gaze Navigate function off\r\n-----------------------\r\n"),
            std::string::npos);
}

// A failed write of the volume while the form is destroyed must not cut the remaining work short;
// the statistics stream, opened here by the test, has to be closed all the same.
TEST(TMainForm, ClosingFinishesItsOtherWorkWhenTheSettingsFileCannotBeWritten)
{
  Desk desk;
  Pressing p(desk);
  std::ofstream& Stats = lumivox::qw5::unitFiles().MoreStats;
  Stats.open(p.folders.work() / "_morestats.txt", std::ios::out | std::ios::app);
  ASSERT_TRUE(Stats.is_open());
  // The settings file turns into a folder: writing the volume fails.
  const std::filesystem::path Ini = p.folders.work().parent_path() / "prog" / "Qw5.ini";
  // The file has to go first, as a folder cannot be created under a name that a file still holds.
  std::filesystem::remove(Ini);
  std::filesystem::create_directory(Ini);
  p.form->Free();
  MainForm = nullptr;
  EXPECT_FALSE(Stats.is_open());
}
