/*
 * Turns three kinds of source material into UTF-8 strings: the text of HTML pages, the headwords
 * of a dictd index, and romaji for the common entries of a Japanese dictionary in EUC-JP. The HTML
 * path is one forward scan that gathers characters into a unit and closes it at block tags. The
 * Japanese path decodes the whole input first, cuts it into lines, picks one kana reading from
 * each and spells it syllable by syllable through a table. An empty romaji string means that the
 * reading could not be spelled, and the entry is then dropped.
 */
#include "tools/langbuild/LanguageSources.h"

#include "platform/os/CodePage.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <iconv.h>
#include <set>
#include <stdexcept>
#include <string_view>

namespace lumivox {

namespace {

// Expects name in lower case, since only s is folded. The character after the name must not be a
// letter or digit, so "head" matches "HEAD lang=en" but not "header".
bool startsWithTag(std::string_view s, std::string_view name)
{
  if (s.size() < name.size())
    return false;
  for (std::size_t i = 0; i < name.size(); ++i)
    if (static_cast<char>(std::tolower(static_cast<unsigned char>(s[i]))) != name[i])
      return false;
  return s.size() == name.size() || !std::isalnum(static_cast<unsigned char>(s[name.size()]));
}

// The tag's name in lower case, without the "/" of an end tag.
std::string tagName(std::string_view tag)
{
  std::size_t i = 0;
  if (i < tag.size() && tag[i] == '/')
    ++i;
  std::string name;
  while (i < tag.size() && std::isalnum(static_cast<unsigned char>(tag[i])))
    name += static_cast<char>(std::tolower(static_cast<unsigned char>(tag[i++])));
  return name;
}

// Takes the lower-case name from tagName, which has dropped the "/", so <p> and </p> both close a
// unit. Two such tags in a row do no harm, because finishUnit adds nothing for an empty unit.
bool endsUnit(const std::string& name)
{
  static const std::set<std::string> Blocks = {
      "p",  "li", "dt", "dd",  "td",  "th",    "tr", "h1", "h2", "h3",    "h4",   "h5",
      "h6", "br", "hr", "div", "pre", "table", "ul", "ol", "dl", "title", "body", "blockquote"};
  return Blocks.count(name) != 0;
}

// Zero, surrogates and values above U+10FFFF append nothing, so a numeric reference to one of them
// vanishes from the text. The ranges choose one to four bytes: U+00E9 becomes C3 A9, U+3042
// becomes E3 81 82.
void appendUtf8(std::string& out, char32_t c)
{
  if (c == 0 || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
    return;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// "&amp;" and the like at the start of s: the text it stands for and its
// length; an unknown or broken reference stands for itself.
std::pair<std::string, std::size_t> reference(std::string_view s)
{
  const std::size_t semi = s.find(';');
  // The limit keeps a bare "&" in running text from pairing with a semicolon far behind it. The
  // name between the two can have nine characters at most. A returned length of 1 makes the caller
  // step over the "&" alone and read on as plain text.
  if (semi == std::string_view::npos || semi > 10)
    return {"&", 1};
  const std::string_view body = s.substr(1, semi - 1);
  std::string out;
  if (!body.empty() && body[0] == '#') {
    const bool hex = body.size() > 1 && (body[1] == 'x' || body[1] == 'X');
    const std::string digits(body.substr(hex ? 2 : 1));
    char* end = nullptr;
    const unsigned long c = std::strtoul(digits.c_str(), &end, hex ? 16 : 10);
    if (digits.empty() || *end != '\0')
      return {"&", 1};
    // A no-break space becomes an ordinary blank, as "&nbsp;" does below, so that finishUnit can
    // fold it with its neighbours.
    appendUtf8(out, static_cast<char32_t>(c == 0xA0 ? ' ' : c));
    return {out, semi + 1};
  }
  if (body == "amp")
    return {"&", semi + 1};
  if (body == "lt")
    return {"<", semi + 1};
  if (body == "gt")
    return {">", semi + 1};
  if (body == "quot")
    return {"\"", semi + 1};
  if (body == "apos")
    return {"'", semi + 1};
  if (body == "nbsp")
    return {" ", semi + 1};
  return {"&", 1};
}

// Blanks of a unit run together, none at its ends.
void finishUnit(std::string& unit, std::vector<std::string>& out)
{
  std::string clean;
  bool blank = false;
  for (char c : unit) {
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
      // A blank is only remembered here and written before the next visible character. Leading and
      // trailing blanks therefore never reach the result: "  a \n b " becomes "a b".
      blank = !clean.empty();
      continue;
    }
    if (blank)
      clean += ' ';
    blank = false;
    clean += c;
  }
  if (!clean.empty())
    out.push_back(std::move(clean));
  unit.clear();
}

std::string eucJpToUtf8(std::string_view bytes)
{
  iconv_t cd = iconv_open("UTF-8", "EUC-JP");
  if (cd == reinterpret_cast<iconv_t>(-1))
    throw std::runtime_error("no EUC-JP conversion in this C library");
  // iconv moves the input pointer through a non-const char**, so it works on a copy of the bytes.
  std::string in(bytes), out;
  char* inp = in.data();
  std::size_t inLeft = in.size();
  char buffer[4096];
  while (inLeft > 0) {
    char* outp = buffer;
    std::size_t outLeft = sizeof buffer;
    const std::size_t r = iconv(cd, &inp, &inLeft, &outp, &outLeft);
    out.append(buffer, sizeof buffer - outLeft);
    // E2BIG only means that the buffer is full. What it holds has been appended, and the next
    // round goes on from where inp stands. Other errors leave inp at the offending byte, which
    // must be stepped over or the loop would never end.
    if (r == static_cast<std::size_t>(-1) && errno != E2BIG) {
      // A byte the code page cannot decode is skipped, as a damaged line.
      ++inp;
      --inLeft;
    }
  }
  iconv_close(cd);
  return out;
}

// The views point into text, which must outlive them. A line break at the very end adds no empty
// line, but empty lines in between are kept.
std::vector<std::string_view> lines(std::string_view text)
{
  std::vector<std::string_view> out;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos)
      end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r')
      line.remove_suffix(1);
    out.push_back(line);
    start = end + 1;
  }
  return out;
}

// Romaji of the hiragana syllables あ .. ゔ (U+3041 .. U+3094), by code.
constexpr const char* kSyllables[] = {
    "xa",  "a",  "xi", "i",  "xu",  "u",  "xe", "e",   "xo",  "o",  "ka",  "ga", "ki",  "gi",
    "ku",  "gu", "ke", "ge", "ko",  "go", "sa", "za",  "shi", "ji", "su",  "zu", "se",  "ze",
    "so",  "zo", "ta", "da", "chi", "di", "",   "tsu", "du",  "te", "de",  "to", "do",  "na",
    "ni",  "nu", "ne", "no", "ha",  "ba", "pa", "hi",  "bi",  "pi", "fu",  "bu", "pu",  "he",
    "be",  "pe", "ho", "bo", "po",  "ma", "mi", "mu",  "me",  "mo", "xya", "ya", "xyu", "yu",
    "xyo", "yo", "ra", "ri", "ru",  "re", "ro", "",    "wa",  "",   "",    "wo", "n",   "vu"};

// kanaToRomaji tests for these four before it asks the table: the small tsu sets a flag, the other
// three reject the reading.
constexpr char16_t kSmallTsu = u'っ';
constexpr char16_t kSmallWa = u'ゎ';
constexpr char16_t kWi = u'ゐ';
constexpr char16_t kWe = u'ゑ';

// The syllable's romaji, or nothing for a code outside the table.
std::string_view syllable(char16_t c)
{
  if (c < 0x3041 || c > 0x3094)
    return {};
  return kSyllables[c - 0x3041];
}

bool isSmallY(char16_t c)
{
  return c == u'ゃ' || c == u'ゅ' || c == u'ょ';
}

// ki + small ya -> kya, shi + small ya -> sha, ji + ... -> ja, chi -> cha.
std::string contracted(std::string_view base, char16_t small)
{
  const char vowel = small == u'ゃ' ? 'a' : small == u'ゅ' ? 'u' : 'o';
  if (base == "shi" || base == "chi")
    return std::string(base.substr(0, 2)) + vowel;
  if (base == "ji")
    return std::string("j") + vowel;
  return std::string(base.substr(0, base.size() - 1)) + "y" + vowel;
}

// The syllables that merge with a small ya, yu or yo. After others the small kana is spelled by
// itself from the table, so ふゅ gives "fuxyu".
bool contractible(std::string_view base)
{
  static const std::set<std::string_view> I = {"ki", "gi", "shi", "ji", "chi", "ni",
                                               "hi", "bi", "pi",  "mi", "ri"};
  return I.count(base) != 0;
}

} // namespace

