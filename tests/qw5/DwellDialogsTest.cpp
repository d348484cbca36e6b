/*
 * Drives the main window with a simulated pointer and clock to check the gaze dialogs, the dwell
 * setting, the settings changed in steps, their summary, and what happens under a pointer that
 * stays put. A dialog blocks its caller, so a test first queues a handler with answerNextModal and
 * then makes the call; the handler looks at the dialog and answers it. Steps act on the setting
 * named by the global CurrentSetting, change the live value and save it to the settings file. The
 * grid tests work on the globals states and CurrentStateId.
 */
#include "qw5/QwUnit.h"

#include "PressTestSupport.h"
#include "controls/IntIniFileItem.h"
#include "controls/KqEdit.h"
#include "controls/KqLabel.h"
#include "platform/vcl/Timer.h"
#include "platform/vcl/TntStdCtrls.h"

using lumivox::test::Desk;
using lumivox::test::Pressing;

namespace {

std::string summary(TMainForm& form)
{
  return lumivox::toUtf8(form.ConfigWindow->Text());
}

// The user rests the pointer on a dialog's answer past its dwell time.
void dwellOnAnswer(Desk& desk, TUCLabelComponent* answer, int dwellMs)
{
  // The 10 ms carry the clock past the dwell time; a dwellMs below the answer's own time would
  // leave the dialog open.
  desk.moveTo(answer);
  desk.advance(dwellMs + 10);
}

} // namespace

// ---- The gaze dialogs ------------------------------------------------------------------

TEST(TMainForm, AskYesNoIsAnsweredByGazeAndReturnsTheAnswer)
{
  struct Case {
    const char* what;
    int answer; // 1 yes, 0 no, -1 the close box
    bool result;
  } cases[] = {{"yes", 1, true}, {"no", 0, false}, {"the close box", -1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Desk desk;
    Pressing p(desk);
    p.form->SetDwell(true, 800);
    // Filled inside the handler, where a value other than mrNone proves that the pointer or the
    // close box had ended the dialog before the handler returned.
    TModalResult shownResult = mrNone;
    WideString question, yes, no;
    desk.answerNextModal([&](TForm& f) {
      question = YNform->Question->Caption();
      yes = YNform->YesLabel->Caption();
      no = YNform->NoLabel->Caption();
      EXPECT_EQ(YNform->YesLabel->EyePauseToClick, 800);
      if (c.answer < 0) {
        desk.closeBox(f);
      } else {
        dwellOnAnswer(desk, c.answer ? YNform->YesLabel : YNform->NoLabel, 800);
      }
      shownResult = f.ModalResult;
    });
    EXPECT_EQ(p.form->AskYesNo(u"Gem teksten?"), c.result);
    EXPECT_NE(shownResult, mrNone) << "the gaze alone ended the dialog";
    EXPECT_EQ(question, u"Gem teksten?");
    EXPECT_EQ(yes, u"Yes");
    EXPECT_EQ(no, u"No");
  }
}

TEST(TMainForm, WithDwellOffTheDialogsAnswerOnlyAClick)
{
  Desk desk;
  Pressing p(desk);
  p.form->SetDwell(false, 0);
  desk.answerNextModal([&](TForm& f) {
    desk.moveTo(YNform->YesLabel);
    desk.advance(5000);
    EXPECT_EQ(f.ModalResult, mrNone);
    desk.click();
  });
  EXPECT_TRUE(p.form->AskYesNo(u"?"));
}

TEST(TMainForm, TheDialogsReadAsLargeAsTheGridInTheirOwnColours)
{
  Desk desk;
  Pressing p(desk);
  // The dialogs take the size of the grid's font but not its colour: black text would vanish on
  // their black background.
  p.form->UCLabel[0]->changeFont([](TFont& F) {
    F.SetSize(30);
    F.Color = clBlack; // the grid's text colour, the dialogs' background
  });
  p.form->SetDwell(true, 500);
  desk.answerNextModal([&](TForm&) {
    for (TUCLabelComponent* l : {YNform->YesLabel, YNform->NoLabel}) {
      EXPECT_EQ(l->Font().Size(), 30);
      EXPECT_EQ(l->Font().Color, clWhite);
    }
    dwellOnAnswer(desk, YNform->NoLabel, 500);
  });
  EXPECT_FALSE(p.form->AskYesNo(u"Luk?"));
  desk.answerNextModal([&](TForm&) {
    EXPECT_EQ(MessageForm->YesLabel->Font().Size(), 30);
    EXPECT_EQ(MessageForm->Question->Font().Color, clWhite);
    dwellOnAnswer(desk, MessageForm->YesLabel, 500);
  });
  p.form->ShowDwellMessage("Done");
}

TEST(TMainForm, EachMessageCallGivesTheAnswerItsCaptionOrKeepsTheLast)
{
  Desk desk;
  Pressing p(desk);
  p.form->SetDwell(true, 600);
  struct Seen {
    WideString text;
    WideString answer;
  };
  std::vector<Seen> seen;
  // Three handlers wait in a queue, one for each of the three calls below; each appends what its
  // dialog showed.
  for (int n = 0; n < 3; ++n)
    desk.answerNextModal([&](TForm&) {
      seen.push_back({MessageForm->MessageText, MessageForm->YesLabel->Caption()});
      dwellOnAnswer(desk, MessageForm->YesLabel, 600);
    });
  // The order matters: the first call sets OK, the second must still show it, and the third puts
  // Yes back.
  p.form->ShowDwellMessageButton(u"Can't find Dasher.", u"OK");
  p.form->ShowDwellMessageW(u"Gemt");
  p.form->ShowDwellMessage("Caf\xe9"); // 8-bit text, widened
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].text, u"Can't find Dasher.");
  EXPECT_EQ(seen[0].answer, u"OK");
  EXPECT_EQ(seen[1].text, u"Gemt");
  EXPECT_EQ(seen[1].answer, u"OK") << "the wide call leaves the caption as it was";
  EXPECT_EQ(seen[2].text, u"Café");
  EXPECT_EQ(seen[2].answer, u"Yes");
}

