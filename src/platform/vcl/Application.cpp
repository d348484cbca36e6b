#include "platform/vcl/Application.h"

#include "platform/backend/Backend.h"
#include "platform/os/Clock.h"
#include "platform/os/TerminationSignals.h"
#include "platform/vcl/Compositor.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/Keys.h"
#include "platform/vcl/MessageBox.h"
#include "platform/vcl/Mouse.h"
#include "platform/vcl/Screen.h"
#include "platform/vcl/SysUtils.h"
#include "platform/vcl/Timer.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <utility>

// One round (ProcessMessages runs one; ShowModal runs rounds until ModalResult is set):
//  0. a termination asked for from outside runs the program's hook once and
//     terminates the application; the modal loops end at the end of the round
//  1. input from the backend; after each pointer move, CM_MOUSELEAVE to the control
//     left, then CM_MOUSEENTER to the one entered (its WParam MOUSEENTER_IN_PLACE
//     when the pointer lay on the control's place already at the last look)
//  2. posted messages, in order (those posted during the round wait for the next)
//  3. due timers, each at most once, earliest first
//     then the pointer is looked at again: a control that appeared, went, moved or
//     changed its Enabled under a resting pointer (or a pointer set from code) gets
//     its leave and enter here
//  4. components released during the round are freed (once no handler is running)
//  5. one repaint of what was invalidated, unless LockWindowUpdate holds it
//
// Every handler is called through guarded(): an exception that escapes it is
// shown in a message box and the round goes on.

TApplication* Application = nullptr;

namespace {

HWND desktopHandle()
{
  return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(0x10));
}

lumivox::ForeignWindows& foreign()
{
  static lumivox::ForeignWindows Windows;
  return Windows;
}

// The process clock in force before the application, given back after it.
lumivox::Clock* g_previousClock = nullptr;

} // namespace

TApplication::TApplication(lumivox::Clock& clock, lumivox::backend::Backend& backend)
    : TComponent(nullptr), m_clock(clock), m_backend(backend),
      m_compositor(std::make_unique<lumivox::Compositor>(backend)),
      m_screen(std::make_unique<TScreen>()), m_mouse(std::make_unique<TMouse>()),
      m_inbox(std::make_shared<lumivox::LoopInbox>(backend))
{
  Application = this;
  Screen = m_screen.get();
  Mouse = m_mouse.get();
  g_previousClock = &lumivox::processClock();
  lumivox::setProcessClock(clock);
  FComponentState >> csLoading;
}

TApplication::~TApplication()
{
  FComponentState << csDestroying;
  // The forms go while the screen and the loop they refer to still exist.
  while (ComponentCount() > 0)
    Components(ComponentCount() - 1)->Free();
  for (TComponent* C : std::exchange(m_released, {}))
    C->Free();
  m_inbox->close();
  Application = nullptr;
  Screen = nullptr;
  Mouse = nullptr;
  if (g_previousClock)
    lumivox::setProcessClock(*g_previousClock);
}

void TApplication::formCreated(TForm* Form)
{
  if (!FMainForm)
    FMainForm = Form;
  // A form built without Loaded() is loaded here, and says it was created.
  if (Form->ComponentState().Contains(csLoading))
    guarded([&] { Form->Loaded(); });
  if (!Form->FCreated) {
    Form->FCreated = true;
    guarded([&] {
      if (const auto Handler = Form->OnCreate)
        Handler(Form);
    });
  }
}

// ---- Running ------------------------------------------------------------------

void TApplication::Run()
{
  if (!FMainForm)
    return; // nothing to show, nothing to wait for
  if (!FMainForm->Visible())
    guarded([&] { FMainForm->Show(); });
  while (!FTerminated)
    HandleMessage();
}

void TApplication::ProcessMessages()
{
  if (round())
    return;
  // Called again with nothing to do in the same millisecond: the caller is
  // waiting for time to pass (a loop on the tick count), so let it pass. A
  // single call to let pending messages through costs no time.
  const std::int64_t Now = m_clock.nowMs();
  if (Now == m_lastIdleMs)
    m_clock.sleepMs(1);
  m_lastIdleMs = m_clock.nowMs();
}

