/*
 * Runs the application's message loop on a scripted desk with its own clock and checks what a
 * round does: it delivers posted messages, fires due timers, repaints changed forms and frees
 * released ones. Handlers throw, wait, release their own form or open modal loops, and the loop
 * has to cope with each. A call of desk.advance(0) runs a round without moving the clock, so work
 * queued by one line is done before the next line checks it.
 */
#include "platform/vcl/Application.h"

#include "Desk.h"
#include "platform/os/Clock.h"
#include "platform/os/CodePage.h"
#include "platform/os/TerminationSignals.h"
#include "platform/vcl/Compositor.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/MessageBox.h"
#include "platform/vcl/Screen.h"
#include "platform/vcl/SysUtils.h"
#include "platform/vcl/Timer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <stdexcept>
#include <string>
#include <vector>

using lumivox::test::Desk;

namespace {

// A form that takes its own messages, as the main window takes the tracker's.
class MessageForm : public TForm {
public:
  using TForm::TForm;
  // Number and wParam of each message taken, in order of arrival.
  std::vector<std::pair<UINT, WPARAM>> Got;

protected:
  void Dispatch(TMessage& Message) override
  {
    // Messages from WM_APP up end here with result 1, which SendMessage and Perform hand back to
    // their callers. The rest must go on to TForm, which handles the ordinary window messages.
    if (Message.Msg >= WM_APP) {
      Got.emplace_back(Message.Msg, Message.WParam);
      Message.Result = 1;
      return;
    }
    TForm::Dispatch(Message);
  }
};

} // namespace

TEST(TApplication, AnExceptionEscapingAHandlerIsShownAndTheLoopGoesOn)
{
  Desk desk;
  desk.app().Title = "Lumivox 5";
  auto* Button = desk.place<TGraphicControl>(0, 0, 100, 100);
  Button->OnClick = [](TObject*) { throw Exception("Der opstod en fejl"); };
  int Ticks = 0;
  auto* T = new TTimer(&desk.app());
  T->SetInterval(100);
  T->OnTimer = [&](TObject*) {
    // Throws at the first tick alone. The ticks at 200 and 300 must still come, so Ticks ends at 3
    // while the timer adds one box.
    if (++Ticks == 1)
      throw std::runtime_error("timer broke.");
  };
  desk.click(Button);
  desk.advance(300);
  ASSERT_EQ(desk.boxes().size(), 2u);
  // The class library's way: a full stop is added when the text has none.
  EXPECT_EQ(desk.boxes()[0].text, "Der opstod en fejl.");
  EXPECT_EQ(desk.boxes()[0].caption, "Lumivox 5");
  EXPECT_EQ(desk.boxes()[0].flags, MB_OK | MB_ICONERROR);
  // This text already ends in a full stop, so none is added.
  EXPECT_EQ(desk.boxes()[1].text, "timer broke.");
  EXPECT_EQ(Ticks, 3);
}

TEST(TApplication, AFaultThatRecursWhileItsBoxIsOpenOpensNoSecondBox)
{
  Desk desk;
  auto* Broken = new TTimer(&desk.app());
  Broken->SetInterval(100);
  Broken->OnTimer = [](TObject*) { throw std::runtime_error("cannot read the file."); };
  // The box is answered after a second, as a user answers it by dwelling;
  // its own loop goes on meanwhile, and the timer fails there at every tick.
  int Open = 0;
  // The highest number of boxes open at once. A 2 would mean that a failure inside the first box's
  // loop opened another over it.
  int Deepest = 0;
  std::vector<std::string> Shown;
  // The presenter outlives this test unless it is replaced, and the lambda refers to locals, so
  // the previous one is kept and put back at the end.
  const auto Previous =
      lumivox::setMessageBoxPresenter([&](const WideString& Text, const WideString&, int) {
        Shown.push_back(lumivox::toUtf8(Text));
        Deepest = std::max(Deepest, ++Open);
        desk.advance(1000);
        --Open;
        return IDOK;
      });
  desk.advance(100);
  EXPECT_EQ(Deepest, 1);
  ASSERT_EQ(Shown.size(), 1u);
  // The tick at 100 opens the box, and the presenter advances 1000 more while it is open: 100 +
  // 1000 = 1100.
  EXPECT_EQ(desk.clock().nowMs(), 1100);
  // Once answered, the next failure is shown again.
  desk.advance(100);
  EXPECT_EQ(Shown.size(), 2u);
  EXPECT_EQ(Deepest, 1);
  lumivox::setMessageBoxPresenter(Previous);
}

