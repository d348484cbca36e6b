#pragma once
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/TntStdCtrls.h"

#include <cstdint>
#include <memory>

class TTimer;

enum Ebartype : unsigned char { btypeShape, btypeProgress };

namespace lumivox {

// What happens when a dwell ends with the pointer still on the label and
// EyeRepeat on: the dwell button pauses BreakTimeForDoubleDwell ms first (and
// raises OnEnter and OnDoubleDwell when the pause ends); the dwell label
// starts the next dwell at once.
enum class RepeatRule { PauseFirst, DwellAgain };

// The dwell behaviour both gaze labels share, over the label they derive
// from (8-bit or Unicode). While the pointer rests on the label a bar on the
// label's parent shrinks (or grows) in EyeStepsOnBar steps over
// EyePauseToClick ms; when that time has passed on the clock the label raises
// its click exactly as a mouse click does. Behind the transparent label lies a background rectangle
// in the label's Color with a BorderColor frame; the bar lies between the two.
//
// Callers may rely on:
// - a completed dwell, a mouse click and Click() from code raise the same
//   OnClick; ClickWasDwell is true from just before a dwell's click until
//   the next step of the dwell timer;
// - the pointer notifications are taken here: the base OnMouseEnter and
//   OnMouseLeave never fire; OnEnter, OnLeave and OnStudy are the label's own;
// - a hidden label never completes a dwell, even when the pointer still lies
//   over where it was;
// - the press comes EyePauseToClick ms after the dwell began, as the clock
//   measures it (time with the label hidden does not count); the bar moves at
//   most once per MinDwellStepMs, however many steps it has, and
//   EyeStepsOnBar below 1 counts as 1;
// - a dwell starts only when the pointer comes in from outside: a label that
//   appears, moves or is uncovered under a resting pointer (a dialog closed
//   over it), or that was told WaitForNewEntry, waits until the pointer has
//   left it and entered again; a click still presses it;
// - handlers may open a modal form or free the label.
template <class Base> class DwellLabel : public Base {
public:
  // Coarser than a frame of a 60 Hz screen: a finer step costs a repaint no
  // one sees, and a 40 Hz bar still runs smoothly (a 750 ms answer of a gaze
  // dialog takes 30 steps, not 100).
  static constexpr int MinDwellStepMs = 25;

  DwellLabel(TComponent* AOwner, RepeatRule Rule);

  // ---- Dwell --------------------------------------------------------------------
  bool DisableMouseClick = false; // only a completed dwell clicks
  bool ClickWasDwell = false;     // read only: set by a dwell's click
  int EyePauseToClick = 1500;     // ms; read when a dwell starts
  int EyeStepsOnBar = 25;         // at least 1; read at every step
  bool EyeDwell = false;          // dwell selection on
  bool EyeRepeat = false;         // press again while the pointer stays
  bool ZoomOnEnter = false;       // stored
  void seteyedwell(bool Value) { EyeDwell = Value; }
  bool BarAction() const { return FBarAction; }
  // True: the bar starts at the label's size and shrinks; false: it grows.
  void SetBarAction(bool Value) { FBarAction = Value; }
  bool AccumulateDwellTime() const { return FAccumulateDwellTime; }
  // True: leaving keeps the dwell time counted, so it adds up over visits.
  void SetAccumulateDwellTime(bool Value) { FAccumulateDwellTime = Value; }
  int stepCount() const { return FStep; }

  // ---- Look ---------------------------------------------------------------------
  bool Highlight = false; // Color becomes HighlightColor while the pointer is on
  TColor HighlightColor = clPurple;
  TColor BarColor = clBlack;
  TColor BorderColor = clBlack;
  int BorderWidth = 0;
  Ebartype BarType = btypeShape; // stored; the bar is always a rectangle
  int ZoomToFontsize = 10;

  // ---- Events -------------------------------------------------------------------
  TNotifyEvent OnStudy; // the pointer rested 150 ms
  TNotifyEvent OnEnter;
  TNotifyEvent OnLeave;

  // ---- Operations ---------------------------------------------------------------
  void HighlightOn();
  void HighlightOff();
  void CreateBackground();
  // Sizes the bar for step n, centred on the label.
  void DrawBar(int n);
  // Starts a dwell.
  void setuppbandtimer();
  void ResetAfterClick();
  // With the pointer on the label: a dwell in progress stops, and the next one
  // waits until the pointer has left and entered again.
  void WaitForNewEntry();
  bool waitsForNewEntry() const { return FAwaitEntry; }
  // The colour without the highlight; a highlighted label keeps showing
  // HighlightColor until the pointer leaves.
  void SetFaceColor(TColor Value);
  // Shows or hides the label with its bar and background.
  void NewSetVisible(bool Value);
  void SetFontSize(int Size);
  void Zoom();
  void Click() override;
  void Loaded() override;
  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;

  // The bar and the background on the parent, for those who look (null until
  // first needed).
  TShape* bar() const { return liveBar(); }
  TShape* background() const { return liveBackground(); }

protected:
  void Dispatch(TMessage& Message) override;
  void Paint(TCanvas& Canvas) override;

  // The double dwell; the dwell button publishes these.
  int BreakTimeForDoubleDwell = 500; // ms
  TNotifyEvent OnDoubleDwell;

private:
  void mouseEnter(bool InPlace);
  void mouseLeave();
  void studyTick();
  void dwellTick();
  void doubleDwellTick();
  void startDoubleDwell();
  void afterClickWithPointerOn();
  // The dwell goes on from the time counted so far, counting from now.
  void resumeDwell();
  // Sets the dwell timer to the next step, or to the press if that comes first.
  void armDwellTimer();
  void stopDwell();
  void freeBar();
  void hideBar();
  void syncBackground();
  // Raises the event; false when the handler freed the label.
  bool fire(const TNotifyEvent& Event);
  TShape* liveBar() const;
  TShape* liveBackground() const;
  int steps() const { return EyeStepsOnBar < 1 ? 1 : EyeStepsOnBar; }

  RepeatRule FRule;
  bool FBarAction = true;
  bool FAccumulateDwellTime = false;
  int FStep = 0;
  // The dwell time counted so far, and the clock when it was last counted
  // (microseconds); FDwellPauseMs is EyePauseToClick as the dwell began.
  std::int64_t FDwellDoneUs = 0;
  std::int64_t FDwellCountedUs = 0;
  int FDwellPauseMs = 0;
  // Owned by this label and placed on its parent; the parent may free them
  // first (a form frees its children), so each is reached through its life.
  TShape* FBar = nullptr;
  std::weak_ptr<const int> FBarLife;
  TShape* FBackground = nullptr;
  std::weak_ptr<const int> FBackgroundLife;
  TTimer* FStudyTimer = nullptr;
  TTimer* FDwellTimer = nullptr;
  TTimer* FDoubleDwellTimer = nullptr;
  TColor FSavedColor = clBlack;
  bool FHighlighted = false;
  bool FClicked = false;
  bool FAwaitEntry = false; // no dwell until the pointer has left and come back
  int FLeaves = 0;          // leaves so far, to see one during a click's handler
  bool FInEnter = false;
  bool FInLeave = false;
};

// True when the pointer lies on the label's client rectangle, its right and
// bottom edge included (w + 1 by h + 1 pixels).
bool CursorInLabel(const TControl* Label);

extern template class DwellLabel<TLabel>;
extern template class DwellLabel<TTntLabel>;

} // namespace lumivox

using lumivox::CursorInLabel;
