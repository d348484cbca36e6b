/*
 * Takes forms through their life on a scripted desk: building, showing, activation, closing, modal
 * loops and freeing, then the routing of keys and focus. Before ShowModal a test queues an entry
 * with answerNextModal: a script to run on the form, or nullptr when a timer of the test is to end
 * the loop. ShowModal holds up its caller while timers and messages go on, so handlers can open,
 * hide or free forms inside it. Tests that free a form watch it through a life token, because its
 * pointer is then dead. Where the order of events matters, handlers write to one log, and where
 * duration matters, the desk's clock is read.
 */
#include "platform/vcl/Form.h"

#include "Desk.h"
#include "platform/vcl/Keys.h"
#include "platform/vcl/Screen.h"
#include "platform/vcl/Timer.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using lumivox::test::Desk;
using Log = std::vector<std::string>;

namespace {

// A form that logs its life.
TForm* loggedForm(TComponent* Owner, const std::string& Name, Log& L)
{
  auto* F = new TForm(Owner);
  F->Name = Name;
  F->OnCreate = [&L, Name](TObject*) { L.push_back("create " + Name); };
  F->OnShow = [&L, Name](TObject*) { L.push_back("show " + Name); };
  F->OnHide = [&L, Name](TObject*) { L.push_back("hide " + Name); };
  F->OnActivate = [&L, Name](TObject*) { L.push_back("activate " + Name); };
  F->OnDeactivate = [&L, Name](TObject*) { L.push_back("deactivate " + Name); };
  F->OnDestroy = [&L, Name](TObject*) { L.push_back("destroy " + Name); };
  // Raises OnCreate, so the handlers have to be in place before it.
  F->Loaded();
  return F;
}

} // namespace

namespace {

// A form built in code the way the program's forms are: handlers bound
// first, then sizes, then Loaded().
class BuiltForm : public TForm {
public:
  explicit BuiltForm(TComponent* AOwner, Log& L) : TForm(AOwner)
  {
    // Panel is still null when SetBounds is called on the form below, and this handler reads its
    // width. It therefore relies on no OnResize being raised before Loaded().
    OnResize = [&L, this](TObject*) {
      L.push_back("form resized to " + std::to_string(Width()) + " with " +
                  std::to_string(Panel->Width()));
    };
    OnCreate = [&L](TObject*) { L.push_back("created"); };
    SetBounds(0, 0, 400, 300);
    Panel = new TWinControl(this);
    Panel->OnResize = [&L](TObject*) { L.push_back("panel resized"); };
    Panel->SetParent(this);
    Panel->SetBounds(0, 0, 100, 100);
    Timer = new TTimer(this);
    // Comes last: it ends the loading state of the form and of what it owns, and raises OnCreate
    // once everything exists.
    Loaded();
  }
  TWinControl* Panel = nullptr;
  TTimer* Timer = nullptr;
};

} // namespace

TEST(TForm, AFormBeingBuiltRaisesNoOnResizeUntilItIsLoaded)
{
  Log L;
  Desk desk;
  auto* F = new BuiltForm(&desk.app(), L);
  // Setting the bounds of the form and of the panel in the constructor left no entry, neither then
  // nor later.
  EXPECT_EQ(L, (Log{"created"}));
  for (TComponent* C : {static_cast<TComponent*>(F), static_cast<TComponent*>(F->Panel),
                        static_cast<TComponent*>(F->Timer)}) {
    EXPECT_FALSE(C->ComponentState().Contains(csLoading)) << C->ClassName();
    EXPECT_FALSE(C->ComponentState().Contains(csDesigning));
  }
  F->SetWidth(500);
  F->Panel->SetWidth(50);
  // Once loaded, each change of size raises its event at once. The first entry still shows the
  // panel's old width of 100, since the panel is changed after the form.
  EXPECT_EQ(L, (Log{"created", "form resized to 500 with 100", "panel resized"}));
  // Made later, on a loaded owner: not loading.
  EXPECT_FALSE((new TTimer(F))->ComponentState().Contains(csLoading));
}

TEST(TForm, ActivationEventsComeAtEveryActivation)
{
  Log L;
  Desk desk;
  TForm* A = loggedForm(&desk.app(), "a", L);
  TForm* B = loggedForm(&desk.app(), "b", L);
  A->Show();
  B->Show();
  A->Show();
  B->Hide();
  // The second A->Show() finds the form visible already, so it changes the activation and raises
  // no show event. Hiding b, which is no longer active, gives a hide and nothing else.
  EXPECT_EQ(L, (Log{"create a", "create b", "show a", "activate a", "show b", "deactivate a",
                    "activate b", "deactivate b", "activate a", "hide b"}));
  EXPECT_EQ(Screen->ActiveForm(), A);
}

