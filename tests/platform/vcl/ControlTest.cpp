/*
 * Moves a scripted pointer over controls and checks which events each gets and in what order, then
 * covers coordinates, inherited colour and font, alignment and resizing. The controls of a test
 * share one log, so comparing it with the expected entries also proves the order between controls.
 * That log is declared before the desk and therefore outlives the controls that write to it.
 * Hiding, moving or restacking a control under a resting pointer takes effect in the next round,
 * which is why such changes are followed by advance(0).
 */
#include "platform/vcl/Control.h"

#include "Desk.h"
#include "platform/vcl/Mouse.h"
#include "platform/vcl/WinControl.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using lumivox::test::Desk;

namespace {

// Writes what the pointer does to it into a log, as "enter a", "leave a",
// "click a", "down a right" and "up a".
template <class Base> Base* watched(Base* C, const std::string& Name, std::vector<std::string>& Log)
{
  C->Name = Name;
  // Each handler keeps its own copy of Name, because the argument may be gone when an event comes.
  // The log is captured by reference and has to outlive the control.
  C->OnMouseEnter = [&Log, Name](TObject*) { Log.push_back("enter " + Name); };
  C->OnMouseLeave = [&Log, Name](TObject*) { Log.push_back("leave " + Name); };
  C->OnClick = [&Log, Name](TObject*) { Log.push_back("click " + Name); };
  C->OnDblClick = [&Log, Name](TObject*) { Log.push_back("double " + Name); };
  C->OnMouseDown = [&Log, Name](TObject*, TMouseButton B, TShiftState, int, int) {
    Log.push_back("down " + Name + (B == mbRight ? " right" : ""));
  };
  C->OnMouseUp = [&Log, Name](TObject*, TMouseButton B, TShiftState, int, int) {
    Log.push_back("up " + Name + (B == mbRight ? " right" : ""));
  };
  // Returns the control it was given, so a call can wrap desk.place() and keep the exact type.
  return C;
}

using Log = std::vector<std::string>;

// Takes the pointer notifications itself, as the dwell buttons do.
class Taker : public TGraphicControl {
public:
  using TGraphicControl::TGraphicControl;
  int Entered = 0;
  int Left = 0;

protected:
  void Dispatch(TMessage& Message) override
  {
    // Returning without calling the base class keeps the notification from the code that would
    // raise OnMouseEnter.
    if (Message.Msg == CM_MOUSEENTER) {
      ++Entered;
      return;
    }
    if (Message.Msg == CM_MOUSELEAVE) {
      ++Left;
      return;
    }
    TGraphicControl::Dispatch(Message);
  }
};

} // namespace

TEST(TControl, LeaveComesBeforeEnterBetweenTwoAdjacentControls)
{
  Log L;
  Desk desk;
  // The two controls touch without overlapping: a covers x from 0 to 99, and b begins at 100.
  auto* A = watched(desk.place<TGraphicControl>(0, 0, 100, 50), "a", L);
  auto* B = watched(desk.place<TGraphicControl>(100, 0, 100, 50), "b", L);
  desk.moveTo(A);
  desk.moveTo(99, 10); // still a: its right edge is outside it
  desk.moveTo(100, 10);
  desk.moveTo(B); // a move within b says nothing
  desk.moveTo(500, 500);
  EXPECT_EQ(L, (Log{"enter a", "leave a", "enter b", "leave b"}));
}

TEST(TControl, AControlThatHidesUnderTheRestingPointerHandsOverToTheOneBeneath)
{
  Log L;
  Desk desk;
  auto* Below = watched(desk.place<TGraphicControl>(0, 0, 200, 200), "below", L);
  auto* Top = watched(desk.place<TGraphicControl>(50, 50, 100, 100), "top", L);
  // Replaces the click handler that watched() installed, so it has to log the click itself.
  Top->OnClick = [&](TObject*) {
    L.push_back("click top");
    Top->Hide();
  };
  desk.moveTo(Top);
  desk.click();
  // Shown again under the resting pointer: it takes the pointer back.
  Top->Show();
  desk.advance(0);
  (void)Below;
  // The release still goes to top, the control that was pressed, although its click handler has
  // hidden it by then. The leave follows once the pointer is looked up again.
  EXPECT_EQ(L, (Log{"enter top", "down top", "click top", "up top", "leave top", "enter below",
                    "leave below", "enter top"}));
}

