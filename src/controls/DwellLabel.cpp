#include "controls/DwellLabel.h"

#include "controls/UCLabelLog.h"
#include "platform/os/Clock.h"
#include "platform/vcl/Timer.h"

#include <algorithm>

namespace lumivox {

namespace {

// Clears a re-entry guard when its handling ends, also when a handler threw;
// a guard left set would leave the label deaf to the pointer for good.
class GuardScope {
public:
  GuardScope(bool& Flag, std::weak_ptr<const int> Life) : m_flag(Flag), m_life(std::move(Life))
  {
    m_flag = true;
  }
  ~GuardScope()
  {
    if (!m_life.expired())
      m_flag = false;
  }
  GuardScope(const GuardScope&) = delete;
  GuardScope& operator=(const GuardScope&) = delete;

private:
  bool& m_flag;
  std::weak_ptr<const int> m_life;
};

// A timer that only starts when told to.
TTimer* newStoppedTimer(TComponent* Owner)
{
  auto* Timer = new TTimer(Owner);
  Timer->SetEnabled(false);
  return Timer;
}

// The background takes the label's colours as it is painted: it lies behind
// the label and so is painted first, before the label's own Paint could
// bring it up to date.
class DwellBackground : public TShape {
public:
  DwellBackground(TComponent* AOwner, std::function<void()> Refresh)
      : TShape(AOwner), m_refresh(std::move(Refresh))
  {
  }

protected:
  void Paint(TCanvas& Canvas) override
  {
    if (m_refresh)
      m_refresh();
    TShape::Paint(Canvas);
  }

private:
  std::function<void()> m_refresh;
};

} // namespace

bool CursorInLabel(const TControl* Label)
{
  TPoint P;
  if (!Label || !GetCursorPos(&P))
    return false;
  const TPoint O = Label->ClientOrigin();
  const int W = Label->ClientWidth();
  const int H = Label->ClientHeight();
  return O.X <= P.X && P.X <= O.X + W && O.Y <= P.Y && P.Y <= O.Y + H;
}

template <class Base>
DwellLabel<Base>::DwellLabel(TComponent* AOwner, RepeatRule Rule) : Base(AOwner), FRule(Rule)
{
  this->SetAutoSize(false);
  this->SetAlignment(taCenter);
  this->SetLayout(tlCenter);
}

template <class Base> bool DwellLabel<Base>::fire(const TNotifyEvent& Event)
{
  if (!Event)
    return true;
  const auto Life = this->lifeToken();
  const TNotifyEvent Handler = Event; // the handler may replace the event
  Handler(this);
  return !Life.expired();
}

template <class Base> TShape* DwellLabel<Base>::liveBar() const
{
  return FBarLife.expired() ? nullptr : FBar;
}

template <class Base> TShape* DwellLabel<Base>::liveBackground() const
{
  return FBackgroundLife.expired() ? nullptr : FBackground;
}

// ---- Pointer ------------------------------------------------------------------------

template <class Base> void DwellLabel<Base>::Dispatch(TMessage& Message)
{
  // Taken here: the base label's OnMouseEnter and OnMouseLeave never fire.
  if (Message.Msg == CM_MOUSEENTER) {
    mouseEnter(Message.WParam == MOUSEENTER_IN_PLACE);
    return;
  }
  if (Message.Msg == CM_MOUSELEAVE) {
    mouseLeave();
    return;
  }
  Base::Dispatch(Message);
  // The face is the background behind the transparent label: a new colour
  // goes on it now, in the same picture, not from the next paint.
  if (Message.Msg == CM_COLORCHANGED || Message.Msg == CM_PARENTCOLORCHANGED)
    if (TShape* Background = liveBackground())
      Background->changeBrush([&](TBrush& B) { B.Color = this->Color(); });
}

template <class Base> void DwellLabel<Base>::mouseEnter(bool InPlace)
{
  if (!this->Visible() || FInEnter)
    return;
  UCLabelLog("MouseEnter");
  FClicked = false;
  // A pointer that did not come in was resting on what lay here before (an
  // answer of a dialog just closed, the button of the last state): dwelling
  // on would press what the user never looked at.
  FAwaitEntry = InPlace;
  if (InPlace)
    stopDwell(); // one left running while the label was hidden
  GuardScope Guard(FInEnter, this->lifeToken());
  if (!fire(OnEnter))
    return;
  HighlightOn();
  if (!FStudyTimer) {
    FStudyTimer = newStoppedTimer(this);
    FStudyTimer->SetInterval(150);
    FStudyTimer->OnTimer = [this](TObject*) { studyTick(); };
  }
  FStudyTimer->SetEnabled(true);
  if (EyeDwell && !FAwaitEntry) {
    setuppbandtimer();
    // A click inside OnEnter (a switch press) counts as this visit's press.
    if (FClicked) {
      if (FRule == RepeatRule::PauseFirst) {
        if (EyeRepeat)
          startDoubleDwell();
        FDwellTimer->SetEnabled(false);
      } else if (!EyeRepeat) {
        FDwellTimer->SetEnabled(false);
      }
    }
  }
}

template <class Base> void DwellLabel<Base>::studyTick()
{
  FStudyTimer->SetEnabled(false);
  fire(OnStudy);
}

template <class Base> void DwellLabel<Base>::mouseLeave()
{
  if (!this->Visible() || FInLeave)
    return;
  UCLabelLog("Enter: CMMouseLeave");
  FAwaitEntry = false;
  ++FLeaves;
  GuardScope Guard(FInLeave, this->lifeToken());
  if (!fire(OnLeave))
    return;
  if (FStudyTimer)
    FStudyTimer->SetEnabled(false);
  UCLabelLog("Mouseleave");
  if (FAccumulateDwellTime && FDwellTimer && FDwellTimer->Enabled()) {
    // The visit counts up to the leave, not only to its last step.
    const std::int64_t Now = processClock().nowUs();
    FDwellDoneUs += Now - FDwellCountedUs;
    FDwellCountedUs = Now;
  }
  if (EyeDwell) {
    if (!FAccumulateDwellTime)
      hideBar();
    if (FDwellTimer)
      FDwellTimer->SetEnabled(false);
    FClicked = false;
  }
  HighlightOff();
  if (FDoubleDwellTimer)
    FDoubleDwellTimer->SetEnabled(false);
  if (!FAccumulateDwellTime) {
    freeBar();
    FStep = 0;
    FDwellDoneUs = 0;
  }
}

// ---- Dwell --------------------------------------------------------------------------

template <class Base> void DwellLabel<Base>::setuppbandtimer()
{
  if (!FAccumulateDwellTime) {
    FStep = 0;
    FDwellDoneUs = 0;
  }
  FDwellPauseMs = EyePauseToClick;
  DrawBar(FStep);
  if (!FDwellTimer) {
    FDwellTimer = newStoppedTimer(this);
    FDwellTimer->OnTimer = [this](TObject*) { dwellTick(); };
  }
  resumeDwell();
  UCLabelLog("Setuppbandtimer: enable internalTimer");
}

template <class Base> void DwellLabel<Base>::resumeDwell()
{
  // Counting starts now: a pause before (the double dwell's, a visit away)
  // is no dwell time.
  FDwellCountedUs = processClock().nowUs();
  armDwellTimer();
}

template <class Base> void DwellLabel<Base>::armDwellTimer()
{
  const std::int64_t PauseUs = std::int64_t{std::max(FDwellPauseMs, 0)} * 1000;
  const std::int64_t StepUs =
      std::max<std::int64_t>(std::int64_t{MinDwellStepMs} * 1000, PauseUs / steps());
  // The next step mark of the dwell time, or the press when it is nearer.
  const std::int64_t ToStep = StepUs - FDwellDoneUs % StepUs;
  const std::int64_t Wait = std::min(ToStep, PauseUs - FDwellDoneUs);
  const int WaitMs = static_cast<int>(std::max<std::int64_t>(1, (Wait + 999) / 1000));
  // A full interval from now, also when it is the same length as the last.
  FDwellTimer->SetEnabled(false);
  FDwellTimer->SetInterval(WaitMs);
  FDwellTimer->SetEnabled(true);
}

template <class Base> void DwellLabel<Base>::dwellTick()
{
  // A hidden label counts as left: the pointer may still lie where it was,
  // but nobody can see what it would press.
  const bool Inside = this->Showing() && CursorInLabel(this);
  ClickWasDwell = false;
  const std::int64_t Now = processClock().nowUs();
  if (!Inside) {
    FDwellCountedUs = Now; // time away from the label is no dwell time
    armDwellTimer();
    return;
  }
  FDwellDoneUs += Now - FDwellCountedUs;
  FDwellCountedUs = Now;
  const std::int64_t PauseUs = std::int64_t{std::max(FDwellPauseMs, 0)} * 1000;
  FStep = FDwellDoneUs >= PauseUs
              ? steps()
              : static_cast<int>(FDwellDoneUs * steps() / std::max<std::int64_t>(PauseUs, 1));
  DrawBar(FStep);
  if (FDwellDoneUs < PauseUs) {
    armDwellTimer();
    return;
  }
  FDwellTimer->SetEnabled(false);
  hideBar();
  ClickWasDwell = true;
  const auto Life = this->lifeToken();
  const int LeavesBefore = FLeaves;
  this->Click();
  if (Life.expired())
    return;
  if (FAccumulateDwellTime)
    ResetAfterClick();
  // Left during the press (a dialog came over the label): that visit is over,
  // and the next begins with the enter that follows.
  if (CursorInLabel(this) && FLeaves == LeavesBefore)
    afterClickWithPointerOn();
}

template <class Base> void DwellLabel<Base>::WaitForNewEntry()
{
  if (!CursorInLabel(this))
    return;
  FAwaitEntry = true;
  stopDwell();
}

template <class Base> void DwellLabel<Base>::stopDwell()
{
  if (FDwellTimer)
    FDwellTimer->SetEnabled(false);
  if (FDoubleDwellTimer)
    FDoubleDwellTimer->SetEnabled(false);
  if (!FAccumulateDwellTime) {
    freeBar();
    FStep = 0;
    FDwellDoneUs = 0;
  }
}

template <class Base> void DwellLabel<Base>::afterClickWithPointerOn()
{
  setuppbandtimer();
  if (!FClicked)
    return;
  if (FRule == RepeatRule::PauseFirst) {
    if (EyeRepeat)
      startDoubleDwell();
  } else if (EyeRepeat) {
    return; // the next dwell runs at once
  }
  FDwellTimer->SetEnabled(false);
  hideBar();
}

template <class Base> void DwellLabel<Base>::startDoubleDwell()
{
  if (!FDoubleDwellTimer) {
    FDoubleDwellTimer = newStoppedTimer(this);
    FDoubleDwellTimer->OnTimer = [this](TObject*) { doubleDwellTick(); };
  }
  FDoubleDwellTimer->SetInterval(BreakTimeForDoubleDwell);
  FDoubleDwellTimer->SetEnabled(true);
}

template <class Base> void DwellLabel<Base>::doubleDwellTick()
{
  if (!this->Visible())
    return;
  FClicked = false;
  GuardScope Guard(FInEnter, this->lifeToken());
  if (!fire(OnEnter))
    return;
  HighlightOn();
  if (EyeDwell && EyeRepeat && FDwellTimer)
    resumeDwell(); // the pause was no dwell time: the next press is one whole dwell away
  if (!fire(OnDoubleDwell))
    return;
  FDoubleDwellTimer->SetEnabled(false);
}

template <class Base> void DwellLabel<Base>::Click()
{
  if (DisableMouseClick && !ClickWasDwell)
    return;
  if (FDwellTimer) {
    FDwellTimer->SetEnabled(false);
    UCLabelLog("Mouseleave:343 InternalTimer= false,");
  }
  HighlightOff();
  freeBar();
  if (FDoubleDwellTimer)
    FDoubleDwellTimer->SetEnabled(false);
  const auto Life = this->lifeToken();
  const int LeavesBefore = FLeaves;
  Base::Click(); // raises OnClick
  if (Life.expired())
    return;
  FClicked = true;
  // Not where the pointer is not: a dialog of the handler may have taken
  // the pointer away, or the press came from code.
  if (FLeaves == LeavesBefore && CursorInLabel(this))
    HighlightOn();
}

template <class Base> void DwellLabel<Base>::ResetAfterClick()
{
  FStep = 0;
  FDwellDoneUs = 0;
  freeBar();
}

// ---- Bar and background -------------------------------------------------------------

template <class Base> void DwellLabel<Base>::DrawBar(int n)
{
  if (!this->Visible())
    return;
  CreateBackground();
  const bool Locked = LockWindowUpdate(GetDesktopWindow());
  TShape* Bar = liveBar();
  if (!Bar) {
    Bar = FBar = new TShape(this);
    FBarLife = Bar->lifeToken();
    Bar->SetParent(this->Parent());
    Bar->SendToBack();
    if (TShape* Background = liveBackground())
      Background->SendToBack();
  }
  Bar->changeBrush([&](TBrush& B) { B.Color = BarColor; });
  if (TShape* Background = liveBackground())
    Background->SendToBack();
  const double W = static_cast<double>(this->Width()) / steps();
  const double H = static_cast<double>(this->Height()) / steps();
  int BarWidth = 0;
  int BarHeight = 0;
  if (FBarAction) {
    BarWidth = static_cast<int>(this->Width() - n * W);
    BarHeight = static_cast<int>(this->Height() - n * H);
  } else {
    BarWidth = static_cast<int>(n * W);
    BarHeight = static_cast<int>(n * H);
  }
  const int BarTop = this->Top() + this->Height() / 2 - BarHeight / 2;
  const int BarLeft = this->Left() + this->Width() / 2 - BarWidth / 2;
  Bar->SetBounds(BarLeft, BarTop, BarWidth, BarHeight);
  Bar->changeBrush([&](TBrush& B) { B.Color = BarColor; });
  Bar->changePen([&](TPen& P) { P.Color = BarColor; });
  // A smaller bar keeps its visibility: a new bar is visible from the start.
  if (BarWidth >= 3 && BarHeight >= 3)
    Bar->SetVisible(true);
  if (Locked)
    LockWindowUpdate(nullptr);
}

template <class Base> void DwellLabel<Base>::hideBar()
{
  if (TShape* Bar = liveBar())
    Bar->SetVisible(false);
}

template <class Base> void DwellLabel<Base>::freeBar()
{
  TShape* Bar = liveBar();
  FBar = nullptr;
  FBarLife.reset();
  if (Bar)
    Bar->Free();
}

template <class Base> void DwellLabel<Base>::CreateBackground()
{
  if (!this->Visible())
    return;
  TShape* Background = liveBackground();
  if (!Background) {
    Background = FBackground = new DwellBackground(this, [this] { CreateBackground(); });
    FBackgroundLife = Background->lifeToken();
    Background->SetParent(this->Parent());
    Background->SendToBack();
  }
  Background->changeBrush([&](TBrush& B) { B.Color = this->Color(); });
  Background->changePen([&](TPen& P) { P.Color = BorderColor; });
  Background->changePen([&](TPen& P) { P.Width = BorderWidth; });
}

template <class Base> void DwellLabel<Base>::syncBackground()
{
  TShape* Background = liveBackground();
  if (!Background)
    return;
  if (Background->Parent() != this->Parent()) {
    Background->SetParent(this->Parent());
    Background->SendToBack();
  }
  if (Background->BoundsRect() != this->BoundsRect())
    Background->SetBounds(this->Left(), this->Top(), this->Width(), this->Height());
}

template <class Base> void DwellLabel<Base>::SetBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
  Base::SetBounds(ALeft, ATop, AWidth, AHeight);
  // The background follows at once, so that the next picture already has it.
  if (this->Parent() && this->Visible()) {
    CreateBackground();
    syncBackground();
  }
}

