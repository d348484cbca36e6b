#pragma once
#include <string>

// 8-bit text holds bytes in the ANSI code page in force (see os/CodePage.h);
// positions the text code counts are byte positions. Wide text is UTF-16, as
// in the layout and list files.
using AnsiString = std::string;
using WideString = std::u16string;