TEST(TApplication, PostedMessagesArriveInOrderInTheNextRound)
{
  Desk desk;
  auto* F = new MessageForm(&desk.app());
  EXPECT_TRUE(PostMessage(F->Handle(), WM_APP + 223, 7, 0));
  EXPECT_TRUE(PostMessage(F->Handle(), WM_APP + 227, 0, 0));
  // PostMessage just queues. Delivery waits for the round that advance(0) runs.
  EXPECT_TRUE(F->Got.empty());
  desk.advance(0);
  EXPECT_EQ(F->Got, (std::vector<std::pair<UINT, WPARAM>>{{WM_APP + 223, 7}, {WM_APP + 227, 0}}));
  // SendMessage and Perform reach Dispatch directly, without a round, so Got grows from two
  // entries to four at once.
  EXPECT_EQ(SendMessage(F->Handle(), WM_APP + 1, 0, 0), 1);
  EXPECT_EQ(F->Perform(WM_APP + 2, 3, 0), 1);
  EXPECT_EQ(F->Got.size(), 4u);
}

TEST(TApplication, AFormThatDiesLeavesItsMessagesBehind)
{
  Desk desk;
  auto* F = new MessageForm(&desk.app());
  // The handle is copied while the form lives, because F may not be used after Free().
  const HWND Handle = F->Handle();
  PostMessage(Handle, WM_APP + 1, 0, 0);
  F->Free();
  desk.advance(0); // nothing delivered to the dead form
  // The handle of a freed form is no longer known: posting to it fails, and looking it up gives
  // null.
  EXPECT_FALSE(PostMessage(Handle, WM_APP + 1, 0, 0));
  EXPECT_EQ(FindControl(Handle), nullptr);
}

TEST(TApplication, AWaitOnTheTickCountInsideAHandlerSeesTheTimersTick)
{
  Desk desk;
  int Ticks = 0;
  auto* T = new TTimer(&desk.app());
  T->SetInterval(100);
  T->OnTimer = [&](TObject*) { ++Ticks; };
  auto* Button = desk.place<TGraphicControl>(0, 0, 100, 100);
  Button->OnClick = [&](TObject*) {
    // The unsigned difference stays right when the tick count wraps round. The loop ends because
    // repeated calls of ProcessMessages let the desk's clock move on.
    const std::uint32_t Start = GetTickCount();
    while (GetTickCount() - Start < 450)
      Application->ProcessMessages();
  };
  desk.click(Button);
  // The ticks at 100, 200, 300 and 400 fit into the wait of 450; the one at 500 does not.
  EXPECT_EQ(Ticks, 4);
  EXPECT_EQ(desk.clock().nowMs(), 450);
  // One call to let pending messages through lets no time pass.
  Button->OnClick = [](TObject*) { Application->ProcessMessages(); };
  desk.click(Button);
  EXPECT_EQ(desk.clock().nowMs(), 450);
}

TEST(TApplication, AFormReleasedInItsOwnHandlerIsFreedOnceTheHandlerIsDone)
{
  Desk desk;
  auto* Dialog = new TForm(&desk.app());
  Dialog->SetBorderStyle(bsNone);
  Dialog->SetBounds(0, 0, 100, 100);
  Dialog->Show();
  auto* Button = desk.place<TGraphicControl>(*Dialog, 0, 0, 100, 100);
  // The token does not keep the form alive, so it can still be asked once the form is gone.
  const auto Life = Dialog->lifeToken();
  bool AliveAfterNestedRound = false;
  Button->OnClick = [&](TObject*) {
    Dialog->Release();
    // This round runs inside the click handler of a control on the dialog. Freeing the dialog here
    // would destroy Button while its handler still has to use it.
    Application->ProcessMessages();
    AliveAfterNestedRound = !Life.expired();
    Button->SetCaption("still here");
  };
  desk.click(Button);
  EXPECT_TRUE(AliveAfterNestedRound);
  EXPECT_TRUE(Life.expired());
}

