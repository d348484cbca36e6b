/*
 * Tests the test driver itself: modal forms and message boxes take their answers from queues
 * filled beforehand, and an answer that never comes or is never used must fail the test.
 * EXPECT_NONFATAL_FAILURE catches those failures and passes when the statement fails with the
 * given text.
 */
#include "Desk.h"

#include "platform/vcl/Timer.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <memory>

using lumivox::test::Desk;

// The driver itself: a test that forgets an answer must fail, never hang.

TEST(Desk, AModalFormWhoseScriptNeverAnswersFailsOnceItsTimersHaveRunLongEnough)
{
  Desk desk;
  auto* Dialog = new TForm(&desk.app());
  int Ticks = 0;
  auto* Busy = new TTimer(Dialog);
  Busy->SetInterval(1000);
  Busy->OnTimer = [&](TObject*) { ++Ticks; };
  // The script runs but sets no ModalResult, so the dialog stays open while its timer ticks.
  desk.answerNextModal([](TForm&) {});
  TModalResult Result = mrNone;
  EXPECT_NONFATAL_FAILURE(Result = Dialog->ShowModal(), "never comes");
  EXPECT_EQ(Result, mrCancel);
  EXPECT_GE(Ticks, 599); // ten minutes of its timer ran first
}

TEST(Desk, AModalFormWithNothingDueFailsAtOnce)
{
  Desk desk;
  auto* Dialog = new TForm(&desk.app());
  desk.answerNextModal([](TForm&) {});
  TModalResult Result = mrNone;
  EXPECT_NONFATAL_FAILURE(Result = Dialog->ShowModal(), "never comes");
  EXPECT_EQ(Result, mrCancel);
  // Without a timer no later moment can bring an answer, so the desk gives up before any time
  // passes.
  EXPECT_EQ(desk.clock().nowMs(), 0);
}

TEST(Desk, AnAnswerLeftUnusedFailsTheTest)
{
  // The braces end the desk's life inside the macro, because unused answers are reported when the
  // desk is destroyed.
  EXPECT_NONFATAL_FAILURE(
      {
        Desk desk;
        desk.answerNextModal([](TForm& F) { F.ModalResult = mrOk; });
      },
      "left unused");
  EXPECT_NONFATAL_FAILURE(
      {
        Desk desk;
        desk.answerNextBox(IDNO);
      },
      "left unused");
}

TEST(Desk, MessageBoxesAreRecordedAndAnsweredFromTheQueue)
{
  Desk desk;
  desk.answerNextBox(IDNO);
  EXPECT_EQ(MessageBoxA("Save?", "Tessaplan", MB_YESNO), IDNO);
  // The single queued answer went to the first box; with the queue empty, a box gets a default
  // answer.
  EXPECT_EQ(MessageBoxA("Again?", "Tessaplan", MB_YESNOCANCEL), IDYES); // the first button
  EXPECT_EQ(MessageBoxA("Done!", "", MB_OK), IDOK);
  ASSERT_EQ(desk.boxes().size(), 3u);
  EXPECT_EQ(desk.boxes()[0].text, "Save?");
  EXPECT_EQ(desk.boxes()[0].caption, "Tessaplan");
  EXPECT_EQ(desk.boxes()[0].flags, MB_YESNO);
  EXPECT_EQ(desk.boxes()[1].answer, IDYES);
}

TEST(Desk, AdvanceRunsARoundAtEachMomentATimerIsDue)
{
  Desk desk;
  std::vector<std::int64_t> Seen;
  auto* A = new TTimer(&desk.app());
  A->SetInterval(70);
  A->OnTimer = [&](TObject*) { Seen.push_back(desk.clock().nowMs()); };
  auto* B = new TTimer(&desk.app());
  B->SetInterval(100);
  // Entries from B are negative, so one list shows both the moment and the timer.
  B->OnTimer = [&](TObject*) { Seen.push_back(-desk.clock().nowMs()); };
  desk.advance(210);
  EXPECT_EQ(Seen, (std::vector<std::int64_t>{70, -100, 140, -200, 210}));
  EXPECT_EQ(desk.clock().nowMs(), 210);
}
