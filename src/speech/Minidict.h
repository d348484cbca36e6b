#pragma once
#include "platform/vcl/Strings.h"

#include <vector>

// The word index of a recorded voice: entry i holds the word, as the index
// file writes it, whose recording has number i; entries the file does not
// name (entry 0 among them) are empty.
class Tminidict : public std::vector<AnsiString> {
public:
  using std::vector<AnsiString>::vector;
};