void TApplication::HandleMessage()
{
  if (runRound())
    return;
  if (OnIdle)
    guarded([&] { OnIdle(this); });
  waitForWork(100);
}

void TApplication::ProcessMessagesWaiting(int MaxWaitMs)
{
  if (runRound())
    return;
  waitForWork(std::max(MaxWaitMs, 1));
}

void TApplication::waitForWork(int MaxWaitMs)
{
  if (m_inbox->pending())
    return; // posted after the round looked
  int Timeout = MaxWaitMs;
  if (auto Due = nextDueUs())
    Timeout = static_cast<int>(
        std::clamp<std::int64_t>((*Due - m_clock.nowUs() + 999) / 1000, 0, Timeout));
  m_backend.waitForInput(m_clock, Timeout);
}

void TApplication::HandleException(const std::exception& E)
{
  AnsiString Text = E.what();
  if (!Text.empty() && static_cast<unsigned char>(Text.back()) > '.')
    Text += '.';
  // One error box at a time. The box's own loop goes on firing timers and
  // repainting, so a fault that recurs there (a timer that fails at every
  // tick, a control that cannot paint) would open box upon box, and none
  // could ever be answered. What fails meanwhile goes to the error stream.
  if (m_showingException) {
    std::fprintf(stderr, "%s\n", Text.c_str());
    return;
  }
  m_showingException = true;
  struct Shown {
    bool& flag;
    ~Shown() { flag = false; }
  } Reset{m_showingException};
  MessageBoxA(Text, Title, MB_OK | MB_ICONERROR);
}

void TApplication::handleUnknownException()
{
  HandleException(std::runtime_error("Unknown exception"));
}

void TApplication::takeTerminationRequest()
{
  m_terminationTaken = true;
  // Terminated first: a box that shows a failure of the hook must not wait
  // for an answer from a user who is not asked any more.
  Terminate();
  if (m_terminationHook)
    guarded([&] { m_terminationHook(); });
}

bool TApplication::runRound()
{
  m_lastIdleMs = -1; // a round of a loop: any wait in a handler starts afresh
  return round();
}

bool TApplication::round()
{
  if (!m_terminationTaken && lumivox::terminationRequested())
    takeTerminationRequest();
  bool Busy = takeInput();
  Busy = runInboxWork() || Busy;
  Busy = deliverPosted() || Busy;
  Busy = fireTimers() || Busy;
  if (m_codeMoved) {
    m_codeMoved = false;
    movePointer(m_cursorPos, true);
  } else if (m_hoverStale) {
    updateHover();
  }
  freeReleased();
  repaint();
  const TCursor Shape = Screen && Screen->Cursor() != crDefault ? Screen->Cursor()
                        : m_hover                               ? m_hover->Cursor
                                                                : crDefault;
  if (Shape != m_shownShape) {
    m_shownShape = Shape;
    m_backend.setPointerShape(Shape);
  }
  return Busy;
}

bool TApplication::runInboxWork()
{
  std::vector<std::function<void()>> Work = m_inbox->take();
  for (const std::function<void()>& W : Work)
    guarded(W);
  return !Work.empty();
}

std::optional<std::int64_t> TApplication::nextDueUs() const
{
  std::optional<std::int64_t> Next;
  for (const TTimer* T : m_timers)
    if (T->running() && T->OnTimer && (!Next || T->dueUs() < *Next))
      Next = T->dueUs();
  return Next;
}

// ---- 1. Input -------------------------------------------------------------------

bool TApplication::takeInput()
{
  bool Any = false;
  lumivox::backend::InputEvent Event;
  while (m_backend.nextInput(Event)) {
    Any = true;
    handleInput(Event);
  }
  return Any;
}

