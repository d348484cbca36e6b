#pragma once
#include <string>

namespace lumivox::backend {

// The clipboard as UTF-8 text. While the window backend runs it is the
// desktop's clipboard; without it (tests, the headless screen) it is one text
// kept in the process, so code that copies and pastes works the same.
std::string clipboardText();
void setClipboardText(const std::string& utf8);

} // namespace lumivox::backend