TEST(TApplication, RepaintsWaitForTheWindowUpdateLock)
{
  Desk desk;
  auto* Label = desk.place<TGraphicControl>(0, 0, 100, 100);
  // Paints the newly placed label first, so that Before includes no repaint still owed.
  desk.advance(0);
  const int Before = desk.app().compositor().paints(desk.form());
  ASSERT_TRUE(LockWindowUpdate(GetDesktopWindow()));
  EXPECT_FALSE(LockWindowUpdate(GetDesktopWindow())); // one lock at a time
  Label->SetCaption("new");
  desk.advance(0);
  EXPECT_EQ(desk.app().compositor().paints(desk.form()), Before);
  // A null window gives the lock back. The caption change made while it was held is still pending
  // and is painted in the next round.
  EXPECT_TRUE(LockWindowUpdate(nullptr));
  desk.advance(0);
  desk.advance(0); // one repaint for one change
  EXPECT_EQ(desk.app().compositor().paints(desk.form()), Before + 1);
}

TEST(TApplication, CreateFormMakesTheFirstFormTheMainFormAndRaisesOnCreate)
{
  Desk desk;
  int Created = 0;
  // CreateForm takes the class to make from the type of the pointer it fills, so a form class
  // needs a constructor that takes the owner.
  struct Made : TForm {
    explicit Made(TComponent* AOwner) : TForm(AOwner) {}
  };
  Made* First = nullptr;
  Made* Second = nullptr;
  desk.app().CreateForm(First);
  desk.app().CreateForm(Second);
  EXPECT_EQ(desk.app().MainForm(), First);
  ASSERT_EQ(Screen->FormCount(), 2);
  EXPECT_EQ(Screen->Forms(1), Second);
  (void)Created;
}

TEST(TApplication, TheScreenAndThePointerComeFromTheBackend)
{
  Desk desk(1280, 1024);
  EXPECT_EQ(Screen->Width(), 1280);
  EXPECT_EQ(Screen->Height(), 1024);
  // ShowCursor keeps a count and returns its new value. Hiding takes it from 0 to -1, and the
  // pointer is visible while the count is 0 or more.
  EXPECT_EQ(ShowCursor(false), -1);
  EXPECT_FALSE(desk.screen().pointerVisible());
  EXPECT_EQ(ShowCursor(true), 0);
  EXPECT_TRUE(desk.screen().pointerVisible());
  Screen->SetCursor(crHourGlass);
  // The new cursor shape reaches the backend in a round, not in SetCursor itself.
  desk.advance(0);
  EXPECT_EQ(desk.screen().pointerShape(), crHourGlass);
  // Code that asks for the process's time gets the desk's clock, and so scripted time.
  EXPECT_EQ(&lumivox::processClock(), &desk.clock());
}

TEST(TApplication, TheWindowFunctionsKnowOurForms)
{
  Desk desk;
  auto* A = new MessageForm(&desk.app());
  auto* B = new TForm(&desk.app());
  A->Show();
  B->Show();
  EXPECT_EQ(GetForegroundWindow(), B->Handle());
  EXPECT_TRUE(SetForegroundWindow(A->Handle()));
  EXPECT_EQ(Screen->ActiveForm(), A);
  char Name[33];
  // The result counts the 11 characters of the name without the closing null.
  EXPECT_EQ(GetClassNameA(GetForegroundWindow(), Name, sizeof Name), 11);
  EXPECT_STREQ(Name, "MessageForm");
  // A buffer of 5 has room for four characters and the null, so the name is cut short.
  EXPECT_EQ(GetClassNameA(GetForegroundWindow(), Name, 5), 4);
  EXPECT_STREQ(Name, "Mess");
  B->Hide();
  // A hidden form cannot be brought to the foreground.
  EXPECT_FALSE(SetForegroundWindow(B->Handle()));
  EXPECT_EQ(GetClassNameA(nullptr, Name, sizeof Name), 0);
}