void TApplication::handleInput(const lumivox::backend::InputEvent& Event)
{
  using lumivox::backend::InputKind;
  switch (Event.kind) {
  case InputKind::PointerMove:
    m_codeMoved = false;
    m_outside = false;
    movePointer(TPoint{Event.x, Event.y}, true);
    break;
  case InputKind::PointerLeave:
    // Off the window the pointer rests on nothing of ours: the control it was
    // on is left, or a user who looks away would press the button nearest
    // the edge.
    m_outside = true;
    updateHover();
    break;
  case InputKind::ButtonDown:
  case InputKind::ButtonUp: {
    // The press lands on what is under the pointer now, also when code has
    // just moved the pointer there.
    const TPoint P{Event.x, Event.y};
    if (Event.kind == InputKind::ButtonDown && m_outside) {
      m_outside = false; // a press is made in the window
      m_hoverStale = true;
    }
    if (P != m_cursorPos || m_hoverStale || m_codeMoved) {
      const bool Moved = P != m_cursorPos || m_codeMoved;
      m_codeMoved = false;
      movePointer(P, Moved);
    }
    mouseButton(Event, Event.kind == InputKind::ButtonDown);
    break;
  }
  case InputKind::KeyDown:
  case InputKind::KeyUp: {
    const bool Down = Event.kind == InputKind::KeyDown;
    switch (Event.key) {
    case VK_SHIFT:
    case VK_LSHIFT:
    case VK_RSHIFT:
      m_shift = Down;
      break;
    case VK_CONTROL:
    case VK_LCONTROL:
    case VK_RCONTROL:
      m_ctrl = Down;
      break;
    case VK_MENU:
    case VK_LMENU:
    case VK_RMENU:
      m_alt = Down;
      break;
    default:
      break;
    }
    const bool System = m_alt || Event.key == VK_MENU || Event.key == VK_F10;
    key(Down ? (System ? WM_SYSKEYDOWN : WM_KEYDOWN) : (System ? WM_SYSKEYUP : WM_KEYUP),
        Event.key);
    break;
  }
  case InputKind::Char:
    key(WM_CHAR, static_cast<unsigned char>(Event.ch));
    break;
  case InputKind::CloseRequest: {
    closeBox(m_compositor->host() ? m_compositor->host()
                                  : (Screen ? Screen->ActiveForm() : nullptr));
    break;
  }
  }
}

void TApplication::closeBox(TForm* Form)
{
  if (Form && Screen && std::count(Screen->FForms.begin(), Screen->FForms.end(), Form) &&
      acceptsInput(Form))
    guarded([&] { Form->Close(); });
}

TShiftState TApplication::shiftState() const
{
  TShiftState S;
  if (m_shift)
    S << ssShift;
  if (m_ctrl)
    S << ssCtrl;
  if (m_alt)
    S << ssAlt;
  if (m_left)
    S << ssLeft;
  if (m_right)
    S << ssRight;
  if (m_middle)
    S << ssMiddle;
  return S;
}

bool TApplication::acceptsInput(const TForm* Form) const
{
  if (m_modalStack.empty() || m_modalStack.back() == Form)
    return true;
  // A popup (a menu, a drop-down list) opened from the modal form's controls
  // belongs to it and takes input with it.
  return lumivox::ownedBy(Form, m_modalStack.back());
}

TControl* TApplication::controlAt(TPoint P) const
{
  if (m_outside)
    return nullptr;
  TForm* Form = Screen ? Screen->formAt(P) : nullptr;
  // A form that takes no input hides what lies under it as well.
  if (!Form || !Form->Enabled() || !acceptsInput(Form))
    return nullptr;
  TControl* Hit = Form;
  while (auto* W = dynamic_cast<TWinControl*>(Hit)) {
    const TPoint Local = W->ScreenToClient(P);
    if (!W->ClientRect().Contains(Local))
      break;
    TControl* Child = W->ControlAtPos(Local, false);
    if (!Child)
      break;
    Hit = Child;
  }
  return Hit;
}

void TApplication::movePointer(TPoint P, bool SendMove)
{
  m_cursorPos = P;
  updateHover();
  if (!SendMove)
    return;
  TControl* Target = m_capture ? m_capture : m_hover;
  if (Target && (Target != m_capture && !Target->ClientRect().Contains(Target->ScreenToClient(P))))
    Target = nullptr; // over a form's frame: no client move
  if (Target) {
    const TPoint Local = Target->ScreenToClient(P);
    deliver(Target, WM_MOUSEMOVE, shiftState().bits(), MAKELPARAM(Local.X, Local.Y));
  }
}

