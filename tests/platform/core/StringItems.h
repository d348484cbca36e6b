#pragma once
#include "platform/vcl/Classes.h"

#include <vector>

namespace lumivox::test {

using Items = std::vector<AnsiString>;

// The strings of a list, in order, for one comparison with an expected list.
inline Items items(const TStrings& list)
{
  Items out;
  for (int i = 0; i < list.Count(); ++i)
    out.push_back(list[i]);
  return out;
}

} // namespace lumivox::test