// Each step of the loop moves i past a comment, a tag, a reference or one character. Text before
// the first block tag and after the last one forms units too.
std::vector<std::string> htmlParagraphs(std::string_view html)
{
  std::vector<std::string> out;
  std::string unit;
  std::size_t i = 0;
  bool skipping = false; // inside script, style or head
  std::string skipEnd;
  while (i < html.size()) {
    const char c = html[i];
    if (c == '<') {
      if (html.substr(i, 4) == "<!--") {
        const std::size_t end = html.find("-->", i + 4);
        i = end == std::string_view::npos ? html.size() : end + 3;
        continue;
      }
      const std::size_t end = html.find('>', i + 1);
      if (end == std::string_view::npos)
        break;
      const std::string_view tag = html.substr(i + 1, end - i - 1);
      const std::string name = tagName(tag);
      i = end + 1;
      if (skipping) {
        // Only the end tag of the element that started the skipping ends it, so a </style> inside
        // head does not bring the text back early.
        if (!tag.empty() && tag[0] == '/' && name == skipEnd)
          skipping = false;
        continue;
      }
      if (!tag.empty() && tag[0] != '/' &&
          (startsWithTag(tag, "script") || startsWithTag(tag, "style") ||
           startsWithTag(tag, "head"))) {
        skipping = true;
        skipEnd = name;
        continue;
      }
      if (endsUnit(name))
        finishUnit(unit, out);
      else
        unit += ' '; // an inline tag between words is no part of either
      continue;
    }
    if (skipping) {
      ++i;
      continue;
    }
    if (c == '&') {
      // The decoded text goes straight into the unit and is not scanned again: "&lt;b&gt;" yields
      // the characters <b>, not a tag.
      const auto [text, length] = reference(html.substr(i));
      unit += text;
      i += length;
      continue;
    }
    unit += c;
    ++i;
  }
  finishUnit(unit, out);
  return out;
}

