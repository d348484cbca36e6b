#pragma once
#include "platform/vcl/MessageBox.h"

#include <functional>

namespace lumivox::qw5 {

// Message boxes a gaze user can answer. While the main window is on screen
// with its gaze dialogs, or is starting and not yet shown, a box with one
// button becomes the dwell message and one with two (OK and Cancel, Yes and
// No) the dwell question, with the box's own answers on its buttons. Any
// other box, and one that comes while a gaze dialog is already open, goes to
// Fallback.
MessageBoxPresenter gazeMessageBoxes(MessageBoxPresenter Fallback);

// Runs Show, which shows one modal box or dialog, and ends that box by
// itself after Ms with Result: for a box before the grid, which a user who
// has only their eyes could not answer, Result is the safe answer.
void closingByItself(int Ms, int Result, const std::function<void()>& Show);

} // namespace lumivox::qw5
