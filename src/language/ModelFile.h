#pragma once
#include "platform/vcl/Strings.h"

#include <string>

namespace lumivox {

// Reads a model file of a language folder (a design path such as
// "danish\dict.factory", found case-insensitively) in one read: the shipped
// tables run to megabytes. False, with bytes empty, when it is missing or
// cannot be read.
bool readModelFile(const AnsiString& name, std::string& bytes);

} // namespace lumivox