TEST(TForm, TheClientAreaLiesInsideTheFrame)
{
  struct Case {
    const char* what;
    TFormBorderStyle style;
    // The four fields hold the thickness of the frame on each side, not coordinates. A sizeable
    // form of 400 by 300 keeps a client area of 400 - 4 - 4 = 392 by 300 - 23 - 4 = 273.
    TRect insets;
  };
  const Case Cases[] = {
      {"no border", bsNone, {0, 0, 0, 0}},
      {"single", bsSingle, {3, 22, 3, 3}},
      {"sizeable", bsSizeable, {4, 23, 4, 4}},
      {"dialog", bsDialog, {3, 22, 3, 3}},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.what);
    Desk desk;
    auto* F = new TForm(&desk.app());
    F->SetBorderStyle(C.style);
    F->SetBounds(100, 50, 400, 300);
    EXPECT_EQ(F->ClientWidth(), 400 - C.insets.Left - C.insets.Right);
    EXPECT_EQ(F->ClientHeight(), 300 - C.insets.Top - C.insets.Bottom);
    EXPECT_EQ(F->ClientOrigin(), (TPoint{100 + C.insets.Left, 50 + C.insets.Top}));
    // The other way round: the frame is added to the client width asked for, so a sizeable form
    // becomes 200 + 8 = 208 wide.
    F->SetClientWidth(200);
    EXPECT_EQ(F->Width(), 200 + C.insets.Left + C.insets.Right);
  }
}

TEST(TForm, AutoSizeFitsTheClientAreaToTheChildren)
{
  Desk desk;
  auto* F = new TForm(&desk.app());
  F->SetBorderStyle(bsDialog);
  F->SetAutoSize(true);
  auto* A = desk.place<TGraphicControl>(*F, 0, 0, 512, 256);
  desk.place<TGraphicControl>(*F, 0, 256, 256, 256);
  // The client area reaches to the farthest edges of the children: 512 to the right from the
  // first, and 256 + 256 = 512 down from the second.
  EXPECT_EQ(F->ClientWidth(), 512);
  EXPECT_EQ(F->ClientHeight(), 512);
  // A change to a child after placing it fits the form again without a further call.
  A->SetWidth(600);
  EXPECT_EQ(F->ClientWidth(), 600);
}

TEST(TForm, ScreenCentreAndMaximisedPlaceTheForm)
{
  Desk desk(1024, 768);
  auto* F = new TForm(&desk.app());
  F->SetBounds(0, 0, 400, 300);
  F->Position = poScreenCenter;
  F->Show();
  // Half of what the form leaves free on each axis: (1024 - 400) / 2 = 312 and (768 - 300) / 2 =
  // 234.
  EXPECT_EQ(F->BoundsRect(), (TRect{312, 234, 712, 534}));
  F->SetWindowState(wsMaximized);
  EXPECT_EQ(F->BoundsRect(), (TRect{0, 0, 1024, 768}));
  // The bounds from before maximising were kept, and they come back without centring the form
  // anew.
  F->SetWindowState(wsNormal);
  EXPECT_EQ(F->BoundsRect(), (TRect{312, 234, 712, 534}));
  // Maximised, minimised, then normal: back to the bounds it had.
  F->SetWindowState(wsMaximized);
  // Minimising from the maximised state must not replace the remembered bounds with those of the
  // full screen.
  F->SetWindowState(wsMinimized);
  // A minimised form counts as visible but is not on the screen, so the two questions have
  // different answers.
  EXPECT_FALSE(F->onScreen());
  EXPECT_TRUE(F->Visible());
  F->SetWindowState(wsNormal);
  EXPECT_EQ(F->BoundsRect(), (TRect{312, 234, 712, 534}));
  EXPECT_TRUE(F->onScreen());
}

