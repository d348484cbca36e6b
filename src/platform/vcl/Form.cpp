/*
 * Runs the life of a form: creation, showing, activation, focus, window state, closing and
 * release. Showing places the form, raises it, runs OnShow and then asks the application to
 * activate it; closing asks CloseQuery, lets DoClose choose an action and carries it out. A modal
 * form splits this: Close only sets ModalResult, and closeModal asks the questions. Event handlers
 * may free the form, so several methods hold a life token across the call and stop once it has
 * expired. Screen and Application may both be null, and the code tests them before use.
 */
#include "platform/vcl/Form.h"

#include "platform/vcl/Application.h"
#include "platform/vcl/Compositor.h"
#include "platform/vcl/Keys.h"
#include "platform/vcl/Screen.h"

#include <algorithm>
#include <exception>

TForm::TForm(TComponent* AOwner) : TWinControl(AOwner)
{
  // The fields are written directly, not through setters, so no resize or show handling runs on a
  // half-built form.
  FComponentState << csLoading;
  FVisible = false;
  FColor = clBtnFace;
  FParentColor = false;
  FParentFont = false;
  FWidth = 320;
  FHeight = 240;
  if (Screen)
    Screen->addForm(this);
}

TForm::~TForm()
{
  FComponentState << csDestroying;
  if (Application && Application->MainForm() == this)
    Application->componentGone(this);
  if (Screen) {
    // Read before removeForm, since the screen may stop naming this form as active once it is
    // removed.
    const bool WasActive = Screen->ActiveForm() == this;
    Screen->removeForm(this);
    if (Application)
      Application->compositor().formHidden(*this);
    // Another form is activated only while the application itself is not being destroyed.
    if (WasActive && Application && !Application->ComponentState().Contains(csDestroying))
      Application->activateNext(this);
  }
}

// Raises OnDestroy once, however often this is called, and before the base class does its part.
// The handler is copied first, as for the other events here, so it may be reassigned while it
// runs.
void TForm::BeforeDestruction()
{
  if (!FDestroyed) {
    FDestroyed = true;
    if (const auto Handler = OnDestroy)
      Handler(this);
  }
  TWinControl::BeforeDestruction();
}

void TForm::Loaded()
{
  // What the form owns is complete too; then the form says it was created.
  TWinControl::Loaded();
  if (!FCreated) {
    // Set before the handler runs, so a failing OnCreate or a second Loaded does not raise the
    // event again.
    FCreated = true;
    try {
      if (const auto Handler = OnCreate)
        Handler(this);
    } catch (const std::exception& E) {
      if (Application)
        Application->HandleException(E);
      else
        throw;
    }
  }
}

// Adds a client area to repaint, clipped to the client; the stored areas never overlap one
// another.
void TForm::invalidateArea(const TRect& R)
{
  if (FNeedsPaint)
    return; // the whole client is painted anyway
  TRect Area = IntersectRect(R, Bounds(0, 0, ClientWidth(), ClientHeight()));
  if (Area.IsEmpty())
    return;
  auto Unite = [](const TRect& A, const TRect& B) {
    return Rect(std::min(A.Left, B.Left), std::min(A.Top, B.Top), std::max(A.Right, B.Right),
                std::max(A.Bottom, B.Bottom));
  };
  // Overlapping areas become one, so that no pixel is painted twice.
  for (bool Merged = true; Merged;) {
    // Each merge can make the area reach one that was passed over before, so the search restarts.
    // With (0, 0, 10, 10) and (20, 0, 30, 10) stored, adding (8, 0, 22, 10) joins the first, then
    // the second, and leaves (0, 0, 30, 10).
    Merged = false;
    for (auto It = FDirtyAreas.begin(); It != FDirtyAreas.end(); ++It)
      if (!IntersectRect(*It, Area).IsEmpty()) {
        Area = Unite(*It, Area);
        FDirtyAreas.erase(It);
        Merged = true;
        break;
      }
  }
  FDirtyAreas.push_back(Area);
  // Past a handful, one pass over their bounds costs less than many.
  constexpr std::size_t Most = 8;
  if (FDirtyAreas.size() > Most) {
    TRect All = FDirtyAreas.front();
    for (const TRect& A : FDirtyAreas)
      All = Unite(All, A);
    FDirtyAreas.assign(1, All);
  }
}