template <class Base> void DwellLabel<Base>::Paint(TCanvas& Canvas)
{
  if (!this->Visible())
    return;
  CreateBackground();
  this->SetTransparent(true);
  syncBackground();
  Base::Paint(Canvas);
}

template <class Base> void DwellLabel<Base>::Loaded()
{
  if (this->Parent() && this->Visible()) {
    CreateBackground();
    this->SetTransparent(true);
    syncBackground();
  }
  Base::Loaded();
}

// ---- Highlight ----------------------------------------------------------------------

template <class Base> void DwellLabel<Base>::SetFaceColor(TColor Value)
{
  if (FHighlighted && Highlight) {
    FSavedColor = Value;
    this->SetColor(HighlightColor);
    if (TShape* Background = liveBackground())
      Background->changeBrush([&](TBrush& B) { B.Color = HighlightColor; });
    return;
  }
  this->SetColor(Value);
}

template <class Base> void DwellLabel<Base>::HighlightOn()
{
  UCLabelLog("HighLight on");
  if (!this->Visible() || FHighlighted)
    return;
  FHighlighted = true;
  if (Highlight) {
    FSavedColor = this->Color();
    this->SetColor(HighlightColor);
    if (TShape* Background = liveBackground())
      Background->changeBrush([&](TBrush& B) { B.Color = HighlightColor; });
  }
}

template <class Base> void DwellLabel<Base>::HighlightOff()
{
  if (!this->Visible() || !FHighlighted)
    return;
  if (Highlight) {
    this->SetColor(FSavedColor);
    if (TShape* Background = liveBackground())
      Background->changeBrush([&](TBrush& B) { B.Color = FSavedColor; });
  }
  FHighlighted = false;
}

// ---- Visibility and font ------------------------------------------------------------

template <class Base> void DwellLabel<Base>::NewSetVisible(bool Value)
{
  if (TShape* Bar = liveBar())
    Bar->SetVisible(Value);
  if (TShape* Background = liveBackground())
    Background->SetVisible(Value);
  this->SetVisible(Value);
  // Painted with the rest of the round: showing the twelve buttons one after
  // the other must not paint the whole window twelve times.
  if (Value)
    this->Invalidate();
}

template <class Base> void DwellLabel<Base>::SetFontSize(int Size)
{
  this->changeFont([Size](TFont& F) { F.SetSize(Size); });
}

template <class Base> void DwellLabel<Base>::Zoom()
{
  if (this->Visible())
    SetFontSize(ZoomToFontsize);
}

template class DwellLabel<TLabel>;
template class DwellLabel<TTntLabel>;

} // namespace lumivox