TEST(TControl, AControlThatTakesTheEnterNotificationRaisesNoOnMouseEnter)
{
  Desk desk;
  auto* T = desk.place<Taker>(0, 0, 100, 100);
  int Events = 0;
  // Both handlers are set to show that they stay silent, since Taker keeps the two notifications
  // for itself.
  T->OnMouseEnter = [&](TObject*) { ++Events; };
  T->OnMouseLeave = [&](TObject*) { ++Events; };
  desk.moveTo(T);
  desk.moveTo(300, 300);
  EXPECT_EQ(T->Entered, 1);
  EXPECT_EQ(T->Left, 1);
  EXPECT_EQ(Events, 0);
}

TEST(TControl, AClickIsAPressAndAReleaseOnTheSameControl)
{
  struct Case {
    const char* what;
    TMouseButton button;
    // The pointer moves to b between the press and the release.
    bool releaseOnOther;
    Log expected;
  };
  const Case Cases[] = {
      {"left on one control", mbLeft, false, {"enter a", "down a", "click a", "up a"}},
      // The pressed control keeps the release; it was not released on it.
      {"left dragged off", mbLeft, true, {"enter a", "down a", "leave a", "enter b", "up a"}},
      {"right button", mbRight, false, {"enter a", "down a right", "up a right"}},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.what);
    Log L;
    // Each case gets its own desk and log, so no pointer position or held button carries over from
    // the case before.
    Desk desk;
    auto* A = watched(desk.place<TGraphicControl>(0, 0, 100, 100), "a", L);
    auto* B = watched(desk.place<TGraphicControl>(100, 0, 100, 100), "b", L);
    desk.moveTo(A);
    desk.press(C.button);
    if (C.releaseOnOther)
      desk.moveTo(B);
    desk.release(C.button);
    EXPECT_EQ(L, C.expected);
  }
}

TEST(TControl, ADoubleClickClicksOnceThenRaisesOnDblClick)
{
  Log L;
  Desk desk;
  auto* A = watched(desk.place<TGraphicControl>(0, 0, 100, 100), "a", L);
  desk.doubleClick(A);
  // The second press raises OnDblClick in place of OnClick, and raises it before its own
  // OnMouseDown.
  EXPECT_EQ(L, (Log{"enter a", "down a", "click a", "up a", "double a", "down a", "up a"}));
}

TEST(TControl, ThePointerFindsTheTopmostVisibleEnabledControl)
{
  struct Case {
    const char* what;
    bool winBelow; // the lower control is windowed, the upper graphic
    bool upperEnabled;
    bool upperVisible;
    const char* expected;
  };
  const Case Cases[] = {
      {"later child above", false, true, true, "enter upper"},
      {"windowed above graphic whatever the order", true, true, true, "enter lower"},
      {"disabled passes through", false, false, true, "enter lower"},
      {"hidden passes through", false, true, false, "enter lower"},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.what);
    Log L;
    Desk desk;
    // The cast gives both branches of the conditional the same type, TControl*.
    TControl* Lower = C.winBelow ? static_cast<TControl*>(desk.place<TWinControl>(0, 0, 100, 100))
                                 : desk.place<TGraphicControl>(0, 0, 100, 100);
    // Fills the same rectangle as the lower control, so the one entered shows which of them the
    // pointer finds.
    auto* Upper = desk.place<TGraphicControl>(0, 0, 100, 100);
    watched(Lower, "lower", L);
    watched(Upper, "upper", L);
    Upper->SetEnabled(C.upperEnabled);
    Upper->SetVisible(C.upperVisible);
    desk.moveTo(50, 50);
    EXPECT_EQ(L, Log{C.expected});
  }
}

TEST(TControl, BringToFrontAndSendToBackChangeWhoGetsThePointer)
{
  Log L;
  Desk desk;
  auto* A = watched(desk.place<TGraphicControl>(0, 0, 100, 100), "a", L);
  watched(desk.place<TGraphicControl>(0, 0, 100, 100), "b", L);
  // The pointer rests here for the whole test. The control placed last, b, is on top at first.
  desk.moveTo(50, 50);
  A->BringToFront();
  desk.advance(0);
  A->SendToBack();
  desk.advance(0);
  EXPECT_EQ(L, (Log{"enter b", "leave b", "enter a", "leave a", "enter b"}));
}

TEST(TControl, AControlMovedUnderTheRestingPointerIsEntered)
{
  Log L;
  Desk desk;
  auto* A = watched(desk.place<TGraphicControl>(0, 0, 50, 50), "a", L);
  desk.moveTo(300, 300);
  // The new bounds run from 280 to 329 both ways, which takes in the resting pointer at 300, 300.
  A->SetBounds(280, 280, 50, 50);
  desk.advance(0);
  EXPECT_EQ(L, (Log{"enter a"}));
}

