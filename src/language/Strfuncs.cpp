#include "language/Strfuncs.h"

#include <cstdio>

// lowerchar, upperchar and lowerstring share the case tables in charset.cpp.

AnsiString trim(const AnsiString& s)
{
  const auto first = s.find_first_not_of(' ');
  if (first == AnsiString::npos)
    return AnsiString();
  const auto last = s.find_last_not_of(' ');
  return s.substr(first, last - first + 1);
}

AnsiString longtostring(long value)
{
  char buffer[32];
  const int n = std::snprintf(buffer, sizeof buffer, "%ld", value);
  return AnsiString(buffer, n > 0 ? static_cast<std::size_t>(n) : 0);
}