// The TRect holds four edge thicknesses, not a rectangle: bsSizeable takes 23 at the top and 4 on
// the other sides. A form inside a parent has no frame, whatever its style.
TRect TForm::clientInsets() const
{
  if (Parent())
    return TRect{};
  switch (FBorderStyle) {
  case bsNone:
    return TRect{};
  case bsSingle:
  case bsDialog:
    return TRect{3, 22, 3, 3};
  case bsSizeable:
    return TRect{4, 23, 4, 4};
  case bsToolWindow:
    return TRect{3, 19, 3, 3};
  case bsSizeToolWin:
    return TRect{4, 20, 4, 4};
  }
  return TRect{};
}

void TForm::Dispatch(TMessage& Message)
{
  if (Message.Msg != CM_DIALOGKEY) {
    TWinControl::Dispatch(Message);
    return;
  }
  const TShiftState Shift = Application ? Application->shiftState() : TShiftState();
  if (Message.WParam == VK_TAB) {
    // With Ctrl or Alt held, Result is left alone, so the sender does not see the key as handled.
    if (Shift.Contains(ssCtrl) || Shift.Contains(ssAlt))
      return;
    SelectNext(FActiveControl, !Shift.Contains(ssShift), true);
    Message.Result = 1;
    return;
  }
  // Other dialog keys are offered to the controls at all depths, nearer levels first, until one
  // returns a non-zero result. The list is gathered beforehand, and the life tokens, matched by
  // index, skip controls that an earlier handler freed.
  std::vector<std::weak_ptr<const int>> Lives;
  std::vector<TControl*> All;
  std::vector<const TWinControl*> Parents{this};
  // Parents grows during the loop, so it is walked by index; iterators would not survive the
  // push_back.
  for (std::size_t P = 0; P < Parents.size(); ++P)
    for (int I = 0; I < Parents[P]->ControlCount(); ++I) {
      TControl* C = Parents[P]->Controls(I);
      All.push_back(C);
      Lives.push_back(C->lifeToken());
      if (auto* W = dynamic_cast<const TWinControl*>(C))
        Parents.push_back(W);
    }
  for (std::size_t I = 0; I < All.size(); ++I) {
    if (Lives[I].expired())
      continue;
    if (const LRESULT R = All[I]->Perform(CM_DIALOGKEY, Message.WParam, Message.LParam)) {
      Message.Result = R;
      return;
    }
  }
}

void TForm::Paint(TCanvas&)
{
  if (const auto Handler = OnPaint)
    Handler(this);
}

void TForm::SetBorderStyle(TFormBorderStyle Value)
{
  if (Value == FBorderStyle)
    return;
  // The old client size must be read before the style changes, because the frame's insets depend
  // on the style.
  const int OldClientWidth = ClientWidth();
  const int OldClientHeight = ClientHeight();
  FBorderStyle = Value;
  clientResized(OldClientWidth, OldClientHeight);
  Invalidate();
  if (Application)
    Application->pointerMayHaveChanged();
}

