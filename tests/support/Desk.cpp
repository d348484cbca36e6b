/*
 * Gives tests a desk without a display: a headless screen, an application and a clock that moves
 * only when told to. Input methods push events as a user would cause them and then call round() so
 * that the program handles them before the test goes on. Timers run when advance() or a waiting
 * modal form moves the clock to their due time. Message boxes and modal forms take their answers
 * from queues filled beforehand, and missing or unused modal answers fail the test.
 */
#include "Desk.h"

#include "platform/os/CodePage.h"
#include "platform/vcl/Keys.h"

#include <gtest/gtest.h>

#include <exception>

namespace lumivox::test {

namespace {

// How long a scripted modal form may wait on its timers before the test is
// taken to have forgotten an answer.
constexpr std::int64_t kModalPatienceUs = 10LL * 60 * 1000 * 1000;

// Picks the default answer, the first button of the box. The low four bits of the flags hold the
// button set and the icon bits above are masked off: 0x24, a yes/no box with a question icon,
// leaves 4 and answers IDYES.
int firstButton(int Flags)
{
  switch (Flags & 0xF) {
  case MB_OKCANCEL:
    return IDOK;
  case 0x2:
    return 3; // abort, retry, ignore: abort
  case MB_YESNOCANCEL:
  case MB_YESNO:
    return IDYES;
  case 0x5:
    return 4; // retry, cancel: retry
  default:
    return IDOK;
  }
}

backend::PointerButton pointerButton(TMouseButton Button)
{
  switch (Button) {
  case mbRight:
    return backend::PointerButton::Right;
  case mbMiddle:
    return backend::PointerButton::Middle;
  default:
    return backend::PointerButton::Left;
  }
}

} // namespace

Desk::Desk(int screenWidth, int screenHeight)
    : m_screen(std::make_unique<backend::HeadlessBackend>(screenWidth, screenHeight)),
      m_app(std::make_unique<TApplication>(m_clock, *m_screen))
{
  m_app->setModalDriver(this);
  m_previousPresenter =
      setMessageBoxPresenter([this](const WideString& Text, const WideString& Caption, int Flags) {
        RecordedBox Box{toUtf8(Text), toUtf8(Caption), Flags, firstButton(Flags)};
        if (!m_boxAnswers.empty()) {
          Box.answer = m_boxAnswers.front();
          m_boxAnswers.pop_front();
        }
        m_boxes.push_back(Box);
        return Box.answer;
      });
}

Desk::~Desk()
{
  // An answer left over is a dialog the test expected and the program never showed.
  if (!m_scripts.empty())
    ADD_FAILURE() << m_scripts.size() << " scripted modal answer(s) left unused";
  if (!m_boxAnswers.empty())
    ADD_FAILURE() << m_boxAnswers.size() << " message box answer(s) left unused";
  // The application goes while the clock and screen it refers to still exist. The presenter is put
  // back last, so a box shown during that shutdown still reaches this object, and none can reach
  // it afterwards.
  m_app->setModalDriver(nullptr);
  m_app.reset();
  setMessageBoxPresenter(std::move(m_previousPresenter));
}

TForm& Desk::form()
{
  if (!m_form) {
    // Made on first use and owned by the application, which frees it. Without a border and at the
    // size of the screen, its client coordinates match screen coordinates.
    m_form = new TForm(m_app.get());
    m_form->Name = "DeskForm";
    m_form->SetBorderStyle(bsNone);
    m_form->SetBounds(0, 0, m_screen->screenWidth(), m_screen->screenHeight());
    m_form->Loaded();
    m_form->Show();
  }
  return *m_form;
}

// ---- Time -----------------------------------------------------------------------

void Desk::advance(int ms)
{
  // Time jumps from one due timer to the next instead of straight to the end, so each timer sees
  // its own time. With a 30 ms timer, advance(100) stops at 30, 60 and 90 and then goes on to 100.
  const std::int64_t Target = m_clock.nowUs() + static_cast<std::int64_t>(ms) * 1000;
  round();
  for (long Rounds = 0;; ++Rounds) {
    const auto Due = m_app->nextDueUs();
    if (!Due || *Due > Target)
      break;
    // Stops a timer that is due again at once, since the clock would then never reach the target.
    if (Rounds > 10'000'000) {
      ADD_FAILURE() << "timers keep coming due without time passing";
      return;
    }
    if (*Due > m_clock.nowUs())
      m_clock.advanceUs(*Due - m_clock.nowUs());
    round();
  }
  if (m_clock.nowUs() < Target)
    m_clock.advanceUs(Target - m_clock.nowUs());
  round();
}

// ---- Pointer -----------------------------------------------------------------------

backend::InputEvent Desk::pointerEvent(backend::InputKind Kind, TMouseButton Button) const
{
  backend::InputEvent E;
  E.kind = Kind;
  // Buttons act where the application last saw the pointer, so a move has to be handled by round()
  // before a press is built.
  const TPoint P = m_app->cursorPos();
  E.x = P.X;
  E.y = P.Y;
  E.button = pointerButton(Button);
  return E;
}

void Desk::moveTo(const TControl* Control)
{
  const TPoint O = Control->ClientOrigin();
  moveTo(O.X + Control->ClientWidth() / 2, O.Y + Control->ClientHeight() / 2);
}

void Desk::moveTo(int X, int Y)
{
  backend::InputEvent E;
  E.kind = backend::InputKind::PointerMove;
  E.x = X;
  E.y = Y;
  push(E);
  round();
}

void Desk::leaveWindow()
{
  backend::InputEvent E;
  E.kind = backend::InputKind::PointerLeave;
  push(E);
  round();
}

void Desk::press(TMouseButton Button)
{
  push(pointerEvent(backend::InputKind::ButtonDown, Button));
  round();
}

void Desk::release(TMouseButton Button)
{
  push(pointerEvent(backend::InputKind::ButtonUp, Button));
  round();
}

void Desk::click(TMouseButton Button)
{
  push(pointerEvent(backend::InputKind::ButtonDown, Button));
  push(pointerEvent(backend::InputKind::ButtonUp, Button));
  round();
}

void Desk::click(const TControl* Control, TMouseButton Button)
{
  moveTo(Control);
  click(Button);
}

void Desk::click(int X, int Y, TMouseButton Button)
{
  moveTo(X, Y);
  click(Button);
}

void Desk::doubleClick(const TControl* Control)
{
  moveTo(Control);
  push(pointerEvent(backend::InputKind::ButtonDown, mbLeft));
  push(pointerEvent(backend::InputKind::ButtonUp, mbLeft));
  // The second press carries the double-click mark itself; it is not worked out from the time
  // between the clicks.
  backend::InputEvent Second = pointerEvent(backend::InputKind::ButtonDown, mbLeft);
  Second.doubleClick = true;
  push(Second);
  push(pointerEvent(backend::InputKind::ButtonUp, mbLeft));
  round();
}

// ---- Keys ------------------------------------------------------------------------------

void Desk::keyDown(WORD Key)
{
  backend::InputEvent E;
  E.kind = backend::InputKind::KeyDown;
  E.key = Key;
  push(E);
  round();
}

void Desk::keyUp(WORD Key)
{
  backend::InputEvent E;
  E.kind = backend::InputKind::KeyUp;
  E.key = Key;
  push(E);
  round();
}

namespace {

// The character a key stroke types, 0 for none.
char charOf(WORD Key, TShiftState Shift)
{
  // Key codes of letters are the capitals, so 'A' (65) without Shift types 'a' (97), and Ctrl+C
  // types 3. Alt is tested first and suppresses the character even together with Ctrl. Shift does
  // not change digits.
  const bool Letter = Key >= 'A' && Key <= 'Z';
  if (Shift.Contains(ssAlt))
    return 0;
  if (Shift.Contains(ssCtrl))
    return Letter ? static_cast<char>(Key - 'A' + 1) : 0;
  if (Letter)
    return static_cast<char>(Shift.Contains(ssShift) ? Key : Key + 32);
  if (Key >= '0' && Key <= '9')
    return static_cast<char>(Key);
  switch (Key) {
  case VK_SPACE:
    return ' ';
  case VK_RETURN:
    return '\r';
  case VK_BACK:
    return '\b';
  case VK_TAB:
    return '\t';
  case VK_ESCAPE:
    return 27;
  default:
    return 0;
  }
}

} // namespace

void Desk::key(WORD Key, TShiftState Shift)
{
  auto stroke = [this](backend::InputKind Kind, WORD K) {
    backend::InputEvent E;
    E.kind = Kind;
    E.key = K;
    push(E);
  };
  const std::pair<TShiftStateEnum, WORD> Modifiers[] = {
      {ssShift, VK_SHIFT}, {ssCtrl, VK_CONTROL}, {ssAlt, VK_MENU}};
  // Modifiers go down before the key and come up after it, so the program sees them held during
  // the stroke. The character, if there is one, comes between the key's down and up events.
  for (auto [State, K] : Modifiers)
    if (Shift.Contains(State))
      stroke(backend::InputKind::KeyDown, K);
  stroke(backend::InputKind::KeyDown, Key);
  if (const char C = charOf(Key, Shift)) {
    backend::InputEvent E;
    E.kind = backend::InputKind::Char;
    E.ch = C;
    push(E);
  }
  stroke(backend::InputKind::KeyUp, Key);
  for (auto [State, K] : Modifiers)
    if (Shift.Contains(State))
      stroke(backend::InputKind::KeyUp, K);
  round();
}

void Desk::type(const std::string& Text)
{
  for (const char C : Text) {
    // Bytes above 127 would be negative in a signed char. They match no key below and go out as
    // single character events, one per byte. "\r\n" presses Return twice.
    const unsigned char U = static_cast<unsigned char>(C);
    WORD Key = 0;
    bool Shifted = false;
    if (U >= 'a' && U <= 'z')
      Key = static_cast<WORD>(U - 32);
    else if (U >= 'A' && U <= 'Z') {
      Key = U;
      Shifted = true;
    } else if (U >= '0' && U <= '9')
      Key = U;
    else if (U == ' ')
      Key = VK_SPACE;
    else if (U == '\r' || U == '\n')
      Key = VK_RETURN;
    else if (U == '\b')
      Key = VK_BACK;
    else if (U == '\t')
      Key = VK_TAB;
    if (Key == 0) {
      // No key of its own here: the character alone, as an input method gives it.
      backend::InputEvent E;
      E.kind = backend::InputKind::Char;
      E.ch = C;
      push(E);
      round();
    } else {
      key(Key, Shifted ? TShiftState() << ssShift : TShiftState());
    }
  }
}

// ---- Windows -----------------------------------------------------------------------

void Desk::closeBox(TForm& Form)
{
  m_app->closeBox(&Form);
  round();
}

void Desk::answerNextModal(std::function<void(TForm&)> Script)
{
  m_scripts.push_back(Script ? std::move(Script) : [](TForm&) {});
}

void Desk::started(TForm& Form)
{
  ++m_modalsShown;
  ModalFrame Frame;
  Frame.startUs = m_clock.nowUs();
  std::function<void(TForm&)> Script;
  if (!m_scripts.empty()) {
    Script = std::move(m_scripts.front());
    m_scripts.pop_front();
    Frame.scripted = true;
  }
  // Pushed before the script runs, because the script may open another modal form that puts its
  // own frame on top. Forms without a script get a frame too, so that each ended() removes the
  // right one.
  m_modals.push_back(Frame);
  if (!Script)
    return;
  try {
    Script(Form);
  } catch (const std::exception& E) {
    ADD_FAILURE() << "the answer to modal form '" << Form.Name << "' threw: " << E.what();
    Form.ModalResult = mrCancel;
  }
}

// Runs while a modal form has nothing left to handle. With a script and a timer ahead it moves the
// clock to that timer. Without a script, without a timer, or once the next timer lies over ten
// minutes after the form opened, it fails the test and cancels the form, as the wait would
// otherwise never end.
void Desk::idle(TForm& Form)
{
  const ModalFrame Frame = m_modals.empty() ? ModalFrame() : m_modals.back();
  if (!Frame.scripted) {
    ADD_FAILURE() << "modal form '" << Form.Name << "' (" << Form.Caption()
                  << ") waits for an answer, and the test scripted none";
    Form.ModalResult = mrCancel;
    return;
  }
  const auto Due = m_app->nextDueUs();
  if (!Due || *Due - Frame.startUs > kModalPatienceUs) {
    ADD_FAILURE() << "modal form '" << Form.Name << "' (" << Form.Caption()
                  << ") waits for input that never comes";
    Form.ModalResult = mrCancel;
    return;
  }
  if (*Due > m_clock.nowUs())
    m_clock.advanceUs(*Due - m_clock.nowUs());
}

void Desk::ended()
{
  if (!m_modals.empty())
    m_modals.pop_back();
}

} // namespace lumivox::test
