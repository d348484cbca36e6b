#pragma once
#include "controls/DwellLabel.h"

// The dwell label for 8-bit captions: the dwell button without the double
// dwell and the switch hooks. With EyeRepeat on and the pointer staying it
// presses once per dwell, with no pause and no new OnEnter between presses.
// Highlight starts on.
class TKqLabel : public lumivox::DwellLabel<TLabel> {
public:
  explicit TKqLabel(TComponent* AOwner);
};
