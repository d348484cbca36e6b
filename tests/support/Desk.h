#pragma once
#include "platform/backend/HeadlessBackend.h"
#include "platform/os/Clock.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Canvas.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/MessageBox.h"

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace lumivox::test {

// A message box the program showed, and the answer it got.
struct RecordedBox {
  std::string text;    // UTF-8
  std::string caption; // UTF-8
  int flags = 0;
  int answer = 0;
};

// The one driver of the message loop in tests: a fresh application, manual
// clock and headless screen per test. Input goes in as the backend would give
// it, and each action runs a round, so handlers run as they would for a user.
//
//   lumivox::test::Desk desk(1024, 768);
//   auto* label = desk.place<TUCLabelComponent>(0, 0, 200, 100);
//   desk.moveTo(label);
//   desk.advance(1500);
//
// A modal form shown by the program is answered by a script queued before
// (answerNextModal); a modal form with no script, or one that waits for input
// that never comes, fails the test and ends with mrCancel instead of hanging.
// Message boxes are recorded and answered from a queue (by default with their
// first button). An answer still queued when the desk goes fails the test:
// the dialog it was meant for never came.
class Desk : private ModalDriver {
public:
  explicit Desk(int screenWidth = 1024, int screenHeight = 768);
  ~Desk() override;
  Desk(const Desk&) = delete;
  Desk& operator=(const Desk&) = delete;

  TApplication& app() { return *m_app; }
  ManualClock& clock() { return m_clock; }
  backend::HeadlessBackend& screen() { return *m_screen; }

  // A borderless form over the whole screen, shown and active, made on first
  // use (so a form the test creates first through CreateForm is the main form).
  TForm& form();
  // A control of type T on the desk form (or on Parent), owned by that form.
  template <class T> T* place(int Left, int Top, int Width, int Height)
  {
    return place<T>(form(), Left, Top, Width, Height);
  }
  template <class T> T* place(TWinControl& Parent, int Left, int Top, int Width, int Height)
  {
    T* Control = new T(&Parent);
    Control->SetParent(&Parent);
    Control->SetBounds(Left, Top, Width, Height);
    return Control;
  }

  // ---- Time -------------------------------------------------------------------

  // Moves the clock on by ms, running a round at each moment a timer is due,
  // and one at the end.
  void advance(int ms);
  // Lets time pass with no round, as when a handler blocks the thread.
  void stall(int ms) { m_clock.advance(ms); }
  // One round now.
  void round() { m_app->runRound(); }

  // ---- Pointer ------------------------------------------------------------------

  // To the middle of the control's client area, or to a screen point.
  void moveTo(const TControl* Control);
  void moveTo(int X, int Y);
  // The pointer leaves the program's window, as when the user looks away.
  void leaveWindow();
  void press(TMouseButton Button = mbLeft);
  void release(TMouseButton Button = mbLeft);
  // Press and release where the pointer is (after moving to the control or point).
  void click(TMouseButton Button = mbLeft);
  void click(const TControl* Control, TMouseButton Button = mbLeft);
  void click(int X, int Y, TMouseButton Button = mbLeft);
  void rightClick(const TControl* Control) { click(Control, mbRight); }
  // Two clicks, the second reported as a double click.
  void doubleClick(const TControl* Control);

  // ---- Keys ---------------------------------------------------------------------

  void keyDown(WORD Key);
  void keyUp(WORD Key);
  // A whole key stroke with modifiers held: their downs, the key's down, the
  // character it types (if any), the key's up, their ups.
  void key(WORD Key, TShiftState Shift = TShiftState());
  // Types each character as its key stroke (upper case with Shift held).
  void type(const std::string& Text);

  // ---- Windows ------------------------------------------------------------------

  // The user presses the form's close box.
  void closeBox(TForm& Form);
  // The next modal form the program shows runs this once it is shown and
  // active; the script answers it (f.ModalResult = mrOk, or clicks on it).
  void answerNextModal(std::function<void(TForm&)> Script);
  int modalsShown() const { return m_modalsShown; }

  // The next message box gets this answer (IDOK, IDYES, ...).
  void answerNextBox(int Answer) { m_boxAnswers.push_back(Answer); }
  const std::vector<RecordedBox>& boxes() const { return m_boxes; }

  // ---- Pictures -----------------------------------------------------------------

  // The whole screen as the user sees it: desk.render().at(60, 45) == clRed.
  Image render();

private:
  void started(TForm& Form) override;
  void idle(TForm& Form) override;
  void ended() override;
  void push(const backend::InputEvent& Event) { m_screen->push(Event); }
  backend::InputEvent pointerEvent(backend::InputKind Kind, TMouseButton Button) const;

  struct ModalFrame {
    bool scripted = false;
    std::int64_t startUs = 0;
  };

  ManualClock m_clock;
  std::unique_ptr<backend::HeadlessBackend> m_screen;
  std::unique_ptr<TApplication> m_app;
  TForm* m_form = nullptr;
  std::deque<std::function<void(TForm&)>> m_scripts;
  std::vector<ModalFrame> m_modals;
  int m_modalsShown = 0;
  std::deque<int> m_boxAnswers;
  std::vector<RecordedBox> m_boxes;
  MessageBoxPresenter m_previousPresenter;
};

} // namespace lumivox::test