TEST(TControl, ThePointerThatLeavesTheWindowIsOnNoControlUntilItComesBack)
{
  Log L;
  Desk desk;
  auto* A = watched(desk.place<TGraphicControl>(0, 0, 50, 50), "a", L);
  auto* B = watched(desk.place<TGraphicControl>(0, 0, 50, 50), "b", L);
  // With b hidden, the first move finds a, although b was placed over it.
  B->SetVisible(false);
  desk.moveTo(A);
  desk.leaveWindow();
  EXPECT_EQ(L, (Log{"enter a", "leave a"}));

  // What changes under the place it left is not entered while it is away.
  B->SetVisible(true);
  A->SetBounds(0, 0, 60, 60);
  desk.advance(100);
  // No position is given, so the press comes where the pointer was before it left. By now b is
  // visible there and lies over a.
  desk.click();
  EXPECT_EQ(L, (Log{"enter a", "leave a", "enter b", "down b", "click b", "up b"}))
      << "a press is made in the window: the pointer is back";

  L.clear();
  desk.leaveWindow();
  desk.moveTo(A);
  // The move aims at a place inside a, but b covers it and is the one entered.
  EXPECT_EQ(L, (Log{"leave b", "enter b"}));

  L.clear();
  desk.leaveWindow();
  Mouse->SetCursorPos(TPoint{10, 10});
  desk.advance(0);
  EXPECT_EQ(L, (Log{"leave b", "enter b"})) << "the pointer put there from code";
}

TEST(TControl, ThePointerSetFromCodeCountsAsAMove)
{
  Log L;
  Desk desk;
  auto* A = watched(desk.place<TGraphicControl>(0, 0, 50, 50), "a", L);
  int Moves = 0;
  // The coordinates passed are relative to the control. Here a lies at the screen's top left
  // corner, so they equal the screen position 10, 20.
  A->OnMouseMove = [&](TObject*, TShiftState, int X, int Y) {
    ++Moves;
    EXPECT_EQ(X, 10);
    EXPECT_EQ(Y, 20);
  };
  Mouse->SetCursorPos(TPoint{10, 20});
  // The position can be read back at once, while the enter and move events wait for the round.
  EXPECT_EQ(Mouse->CursorPos(), (TPoint{10, 20}));
  desk.advance(0);
  EXPECT_EQ(L, (Log{"enter a"}));
  EXPECT_EQ(Moves, 1);
}

TEST(TControl, AClickRightAfterCodeMovedThePointerLandsWhereThePointerIsNow)
{
  Log L;
  Desk desk;
  auto* A = watched(desk.place<TGraphicControl>(0, 0, 100, 100), "a", L);
  auto* B = watched(desk.place<TGraphicControl>(200, 0, 100, 100), "b", L);
  desk.moveTo(A);
  // A scan step moves the pointer onto b; the user's switch clicks at once.
  SetCursorPos(250, 50);
  desk.click();
  (void)B;
  // The press first makes up for the move: a is left and b entered before the button goes down, so
  // b gets the whole click.
  EXPECT_EQ(L, (Log{"enter a", "leave a", "enter b", "down b", "click b", "up b"}));
}

TEST(TControl, AControlFreedUnderThePointerGetsNothingMore)
{
  Log L;
  Desk desk;
  watched(desk.place<TGraphicControl>(0, 0, 100, 100), "below", L);
  auto* A = watched(desk.place<TGraphicControl>(0, 0, 100, 100), "a", L);
  desk.moveTo(A);
  desk.press();
  // Freed between press and release. The pressed control must be forgotten here, or the release
  // would be sent to an object that no longer exists.
  A->Free();
  desk.release();
  // The release goes to what is under the pointer now, with no click.
  EXPECT_EQ(L, (Log{"enter a", "down a", "enter below", "up below"}));
}

TEST(TControl, ClientCoordinatesFollowTheParentsOnTheScreen)
{
  Desk desk;
  auto* Panel = desk.place<TWinControl>(100, 50, 300, 200);
  auto* Inner = desk.place<TGraphicControl>(*Panel, 10, 20, 30, 40);
  // The offsets of the parents add up: 100 + 10 = 110 and 50 + 20 = 70.
  EXPECT_EQ(Inner->ClientOrigin(), (TPoint{110, 70}));
  EXPECT_EQ(Inner->ClientToScreen(TPoint{5, 5}), (TPoint{115, 75}));
  EXPECT_EQ(Inner->ScreenToClient(TPoint{110, 70}), (TPoint{0, 0}));
  EXPECT_EQ(Inner->ClientRect(), (TRect{0, 0, 30, 40}));
}

