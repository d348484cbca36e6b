#pragma once
#include "platform/vcl/Strings.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

// Makes the shipped files of a language folder from running text and a word
// list. Contexts are read with the predictor's own tokenizer, so the keys
// stored are the keys a prediction looks up: lower-cased words, "." after a
// sentence end and at the start of a text. A word is offered in the case it
// has most often inside a sentence (I, Copenhagen, the).
//
// A word of the text that no word list holds is offered only when it occurs
// in at least minTexts (3) separate units: what one fortune or sentence alone
// holds (a typing error, a line of noise, a nickname) is left out. A word
// joined by an apostrophe or a hyphen is kept whole when each of its parts is
// listed or seen in that many units, alone or joined (self-evident,
// dell'uomo).
//
// Word ids are given by frequency, most frequent first, "." included: the
// 3-gram table holds 16-bit ids, so only the words among the first
// trigramIdLimit (65536) take part in it.
namespace lumivox {

class LanguageModelBuilder {
public:
  explicit LanguageModelBuilder(std::uint32_t trigramIdLimit = 0x10000, std::uint32_t minTexts = 3);

  // One unit of running text in code page 1252 (a fortune, a paragraph);
  // each unit starts a sentence.
  void addText(const AnsiString& text);
  // A word-list entry; entries the predictor could not offer (digits, blanks,
  // inner sentence ends) are skipped.
  void addWord(const AnsiString& word);
  // An auto-correction pair for "data9.kq": typing error, then correction.
  void addCorrection(const AnsiString& typo, const AnsiString& correction);
  // A word never to suggest, for "ikkegodkendte.kq".
  void addNotApproved(const AnsiString& word);
  // The letter model's alphabet in code page 1252, as the letter predictor
  // reads it from "charset.txt": a blank, the lower-case letters, then their
  // capitals. Without one the predictor's default (Danish) alphabet is used
  // and no "charset.txt" is written.
  void setLetterAlphabet(const AnsiString& alphabet) { m_alphabet = alphabet; }

  // The files of the folder, by name. Throws std::invalid_argument when the
  // text and the word list hold fewer than six different letters: the
  // character preview needs six from the letter model.
  std::map<std::string, std::string> build() const;
  // Writes every file of build() into the folder (made when missing), each
  // whole or not at all.
  void write(const std::filesystem::path& folder) const;

  std::size_t textUnits() const { return m_units; }

private:
  struct Leaf {
    std::map<std::string, std::uint32_t> forms; // spelling -> times seen inside a sentence
    std::uint32_t count = 0;                    // times seen in the text
    std::uint32_t texts = 0;                    // units of text it was seen in
    bool listed = false;                        // in the word list
  };
  using Next = std::map<std::string, std::uint32_t>; // lower-case word -> count

  // Whether a word of m_leaves goes into the model.
  bool offered(const std::string& low, const Leaf& leaf) const;

  std::uint32_t m_trigramIdLimit;
  std::uint32_t m_minTexts;
  std::size_t m_units = 0;
  std::map<std::string, Leaf> m_leaves; // by lower-case word
  // Parts of words (the words themselves, and the parts of joined words) ->
  // units they were seen in.
  std::map<std::string, std::uint32_t> m_pieceTexts;
  std::map<std::string, Next> m_bigrams;
  std::map<std::pair<std::string, std::string>, Next> m_trigrams;
  std::map<std::string, std::uint32_t> m_contextUse;  // context word -> times used
  std::map<std::string, std::uint32_t> m_letterWords; // spelling -> weight, for the letter model
  std::vector<std::pair<AnsiString, AnsiString>> m_corrections;
  std::vector<AnsiString> m_notApproved;
  AnsiString m_alphabet;
};

} // namespace lumivox