// ---- Dwell on and off ------------------------------------------------------------------

TEST(TMainForm, SetDwellGivesOneTimeToEveryDwellControlAndTheDialogs)
{
  Desk desk;
  Pressing p(desk);
  p.form->SetDwell(true, 1234);
  for (TUCLabelComponent* b : p.form->UCLabel) {
    EXPECT_TRUE(b->EyeDwell);
    EXPECT_EQ(b->EyePauseToClick, 1234);
  }
  EXPECT_TRUE(p.form->StopLabel->EyeDwell);
  EXPECT_EQ(p.form->StopLabel->EyePauseToClick, 1234);
  EXPECT_EQ(p.form->RestoreLabel->EyePauseToClick, 1234);
  EXPECT_TRUE(GlobalEyeDwell);
  EXPECT_EQ(GlobalEyePauseToClick, 1234);
  EXPECT_EQ(p.form->CurrentDwell, 0) << "the callers set it";
  p.form->SetDwell(false, 0);
  EXPECT_FALSE(p.form->RestoreLabel->EyeDwell);
  EXPECT_FALSE(GlobalEyeDwell);
}

TEST(TMainForm, SetCursorVisibleEndsAsAskedWhateverTheCounterWas)
{
  Desk desk;
  Pressing p(desk);
  // ShowCursor moves a counter by one and returns the new value, and the cursor is visible from 0
  // up. The check itself changes the counter: after ShowCursor(false) it stands at -1, and three
  // calls up bring it to 2.
  for (int n = 0; n < 3; ++n)
    ShowCursor(false); // the counter at -3
  p.form->SetCursorVisible(true);
  EXPECT_EQ(ShowCursor(false), -1) << "shown with the counter at 0";
  for (int n = 0; n < 3; ++n)
    ShowCursor(true); // at 2
  p.form->SetCursorVisible(false);
  EXPECT_EQ(ShowCursor(true), 0) << "hidden with the counter at -1";
}

// ---- The on-screen steps ---------------------------------------------------------------

TEST(TMainForm, TheDwellStepFollowsTheStoredDwellTimeFromClickControl)
{
  // In click control the grid has no dwell; a step starts from the stored
  // time, never from nothing: no 50 ms dwell, no negative one.
  struct Case {
    const char* what;
    Tevent step;
    int dwell;
  } cases[] = {{"up", eCONFIGSCROLLRIGHT, 1050}, {"down", eCONFIGSCROLLLEFT, 950}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Desk desk;
    Pressing p(desk);
    // The stored time is 1000 and a step is 50, so the first step gives 1050 or 950 although the
    // grid runs with 0.
    p.form->DwellTime->SetValue(1000);
    ASSERT_TRUE(p.form->PerformEvent(eCONTROLTYPE, "", 0, -1));
    ASSERT_EQ(p.form->CurrentDwell, 0);
    ASSERT_TRUE(p.form->PerformEvent(eCONFIGDWELL, "", 0, 0));
    EXPECT_TRUE(p.form->PerformEvent(c.step, "", 0, 0));
    EXPECT_EQ(p.form->CurrentDwell, c.dwell);
    EXPECT_EQ(p.form->UCLabel[4]->EyePauseToClick, c.dwell);
    EXPECT_TRUE(p.form->UCLabel[4]->EyeDwell);
    EXPECT_TRUE(DwellControlActive);
    EXPECT_TRUE(p.saved("DwellTime=" + std::to_string(c.dwell)));
    // A second step keeps the two together.
    EXPECT_TRUE(p.form->PerformEvent(c.step, "", 0, 0));
    EXPECT_EQ(p.form->CurrentDwell, p.form->DwellTime->Default);
  }
}