TEST(TForm, AFormShownReachingOffTheScreenIsMovedOntoIt)
{
  struct Case {
    const char* what;
    TRect bounds;
    TRect shown;
  } cases[] = {
      {"wholly on the screen stays", {100, 100, 500, 400}, {100, 100, 500, 400}},
      {"the whole screen stays", {0, 0, 1024, 768}, {0, 0, 1024, 768}},
      {"off the right and bottom", {900, 700, 1300, 1000}, {624, 468, 1024, 768}},
      {"off the left and top", {-50, -20, 350, 280}, {0, 0, 400, 300}},
      {"wider than the screen", {-100, 100, 1200, 400}, {0, 100, 1024, 400}},
      {"larger than the screen both ways", {10, 10, 2010, 1510}, {0, 0, 1024, 768}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The rule is checked by itself first, and then Show() must give the same result. A form that
    // fits is moved and keeps its size: 400 wide and reaching to 1300, it goes to 1024 - 400 =
    // 624. One that is too wide is cut to the screen and starts at 0.
    EXPECT_EQ(lumivox::placedOnScreen(c.bounds, 1024, 768), c.shown);
    Desk desk(1024, 768);
    auto* F = new TForm(&desk.app());
    F->SetBoundsRect(c.bounds);
    F->Loaded();
    F->Show();
    EXPECT_EQ(F->BoundsRect(), c.shown);
  }
}

TEST(TForm, AFormCentredOnItsOwnerIsStillWhollyOnTheScreen)
{
  Desk desk(1280, 1024);
  auto* Owner = new TForm(&desk.app());
  Owner->SetBounds(1000, 800, 280, 224);
  Owner->Loaded();
  Owner->Show();
  auto* Dialog = new TForm(Owner);
  Dialog->SetBounds(0, 0, 600, 400);
  Dialog->Position = poOwnerFormCenter;
  Dialog->Loaded();
  Dialog->Show();
  // Centring alone would put the left edge at 1140 - 300 = 840 and the top at 912 - 200 = 712,
  // which reaches to 1440 and 1112. Moved back onto the screen, the form starts at 1280 - 600 =
  // 680 and 1024 - 400 = 624.
  EXPECT_EQ(Dialog->BoundsRect(), (TRect{680, 624, 1280, 1024}));
}

TEST(TForm, CloseAsksOnCloseQueryThenActsAsOnCloseSays)
{
  struct Case {
    const char* what;
    bool canClose;
    TCloseAction action;
    bool visibleAfter;
    bool freedAfterRound;
  };
  const Case Cases[] = {
      {"vetoed", false, caHide, true, false},
      {"hidden", true, caHide, false, false},
      {"kept", true, caNone, true, false},
      {"freed at the end of the round", true, caFree, true, true},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.what);
    Log L;
    Desk desk;
    desk.form(); // the main form; the one closed is another
    TForm* F = loggedForm(&desk.app(), "f", L);
    F->OnCloseQuery = [&](TObject*, bool& CanClose) { CanClose = C.canClose; };
    F->OnClose = [&](TObject*, TCloseAction& Action) {
      // The handler is offered caHide and may replace it. In the vetoed case OnClose has no say in
      // the outcome, and the form stays visible.
      EXPECT_EQ(Action, caHide);
      Action = C.action;
    };
    F->Show();
    const auto Life = F->lifeToken();
    F->Close();
    // With caFree too the form outlives Close(), since its own handlers may still be running. It
    // goes in the round that advance(0) runs.
    EXPECT_FALSE(Life.expired());
    EXPECT_EQ(F->Visible(), C.visibleAfter);
    desk.advance(0);
    EXPECT_EQ(Life.expired(), C.freedAfterRound);
    // When the form is freed, OnDestroy is the last event it raises; in the other cases it has not
    // been raised yet.
    EXPECT_EQ(L.back() == "destroy f", C.freedAfterRound);
  }
}

TEST(TForm, ClosingTheMainFormEndsTheApplication)
{
  Desk desk;
  TForm* Main = nullptr;
  desk.app().CreateForm(Main);
  TForm* Other = nullptr;
  desk.app().CreateForm(Other);
  EXPECT_EQ(desk.app().MainForm(), Main);
  // Closing a form that is not the main form leaves the application running.
  Other->Close();
  EXPECT_FALSE(desk.app().Terminated());
  Main->Close();
  EXPECT_TRUE(desk.app().Terminated());
}

TEST(TForm, RunShowsTheMainFormAndReturnsOnceItIsClosed)
{
  Desk desk;
  TForm* Main = nullptr;
  desk.app().CreateForm(Main);
  bool Shown = false;
  Main->OnShow = [&](TObject*) { Shown = true; };
  auto* Closer = new TTimer(Main);
  Closer->SetInterval(2000);
  // The handler calls Close() from inside the loop that Run() is in, and Run() returns to the test
  // afterwards.
  Closer->OnTimer = [&](TObject*) { Main->Close(); };
  desk.app().Run();
  EXPECT_TRUE(Shown);
  // Run() passes the time itself by waiting for the timer, and it ends at the very tick that
  // closed the form.
  EXPECT_EQ(desk.clock().nowMs(), 2000);
}

TEST(TForm, ShowModalRunsUntilModalResultIsSet)
{
  Log L;
  Desk desk;
  TForm* Main = loggedForm(&desk.app(), "main", L);
  Main->Show();
  TForm* Dialog = loggedForm(&desk.app(), "dialog", L);
  desk.answerNextModal([](TForm& F) { F.ModalResult = mrYes; });
  // Drops the entries from creating and showing the main form, so the log covers the modal run
  // alone.
  L.clear();
  EXPECT_EQ(Dialog->ShowModal(), mrYes);
  EXPECT_FALSE(Dialog->Visible());
  EXPECT_EQ(Screen->ActiveForm(), Main);
  // The dialog is deactivated and hidden before the main form is activated again, and all of it
  // happens before ShowModal returns.
  EXPECT_EQ(L, (Log{"show dialog", "deactivate main", "activate dialog", "deactivate dialog",
                    "hide dialog", "activate main"}));
}

