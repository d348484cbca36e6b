#pragma once
#include "controls/DwellLabel.h"

// The button of every gaze screen: a Unicode label that presses itself when
// the pointer rests on it for EyePauseToClick ms. A finished dwell, a mouse
// click and a call from code all end in Click(), so they raise the same
// OnClick; ClickWasDwell tells them apart. With EyeRepeat on and the pointer
// staying, the button pauses BreakTimeForDoubleDwell ms after a press, raises
// OnEnter and OnDoubleDwell, and dwells again.
class TUCLabelComponent : public lumivox::DwellLabel<TTntLabel> {
public:
  explicit TUCLabelComponent(TComponent* AOwner);

  using DwellLabel::BreakTimeForDoubleDwell; // ms
  using DwellLabel::OnDoubleDwell;           // a double-dwell pause ended
  void SetBreakTimeForDoubleDwell(int Value) { BreakTimeForDoubleDwell = Value; }

  // The switch's hooks: the number of steps of a dwell (at least 1), and the
  // bar drawn for a step (at least 1).
  void SetBrainFingerStep(int n) { EyeStepsOnBar = n < 1 ? 1 : n; }
  void SetBarSize(int n) { DrawBar(n < 1 ? 1 : n); }
};
