#pragma once
#include "platform/vcl/Component.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/Messages.h"

#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

class TApplication;
class TControl;
class TForm;
class TTimer;
class TScreen;
class TMouse;
class TWinControl;

namespace lumivox {
class Clock;
class Compositor;
namespace backend {
class Backend;
struct InputEvent;
} // namespace backend

// Work handed to the GUI thread from another thread (a watcher of a socket):
// it runs in the next round of the loop, which wakes up for it. Any thread may
// post; once the application is gone, what is posted is dropped, so a thread
// that outlives it does no harm.
class LoopInbox {
public:
  explicit LoopInbox(backend::Backend& Backend) : m_backend(&Backend) {}
  void post(std::function<void()> Work);

private:
  friend class ::TApplication;
  // The GUI thread's side.
  std::vector<std::function<void()>> take();
  bool pending();
  void close();

  std::mutex m_mutex;
  backend::Backend* m_backend; // null once the application is gone
  std::vector<std::function<void()>> m_work;
};

// What a modal loop does when it has nothing to do. Without one it waits on
// the backend; the test desk installs one that answers the form from its
// script, or fails the test instead of waiting for ever.
class ModalDriver {
public:
  virtual ~ModalDriver() = default;
  // The form is shown and active; its loop is about to run.
  virtual void started(TForm& form) = 0;
  // A round of the loop found nothing to do and no result is set.
  virtual void idle(TForm& form) = 0;
  // The loop is over (its form may be gone).
  virtual void ended() = 0;
};
} // namespace lumivox

// The application: its forms, the message loop and its timers, on one clock
// and one backend. Constructing it makes it the global Application (with
// Screen and Mouse) and the clock the process clock.
class TApplication : public TComponent {
public:
  TApplication(lumivox::Clock& clock, lumivox::backend::Backend& backend);
  ~TApplication() override;

  AnsiString Title;
  TNotifyEvent OnIdle;

  // The first form created becomes the main form; closing or freeing it ends
  // Run.
  TForm* MainForm() const { return FMainForm; }
  template <class T> void CreateForm(T*& Reference)
  {
    Reference = new T(this);
    formCreated(Reference);
  }

  // Shows the main form and runs rounds until Terminate; returns at once
  // when there is no main form.
  void Run();
  // One round. A call that finds nothing to do in the same millisecond as the
  // previous idle call lets a millisecond pass, so that a loop waiting on the
  // tick count gets there; a single call costs no time.
  void ProcessMessages();
  // One round; when there was nothing to do, waits for input or the next timer.
  void HandleMessage();
  // One round; when there was nothing to do, waits for input, the next timer
  // or MaxWaitMs, whichever comes first: a loop waiting for something outside
  // (a word being spoken) looks again without keeping a core busy.
  void ProcessMessagesWaiting(int MaxWaitMs);
  void Terminate() { FTerminated = true; }
  bool Terminated() const { return FTerminated; }
  // What the program does when it is told to end from outside (SIGTERM,
  // SIGINT, SIGHUP, seen by the loop each round): the first round that sees
  // the request runs this once, wherever the loop is nested, then the
  // application terminates, which ends every running modal loop. The hook may
  // end the process itself.
  void setTerminationHook(std::function<void()> Hook) { m_terminationHook = std::move(Hook); }
  // Shows what escaped a handler: a message box with the exception's text,
  // captioned with Title. The loop goes on.
  void HandleException(const std::exception& E);
  void ShowException(const std::exception& E) { HandleException(E); }

  // ---- The loop's parts, for the layer and the test desk ----------------------

  lumivox::Clock& clock() const { return m_clock; }
  lumivox::backend::Backend& backend() const { return m_backend; }
  // What the backend's window shows of the forms.
  lumivox::Compositor& compositor() const { return *m_compositor; }
  // Runs one round; true when it handled input, a message or a timer. The
  // programs' loops and the test desk call it; handlers call ProcessMessages.
  bool runRound();
  // Where other threads hand work to the loop (see LoopInbox).
  std::shared_ptr<lumivox::LoopInbox> inbox() const { return m_inbox; }
  // When the next timer is due, in microseconds on the clock.
  std::optional<std::int64_t> nextDueUs() const;
  // What an idle modal loop does: asks the driver when one is set (the test
  // desk), else waits on the backend.
  void setModalDriver(lumivox::ModalDriver* driver) { m_modalDriver = driver; }
  lumivox::ModalDriver* modalDriver() const { return m_modalDriver; }