TEST(TControl, ColourAndFontFollowTheParentUntilSetOnTheControl)
{
  Desk desk;
  auto* Panel = desk.place<TWinControl>(0, 0, 300, 200);
  auto* Child = desk.place<TGraphicControl>(*Panel, 0, 0, 30, 40);
  Panel->SetColor(clRed);
  Panel->changeFont([](TFont& F) { F.SetSize(14); });
  EXPECT_EQ(Child->Color(), clRed);
  EXPECT_EQ(Child->Font().Size(), 14);
  Child->SetColor(clBtnFace); // a system colour stays as it is
  Panel->SetColor(clBlue);
  EXPECT_EQ(Child->Color(), clBtnFace);
  // Setting a colour on the control switches off following the parent, so the panel's change to
  // blue does not reach it.
  EXPECT_FALSE(Child->ParentColor());
  EXPECT_EQ(Panel->Color(), clBlue);
}

TEST(TControl, ColourAndFontPassDownToGrandchildrenThatFollowTheirParent)
{
  Desk desk;
  auto* Outer = desk.place<TWinControl>(0, 0, 300, 200);
  auto* Inner = desk.place<TWinControl>(*Outer, 0, 0, 200, 100);
  auto* Leaf = desk.place<TGraphicControl>(*Inner, 0, 0, 30, 40);
  Outer->SetColor(clRed);
  Outer->changeFont([](TFont& F) { F.SetSize(17); });
  EXPECT_EQ(Leaf->Color(), clRed);
  EXPECT_EQ(Leaf->Font().Size(), 17);
  // A middle control with a colour of its own stops the colour, not the font.
  Inner->SetColor(clGreen);
  Outer->SetColor(clBlue);
  Outer->changeFont([](TFont& F) { F.SetSize(9); });
  EXPECT_EQ(Leaf->Color(), clGreen);
  EXPECT_EQ(Leaf->Font().Size(), 9);
  // Following the parent again takes its colour at once.
  Inner->SetParentColor(true);
  EXPECT_EQ(Inner->Color(), clBlue);
  // Leaf still follows Inner, so the colour that Inner takes over goes on down to it in the same
  // call.
  EXPECT_EQ(Leaf->Color(), clBlue);
}

TEST(TControl, AlignedChildrenShareTheClientAreaAndFollowItsSize)
{
  Desk desk;
  auto* Panel = desk.place<TWinControl>(0, 0, 300, 200);
  auto* Top = desk.place<TGraphicControl>(*Panel, 0, 0, 10, 30);
  auto* Left = desk.place<TGraphicControl>(*Panel, 0, 0, 40, 10);
  auto* Rest = desk.place<TGraphicControl>(*Panel, 0, 0, 10, 10);
  auto* Corner = desk.place<TGraphicControl>(*Panel, 250, 150, 20, 20);
  Top->SetAlign(alTop);
  Left->SetAlign(alLeft);
  Rest->SetAlign(alClient);
  // Held at the right and bottom alone, the corner keeps its distance from those edges: 300 - 270
  // = 30 and 200 - 170 = 30. At 400 by 250 its right edge is therefore 370 and its bottom edge
  // 220, at an unchanged size.
  Corner->Anchors = TAnchors() << akRight << akBottom;
  // The top control takes the full width first, the left one takes 40 from what remains below y
  // 30, and the client one fills the rest.
  EXPECT_EQ(Top->BoundsRect(), (TRect{0, 0, 300, 30}));
  EXPECT_EQ(Left->BoundsRect(), (TRect{0, 30, 40, 200}));
  EXPECT_EQ(Rest->BoundsRect(), (TRect{40, 30, 300, 200}));
  Panel->SetBounds(0, 0, 400, 250);
  EXPECT_EQ(Top->BoundsRect(), (TRect{0, 0, 400, 30}));
  EXPECT_EQ(Rest->BoundsRect(), (TRect{40, 30, 400, 250}));
  EXPECT_EQ(Corner->BoundsRect(), (TRect{350, 200, 370, 220}));
}

TEST(TControl, SettingTheSizeFromCodeRaisesOnResizeAtOnce)
{
  Desk desk;
  auto* C = desk.place<TWinControl>(0, 0, 100, 100);
  std::vector<int> Widths;
  C->OnResize = [&](TObject*) { Widths.push_back(C->Width()); };
  C->SetLeft(20); // a move is no resize
  C->SetWidth(150);
  EXPECT_EQ(Widths, (std::vector<int>{150}));
  C->SetBounds(20, 0, 150, 100); // the same bounds: nothing
  C->SetHeight(60);
  // A change of height raises the event too. The width is still 150, which gives the second entry.
  EXPECT_EQ(Widths, (std::vector<int>{150, 150}));
}
