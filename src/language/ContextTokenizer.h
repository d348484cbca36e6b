#pragma once
#include "platform/vcl/Strings.h"

#include <vector>

// Reading the context of a prediction from the text before the caret: tokens
// backwards from the caret, which of them count as words, up to three words
// before the word being typed as lower-cased keys (a sentence end is the
// pseudo-word "."), and that word as the pattern to complete.
//
// Positions are 1-based byte positions; pos names the byte just before the
// caret, 0 the place before the first byte. These are the predictor's own
// twins of the language component's parsing, without a dictionary.
namespace Bigwordpred {

// The last byte; '\0' (and a logged error) for an empty text.
char last(const AnsiString& s);
// Bytes 0x00 to 0x20.
bool isblank(char c);
bool containsdigit(const AnsiString& s);

// False for position 0; else true when the byte at pos is no blank. A
// position beyond the text is a caller error: logged, and false.
bool isonword(const AnsiString& S, int pos);
// The blank-delimited word around pos (punctuation kept); pos becomes the
// position before the word. pos beyond the text counts as its last byte.
AnsiString getwordatpos(const AnsiString& S, unsigned& pos);
// An apostrophe or a hyphen. Between two bytes of a word it is part of the
// word (don't, mid-air), as the model builder, the prediction and the
// learning all read it; anywhere else it is punctuation.
bool isjoiner(char c);
// The byte at pos (1-based) is part of a word: no separator, or a joiner
// between two such bytes.
bool inword(const AnsiString& S, unsigned pos);
// The word being typed at pos, as [start, end] (1-based, inclusive; start
// past end when there is none): the run of word bytes around pos, without the
// punctuation typed before it (an opening quote or bracket, a dash). A joiner
// right at pos belongs to it, so that "don'" still completes to "don't".
void wordatcaret(const AnsiString& S, unsigned pos, unsigned& start, unsigned& end);
// That word as text; empty when pos is on a blank or on punctuation.
AnsiString patternatcaret(const AnsiString& S, unsigned pos);
// Reads one token backwards from pos: a lone delimiter or sentence end, or a
// run of bytes that are no separators, joined by the joiners inside it. False
// at the start of the text.
bool parse_back(const AnsiString& S, unsigned& pos, AnsiString& token);
// False for a lone delimiter and for a token holding a digit.
bool isword(const AnsiString& token);

// The context keys before the word at pos, oldest first, at most maxkeys;
// a sentence end ends the context as its oldest key ".". keys is emptied first.
void getkeys(const AnsiString& text, unsigned pos, std::vector<AnsiString>& keys, unsigned maxkeys);
// The newest of those keys as it was typed, its case kept; empty when it is
// a sentence end or there is none.
AnsiString newestword(const AnsiString& text, unsigned pos);
// The word being typed at pos as the pattern (patternatcaret) and up to two
// keys. The pattern keeps its case.
void splitcontext(const AnsiString& text, unsigned& pos, std::vector<AnsiString>& keys,
                  AnsiString& pattern);

} // namespace Bigwordpred