TEST(TForm, TheCloseBoxOfAModalFormGivesCancel)
{
  Desk desk;
  auto* Dialog = new TForm(&desk.app());
  bool Asked = false;
  Dialog->OnCloseQuery = [&](TObject*, bool&) { Asked = true; };
  // Closes the form the way its close box does. The query is asked on this path too, and the
  // outcome is mrCancel without the script setting a result.
  desk.answerNextModal([&](TForm& F) { desk.closeBox(F); });
  EXPECT_EQ(Dialog->ShowModal(), mrCancel);
  EXPECT_TRUE(Asked);
}

TEST(TForm, AModalFormFreedWhileItRunsEndsItsLoop)
{
  Desk desk;
  auto* Outer = new TForm(&desk.app());
  auto* Inner = new TForm(&desk.app());
  TModalResult InnerResult = mrNone;
  auto* Open = new TTimer(Outer);
  Open->SetInterval(100);
  Open->OnTimer = [&](TObject*) {
    // Switched off before the nested loop starts, or the timer would tick inside it and call
    // ShowModal on the same form again.
    Open->SetEnabled(false);
    InnerResult = Inner->ShowModal();
  };
  auto* Killer = new TTimer(&desk.app());
  Killer->SetInterval(300);
  Killer->OnTimer = [&](TObject*) {
    // One tick is enough: another would use Inner after it has been freed.
    Killer->SetEnabled(false);
    Inner->Free();
  };
  auto* Finish = new TTimer(Outer);
  Finish->SetInterval(500);
  // Belongs to the outer form and ticks at 500, after the inner form is gone. The outer loop can
  // end with mrOk here only if it survived the inner one.
  Finish->OnTimer = [&](TObject*) { Outer->ModalResult = mrOk; };
  desk.answerNextModal(nullptr);
  desk.answerNextModal(nullptr);
  EXPECT_EQ(Outer->ShowModal(), mrOk);
  // Freed at 300 in the middle of its own ShowModal, the inner form can no longer give a result,
  // so the call returns mrCancel.
  EXPECT_EQ(InnerResult, mrCancel);
  EXPECT_EQ(desk.clock().nowMs(), 500);
}

TEST(TForm, AModalFormHiddenWhileItRunsEndsWithCancel)
{
  Desk desk;
  auto* Dialog = new TForm(&desk.app());
  auto* Hider = new TTimer(Dialog);
  Hider->SetInterval(100);
  Hider->OnTimer = [&](TObject*) { Dialog->Hide(); };
  desk.answerNextModal(nullptr);
  // Hiding sets no result, so the loop has to notice that the form is no longer visible and end by
  // itself.
  EXPECT_EQ(Dialog->ShowModal(), mrCancel);
}

TEST(TForm, AFormFreedByItsOwnCloseHandlersIsNotTouchedAgain)
{
  struct Case {
    const char* what;
    bool modal;
    bool inCloseQuery; // else in OnClose, which also keeps the form (caNone)
  };
  const Case Cases[] = {
      {"modal, freed asking", true, true},
      {"modal, freed closing", true, false},
      {"shown, freed asking", false, true},
      {"shown, freed closing", false, false},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.what);
    Desk desk;
    desk.form();
    auto* Dialog = new TForm(&desk.app());
    // Taken while the form lives, since the pointer is dead after ShowModal or Close().
    const auto Life = Dialog->lifeToken();
    if (C.inCloseQuery)
      Dialog->OnCloseQuery = [](TObject* Sender, bool&) { static_cast<TForm*>(Sender)->Free(); };
    else
      Dialog->OnClose = [](TObject* Sender, TCloseAction& Action) {
        // The action asks for the form to be kept while the next line frees it. The closing code
        // must therefore check that the form still exists before it acts on the answer.
        Action = caNone;
        static_cast<TForm*>(Sender)->Free();
      };
    if (C.modal) {
      desk.answerNextModal([](TForm& F) { F.ModalResult = mrOk; });
      // The script set mrOk, but the result went with the form, and the caller gets mrCancel.
      EXPECT_EQ(Dialog->ShowModal(), mrCancel);
    } else {
      Dialog->Show();
      Dialog->Close();
    }
    EXPECT_TRUE(Life.expired());
    desk.advance(10); // the loop goes on without it
  }
}