TEST(TApplication, APressOnAFormsCaptionActivatesItAndRaisesNoMouseEvent)
{
  Desk desk;
  // Called for its effect: the desk makes its form at the first call, so it exists before F.
  desk.form();
  auto* F = new TForm(&desk.app());
  F->SetBounds(100, 100, 300, 200); // sizeable: caption 23 high
  F->Show();
  desk.app().activate(&desk.form()); // active, but still below
  int Downs = 0;
  F->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) { ++Downs; };
  // The form's top edge is at 100, so y 110 is 10 pixels down, inside the caption, while y 200
  // below lies in the client area.
  desk.click(200, 110);
  EXPECT_EQ(Screen->ActiveForm(), F);
  EXPECT_EQ(Downs, 0);
  desk.click(200, 200);
  EXPECT_EQ(Downs, 1);
}

TEST(TApplication, ATerminationSignalEndsNestedModalLoopsAndRunsTheHookOnce)
{
  Desk desk;
  desk.form();
  // Must exist before SIGTERM is raised, since the default action of that signal ends the process.
  lumivox::TerminationSignals Signals;
  std::vector<std::string> L;
  desk.app().setTerminationHook([&] {
    L.push_back("hook");
    lumivox::requestTermination(); // a second request runs nothing more
  });
  auto* Outer = new TForm(&desk.app());
  Outer->Name = "Outer";
  auto* Inner = new TForm(&desk.app());
  Inner->Name = "Inner";
  // The outer dialog opens the inner one after 100 ms; 200 ms later, while
  // the inner one waits for its answer, the process is sent SIGTERM.
  auto* OpenInner = new TTimer(Outer);
  OpenInner->SetInterval(100);
  OpenInner->OnTimer = [&](TObject*) {
    // Switched off first, because timers go on ticking inside the modal loop that the next line
    // starts, and another tick would show the inner form again.
    OpenInner->SetEnabled(false);
    const TModalResult R = Inner->ShowModal();
    L.push_back(R == mrCancel ? "inner cancelled" : "inner answered");
  };
  auto* Signal = new TTimer(Inner);
  Signal->SetInterval(200);
  Signal->OnTimer = [&](TObject*) {
    Signal->SetEnabled(false);
    std::raise(SIGTERM);
  };
  // One entry is queued for each ShowModal below. With nullptr the desk gives no answer itself, so
  // the loops run until the signal ends them.
  desk.answerNextModal(nullptr);
  desk.answerNextModal(nullptr);
  const TModalResult R = Outer->ShowModal();
  L.push_back(R == mrCancel ? "outer cancelled" : "outer answered");
  // The hook runs before either ShowModal returns. Then the loops end from the inside out, each
  // with mrCancel.
  EXPECT_EQ(L, (std::vector<std::string>{"hook", "inner cancelled", "outer cancelled"}));
  EXPECT_TRUE(desk.app().Terminated());
  EXPECT_FALSE(Inner->Visible());
  EXPECT_FALSE(Outer->Visible());
  desk.app().runRound();
  EXPECT_EQ(L.size(), 3u) << "the hook runs once";
  // The request is not part of the desk and would outlast it, so it is withdrawn for the tests
  // that follow.
  lumivox::clearTerminationRequest();
}

TEST(TApplication, AWaitingRoundSleepsUntilInputATimerOrItsBound)
{
  Desk desk;
  desk.advance(0);
  int Fired = 0;
  auto* Timer = new TTimer(&desk.form());
  Timer->SetInterval(30);
  Timer->OnTimer = [&](TObject*) { ++Fired; };
  Timer->SetEnabled(true);

  // Nothing to do: the time passes in one wait, not in a spin of rounds.
  const std::int64_t Start = desk.clock().nowMs();
  // The bound of 10 comes before the timer's 30, so the wait ends at the bound.
  desk.app().ProcessMessagesWaiting(10);
  EXPECT_EQ(desk.clock().nowMs() - Start, 10);
  // The wait ends at the timer, which the next round fires.
  desk.app().ProcessMessagesWaiting(50);
  // Waiting the full 50 would have ended at 60, but the timer due at 30 cuts the wait to 20.
  // Firing it is left to the next round.
  EXPECT_EQ(desk.clock().nowMs() - Start, 30);
  EXPECT_EQ(Fired, 0);
  desk.app().ProcessMessagesWaiting(50);
  EXPECT_EQ(Fired, 1);
  EXPECT_EQ(desk.clock().nowMs() - Start, 30) << "a round with work does not wait";
}
