/*
 * Turns the letter counts of one context into a ranked run of letters, added to a result that may
 * already hold some.
 */
#include "language/TopLeaves.h"

#include <algorithm>

void lettersbycount(AnsiString& res, const Tcounts& counts)
{
  std::vector<signed char> letters;
  for (int b = -128; b < 128; ++b)
    if (counts.present[static_cast<unsigned char>(b)])
      letters.push_back(static_cast<signed char>(b));
  std::stable_sort(letters.begin(), letters.end(), [&](signed char a, signed char b) {
    // With a and b counted 5 times and c 9 times, the order is c, b, a.
    return counts.count[static_cast<unsigned char>(a)] >
               counts.count[static_cast<unsigned char>(b)] ||
           (counts.count[static_cast<unsigned char>(a)] ==
                counts.count[static_cast<unsigned char>(b)] &&
            a > b);
  });
  for (signed char c : letters)
    if (res.find(static_cast<char>(c)) == AnsiString::npos)
      res += static_cast<char>(c);
}
