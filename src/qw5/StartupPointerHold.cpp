#include "qw5/StartupPointerHold.h"

#include "controls/UCLabelComponent.h"
#include "platform/os/Clock.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Mouse.h"
#include "platform/vcl/Timer.h"

#include <algorithm>

namespace lumivox::qw5 {

namespace {

const TPoint Corner{0, 0};

} // namespace

StartupPointerHold::StartupPointerHold(TComponent* AOwner, std::function<TPoint()> WindowOrigin)
    : TComponent(AOwner), m_windowOrigin(std::move(WindowOrigin))
{
  m_timer = new TTimer(this);
  m_timer->SetEnabled(false);
  m_timer->SetInterval(PullBackMs);
  m_timer->OnTimer = [this](TObject*) { tick(); };
}

StartupPointerHold::~StartupPointerHold()
{
  // The buttons may be gone already with the window that owns both.
  m_holding = false;
}

void StartupPointerHold::start(const Buttons& Grid)
{
  if (m_holding)
    return;
  m_buttons = Grid;
  m_holding = true;
  m_userPlace.reset();
  m_startMs = Application->clock().nowMs();
  for (std::size_t k = 0; k < m_buttons.size(); ++k) {
    TUCLabelComponent* B = m_buttons[k];
    if (!B)
      continue;
    // A button the user already stands on is one the user went to.
    if (Application->hoverControl() == B) {
      m_userPlace = Mouse->CursorPos();
      B->WaitForNewEntry(); // its dwell stops here
    }
    m_handlers[k] = {B->OnEnter, B->OnLeave};
    B->OnEnter = [this, B, Was = B->OnEnter](TObject* S) {
      if (!pulledBack()) // a button under the corner is none the user went to
        m_userPlace = Mouse->CursorPos();
      // No dwell now; the pointer is put back at the end if the user stays.
      // The pull back waits for the next look, so that a click made on the
      // button still lands there.
      B->WaitForNewEntry();
      if (Was)
        Was(S);
    };
    B->OnLeave = [this, Was = B->OnLeave](TObject* S) {
      if (!pulledBack())
        m_userPlace.reset(); // the user went on elsewhere
      if (Was)
        Was(S);
    };
  }
  pullBack();
  m_timer->SetEnabled(true);
}

void StartupPointerHold::end(bool PutBack)
{
  if (!m_holding)
    return;
  m_holding = false;
  m_timer->SetEnabled(false);
  for (std::size_t k = 0; k < m_buttons.size(); ++k) {
    if (TUCLabelComponent* B = m_buttons[k]) {
      B->OnEnter = m_handlers[k].first;
      B->OnLeave = m_handlers[k].second;
    }
    m_handlers[k] = {};
  }
  // Back from code onto the button: it counts as coming in, and its dwell
  // starts.
  if (PutBack && m_userPlace && pulledBack())
    Mouse->SetCursorPos(*m_userPlace);
  m_userPlace.reset();
}

void StartupPointerHold::tick()
{
  if (!m_holding)
    return;
  if (Application->clock().nowMs() - m_startMs >= HoldMs) {
    end(true);
    return;
  }
  // A dialog came up (a click, the tracker): the user is answering it, so the
  // pointer is left to them, and no place under the dialog is gone back to.
  if (Application->modalDepth() > 0) {
    end(false);
    return;
  }
  // Moved since the last look: onto a button (taken by its enter) or
  // elsewhere, which is where the user went on to.
  if (!pulledBack() && !onAButton())
    m_userPlace.reset();
  pullBack();
}

void StartupPointerHold::pullBack()
{
  // Also when the pointer seems to be there: a window away from the corner
  // hears nothing of a pointer moved outside it.
  Mouse->SetCursorPos(Corner);
}

bool StartupPointerHold::pulledBack() const
{
  // The pull back shows as a move to the corner, or to the window's nearest
  // point when the corner is outside the window.
  const TPoint P = Mouse->CursorPos();
  const TPoint Origin = m_windowOrigin ? m_windowOrigin() : Corner;
  const TPoint Nearest{std::max(Corner.X, Origin.X), std::max(Corner.Y, Origin.Y)};
  return P == Corner || P == Nearest;
}

bool StartupPointerHold::onAButton() const
{
  return std::any_of(m_buttons.begin(), m_buttons.end(), [](const TUCLabelComponent* B) {
    return B && Application->hoverControl() == B;
  });
}

} // namespace lumivox::qw5