TEST(TForm, ARefusedCloseQueryKeepsTheModalLoopRunning)
{
  Desk desk;
  auto* Dialog = new TForm(&desk.app());
  int Refusals = 1;
  // Refuses once: the first query compares 1 with 0, gives false and leaves 0, so the second query
  // is accepted.
  Dialog->OnCloseQuery = [&](TObject*, bool& CanClose) { CanClose = Refusals-- <= 0; };
  auto* Again = new TTimer(Dialog);
  Again->SetInterval(100);
  // The refused mrNo does not end the loop. The tick at 100 sets a new result, which leads to a
  // second query and is the one returned.
  Again->OnTimer = [&](TObject*) { Dialog->ModalResult = mrOk; };
  desk.answerNextModal([](TForm& F) { F.ModalResult = mrNo; });
  EXPECT_EQ(Dialog->ShowModal(), mrOk);
}

TEST(TForm, ModalFormsNestTwoDeepWithTimersRunning)
{
  Desk desk;
  desk.form();
  auto* First = new TForm(&desk.app());
  First->Name = "First";
  auto* Second = new TForm(&desk.app());
  Second->Name = "Second";
  int Ticks = 0;
  auto* Clock = new TTimer(&desk.app());
  Clock->SetInterval(100);
  Clock->OnTimer = [&](TObject*) { ++Ticks; };
  TModalResult Inner = mrNone;
  // The first dialog opens the second after 300 ms of its own timer; the
  // second is answered after 500 ms more; then the first after 200 more.
  auto* OpenSecond = new TTimer(First);
  OpenSecond->SetInterval(300);
  OpenSecond->OnTimer = [&](TObject*) {
    // Keeps the timer from opening the second form again while the nested ShowModal is running.
    OpenSecond->SetEnabled(false);
    Inner = Second->ShowModal();
    // The first form takes input again as soon as the nested call has returned, while its own loop
    // is still going.
    EXPECT_TRUE(desk.app().acceptsInput(First));
    // Made at this point so that its 200 count from the end of the second form: 300 + 500 + 200 =
    // 1000 in all, which also gives the 10 ticks of Clock.
    auto* Finish = new TTimer(First);
    Finish->SetInterval(200);
    Finish->OnTimer = [&](TObject*) { First->ModalResult = mrOk; };
  };
  auto* AnswerSecond = new TTimer(Second);
  // Held back until the second form shows. Started now, its 500 would run out 500 after the start
  // and not 800.
  AnswerSecond->SetEnabled(false);
  AnswerSecond->SetInterval(500);
  AnswerSecond->OnTimer = [&](TObject*) { Second->ModalResult = mrNo; };
  Second->OnShow = [&](TObject*) {
    // By the time OnShow runs, the form behind has already stopped taking input.
    EXPECT_FALSE(desk.app().acceptsInput(First));
    AnswerSecond->SetEnabled(true);
  };
  desk.answerNextModal(nullptr);
  desk.answerNextModal(nullptr);
  const std::int64_t Start = desk.clock().nowMs();
  EXPECT_EQ(First->ShowModal(), mrOk);
  EXPECT_EQ(Inner, mrNo);
  EXPECT_EQ(desk.clock().nowMs() - Start, 1000);
  EXPECT_EQ(Ticks, 10);
  EXPECT_EQ(desk.modalsShown(), 2);
}

TEST(TForm, AModalFormNobodyAnswersFailsInsteadOfHanging)
{
  Desk desk;
  auto* Dialog = new TForm(&desk.app());
  Dialog->Name = "Forgotten";
  TModalResult Result = mrNone;
  // Nothing was queued for this form, so ShowModal reports a failure and returns, where a real
  // loop would wait for a user.
  EXPECT_NONFATAL_FAILURE(Result = Dialog->ShowModal(), "scripted none");
  EXPECT_EQ(Result, mrCancel);
}

TEST(TForm, WhileAModalFormRunsTheOthersTakeNoPointer)
{
  Log L;
  Desk desk;
  auto* Behind = desk.place<TGraphicControl>(0, 0, 200, 200);
  Behind->OnMouseEnter = [&](TObject*) { L.push_back("enter behind"); };
  Behind->OnMouseLeave = [&](TObject*) { L.push_back("leave behind"); };
  auto* Dialog = new TForm(&desk.app());
  Dialog->SetBorderStyle(bsNone);
  Dialog->SetBounds(500, 500, 100, 100);
  auto* Answer = desk.place<TGraphicControl>(*Dialog, 0, 0, 100, 100);
  Answer->OnClick = [&](TObject*) { Dialog->ModalResult = mrOk; };
  desk.moveTo(Behind);
  // Runs inside the modal loop. Both moves pass over Behind, whose form takes no input for now, so
  // neither may log an entry; the click on Answer then ends the loop.
  desk.answerNextModal([&](TForm&) {
    desk.moveTo(10, 10);
    desk.moveTo(20, 20);
    desk.click(Answer);
  });
  EXPECT_EQ(Dialog->ShowModal(), mrOk);
  desk.moveTo(Behind);
  // Opening the dialog takes the pointer away from Behind once. The second enter comes from the
  // move made after the loop has ended.
  EXPECT_EQ(L, (Log{"enter behind", "leave behind", "enter behind"}));
}