// The headword is what stands before the first tab, or the whole line when there is none. Lines
// whose word begins with one of the two database prefixes are left out; repeated headwords are
// kept.
std::vector<std::string> dictdHeadwords(std::string_view index)
{
  std::vector<std::string> out;
  for (std::string_view line : lines(index)) {
    const std::size_t tab = line.find('\t');
    const std::string_view word = line.substr(0, tab);
    if (word.empty() || word.substr(0, 10) == "00database" || word.substr(0, 11) == "00-database")
      continue;
    out.emplace_back(word);
  }
  return out;
}

// Returns an empty string as soon as one character cannot be spelled, a kanji for example, rather
// than a partial word. まっちゃ runs: "ma", the small tsu sets doubleNext, chi and small ya contract
// to "cha", its "c" is doubled, giving "maccha".
std::string kanaToRomaji(std::u16string_view kana)
{
  // Katakana as hiragana; the long mark stays.
  std::u16string h(kana);
  for (char16_t& c : h)
    if (c >= u'ァ' && c <= u'ヴ')
      c = static_cast<char16_t>(c - 0x60);

  std::string out;
  bool doubleNext = false; // a small tsu before this syllable
  for (std::size_t i = 0; i < h.size(); ++i) {
    const char16_t c = h[i];
    if (c == u'ー') {
      // A long mark needs a syllable before it, and cannot follow a small tsu that is still
      // waiting for its consonant. ラーメン gives "ra-men".
      if (out.empty() || doubleNext)
        return {};
      out += '-';
      continue;
    }
    if (c == kSmallTsu) {
      if (doubleNext)
        return {};
      doubleNext = true;
      continue;
    }
    if (c == kSmallWa || c == kWi || c == kWe)
      return {}; // old or rare kana the table has no romaji for
    std::string_view base = syllable(c);
    if (base.empty())
      return {};
    std::string s(base);
    if (i + 1 < h.size() && isSmallY(h[i + 1]) && contractible(base)) {
      s = contracted(base, h[i + 1]);
      ++i;
    }
    // Before a vowel or y a single n would read as the start of the next syllable: きんえん becomes
    // "kinnen", as "kinen" would be きねん. At the end of the word it stays "n".
    if (s == "n" && i + 1 < h.size()) {
      const std::string_view next = syllable(h[i + 1]);
      const char n0 = next.empty() ? '\0' : next[0];
      if (n0 == 'a' || n0 == 'i' || n0 == 'u' || n0 == 'e' || n0 == 'o' || n0 == 'y')
        s = "nn";
    }
    if (doubleNext) {
      const char first = s[0];
      if (first == 'a' || first == 'i' || first == 'u' || first == 'e' || first == 'o' ||
          first == 'n' || first == 'x')
        return {};  // a small tsu only doubles a consonant
      out += first; // the table doubles the letter itself: matcha is maccha
      doubleNext = false;
    }
    out += s;
  }
  // A small tsu at the end has no consonant to double, so the reading is rejected.
  if (doubleNext)
    return {};
  return out;
}

// Keeps the lines marked /(P)/, in file order. Words that sound alike give the same romaji and are
// listed once, at their first place.
std::vector<std::string> edictCommonRomaji(std::string_view eucJp)
{
  const std::string text = eucJpToUtf8(eucJp);
  std::vector<std::string> out;
  std::set<std::string> seen;
  for (std::string_view line : lines(text)) {
    if (line.find("/(P)/") == std::string_view::npos)
      continue;
    const std::size_t slash = line.find(" /");
    if (slash == std::string_view::npos)
      continue;
    // The head is either "word [reading]" or the kana alone. 食べる [たべる] leaves たべる and gives
    // "taberu"; a head without brackets is used as it stands, and yields nothing if it holds
    // kanji.
    std::string_view head = line.substr(0, slash);
    const std::size_t open = head.find(" [");
    if (open != std::string_view::npos) {
      const std::size_t close = head.find(']', open);
      if (close == std::string_view::npos)
        continue;
      head = head.substr(open + 2, close - open - 2);
    }
    // Entries with more readings name them with ";"; the first is the usual one.
    head = head.substr(0, head.find(';'));
    // A note in round brackets after the reading is cut off, since its characters would make
    // kanaToRomaji reject the whole reading.
    const std::size_t mark = head.find('(');
    head = head.substr(0, mark);
    const std::string r = kanaToRomaji(fromUtf8(std::string(head)));
    if (!r.empty() && seen.insert(r).second)
      out.push_back(r);
  }
  return out;
}

} // namespace lumivox
