#pragma once
#include "platform/vcl/Graphics.h"

// The pointer: its position in screen pixels and whether it is shown.
class TMouse {
public:
  TPoint CursorPos() const;
  // Counts as a move: leave and enter notifications follow in the round.
  void SetCursorPos(TPoint Value);
};

extern TMouse* Mouse;