void TApplication::updateHover()
{
  m_hoverStale = false;
  // Off the window the pointer passes nothing: whatever it meets when it
  // comes back, it came in from outside.
  const std::vector<TPoint> Passed =
      std::exchange(m_passed, m_outside ? std::vector<TPoint>{} : std::vector<TPoint>{m_cursorPos});
  if (TControl* Hidden = std::exchange(m_leftByHide, nullptr))
    deliver(Hidden, CM_MOUSELEAVE, 0, 0);
  TControl* Now = controlAt(m_cursorPos);
  if (Now == m_hover)
    return;
  // Leave before enter: a button entered first would start its dwell while
  // its neighbour still shows the highlight.
  if (TControl* Old = std::exchange(m_hover, nullptr))
    deliver(Old, CM_MOUSELEAVE, 0, 0);
  if (m_hover)
    return; // a round nested in the leave handler has entered already
  Now = controlAt(m_cursorPos);
  m_hover = Now;
  if (!Now)
    return;
  const bool InPlace =
      !Passed.empty() && std::all_of(Passed.begin(), Passed.end(), [Now](TPoint P) {
        return Now->ClientRect().Contains(Now->ScreenToClient(P));
      });
  deliver(Now, CM_MOUSEENTER, InPlace ? MOUSEENTER_IN_PLACE : 0, 0);
}

void TApplication::deliver(TControl* Target, UINT Msg, WPARAM WParam, LPARAM LParam)
{
  guarded([&] { Target->Perform(Msg, WParam, LParam); });
}

void TApplication::mouseButton(const lumivox::backend::InputEvent& Event, bool Down)
{
  using lumivox::backend::PointerButton;
  UINT Msg = 0;
  switch (Event.button) {
  case PointerButton::Left:
    m_left = Down;
    Msg = Down ? (Event.doubleClick ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN) : WM_LBUTTONUP;
    break;
  case PointerButton::Right:
    m_right = Down;
    Msg = Down ? (Event.doubleClick ? WM_RBUTTONDBLCLK : WM_RBUTTONDOWN) : WM_RBUTTONUP;
    break;
  case PointerButton::Middle:
    m_middle = Down;
    Msg = Down ? (Event.doubleClick ? WM_MBUTTONDBLCLK : WM_MBUTTONDOWN) : WM_MBUTTONUP;
    break;
  }
  TControl* Target = nullptr;
  if (Down) {
    Target = m_hover;
    if (!Target)
      return;
    const auto Life = Target->lifeToken();
    TForm* Form = GetParentForm(Target);
    if (Form && !Form->Active())
      guarded([&] { activate(Form); });
    // A press on a form's frame or caption only activates it.
    if (!Life.expired() && Target == Form &&
        !Form->ClientRect().Contains(Form->ScreenToClient(m_cursorPos)))
      return;
    if (auto* W = dynamic_cast<TWinControl*>(Life.expired() ? nullptr : Target))
      if (W->TabStop && W->CanFocus())
        guarded([&] { W->SetFocus(); });
    if (Life.expired())
      return;
    if (Event.button == PointerButton::Left)
      m_capture = Target;
  } else {
    // The pressed control holds the capture: the release goes to it, wherever
    // the pointer is now.
    Target = Event.button == PointerButton::Left && m_capture ? m_capture : m_hover;
    if (Event.button == PointerButton::Left)
      m_capture = nullptr;
    if (!Target)
      return;
  }
  const TPoint Local = Target->ScreenToClient(m_cursorPos);
  TShiftState Shift = shiftState();
  deliver(Target, Msg, Shift.bits(), MAKELPARAM(Local.X, Local.Y));
}

