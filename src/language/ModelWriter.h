#pragma once
#include "language/cmarkov.h"
#include "platform/vcl/Strings.h"

#include <cstdint>
#include <string>
#include <vector>

// Writers of the shipped model files of a language folder, in the layouts
// the loaders read. For the model builder and for tests; each returns the
// file's bytes, to be written with writeFileAtomic.
namespace lumivox {

struct ModelCount {
  std::uint32_t id = 0; // position in the word list
  std::uint32_t count = 0;
};

struct BigramContext {
  std::uint32_t id = 0; // context word
  std::vector<ModelCount> next;
};

struct TrigramContext {
  std::uint32_t id1 = 0, id2 = 0; // older and newer context word
  std::vector<ModelCount> next;
};

// "dict.factory": the number of words and the words, one a line.
std::string dictFactoryText(const std::vector<AnsiString>& words);
// "1gram.factory.compressed": the count, "id count" pairs, "-1"; no pairs
// give "-1" alone (a language without a unigram table).
std::string unigramFactoryText(const std::vector<ModelCount>& counts);
// "2gram.factory.compressed2". Contexts are put in the order of their words;
// counts above 65535 are stored as 65535. Throws std::invalid_argument for an
// id outside the word list.
std::string bigramFactoryBytes(const std::vector<AnsiString>& words,
                               std::vector<BigramContext> contexts);
// "3gram.factory.compressed2": the same with 16-bit ids (every id below
// 65536) and at most 65535 words after one pair.
std::string trigramFactoryBytes(const std::vector<AnsiString>& words,
                                std::vector<TrigramContext> contexts);
// "charpred.compressed": the three count tables and the letter atoms, put in
// their order.
std::string letterModelBytes(const Tcmarkov& model);

// Little-endian appends, for the writers and for tests that build damaged files.
void putU8(std::string& out, std::uint8_t v);
void putU16(std::string& out, std::uint16_t v);
void putU32(std::string& out, std::uint32_t v);
void putI32(std::string& out, std::int32_t v);

} // namespace lumivox
