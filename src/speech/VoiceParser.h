#pragma once
#include "platform/vcl/Strings.h"
#include "speech/Minidict.h"

#include <list>

// Cuts a text into the tokens the recorded voice speaks, each with its id: the
// recording number of the word in the word index, or one of the ids below.
constexpr unsigned IdUnknown = 0;   // a word not in the index
constexpr unsigned IdDelimiter = 1; // one delimiter character
constexpr unsigned IdSentenceEnd = 2;
constexpr unsigned IdNumber = 3; // holds a digit, ends in no sentence end

// Fills the two empty lists with the tokens of Text in text order and their
// ids.
void ParseWordsAndIndexes(const AnsiString& Text, std::list<AnsiString>& strings,
                          std::list<unsigned>& indexes, const Tminidict& Index);

class Myparser {
public:
  // Reads the token that ends at or before Position (1-based; 0 is before the
  // first character), going backwards, and leaves Position in front of it.
  // False when no token is left.
  bool parse_back(const AnsiString& Text, int& Position, unsigned& Id, AnsiString& Token,
                  const Tminidict& Index) const;
};

unsigned IndexOfWord(const AnsiString& s, const Tminidict& Index);
bool IsNumberToken(const AnsiString& s);
// The number of the first entry equal to the lower-cased word, 0 for none;
// a lone sentence end is 2, a lone delimiter 1.
unsigned FindWord(const Tminidict& Index, const AnsiString& s);
char LastChar(const AnsiString& s);