void TApplication::key(UINT Msg, WPARAM Key)
{
  const bool Down = Msg == WM_KEYDOWN || Msg == WM_SYSKEYDOWN;
  if (Msg == WM_CHAR && std::exchange(m_eatChar, false))
    return; // the character of a dialog key the form took
  if (Down)
    m_eatChar = false;
  TForm* Form = Screen ? Screen->ActiveForm() : nullptr;
  if (!Form || !acceptsInput(Form))
    return;
  TWinControl* Target = Form->ActiveControl();
  if (!Target || !Target->CanFocus())
    Target = Form;
  LRESULT Result = 0;
  guarded([&] { Result = Target->Perform(Msg, Key, 0); });
  if (Down && Result != 0)
    m_eatChar = true;
}

// ---- 2. Posted messages -----------------------------------------------------------

void TApplication::post(TWinControl* Target, UINT Msg, WPARAM WParam, LPARAM LParam)
{
  m_posted.push_back(Posted{Target, Msg, WParam, LParam});
}

bool TApplication::deliverPosted()
{
  std::size_t Count = m_posted.size();
  const bool Any = Count > 0;
  while (Count-- > 0 && !m_posted.empty()) {
    const Posted P = m_posted.front();
    m_posted.pop_front();
    deliver(P.target, P.msg, P.wParam, P.lParam);
  }
  return Any;
}

// ---- 3. Timers --------------------------------------------------------------------

void TApplication::addTimer(TTimer* Timer)
{
  m_timers.push_back(Timer);
}

void TApplication::removeTimer(TTimer* Timer)
{
  std::erase(m_timers, Timer);
}

bool TApplication::fireTimers()
{
  const std::int64_t Now = m_clock.nowUs();
  struct Due {
    TTimer* timer;
    std::weak_ptr<const int> life;
    std::int64_t due;
  };
  // A snapshot: handlers free timers, make new ones and run nested rounds
  // that fire timers of their own.
  std::vector<Due> Snapshot;
  for (TTimer* T : m_timers)
    if (T->running() && T->dueUs() <= Now)
      Snapshot.push_back(Due{T, T->lifeToken(), T->dueUs()});
  std::stable_sort(Snapshot.begin(), Snapshot.end(),
                   [](const Due& A, const Due& B) { return A.due < B.due; });
  bool Any = false;
  for (const Due& D : Snapshot) {
    // Freed, stopped, restarted, or already fired by a nested round.
    if (D.life.expired() || !D.timer->running() || D.timer->dueUs() > Now)
      continue;
    Any = true;
    guarded([&] { D.timer->tick(m_clock.nowUs()); });
  }
  return Any;
}

// ---- 4. Releasing -----------------------------------------------------------------

void TApplication::releaseLater(TComponent* Component)
{
  if (std::find(m_released.begin(), m_released.end(), Component) == m_released.end())
    m_released.push_back(Component);
}

void TApplication::freeReleased()
{
  // A handler up the stack may still be running on what was released.
  while (m_handlerDepth == 0 && !m_released.empty()) {
    TComponent* C = m_released.front();
    m_released.erase(m_released.begin());
    C->Free();
  }
}

void TApplication::componentGone(TComponent* Component)
{
  if (Component == m_hover) {
    m_hover = nullptr;
    m_hoverStale = true;
  }
  if (Component == m_leftByHide)
    m_leftByHide = nullptr;
  if (Component == m_capture)
    m_capture = nullptr;
  if (Component == FMainForm) {
    FMainForm = nullptr;
    FTerminated = true; // the program's window is gone
  }
  std::erase(m_released, Component);
  std::erase_if(m_posted, [Component](const Posted& P) {
    return static_cast<TComponent*>(P.target) == Component;
  });
  std::erase_if(m_timers,
                [Component](TTimer* T) { return static_cast<TComponent*>(T) == Component; });
  std::erase_if(m_modalStack,
                [Component](TForm* F) { return static_cast<TComponent*>(F) == Component; });
  if (m_screen) {
    auto Same = [Component](TForm* F) { return static_cast<TComponent*>(F) == Component; };
    std::erase_if(m_screen->FForms, Same);
    std::erase_if(m_screen->FStack, Same);
    if (m_screen->FActiveForm && Same(m_screen->FActiveForm))
      m_screen->FActiveForm = nullptr;
  }
}

// ---- 5. Repainting ----------------------------------------------------------------