TEST(TForm, AModalFormOpenedOnEnteringAControlKeepsThePointerStoryStraight)
{
  Log L;
  Desk desk;
  auto* Button = desk.place<TGraphicControl>(0, 0, 100, 100);
  auto* Dialog = new TForm(&desk.app());
  Dialog->SetBorderStyle(bsNone);
  Dialog->SetBounds(500, 500, 100, 100);
  auto* Answer = desk.place<TGraphicControl>(*Dialog, 0, 0, 100, 100);
  Answer->OnMouseEnter = [&](TObject*) { L.push_back("enter answer"); };
  Answer->OnMouseLeave = [&](TObject*) { L.push_back("leave answer"); };
  Answer->OnClick = [&](TObject*) { Dialog->ModalResult = mrOk; };
  int Asked = 0;
  Button->OnMouseEnter = [&](TObject*) {
    L.push_back("enter button");
    // The button is entered again after the dialog has closed. Without this count that would open
    // the dialog a second time, with no answer queued for it.
    if (++Asked == 1) {
      L.push_back(Dialog->ShowModal() == mrOk ? "answered" : "not answered");
    }
  };
  Button->OnMouseLeave = [&](TObject*) { L.push_back("leave button"); };
  desk.answerNextModal([&](TForm&) { desk.click(Answer); });
  desk.moveTo(Button);
  desk.moveTo(Button); // the pointer never left it, but the dialog came between
  // The button is left while its own enter handler is still waiting in ShowModal, so that entry
  // stands before "answered". The answer control is left after the dialog has gone.
  EXPECT_EQ(L, (Log{"enter button", "leave button", "enter answer", "answered", "leave answer",
                    "enter button"}));
}

TEST(TForm, AModalFormLiesAboveAStayOnTopForm)
{
  Desk desk;
  TForm& Main = desk.form();
  Main.FormStyle = fsStayOnTop;
  auto* Dialog = new TForm(&desk.app());
  Dialog->SetBorderStyle(bsNone);
  Dialog->SetBounds(100, 100, 200, 200);
  auto* Answer = desk.place<TGraphicControl>(*Dialog, 0, 0, 200, 200);
  Answer->OnClick = [&](TObject*) { Dialog->ModalResult = mrOk; };
  desk.answerNextModal([&](TForm&) {
    // Both forms cover this point. The modal form has to be found first even though the main form
    // is set to stay on top, or the click below would miss the answer.
    EXPECT_EQ(Screen->formAt(TPoint{150, 150}), Dialog);
    desk.click(Answer);
  });
  EXPECT_EQ(Dialog->ShowModal(), mrOk);
  Dialog->Show(); // shown without a modal loop it lies below again
  EXPECT_EQ(Screen->formAt(TPoint{150, 150}), &Main);
}

TEST(TForm, AFormOwnedByTheModalFormWorksAboveIt)
{
  Desk desk;
  desk.form();
  auto* Dialog = new TForm(&desk.app());
  Dialog->SetBorderStyle(bsNone);
  Dialog->SetBounds(100, 100, 300, 300);
  auto* Field = desk.place<TWinControl>(*Dialog, 0, 0, 300, 300);
  // A drop-down list of a control on the dialog, shown over it.
  auto* List = new TForm(Field);
  List->SetBorderStyle(bsNone);
  // Lies wholly within the dialog's area, so the click at 200, 200 could hit either form and shows
  // which is on top.
  List->SetBounds(150, 150, 100, 100);
  auto* Item = desk.place<TGraphicControl>(*List, 0, 0, 100, 100);
  int Picked = 0;
  Item->OnClick = [&](TObject*) { ++Picked; };
  auto* Stranger = new TForm(&desk.app());
  Stranger->SetBorderStyle(bsNone);
  Stranger->SetBounds(500, 500, 100, 100);
  Stranger->FormStyle = fsStayOnTop;
  Stranger->Show();
  desk.answerNextModal([&](TForm& F) {
    List->Show();
    // List belongs to Field, a control on the dialog, and so still takes input while the dialog is
    // modal. Stranger is owned by the application and is shut out, though it stays on top.
    EXPECT_TRUE(desk.app().acceptsInput(List));
    EXPECT_FALSE(desk.app().acceptsInput(Stranger));
    EXPECT_EQ(Screen->formAt(TPoint{200, 200}), List);
    desk.click(200, 200);
    F.ModalResult = mrOk;
  });
  EXPECT_EQ(Dialog->ShowModal(), mrOk);
  EXPECT_EQ(Picked, 1);
}

