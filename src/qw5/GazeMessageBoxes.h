#pragma once
#include "platform/vcl/MessageBox.h"

namespace lumivox::qw5 {

// Message boxes a gaze user can answer. While the main window is on screen
// with its gaze dialogs, a box with one button becomes the dwell message and
// one with two (OK and Cancel, Yes and No) the dwell question, with the box's
// own answers on its buttons. Any other box, and one that comes while a gaze
// dialog is already open, goes to Fallback.
MessageBoxPresenter gazeMessageBoxes(MessageBoxPresenter Fallback);

}  // namespace lumivox::qw5
