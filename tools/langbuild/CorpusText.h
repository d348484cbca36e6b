#pragma once
#include "platform/vcl/Strings.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Running text as the model builder and the quality measurement both see it:
// units of text (a fortune, a line of our own corpus) in code page 1252, and
// the words in them that the predictor can offer.
namespace lumivox {

// A word the predictor can offer: a word as the predictor reads it (a run of
// bytes that are no separators, joined by an apostrophe or a hyphen inside:
// don't, e-mail), made of letters (the engine's and the other letters of
// code page 1252, é, ü, ß); digits and symbols (#, _, [, $) make no word.
// Byte offsets.
struct CorpusWord {
  std::size_t start = 0;
  std::size_t length = 0;
};

// The offerable words of one unit, in text order. Brackets, underlines and
// the like at a word's edges are not part of it ([chorus], _the_); a word in
// angle brackets (<nick>, <address>) is no word of the text.
std::vector<CorpusWord> corpusWords(const AnsiString& text);
// The text with those edge marks made blanks, byte for byte: the contexts
// the tokenizer reads from it hold the words alone.
AnsiString withoutGluedPunctuation(const AnsiString& text);
// Whether a whole token (a word-list entry) is such a word.
bool isCorpusWord(const AnsiString& token);

// UTF-8 text as 8-bit text in code page 1252. Typographic quotes and dashes
// become the keyboard's ' " and -, so that words keep the apostrophe the
// engine splits on; a character the code page lacks becomes '?'.
AnsiString corpusToAnsi(std::string_view utf8);

// A file's bytes as UTF-8: valid UTF-8 as it is, anything else read as
// ISO-8859-1 (Debian's Swedish and Norwegian word lists are in it).
std::string fileToUtf8(std::string_view bytes);

// The records of a fortune file (separated by lines holding "%"), with the
// overstriking of old terminals (x, backspace, x) removed and line breaks
// made blanks. Empty records are left out.
std::vector<std::string> fortuneRecords(std::string_view bytes);
// The non-empty lines of a text file, without the CR of CR LF. A text
// corpus has no comments: a line that begins with "#" is text too.
std::vector<std::string> textLines(std::string_view bytes);
// The entries of a list file (word list, corrections, words never to
// suggest): its non-empty lines except those that begin with "#", which are
// comments.
std::vector<std::string> listLines(std::string_view bytes);
// The first `most` of those lines (all of them when most is 0) in code page
// 1252: the units a measurement types.
std::vector<AnsiString> textUnits(std::string_view bytes, std::size_t most);

} // namespace lumivox