void TForm::SetWindowState(TWindowState Value)
{
  if (Value == FWindowState)
    return;
  const TWindowState Old = FWindowState;
  // Only bounds left from the normal state are saved, so going from maximised to minimised keeps
  // the earlier ones. Normal, maximised, minimised, normal ends with the bounds of the first step.
  if (Old == wsNormal)
    FNormalBounds = BoundsRect();
  if (Value == wsMinimized)
    FMaximizedBeforeMinimize = Old == wsMaximized;
  FWindowState = Value;
  // Bounds code sets while the form is minimised from normal are the ones it
  // comes back with; from maximised it comes back with those it had before.
  if (Value == wsMaximized && Screen)
    SetBounds(0, 0, Screen->Width(), Screen->Height());
  else if (Value == wsNormal && (Old == wsMaximized || FMaximizedBeforeMinimize))
    SetBoundsRect(FNormalBounds);
  if (Value == wsNormal)
    FMaximizedBeforeMinimize = false;
  if (Application) {
    // A minimised form leaves the compositor and gives up activation; one coming back is painted
    // in full.
    if (Value == wsMinimized && Visible()) {
      Application->compositor().formHidden(*this);
      if (Active())
        Application->activateNext(this);
    } else if (Old == wsMinimized && Visible()) {
      setNeedsPaint(true);
    }
    Application->pointerMayHaveChanged();
  }
}

void TForm::SetActiveControl(TWinControl* Control)
{
  // Null is accepted and clears the focus, while the form itself or a control of another form is
  // ignored.
  if (Control == FActiveControl || Control == this)
    return;
  if (Control && GetParentForm(Control) != this)
    return;
  TWinControl* Old = FActiveControl;
  // Changed before DoExit, so the exit handler already sees the new control.
  FActiveControl = Control;
  const auto OldLife = Old ? Old->lifeToken() : std::weak_ptr<const int>();
  // Both look different focused: an edit's caret, a button's focus mark.
  if (Old && !OldLife.expired()) {
    Old->Invalidate();
    Old->DoExit();
  }
  // The exit handler may have moved the focus elsewhere, and then this control must not be
  // entered.
  if (Control && FActiveControl == Control) {
    Control->Invalidate();
    Control->DoEnter();
  }
}

bool TForm::Active() const
{
  return Screen && Screen->ActiveForm() == this;
}

// ---- Showing and closing --------------------------------------------------------

void TForm::applyPosition()
{
  if (!Screen || Parent())
    return;
  switch (Position) {
  case poScreenCenter:
  case poDesktopCenter:
    SetBounds((Screen->Width() - Width()) / 2, (Screen->Height() - Height()) / 2, Width(),
              Height());
    break;
  case poMainFormCenter:
  case poOwnerFormCenter: {
    const TForm* Main = Application ? Application->MainForm() : nullptr;
    // An owner that is a form takes precedence; with any other owner the main form serves. A 320
    // by 240 form over an 800 by 600 one at (100, 50) lands at (340, 230).
    if (Position == poOwnerFormCenter)
      if (auto* O = dynamic_cast<const TForm*>(Owner()))
        Main = O;
    if (Main && Main != this)
      SetBounds(Main->Left() + (Main->Width() - Width()) / 2,
                Main->Top() + (Main->Height() - Height()) / 2, Width(), Height());
    break;
  }
  default:
    break;
  }
}

void TForm::keepOnScreen()
{
  // What lies off the screen cannot be seen or looked at: a dialog cut off at
  // the edge would hide the answer a gaze user needs.
  if (!Screen || Parent() || FWindowState != wsNormal)
    return;
  const TRect Placed = lumivox::placedOnScreen(BoundsRect(), Screen->Width(), Screen->Height());
  if (Placed != BoundsRect())
    SetBoundsRect(Placed);
}

void TForm::SetVisible(bool Value)
{
  if (Value == Visible())
    return;
  if (Value) {
    // The form is placed before it becomes visible, so it does not first appear at its old
    // position.
    applyPosition();
    keepOnScreen();
    TControl::SetVisible(true);
    if (Screen)
      Screen->raise(this);
    setNeedsPaint(true);
    // OnShow may free, hide or disable the form, so its life and state are checked afterwards,
    // before activation.
    const auto Life = lifeToken();
    DoShow();
    if (!Life.expired() && Application && onScreen() && Enabled() &&
        Application->acceptsInput(this))
      Application->activate(this);
  } else {
    // A modal form nobody can see can never be answered: its loop ends.
    if (FModal && ModalResult == mrNone)
      ModalResult = mrCancel;
    // The form is already hidden and off the compositor when OnHide runs; the next form is
    // activated only after it, if this one is still alive and active.
    TControl::SetVisible(false);
    if (Application && !Parent())
      Application->compositor().formHidden(*this);
    const auto Life = lifeToken();
    DoHide();
    if (!Life.expired() && Active() && Application)
      Application->activateNext(this);
  }
}

