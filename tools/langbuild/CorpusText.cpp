#include "tools/langbuild/CorpusText.h"

#include "language/ContextTokenizer.h"
#include "language/charset.h"
#include "platform/os/CodePage.h"
#include "platform/os/Files.h"

namespace lumivox {

namespace {

const Tcharset chars;

constexpr std::size_t kLongestWord = 40; // longer runs are tables, URLs or noise

// Letters of code page 1252 beyond the engine's own (é, ü, ß, Š, œ ...), which
// words of other languages and names bring along.
bool isotherletter(char c)
{
  const auto b = static_cast<unsigned char>(c);
  if (b >= 0xC0)
    return b != 0xD7 && b != 0xF7; // × and ÷
  return b == 0x8A || b == 0x8C || b == 0x8E || b == 0x9A || b == 0x9C || b == 0x9E || b == 0x9F;
}

bool acceptable(std::string_view w)
{
  if (w.empty() || w.size() > kLongestWord)
    return false;
  bool letter = false;
  for (char c : w) {
    if (chars.isletter(c) || isotherletter(c))
      letter = true;
    else if (c != '\'' && c != '-')
      return false; // digits, sentence ends, symbols: code, sums, addresses
  }
  return letter;
}

// Marks that stand at the edges of a word without being part of it: brackets
// ([chorus], {x}), underlines and bars for emphasis (_word_, |word|), the old
// backquote quotes (`word') and tildes. Inside a word they make it no word.
bool glued(char c)
{
  return c == '[' || c == ']' || c == '{' || c == '}' || c == '_' || c == '`' || c == '|' ||
         c == '~';
}

std::string replaceAll(std::string s, std::string_view from, std::string_view to)
{
  for (std::size_t p = s.find(from); p != std::string::npos; p = s.find(from, p + to.size()))
    s.replace(p, from.size(), to);
  return s;
}

} // namespace

AnsiString withoutGluedPunctuation(const AnsiString& text)
{
  AnsiString out = text;
  const std::size_t n = out.size();
  std::size_t i = 0;
  while (i < n) {
    if (chars.isseparator(out[i])) {
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < n && !chars.isseparator(out[end]))
      ++end;
    std::size_t a = i, b = end;
    while (a < b && glued(out[a]))
      out[a++] = ' ';
    while (b > a && glued(out[b - 1]))
      out[--b] = ' ';
    i = end;
  }
  return out;
}

std::vector<CorpusWord> corpusWords(const AnsiString& original)
{
  // The predictor's own words: runs of word bytes, joined by the apostrophes
  // and hyphens inside them.
  const AnsiString text = withoutGluedPunctuation(original);
  std::vector<CorpusWord> out;
  const std::size_t n = text.size();
  std::size_t i = 0;
  while (i < n) {
    if (!Bigwordpred::inword(text, static_cast<unsigned>(i + 1))) {
      ++i;
      continue;
    }
    std::size_t end = i + 1;
    while (end < n && Bigwordpred::inword(text, static_cast<unsigned>(end + 1)))
      ++end;
    // A word in angle brackets is a label, not running text: the speaker of a
    // chat log (<BenC> heh), an address or a tag.
    const bool label = i > 0 && text[i - 1] == '<' && end < n && text[end] == '>';
    if (!label && acceptable(std::string_view(text).substr(i, end - i)))
      out.push_back({i, end - i});
    i = end;
  }
  return out;
}

bool isCorpusWord(const AnsiString& token)
{
  return acceptable(token);
}

AnsiString corpusToAnsi(std::string_view utf8)
{
  std::string s(utf8);
  for (std::string_view q : {"\u2018", "\u2019", "\u201A", "\u2032"})
    s = replaceAll(std::move(s), q, "'");
  for (std::string_view q : {"\u201C", "\u201D", "\u201E", "\u00AB", "\u00BB"})
    s = replaceAll(std::move(s), q, "\"");
  for (std::string_view q : {"\u2013", "\u2014", "\u2212"})
    s = replaceAll(std::move(s), q, "-");
  s = replaceAll(std::move(s), "\u2026", "...");
  s = replaceAll(std::move(s), "\u00A0", " ");
  return utf8ToAnsi(s, CP_LATIN1);
}

namespace {
bool isUtf8(std::string_view bytes)
{
  std::size_t i = 0;
  while (i < bytes.size()) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    std::size_t more = 0;
    char32_t cp = 0;
    if (c < 0x80) {
      ++i;
      continue;
    } else if ((c & 0xE0) == 0xC0) {
      more = 1;
      cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      more = 2;
      cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      more = 3;
      cp = c & 0x07;
    } else {
      return false;
    }
    if (bytes.size() - i <= more)
      return false; // cut off at the end
    for (std::size_t k = 1; k <= more; ++k) {
      const auto n = static_cast<unsigned char>(bytes[i + k]);
      if ((n & 0xC0) != 0x80)
        return false;
      cp = (cp << 6) | (n & 0x3F);
    }
    // Overlong forms and surrogates are no UTF-8.
    const char32_t least[] = {0, 0x80, 0x800, 0x10000};
    if (cp < least[more] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF)
      return false;
    i += more + 1;
  }
  return true;
}
} // namespace

std::string fileToUtf8(std::string_view bytes)
{
  if (isUtf8(bytes))
    return std::string(bytes);
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 8);
  for (char ch : bytes) {
    const auto c = static_cast<unsigned char>(ch);
    if (c < 0x80) {
      out += ch;
    } else {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

std::vector<std::string> fortuneRecords(std::string_view bytes)
{
  std::vector<std::string> out;
  std::string record;
  auto flush = [&] {
    std::size_t a = record.find_first_not_of(' ');
    std::size_t b = record.find_last_not_of(' ');
    if (a != std::string::npos)
      out.push_back(record.substr(a, b - a + 1));
    record.clear();
  };
  lumivox::forEachLine(bytes, [&](std::string_view line) {
    if (line == "%") {
      flush();
      return;
    }
    std::string clean;
    for (char c : line) {
      if (c == '\b') {
        if (!clean.empty())
          clean.pop_back();
      } else {
        clean += (c == '\t') ? ' ' : c;
      }
    }
    if (!record.empty())
      record += ' ';
    record += clean;
  });
  flush();
  return out;
}

std::vector<std::string> textLines(std::string_view bytes)
{
  std::vector<std::string> out;
  lumivox::forEachLine(bytes, [&](std::string_view line) {
    if (line.find_first_not_of(" \t") == std::string_view::npos)
      return;
    out.emplace_back(line);
  });
  return out;
}

std::vector<std::string> listLines(std::string_view bytes)
{
  std::vector<std::string> out;
  for (std::string& l : textLines(bytes))
    if (l.front() != '#')
      out.push_back(std::move(l));
  return out;
}

std::vector<AnsiString> textUnits(std::string_view bytes, std::size_t most)
{
  std::vector<AnsiString> units;
  for (const std::string& l : textLines(bytes)) {
    if (most > 0 && units.size() >= most)
      break;
    units.push_back(corpusToAnsi(l));
  }
  return units;
}

} // namespace lumivox
