/*
 * Fills one shared table of letter rows and answers lookups against it. Loading empties the table
 * first and then only appends, so rows keep file order and the first row for a letter wins. A
 * missing file brings in the built-in rows, while one that exists but can't be read leaves the
 * table empty. Choosing six letters uses no table state.
 */
#include "qw5/CharPredictTable.h"

#include "language/LanguageChecks.h"
#include "platform/os/Files.h"

#include <algorithm>
#include <cstddef>
#include <string_view>
#include <system_error>

std::vector<PredictItem> CharPredictTable;

namespace {

constexpr std::size_t kRowLetters = 8;
// Six letters where a full row has eight, so code using PreviewRowLetters must go by the length it
// gets.
constexpr const char* kNoRowLetters = "fghytl";

// Used when the language folder has no table: space, then a to z.
constexpr std::string_view kEnglishRows[] = {
    " tawfcshp", "atnrlisdc", "braeourjy", "ctaeohklr", "dryeoisad", "eraednstl", "fraeoiftu",
    "graeoihsl", "htaeoiury", "itnerlsod", "jdaeounhf", "klienfsoh", "lyaeoildf", "mpaeoisyu",
    "ntgeocdis", "orwmounts", "praeolpit", "qdaehunof", "rtaeoisdy", "stheoisau", "traeoihtu",
    "utnrglsec", "vnieoaydt", "whaeoinrs", "xtaecipof", "ytoebishf", "zlaeoizyu"};

char lowerAscii(char c)
{
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Blanks and control characters at either end go, as the class library's Trim does.
std::string_view trimmed(std::string_view Line)
{
  // The cast matters where char is signed: bytes from 0x80 up would be negative there and be
  // trimmed as blanks.
  auto blank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
  while (!Line.empty() && blank(Line.front()))
    Line.remove_prefix(1);
  while (!Line.empty() && blank(Line.back()))
    Line.remove_suffix(1);
  return Line;
}

void loadBuiltIn()
{
  for (std::string_view Row : kEnglishRows)
    CharPredictTable.emplace_back(Row[0], AnsiString(Row.substr(1)));
}

} // namespace

PredictItem::PredictItem(char Ch, const AnsiString& Letters)
    : ch(Ch), next(Letters.substr(0, kRowLetters))
{
}

void LoadCharPredictTable(const AnsiString& FileName)
{
  CharPredictTable.clear();
  const auto Found = lumivox::findExisting(lumivox::mapPath(FileName));
  std::error_code Ec;
  // A directory of that name counts as no file. With Ec passed, a failed check returns false
  // instead of throwing, and the read below decides.
  if (!Found || std::filesystem::is_directory(*Found, Ec)) {
    loadBuiltIn();
    return;
  }
  std::string Bytes;
  if (!lumivox::readFile(*Found, Bytes)) {
    lumivox::language::appendToErrorLog("LoadCharPredictTable - unable to read " + FileName);
    return; // the lookups fall back on their default letters
  }
  int LineNumber = 0;
  for (const std::string& Text : lumivox::splitLines(Bytes)) {
    // Counted before blank lines are skipped, so the logged number still matches the file.
    ++LineNumber;
    const std::string_view Line = trimmed(Text);
    if (Line.empty())
      continue;
    // The row's own letter plus eight followers makes nine bytes at least; "abcdefgh" has only
    // seven followers and is left out.
    if (Line.size() < 1 + kRowLetters) {
      // One bad row must not cost the language its start: it is left out.
      lumivox::language::appendToErrorLog("LoadCharPredictTable - line " +
                                          std::to_string(LineNumber) + " of " + FileName +
                                          " has fewer than eight letters");
      continue;
    }
    CharPredictTable.emplace_back(Line[0], AnsiString(Line.substr(1)));
  }
}

AnsiString PreviewRowLetters(char Letter)
{
  for (const PredictItem& Row : CharPredictTable)
    if (lowerAscii(Row.ch) == lowerAscii(Letter))
      return Row.next;
  return kNoRowLetters;
}

AnsiString SixDistinctLetters(const AnsiString& Ranked)
{
  AnsiString Six;
  // Stops at six and skips repeats: "eeraed" gives "erad", then "fghytl" adds f and g for
  // "eradfg". The alphabet holds enough different letters to guarantee six.
  auto take = [&Six](std::string_view From) {
    for (char c : From) {
      if (Six.size() == 6)
        return;
      if (Six.find(c) == AnsiString::npos)
        Six += c;
    }
  };
  take(Ranked);
  take(kNoRowLetters);
  take("abcdefghijklmnopqrstuvwxyz");
  return Six;
}