TEST(TForm, KeysGoToTheActiveControlAfterAPreviewingForm)
{
  struct Case {
    const char* what;
    bool preview;
    bool formConsumes;
    // Whether the focused control sets the key to 0.
    bool controlConsumes;
    Log expected;
  };
  const Case Cases[] = {
      {"no preview", false, false, false, {"control down 13", "control press 13", "control up 13"}},
      {"preview sees it first",
       true,
       false,
       false,
       {"form down 13", "control down 13", "form press 13", "control press 13", "form up 13",
        "control up 13"}},
      // A consumed key goes no further; its character still comes.
      {"the form consumes it", true, true, false, {"form down 13", "form press 13", "form up 13"}},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.what);
    Log L;
    Desk desk;
    TForm& F = desk.form();
    F.KeyPreview = C.preview;
    auto* Edit = desk.place<TWinControl>(0, 0, 100, 20);
    // Keys go to the active control, so it has to have the focus before a key is sent.
    Edit->SetFocus();
    ASSERT_EQ(F.ActiveControl(), Edit);
    // Gives a form or a control the same three key handlers. Who and Consume are copied because
    // they are gone by the time a key comes; the log is shared by reference.
    auto watchKeys = [&L](TWinControl* W, const std::string& Who, bool Consume) {
      // The key comes by reference, and a handler consumes it by setting it to 0. When the form
      // does so, the control is not told of the key.
      W->OnKeyDown = [&L, Who, Consume](TObject*, WORD& Key, TShiftState) {
        L.push_back(Who + " down " + std::to_string(Key));
        if (Consume)
          Key = 0;
      };
      W->OnKeyUp = [&L, Who, Consume](TObject*, WORD& Key, TShiftState) {
        L.push_back(Who + " up " + std::to_string(Key));
        if (Consume)
          Key = 0;
      };
      W->OnKeyPress = [&L, Who, Consume](TObject*, char& Key) {
        L.push_back(Who + " press " + std::to_string(static_cast<int>(Key)));
        if (Consume)
          Key = 0;
      };
    };
    watchKeys(&F, "form", C.formConsumes);
    watchKeys(Edit, "control", C.controlConsumes);
    desk.key(VK_RETURN);
    EXPECT_EQ(L, C.expected);
  }
}

TEST(TForm, AKeyPressHandlerMayRewriteTheCharacter)
{
  Desk desk;
  TForm& F = desk.form();
  F.KeyPreview = true;
  // The form previews the character and changes it by reference, so the control receives what the
  // form left in it.
  F.OnKeyPress = [](TObject*, char& Key) {
    if (Key == 'a')
      Key = 'b';
  };
  auto* Edit = desk.place<TWinControl>(0, 0, 100, 20);
  Edit->SetFocus();
  std::string Typed;
  TShiftState Seen;
  Edit->OnKeyPress = [&](TObject*, char& Key) { Typed += Key; };
  Edit->OnKeyDown = [&](TObject*, WORD& Key, TShiftState Shift) {
    // Key-down reports a letter by its upper-case code, so 'a' and 'A' both match here. The second
    // overwrites Seen, which then holds the state with Shift.
    if (Key == 'A')
      Seen = Shift;
  };
  desk.type("aA1 ");
  // The comparison is exact: 'a' turns into 'b' while 'A', '1' and the space pass unchanged.
  EXPECT_EQ(Typed, "bA1 ");
  EXPECT_TRUE(Seen.Contains(ssShift));
  desk.key('P', TShiftState() << ssCtrl);
  // Ctrl with a letter types a control character, the letter's place in the alphabet: P is the
  // sixteenth, hence 0x10.
  EXPECT_EQ(Typed.back(), '\x10');
}

namespace {

// Presses itself on Enter, as a dialog's default button does.
class DefaultButton : public TWinControl {
public:
  using TWinControl::TWinControl;
  int Pressed = 0;

protected:
  void Dispatch(TMessage& Message) override
  {
    // The result 1 reports the key as taken. A different key, or a different message, goes on to
    // the base class.
    if (Message.Msg == CM_DIALOGKEY && Message.WParam == VK_RETURN) {
      ++Pressed;
      Message.Result = 1;
      return;
    }
    TWinControl::Dispatch(Message);
  }
};

// Keeps Tab for itself, as a memo that takes tabs does.
class TabTaker : public TWinControl {
public:
  using TWinControl::TWinControl;

protected:
  void Dispatch(TMessage& Message) override
  {
    // The answer tells the form that this control wants Tab for itself, so the form leaves the
    // focus where it is.
    if (Message.Msg == WM_GETDLGCODE) {
      Message.Result = DLGC_WANTTAB;
      return;
    }
    TWinControl::Dispatch(Message);
  }
};

} // namespace