void TForm::Show()
{
  // This does nothing for a form already visible, so the steps below raise and activate it in that
  // case.
  SetVisible(true);
  BringToFront();
  if (Application && onScreen() && !Active() && Enabled() && Application->acceptsInput(this))
    Application->activate(this);
}

void TForm::BringToFront()
{
  if (Parent()) {
    TWinControl::BringToFront();
    return;
  }
  if (Screen)
    Screen->raise(this);
  if (Application)
    Application->pointerMayHaveChanged();
}

void TForm::SendToBack()
{
  if (Parent()) {
    TWinControl::SendToBack();
    return;
  }
  if (Screen)
    Screen->lower(this);
  if (Application)
    Application->pointerMayHaveChanged();
}

bool TForm::CloseQuery()
{
  bool CanClose = true;
  if (const auto Handler = OnCloseQuery)
    Handler(this, CanClose);
  return CanClose;
}

void TForm::Close()
{
  // No question is asked here, because closeModal runs CloseQuery and DoClose for a modal form.
  if (FModal) {
    ModalResult = mrCancel;
    return;
  }
  // A handler may free the form: nothing of it is touched after that.
  const auto Life = lifeToken();
  if (!CloseQuery() || Life.expired())
    return;
  // Hiding is the default an OnClose handler may change, and caNone calls the closing off. For the
  // main form any other action ends the application; for the rest, what is neither caHide nor
  // caMinimize releases the form.
  TCloseAction Action = caHide;
  DoClose(Action);
  if (Life.expired() || Action == caNone)
    return;
  if (Application && Application->MainForm() == this)
    Application->Terminate();
  else if (Action == caHide)
    Hide();
  else if (Action == caMinimize)
    SetWindowState(wsMinimized);
  else
    Release();
}

void TForm::closeModal()
{
  const auto Life = lifeToken();
  // Starts as caNone, so a refused CloseQuery ends like a refusing OnClose: ModalResult goes back
  // to mrNone and the form has no answer yet. With caHide the result stays as it was.
  TCloseAction Action = caNone;
  if (CloseQuery() && !Life.expired()) {
    Action = caHide;
    DoClose(Action);
  }
  if (Life.expired())
    return; // freed by its own handler: the loop sees it gone
  if (Action == caNone)
    ModalResult = mrNone;
  else if (Action == caFree)
    Release();
}

TModalResult TForm::ShowModal()
{
  // Without an application there is no modal loop to run, so the answer is mrCancel.
  if (!Application)
    return mrCancel;
  return Application->runModal(*this);
}

// The application frees the form later, so code still running in its handlers can finish. Without
// one it is freed at once, and the caller must not touch it afterwards.
void TForm::Release()
{
  if (Application)
    Application->releaseLater(this);
  else
    Free();
}

void TForm::Activate()
{
  // The controls' side hears CM_ACTIVATE before the OnActivate handler runs; Deactivate keeps the
  // same order.
  Perform(CM_ACTIVATE, 0, 0);
  if (const auto Handler = OnActivate)
    Handler(this);
}

void TForm::Deactivate()
{
  Perform(CM_DEACTIVATE, 0, 0);
  if (const auto Handler = OnDeactivate)
    Handler(this);
}

void TForm::DoShow()
{
  if (const auto Handler = OnShow)
    Handler(this);
}

void TForm::DoHide()
{
  if (const auto Handler = OnHide)
    Handler(this);
}

void TForm::DoClose(TCloseAction& Action)
{
  // Action is passed by reference, and with no handler the caller's default stands.
  if (const auto Handler = OnClose)
    Handler(this, Action);
}
