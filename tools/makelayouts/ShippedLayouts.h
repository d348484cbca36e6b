#pragma once
#include "layout/LayoutRecords.h"

#include <string>
#include <vector>

namespace lumivox::tools {

// A layout the program ships in data/layouts, by its file name there.
struct ShippedLayout {
  std::string fileName;
  Tprogram layout;
};

// Text entry by groups of letters, word suggestions, space, back-space,
// reading aloud, a settings state (dwell, volume, control type, bar and
// pointer) and exit: in English and in Danish.
Tprogram englishLayout();
Tprogram danishLayout();
std::vector<ShippedLayout> shippedLayouts();

} // namespace lumivox::tools