TEST(TMainForm, TheEditorFontStepsByTwoAndNeverBelowTwo)
{
  Desk desk;
  Pressing p(desk);
  // From an odd size the floor is met by clamping: 5, 3, then 1 raised to 2, then 2 again.
  p.form->Editor->changeFont([](TFont& F) { F.SetSize(5); });
  CurrentSetting = "FONT";
  const int down[] = {3, 2, 2};
  for (int size : down) {
    p.form->DecreaseSetting();
    EXPECT_EQ(p.form->Editor->Font().Size(), size);
    EXPECT_EQ(p.form->ConfigWindow->Font().Size(), size);
    EXPECT_TRUE(p.saved("EditorFontSize=" + std::to_string(size)));
  }
  p.form->IncreaseSetting();
  EXPECT_EQ(p.form->Editor->Font().Size(), 4);
  EXPECT_TRUE(p.saved("EditorFontSize=4"));
}

TEST(TMainForm, TheScanTimeStepsDownByAHundredAndStopsAtItsFloor)
{
  // A step is skipped when it would reach zero or less, not cut to a common floor: 550 ends at 50,
  // as 50 - 100 is negative, and 500 ends at 100, as 100 - 100 is zero.
  struct Case {
    int start;
    std::vector<int> down;
  } cases[] = {{550, {450, 350, 250, 150, 50, 50}}, {500, {400, 300, 200, 100, 100}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.start);
    Desk desk;
    Pressing p(desk);
    p.form->LayoutScanTimer->SetInterval(c.start);
    CurrentSetting = "SCANTIME";
    for (int v : c.down) {
      p.form->DecreaseSetting();
      EXPECT_EQ(p.form->LayoutScanTimer->Interval(), v);
    }
    EXPECT_TRUE(p.saved("AutoScanTime=" + std::to_string(c.down.back())));
    p.form->IncreaseSetting();
    EXPECT_EQ(p.form->LayoutScanTimer->Interval(), c.down.back() + 50);
  }
}

