#pragma once
#include "platform/ime/ImeEngine.h"

#include <memory>

namespace lumivox::ime {

// Japanese through the Anthy conversion library: typing, readings and clause
// rules as the romaji table engine has them, segments and candidates from
// Anthy's dictionary. Nothing is learned or written. Null when Anthy is not
// built in or cannot start (its dictionary missing).
std::shared_ptr<const Engine> makeAnthyEngine();

} // namespace lumivox::ime
