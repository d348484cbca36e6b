#pragma once
#include "platform/ime/ImeEngine.h"

#include <memory>
#include <string>

namespace lumivox::ime {

// Chinese through the Rime library (simplified pinyin schema): typing and
// readings as the pinyin table engine has them; a reading converts as one
// clause, its candidates those Rime offers for all of it. Rime keeps its
// built schema and what it learns in userDataDir (the first call's folder
// holds for the run). Null when Rime is not built in or cannot start.
std::shared_ptr<const Engine> makeRimeEngine(const std::string& userDataDir);

} // namespace lumivox::ime