TEST(TMainForm, TheWindowSizeStepKeepsTheScreensShapeAndCentresTheWindow)
{
  // The height follows the width at the screen's 1280 to 1024: 1000 - 100 = 900 gives 900 * 1024 /
  // 1280 = 720, placed at (1280 - 900) / 2 = 190 and (1024 - 720) / 2 = 152. The width is held
  // between 640 and 1280, so 700 - 100 = 600 becomes 640.
  struct Case {
    const char* what;
    int width;
    bool up;
    TRect after;
  } cases[] = {
      {"up to the screen's width", 1200, true, Bounds(0, 0, 1280, 1024)},
      {"down to half the screen", 700, false, Bounds(320, 256, 640, 512)},
      {"down by a hundred", 1000, false, Bounds(190, 152, 900, 720)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Desk desk(1280, 1024);
    Pressing p(desk);
    p.form->SetBounds(10, 10, c.width, 600);
    CurrentSetting = "WINDOWSIZE";
    if (c.up)
      p.form->IncreaseSetting();
    else
      p.form->DecreaseSetting();
    EXPECT_EQ(p.form->BoundsRect(), c.after);
    EXPECT_TRUE(p.saved("LumivoxWidth=" + std::to_string(c.after.Width())));
    EXPECT_TRUE(p.saved("LumivoxHeight=" + std::to_string(c.after.Height())));
  }
}

TEST(TMainForm, TheButtonFontAndClickPauseStepAndSaveAndAnUnknownSettingDoesNothing)
{
  Desk desk;
  Pressing p(desk);
  p.form->UserDefineMinFontSize->SetValue(12);
  p.form->ClickPause->SetValue(1200);
  CurrentSetting = "MINBUTTONFONTSIZE";
  p.form->IncreaseSetting();
  EXPECT_TRUE(p.saved("UserDefineMinFontSize=14"));
  CurrentSetting = "CLICKPAUSE";
  p.form->DecreaseSetting();
  EXPECT_TRUE(p.saved("ClickPause=1100"));

  const std::string before = p.settingsFile();
  // An up and a down step could cancel out in the file, so this text serves as a second witness
  // that neither call did anything.
  p.form->ConfigWindow->SetText(WideString(u"as it was"));
  for (const char* name : {"dwell", "", "FONTS"}) {
    SCOPED_TRACE(name);
    CurrentSetting = name; // names are compared exactly
    p.form->IncreaseSetting();
    p.form->DecreaseSetting();
  }
  EXPECT_EQ(p.settingsFile(), before);
  EXPECT_EQ(summary(*p.form), "as it was");
}

// ---- The summary -----------------------------------------------------------------------

TEST(TMainForm, TheSettingsSummaryListsTheSettingsInForce)
{
  Desk desk;
  Pressing p(desk);
  // The test sets the font size, the width and the control type; the other values, such as volume
  // and button font, come from the form as created.
  p.form->Editor->changeFont([](TFont& F) { F.SetSize(14); });
  p.form->LumivoxWidth->SetValue(1000);
  p.form->ControlType->SetValue(0);
  p.form->ShowSettingsSummary();
  EXPECT_EQ(summary(*p.form), "Volume: Very high\r\n"
                              "Control type: Click\r\n"
                              "Editor Font Size: 14\r\n"
                              "Button Font Size: 12\r\n"
                              "Window Width: 1000\r\n"
                              "Word suggestion number: 8\r\n"
                              "Read the input after  sentence\r\n"
                              "Enable keyboard input.\r\n");
}

TEST(TMainForm, TheSummaryShowsTheLinesOfEachControlTypeAndReadingChoice)
{
  // A control type brings its own lines: dwell its time, scan its interval and click pause. An
  // unknown type drops the control type line, a volume without a name is shown as its number, and
  // a readWhen of 3 means no reading.
  struct Case {
    const char* what;
    int controlType;
    int readWhen;
    int volume;
    std::vector<std::string> shown;
    std::vector<std::string> notShown;
  } cases[] = {
      {"dwell",
       1,
       0,
       0,
       {"Volume: Silence", "Control type: Dwell", "Dwell time(ms): 750",
        "Read the input after  word"},
       {"Scan interval"}},
      {"scan",
       2,
       2,
       2,
       {"Volume: Medium", "Control type: AutoScan", "Scan interval(ms): 300",
        "Click Pause(ms): 1200", "Read the input after  paragraph"},
       {"Dwell time"}},
      {"no such type, no reading",
       7,
       3,
       9,
       {"Volume: 9", "Don't read the input \r\n"},
       {"Control type", "Read the input after"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Desk desk;
    Pressing p(desk);
    p.form->ControlType->SetValue(c.controlType);
    p.form->ReadWhen->SetValue(c.readWhen);
    p.form->Volume->SetValue(c.volume);
    p.form->LayoutScanTimer->SetInterval(300);
    p.form->SetTextReadOnly(true);
    p.form->ShowSettingsSummary();
    const std::string text = summary(*p.form);
    for (const std::string& s : c.shown)
      EXPECT_NE(text.find(s), std::string::npos) << s << " in\n" << text;
    for (const std::string& s : c.notShown)
      EXPECT_EQ(text.find(s), std::string::npos) << s << " in\n" << text;
    EXPECT_NE(text.find("Disable keyboard input.\r\n"), std::string::npos);
  }
}

TEST(TMainForm, TheSummaryTakesItsTextsFromTheLanguagesTable)
{
  Desk desk;
  Pressing p(desk);
  std::string table;
  // Builds lines such as "006 Meget høj", keyed by a three-digit number; the summary puts text 7
  // before text 6 and takes the whole control line from text 8.
  for (int n = 1; n <= 8; ++n)
    table += (n < 10 ? "00" : "0") + std::to_string(n) + " " +
             (n == 8   ? "Styring: Klik"
              : n == 6 ? "Meget h\xc3\xb8j"
              : n == 7 ? "Lyd: "
                       : "x") +
             "\r\n";
  p.folders.writeProgramFile("locale/English.txt", lumivox::test::utf16Table(table));
  TheTranslation.Load(English);
  p.form->ControlType->SetValue(0);
  p.form->ShowSettingsSummary();
  const std::string text = summary(*p.form);
  // The cut comes at the third line, whose Editor caption is still English because the table stops
  // at 8.
  EXPECT_EQ(text.substr(0, text.find("\r\nEditor")), "Lyd: Meget h\xc3\xb8j\r\nStyring: Klik");
}

// ---- What lies under a resting pointer ---------------------------------------------------

TEST(TMainForm, AnAnswerDoesNotPressTheGridButtonUnderIt)
{
  struct Case {
    const char* what;
    int next;           // the state the Exit button shows after No
    int typeAfterPress; // the control type once the button under No is pressed
  } cases[] = {
      {"No over Exit does not ask again", 0, 1},
      {"No over where the next state has Click does not switch", 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Desk desk;
    Pressing p(desk);
    // D3 lies under the No answer of the question.
    states[0][11] = lumivox::test::eventButton(eEXIT, c.next, c.next, 0, u"Exit");
    // In the second case No leads to state 1, where the same cell holds a different button, so a
    // press carried over from the answer would act on something the user never chose.
    states[1][11] = lumivox::test::eventButton(eCONTROLTYPE, 1, 1, 0, u"Click");
    p.form->DwellTime->SetValue(600);
    ASSERT_TRUE(p.form->PerformEvent(eCONTROLTYPE, "", 1, -1));
    p.show();
    TUCLabelComponent* d3 = p.form->UCLabel[11];
    // Taken before the dialog opens, in screen coordinates, so that the same spot can be found on
    // the grid button and on the answer above it.
    const TPoint onD3 = d3->ClientToScreen(Point(d3->Width() / 2, d3->Height() / 2));
    desk.answerNextModal([&](TForm& f) {
      ASSERT_EQ(&f, YNform);
      const TPoint no = YNform->NoLabel->ScreenToClient(onD3);
      ASSERT_TRUE(YNform->NoLabel->ClientRect().Contains(no)) << "the answer lies over D3";
      desk.moveTo(onD3.X, onD3.Y);
      desk.advance(650);
      EXPECT_EQ(f.ModalResult, mrCancel) << "No, by dwell";
    });
    p.dwellOn(11);
    ASSERT_EQ(desk.modalsShown(), 1);
    EXPECT_EQ(CurrentStateId, c.next);
    // More than eight dwell times pass with the pointer unmoved, and no second question may open.
    desk.advance(5000);
    EXPECT_EQ(desk.modalsShown(), 1) << "the pointer rests where the answer was";
    EXPECT_EQ(p.form->ControlType->Default, 1);
    EXPECT_TRUE(p.saved("ControlType=1"));
    // Out and back in, the button under the pointer presses.
    desk.answerNextModal([&](TForm& f) { desk.closeBox(f); });
    p.dwellOn(11);
    EXPECT_EQ(desk.modalsShown(), 2);
    EXPECT_EQ(p.form->ControlType->Default, c.typeAfterPress);
  }
}

TEST(TMainForm, AStateChangeUnderARestingPointerStopsItsDwellUntilItComesBack)
{
  Desk desk;
  Pressing p(desk);
  // Cell 6 leads from state 0 to 1 and back, so the state tells which of the two buttons was
  // pressed.
  for (int s = 0; s < 2; ++s)
    states[s][6] = lumivox::test::stateButton(s == 0 ? 1 : 0, s == 0 ? u"To one" : u"To zero");
  p.form->DwellTime->SetValue(600);
  ASSERT_TRUE(p.form->PerformEvent(eCONTROLTYPE, "", 1, -1));
  p.show();
  desk.moveTo(0, 590);
  desk.moveTo(p.form->UCLabel[6]);
  // Two thirds of the 600 ms dwell have run when the state changes; the remaining 200 ms must not
  // press the new button.
  desk.advance(400);
  p.form->ChangeState(1, -1); // not from a press: another state under the pointer
  desk.advance(3000);
  EXPECT_EQ(ClickCount, 0);
  EXPECT_EQ(CurrentStateId, 1);
  desk.click();
  EXPECT_EQ(ClickCount, 1) << "a click still presses";
  EXPECT_EQ(CurrentStateId, 0);
  // The click changed the state as well, so the pointer rests on another new button and again must
  // not press it.
  desk.advance(3000);
  EXPECT_EQ(ClickCount, 1);
  p.dwellOn(6);
  EXPECT_EQ(ClickCount, 2);
  EXPECT_EQ(CurrentStateId, 1);
}