TEST(TForm, TabMovesTheFocusAlongTheTabStopsInTabOrder)
{
  Desk desk;
  auto* First = desk.place<TWinControl>(0, 0, 100, 20);
  auto* Panel = desk.place<TWinControl>(0, 30, 300, 100);
  auto* Inner = desk.place<TWinControl>(*Panel, 0, 0, 100, 20);
  auto* Hidden = desk.place<TWinControl>(0, 140, 100, 20);
  auto* Last = desk.place<TWinControl>(0, 170, 100, 20);
  for (TWinControl* W : {First, Panel, Inner, Hidden, Last})
    W->TabStop = true;
  Panel->TabStop = false; // a container: its children are stops
  // It still has TabStop set, but a control that cannot take the focus is passed over.
  Hidden->Hide();
  Last->TabOrder = -1; // before everything else on the form
  std::string Typed;
  for (TWinControl* W : {First, Inner, Last})
    W->OnKeyPress = [&Typed](TObject*, char& Key) { Typed += Key; };
  First->SetFocus();
  // Each step starts from the control that the step before focused. Inner follows First although
  // it sits in the panel, and Last comes ahead of First because of its order of -1, so Shift+Tab
  // from First goes back to it.
  const std::pair<TShiftState, TWinControl*> Steps[] = {
      {TShiftState(), Inner},
      {TShiftState(), Last}, // wraps round to the lowest tab order
      {TShiftState(), First},
      {TShiftState() << ssShift, Last},
  };
  for (const auto& [Shift, Expected] : Steps) {
    desk.key(VK_TAB, Shift);
    EXPECT_EQ(desk.form().ActiveControl(), Expected);
  }
  EXPECT_EQ(Typed, ""); // the tab character went nowhere
}

TEST(TForm, AControlThatWantsTabKeepsIt)
{
  Desk desk;
  auto* Memo = desk.place<TabTaker>(0, 0, 100, 50);
  auto* Other = desk.place<TWinControl>(0, 60, 100, 20);
  Memo->TabStop = Other->TabStop = true;
  std::string Typed;
  Memo->OnKeyPress = [&Typed](TObject*, char& Key) { Typed += Key; };
  Memo->SetFocus();
  // Other is a tab stop as well and would get the focus if the memo did not ask for the key.
  desk.key(VK_TAB);
  EXPECT_EQ(desk.form().ActiveControl(), Memo);
  EXPECT_EQ(Typed, "\t");
}

TEST(TForm, EnterLeftAloneByTheFocusedControlGoesToTheDefaultButton)
{
  Desk desk;
  auto* Edit = desk.place<TWinControl>(0, 0, 100, 20);
  auto* Ok = desk.place<DefaultButton>(0, 30, 100, 20);
  std::string Typed;
  Edit->OnKeyPress = [&Typed](TObject*, char& Key) { Typed += Key; };
  Edit->SetFocus();
  desk.key(VK_RETURN);
  // The focus is in Edit, which leaves the key alone, so it is offered to the button. Once the
  // button has taken it, no character is typed into Edit.
  EXPECT_EQ(Ok->Pressed, 1);
  EXPECT_EQ(Typed, "");
  // Taken by the control itself, it goes no further.
  Edit->OnKeyDown = [](TObject*, WORD& Key, TShiftState) { Key = 0; };
  desk.key(VK_RETURN);
  EXPECT_EQ(Ok->Pressed, 1);
  // Setting the key to 0 on key-down keeps it from the button, yet the character still arrives in
  // Edit.
  EXPECT_EQ(Typed, "\r");
}

TEST(TForm, FocusMovesWithOnExitAndOnEnter)
{
  Log L;
  Desk desk;
  auto* A = desk.place<TWinControl>(0, 0, 100, 20);
  auto* B = desk.place<TWinControl>(0, 30, 100, 20);
  B->TabStop = true;
  for (auto [W, N] : {std::pair{A, "a"}, std::pair{B, "b"}}) {
    // A string of its own for each pass, so the handlers can copy it.
    const std::string Name = N;
    W->OnEnter = [&L, Name](TObject*) { L.push_back("enter " + Name); };
    W->OnExit = [&L, Name](TObject*) { L.push_back("exit " + Name); };
  }
  A->SetFocus();
  EXPECT_TRUE(A->Focused());
  desk.click(B); // a tab stop takes the focus on a press
  EXPECT_TRUE(B->Focused());
  B->Hide();
  EXPECT_FALSE(B->CanFocus());
  A->SetEnabled(false);
  A->SetFocus(); // cannot: nothing changes
  // The focus stays with b although it is hidden and can no longer take it. Neither hiding it nor
  // the failed SetFocus on a raises an event, so the log ends with "enter b".
  EXPECT_EQ(desk.form().ActiveControl(), B);
  EXPECT_EQ(L, (Log{"enter a", "exit a", "enter b"}));
}