bool TApplication::lockUpdates(HWND Window)
{
  if (!Window) {
    m_lock = nullptr;
    return true;
  }
  if (m_lock)
    return false;
  m_lock = Window;
  return true;
}

void TApplication::paintNow(TForm& Form)
{
  if (m_lock || !Form.onScreen())
    return;
  // Marks made while it paints are for the next round.
  const bool Whole = Form.wholeNeedsPaint();
  const std::vector<TRect> Areas = Form.dirtyAreas(); // none when whole
  Form.setNeedsPaint(false);
  guarded([&] { m_compositor->painted(Form, Whole ? nullptr : &Areas); });
}

void TApplication::repaint()
{
  if (m_lock || !Screen)
    return;
  for (TForm* Form : Screen->zOrder())
    if (Form->needsPaint())
      paintNow(*Form);
}

// ---- Forms --------------------------------------------------------------------------

void TApplication::activate(TForm* Form)
{
  if (!Screen || Screen->FActiveForm == Form)
    return;
  TForm* Old = Screen->FActiveForm;
  Screen->FActiveForm = Form;
  // The focused control and the caption bar show which form is active.
  if (Old)
    Old->setNeedsPaint(true);
  if (Form)
    Form->setNeedsPaint(true);
  if (Old) {
    const auto Life = Form ? Form->lifeToken() : std::weak_ptr<const int>();
    Old->Deactivate();
    if (Form && Life.expired())
      return;
  }
  if (Form && Screen->FActiveForm == Form)
    Form->Activate();
}

void TApplication::activateNext(TForm* Leaving)
{
  if (!Screen)
    return;
  const std::vector<TForm*> Order = Screen->zOrder();
  for (auto It = Order.rbegin(); It != Order.rend(); ++It)
    if (*It != Leaving && acceptsInput(*It) && (*It)->Enabled()) {
      activate(*It);
      return;
    }
  activate(nullptr);
}

TModalResult TApplication::runModal(TForm& Form)
{
  if (Form.Visible() || Form.FModal)
    throw Exception("Cannot make a visible window modal");
  const auto Life = Form.lifeToken();
  TForm* Before = Screen ? Screen->ActiveForm() : nullptr;
  const auto BeforeLife = Before ? Before->lifeToken() : std::weak_ptr<const int>();
  Form.ModalResult = mrNone;
  Form.FModal = true;
  m_modalStack.push_back(&Form);
  m_capture = nullptr;
  m_hoverStale = true;
  ++m_handlerDepth; // nothing is freed under a running modal form
  bool Driven = false;
  auto finish = [&] {
    --m_handlerDepth;
    if (Driven && m_modalDriver)
      m_modalDriver->ended();
    if (Life.expired())
      return;
    std::erase(m_modalStack, &Form);
    Form.FModal = false;
    m_hoverStale = true;
  };
  TModalResult Result = mrCancel;
  try {
    Form.Show();
    if (m_modalDriver && !Life.expired()) {
      Driven = true;
      m_modalDriver->started(Form);
    }
    while (!Life.expired()) {
      if (Form.ModalResult == mrNone) {
        const bool Busy = runRound();
        if (Life.expired())
          break;
        if (FTerminated) {
          Form.ModalResult = mrCancel;
          break; // the application is ending: no close query
        }
        if (Form.ModalResult == mrNone && !Busy) {
          if (m_modalDriver)
            m_modalDriver->idle(Form);
          else
            HandleMessage();
        }
      }
      if (!Life.expired() && Form.ModalResult != mrNone) {
        guarded([&] { Form.closeModal(); });
        if (!Life.expired() && Form.ModalResult != mrNone)
          break;
      }
    }
    if (!Life.expired())
      Result = Form.ModalResult;
  } catch (...) {
    finish();
    throw;
  }
  finish();
  if (!Life.expired()) {
    // The modal form says goodbye before it goes; the form that was active
    // before it is active again.
    if (Form.Active())
      activate(nullptr);
    Form.Hide();
    // What the pointer was on in the form is left at the next round, whatever
    // comes first: a dialog shown again at once would otherwise find its
    // answer still entered from the last showing, and the answer would take
    // no dwell until the pointer went away and back.
    for (TControl* C = m_hover; C; C = C->Parent())
      if (C == &Form) {
        m_leftByHide = std::exchange(m_hover, nullptr);
        m_hoverStale = true;
        break;
      }
  }
  TForm* Next = !BeforeLife.expired() && Before->onScreen() ? Before : nullptr;
  if (Next && acceptsInput(Next))
    activate(Next);
  else if (Screen && !Screen->ActiveForm())
    activateNext(nullptr);
  return Result;
}

