#pragma once
#include "brainfinger/Export.h"

// The BrainFinger switch's signal level in the shared memory "MyShMemory",
// guarded by the mutex "MyMutex". Qw5 reads it; the outside BrainFinger
// program writes it. Neither call blocks for long: when the level cannot be
// had (no mapping, or the mutex stays held) GetValue answers 0, which the
// switch reads as "no signal", and SetValue stores nothing.
extern "C" {
LUMIVOX_BRAINFINGER_EXPORT int GetValue();
LUMIVOX_BRAINFINGER_EXPORT void SetValue(int value);
}