  // Calls a handler the way the loop does: an escaping exception is shown.
  template <class F> void guarded(F&& f)
  {
    ++m_handlerDepth;
    try {
      f();
    } catch (const std::exception& E) {
      HandleException(E);
    } catch (...) {
      handleUnknownException();
    }
    --m_handlerDepth;
  }

  // ---- Bookkeeping the layer's classes call -----------------------------------

  void componentGone(TComponent* Component);
  void addTimer(TTimer* Timer);
  void removeTimer(TTimer* Timer);
  void post(TWinControl* Target, UINT Msg, WPARAM WParam, LPARAM LParam);
  void releaseLater(TComponent* Component);
  void pointerMayHaveChanged() { m_hoverStale = true; }
  void setCursorPos(TPoint P);
  TPoint cursorPos() const { return m_cursorPos; }
  int showCursor(bool Show);
  bool lockUpdates(HWND Window);
  // The form being painted now; paints wait for the lock to go.
  void paintNow(TForm& Form);
  TControl* hoverControl() const { return m_hover; }
  TShiftState shiftState() const;
  // Activation: the old active form gets OnDeactivate, the new one OnActivate.
  void activate(TForm* Form);
  // The active form left the screen: the topmost form still on it takes over.
  void activateNext(TForm* Leaving);
  // Forms that take pointer and key input: all, or only the top modal one and
  // the forms it owns.
  bool acceptsInput(const TForm* Form) const;
  // The user pressed the form's close box: it closes if it is on the screen
  // and takes input.
  void closeBox(TForm* Form);
  TModalResult runModal(TForm& Form);
  int modalDepth() const { return static_cast<int>(m_modalStack.size()); }
  const std::vector<TForm*>& modalForms() const { return m_modalStack; }
  int handlerDepth() const { return m_handlerDepth; }

private:
  struct Posted {
    TWinControl* target;
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
  };

  void formCreated(TForm* Form);
  // Waits for input or the next due timer, at most MaxWaitMs.
  void waitForWork(int MaxWaitMs);
  bool round();
  void takeTerminationRequest();
  void handleUnknownException();
  bool takeInput();
  void handleInput(const lumivox::backend::InputEvent& Event);
  void movePointer(TPoint P, bool SendMove);
  void updateHover();
  TControl* controlAt(TPoint P) const;
  void deliver(TControl* Target, UINT Msg, WPARAM WParam, LPARAM LParam);
  void mouseButton(const lumivox::backend::InputEvent& Event, bool Down);
  void key(UINT Msg, WPARAM Key);
  bool deliverPosted();
  bool runInboxWork();
  bool fireTimers();
  void freeReleased();
  void repaint();

  lumivox::Clock& m_clock;
  lumivox::backend::Backend& m_backend;
  std::unique_ptr<lumivox::Compositor> m_compositor;
  std::unique_ptr<TScreen> m_screen;
  std::unique_ptr<TMouse> m_mouse;
  lumivox::ModalDriver* m_modalDriver = nullptr;
  std::function<void()> m_terminationHook;
  bool m_terminationTaken = false;
  TForm* FMainForm = nullptr;
  bool FTerminated = false;

  std::deque<Posted> m_posted;
  std::shared_ptr<lumivox::LoopInbox> m_inbox;
  std::vector<TTimer*> m_timers;
  std::vector<TComponent*> m_released;
  std::vector<TForm*> m_modalStack;
  int m_handlerDepth = 0;
  bool m_showingException = false;
  std::int64_t m_lastIdleMs = -1;

  TPoint m_cursorPos;
  bool m_hoverStale = true;
  bool m_codeMoved = false; // the pointer was set from code since the last round
  bool m_outside = false;   // the pointer left the window: no control is under it
  TControl* m_hover = nullptr;
  // Where the pointer lay when the hover was last found, then where code set it
  // since; empty until the first look.
  std::vector<TPoint> m_passed;
  TControl* m_leftByHide = nullptr; // in a modal form just hidden; left next round
  TControl* m_capture = nullptr;
  int m_cursorCount = 0;
  TCursor m_shownShape = crDefault;
  bool m_shift = false;
  bool m_ctrl = false;
  bool m_alt = false;
  bool m_eatChar = false;
  bool m_left = false;
  bool m_right = false;
  bool m_middle = false;
  HWND m_lock = nullptr;
};

extern TApplication* Application;