// ---- The pointer --------------------------------------------------------------------

void TApplication::setCursorPos(TPoint P)
{
  m_cursorPos = P;
  if (!m_passed.empty())
    m_passed.push_back(P);
  m_codeMoved = true;
  m_hoverStale = true;
  // The pointer goes where it is put; a real window reports a leave again
  // when that lies outside it.
  m_outside = false;
  m_backend.warpPointer(P.X, P.Y);
}

int TApplication::showCursor(bool Show)
{
  m_cursorCount += Show ? 1 : -1;
  m_backend.setPointerVisible(m_cursorCount >= 0);
  return m_cursorCount;
}

// ---- Window functions ------------------------------------------------------------

bool PostMessage(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam)
{
  if (TWinControl* Target = FindControl(hWnd)) {
    if (!Application)
      return false;
    Application->post(Target, Msg, wParam, lParam);
    return true;
  }
  if (foreign().post)
    return foreign().post(hWnd, Msg, wParam, lParam);
  return false;
}

LRESULT SendMessage(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam)
{
  if (TWinControl* Target = FindControl(hWnd))
    return Target->Perform(Msg, wParam, lParam);
  return 0;
}

bool LockWindowUpdate(HWND hWndLock)
{
  return Application ? Application->lockUpdates(hWndLock) : true;
}

HWND GetDesktopWindow()
{
  return desktopHandle();
}

HWND GetForegroundWindow()
{
  TForm* Form = Screen ? Screen->ActiveForm() : nullptr;
  return Form ? Form->Handle() : nullptr;
}

HWND GetActiveWindow()
{
  return GetForegroundWindow();
}

bool SetForegroundWindow(HWND hWnd)
{
  TWinControl* Control = FindControl(hWnd);
  if (!Control)
    return foreign().setForeground ? foreign().setForeground(hWnd) : false;
  TForm* Form = GetParentForm(Control);
  if (!Form || !Form->onScreen())
    return false;
  Form->BringToFront();
  if (Application && Application->acceptsInput(Form))
    Application->activate(Form);
  return true;
}

int GetClassNameA(HWND hWnd, char* ClassName, int MaxCount)
{
  if (!ClassName || MaxCount <= 0)
    return 0;
  AnsiString Name;
  if (TWinControl* Control = FindControl(hWnd))
    Name = Control->ClassName();
  else if (foreign().className)
    Name = foreign().className(hWnd);
  const std::size_t Length = std::min(Name.size(), static_cast<std::size_t>(MaxCount - 1));
  Name.copy(ClassName, Length);
  ClassName[Length] = 0;
  return static_cast<int>(Length);
}

namespace lumivox {

ForeignWindows setForeignWindows(ForeignWindows windows)
{
  return std::exchange(foreign(), std::move(windows));
}

} // namespace lumivox

// ---- Work from other threads -------------------------------------------------------

namespace lumivox {

void LoopInbox::post(std::function<void()> Work)
{
  const std::lock_guard<std::mutex> Lock(m_mutex);
  if (!m_backend)
    return; // the application is gone
  m_work.push_back(std::move(Work));
  m_backend->wake();
}

std::vector<std::function<void()>> LoopInbox::take()
{
  const std::lock_guard<std::mutex> Lock(m_mutex);
  return std::exchange(m_work, {});
}

bool LoopInbox::pending()
{
  const std::lock_guard<std::mutex> Lock(m_mutex);
  return !m_work.empty();
}

void LoopInbox::close()
{
  const std::lock_guard<std::mutex> Lock(m_mutex);
  m_backend = nullptr;
  m_work.clear();
}

} // namespace lumivox
