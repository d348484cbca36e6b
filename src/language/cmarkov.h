#pragma once
#include "platform/vcl/Strings.h"

#include <cstdint>
#include <string_view>
#include <vector>

// A letter that followed three given letters, and how often; letters as bytes.
struct Tcqgatom {
  char c1 = 0, c2 = 0, c3 = 0; // context, oldest first
  char next = 0;
  std::uint32_t count = 0;
};
using Tcqgvec = std::vector<Tcqgatom>;

// The letter model of a language: how often each letter of the alphabet
// follows one or two letters (tables by alphabet position), and a sorted list
// of the letters seen after three given letters.
class Tcmarkov {
public:
  static constexpr int letters = 59; // table rows; an alphabet may be longer or shorter
  static constexpr std::size_t filesize =
      4u * (59 + 59 * 59 + 59 * 59 * 59) + 4; // before the atoms

  Tcmarkov();

  // Reads "charpred.compressed" (little-endian counts, then the atoms). Empty
  // bytes (no file) change nothing. A file shorter than its tables or its atom
  // count, or with atoms out of order, gives zero counts and no atoms, logged.
  void Input(std::string_view bytes, std::string_view name = "charpred.compressed");
  void setcharset(const AnsiString& s) { charset = s; }
  // Zero counts and no atoms: what a damaged file leaves.
  void clearcounts();
  // First position of the letter in the alphabet, -1 when absent.
  int index(char c) const;
  // The alphabet's letter at the position; the byte 0xFF past its end.
  char letterat(int p) const;

  // Letters with counts, by descending count (equal counts: the higher
  // position first); letters counted 0 are left out.
  AnsiString order(const std::uint32_t* row) const;
  AnsiString unigram() const;
  AnsiString bigram(char a) const;
  AnsiString trigram(char a, char b) const;
  AnsiString quadgram(char a, char b, char c) const;

  std::uint32_t& bigramat(int i, int k)
  {
    return bigrams[static_cast<std::size_t>(i) * letters + k];
  }
  std::uint32_t& trigramat(int i, int j, int k)
  {
    return trigrams[(static_cast<std::size_t>(i) * letters + j) * letters + k];
  }

  std::vector<std::uint32_t> unigrams; // 59
  std::vector<std::uint32_t> bigrams;  // 59 x 59, row = earlier letter
  std::vector<std::uint32_t> trigrams; // 59 x 59 x 59, first index = oldest letter
  Tcqgvec quadgrams;                   // ascending (c1, c2, c3, next), bytes as signed values
  AnsiString charset;

private:
  // The alphabet position as a table index, -1 when the tables have none.
  int row(char c) const;
};

// The default alphabet: blank, a..z, æ ø å, A..Z, Æ Ø Å (Latin-1).
extern const char* const DefaultLetterAlphabet;

// Appends each byte of src that res lacks, in src's order.
void appendnewletters(AnsiString& res, const AnsiString& src);

// The atom order: (c1, c2, c3, next), each byte compared as a signed value.
bool quadless(const Tcqgatom& a, const Tcqgatom& b);
