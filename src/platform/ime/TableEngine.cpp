/*
 * Turns typed keys into readings, and readings into clauses and candidates, from dictionaries held
 * in memory. The constructors pass dictionary keys through readingOf, so stored keys have the same
 * byte form as the readings looked up later. A Japanese reading is half-width kana with any Latin
 * letters still waiting at its end; kana work is done in UTF-16 and brought back to the code page.
 * segment cuts a reading at dictionary matches, and candidates looks up one clause by its exact
 * bytes. The tables are filled at construction and then only read, and typing state lives in the
 * reading the caller passes in.
 */
#include "platform/ime/TableEngine.h"

#include "platform/os/CodePage.h"

#include <algorithm>
#include <string_view>

namespace lumivox::ime {

bool Engine::isBoundary(const AnsiString& reading, std::size_t pos) const
{
  // Both ends count as boundaries, also in an empty reading; a position past the end does not.
  if (pos == 0 || pos >= reading.size())
    return pos <= reading.size();
  return charStartOf(reading, pos, codePage()) == pos;
}

namespace {

// Romaji and the half-width katakana they spell.
struct Romaji {
  std::string_view latin;
  std::u16string_view kana;
};

// Keys have at most three letters, the longest romajiAt tries. There is no entry for a bare n:
// convertRomaji decides that one from the letter after it.
constexpr Romaji kRomaji[] = {
    {"a", u"ｱ"},     {"i", u"ｲ"},     {"u", u"ｳ"},     {"e", u"ｴ"},     {"o", u"ｵ"},
    {"ka", u"ｶ"},    {"ki", u"ｷ"},    {"ku", u"ｸ"},    {"ke", u"ｹ"},    {"ko", u"ｺ"},
    {"ga", u"ｶﾞ"},   {"gi", u"ｷﾞ"},   {"gu", u"ｸﾞ"},   {"ge", u"ｹﾞ"},   {"go", u"ｺﾞ"},
    {"sa", u"ｻ"},    {"si", u"ｼ"},    {"shi", u"ｼ"},   {"su", u"ｽ"},    {"se", u"ｾ"},
    {"so", u"ｿ"},    {"za", u"ｻﾞ"},   {"zi", u"ｼﾞ"},   {"ji", u"ｼﾞ"},   {"zu", u"ｽﾞ"},
    {"ze", u"ｾﾞ"},   {"zo", u"ｿﾞ"},   {"ta", u"ﾀ"},    {"ti", u"ﾁ"},    {"chi", u"ﾁ"},
    {"tu", u"ﾂ"},    {"tsu", u"ﾂ"},   {"te", u"ﾃ"},    {"to", u"ﾄ"},    {"da", u"ﾀﾞ"},
    {"di", u"ﾁﾞ"},   {"du", u"ﾂﾞ"},   {"de", u"ﾃﾞ"},   {"do", u"ﾄﾞ"},   {"na", u"ﾅ"},
    {"ni", u"ﾆ"},    {"nu", u"ﾇ"},    {"ne", u"ﾈ"},    {"no", u"ﾉ"},    {"ha", u"ﾊ"},
    {"hi", u"ﾋ"},    {"hu", u"ﾌ"},    {"fu", u"ﾌ"},    {"he", u"ﾍ"},    {"ho", u"ﾎ"},
    {"ba", u"ﾊﾞ"},   {"bi", u"ﾋﾞ"},   {"bu", u"ﾌﾞ"},   {"be", u"ﾍﾞ"},   {"bo", u"ﾎﾞ"},
    {"pa", u"ﾊﾟ"},   {"pi", u"ﾋﾟ"},   {"pu", u"ﾌﾟ"},   {"pe", u"ﾍﾟ"},   {"po", u"ﾎﾟ"},
    {"ma", u"ﾏ"},    {"mi", u"ﾐ"},    {"mu", u"ﾑ"},    {"me", u"ﾒ"},    {"mo", u"ﾓ"},
    {"ya", u"ﾔ"},    {"yu", u"ﾕ"},    {"yo", u"ﾖ"},    {"ra", u"ﾗ"},    {"ri", u"ﾘ"},
    {"ru", u"ﾙ"},    {"re", u"ﾚ"},    {"ro", u"ﾛ"},    {"wa", u"ﾜ"},    {"wo", u"ｦ"},
    {"vu", u"ｳﾞ"},   {"kya", u"ｷｬ"},  {"kyu", u"ｷｭ"},  {"kyo", u"ｷｮ"},  {"gya", u"ｷﾞｬ"},
    {"gyu", u"ｷﾞｭ"}, {"gyo", u"ｷﾞｮ"}, {"sha", u"ｼｬ"},  {"shu", u"ｼｭ"},  {"sho", u"ｼｮ"},
    {"sya", u"ｼｬ"},  {"syu", u"ｼｭ"},  {"syo", u"ｼｮ"},  {"ja", u"ｼﾞｬ"},  {"ju", u"ｼﾞｭ"},
    {"jo", u"ｼﾞｮ"},  {"zya", u"ｼﾞｬ"}, {"zyu", u"ｼﾞｭ"}, {"zyo", u"ｼﾞｮ"}, {"cha", u"ﾁｬ"},
    {"chu", u"ﾁｭ"},  {"cho", u"ﾁｮ"},  {"tya", u"ﾁｬ"},  {"tyu", u"ﾁｭ"},  {"tyo", u"ﾁｮ"},
    {"nya", u"ﾆｬ"},  {"nyu", u"ﾆｭ"},  {"nyo", u"ﾆｮ"},  {"hya", u"ﾋｬ"},  {"hyu", u"ﾋｭ"},
    {"hyo", u"ﾋｮ"},  {"bya", u"ﾋﾞｬ"}, {"byu", u"ﾋﾞｭ"}, {"byo", u"ﾋﾞｮ"}, {"pya", u"ﾋﾟｬ"},
    {"pyu", u"ﾋﾟｭ"}, {"pyo", u"ﾋﾟｮ"}, {"mya", u"ﾐｬ"},  {"myu", u"ﾐｭ"},  {"myo", u"ﾐｮ"},
    {"rya", u"ﾘｬ"},  {"ryu", u"ﾘｭ"},  {"ryo", u"ﾘｮ"},  {"xa", u"ｧ"},    {"xi", u"ｨ"},
    {"xu", u"ｩ"},    {"xe", u"ｪ"},    {"xo", u"ｫ"},    {"xtu", u"ｯ"},   {"xya", u"ｬ"},
    {"xyu", u"ｭ"},   {"xyo", u"ｮ"},   {"la", u"ｧ"},    {"li", u"ｨ"},    {"lu", u"ｩ"},
    {"le", u"ｪ"},    {"lo", u"ｫ"},    {"ltu", u"ｯ"},   {"-", u"ｰ"},
};

// Full-width katakana beside their half-width forms, one for one. Voiced
// kana are the plain one plus one (plus two for the p-row).
constexpr std::u16string_view kFullKana =
    u"ァアィイゥウェエォオカキクケコサシスセソタチッツテトナニヌネノハヒフヘホマミムメモャヤュユョ"
    u"ヨラリルレロワヲンー、。「」・";
// Position is the only link between the two strings: an index found in one is used in the other,
// so a kana must be added to both at the same place. The voicing marks are in neither.
constexpr std::u16string_view kHalfKana =
    u"ｧｱｨｲｩｳｪｴｫｵｶｷｸｹｺｻｼｽｾｿﾀﾁｯﾂﾃﾄﾅﾆﾇﾈﾉﾊﾋﾌﾍﾎﾏﾐﾑﾒﾓｬﾔｭﾕｮﾖﾗﾘﾙﾚﾛﾜｦﾝｰ､｡｢｣･";
// ウ is left out because the code after it is not its voiced form; kVu handles that pair.
constexpr std::u16string_view kVoiceable = u"カキクケコサシスセソタチツテトハヒフヘホ";
constexpr std::u16string_view kHalfVoiceable = u"ハヒフヘホ";
constexpr char16_t kVoicedMark = u'ﾞ';
constexpr char16_t kHalfVoicedMark = u'ﾟ';
constexpr char16_t kVu = u'ヴ';

bool isVowel(char c)
{
  return c == 'a' || c == 'i' || c == 'u' || c == 'e' || c == 'o';
}
bool isLower(char c)
{
  return c >= 'a' && c <= 'z';
}
bool isAsciiLetter(char c)
{
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
char lower(char c)
{
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool isRomajiPrefix(std::string_view text)
{
  // The entry must be longer than the text, so a complete spelling does not count: "k" is a
  // prefix, "ka" is not.
  return std::any_of(std::begin(kRomaji), std::end(kRomaji), [&](const Romaji& r) {
    return r.latin.size() > text.size() && r.latin.substr(0, text.size()) == text;
  });
}

const Romaji* romajiAt(std::string_view text)
{
  for (std::size_t n = 3; n >= 1; --n) {
    if (text.size() < n)
      continue;
    for (const Romaji& r : kRomaji)
      if (r.latin == text.substr(0, n))
        return &r;
  }
  return nullptr;
}

// Full-width katakana or hiragana to half-width; nothing for anything else.
std::optional<std::u16string> halfWidthOf(char16_t c)
{
  // Hiragana lie 0x60 below their katakana, so one table serves both.
  if (c >= u'ぁ' && c <= u'ゔ')
    c = static_cast<char16_t>(c + 0x60);
  if (c == kVu)
    return std::u16string{u'ｳ', kVoicedMark};
  if (auto i = kFullKana.find(c); i != std::u16string_view::npos)
    return std::u16string(1, kHalfKana[i]);
  // Voiced kana are missing from kFullKana and get here. ガ less one is カ, which gives ｶﾞ. パ less
  // one is バ, not in the list, so the second test takes two off, finds ハ and gives ﾊﾟ.
  const char16_t plain = static_cast<char16_t>(c - 1);
  if (kVoiceable.find(plain) != std::u16string_view::npos)
    return std::u16string{kHalfKana[kFullKana.find(plain)], kVoicedMark};
  const char16_t plain2 = static_cast<char16_t>(c - 2);
  if (kHalfVoiceable.find(plain2) != std::u16string_view::npos)
    return std::u16string{kHalfKana[kFullKana.find(plain2)], kHalfVoicedMark};
  return std::nullopt;
}

// Half-width kana (with their voicing marks) to full-width katakana; other
// characters as they are.
std::u16string fullWidth(const std::u16string& text)
{
  std::u16string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto at = kHalfKana.find(text[i]);
    if (at == std::u16string_view::npos) {
      out += text[i];
      continue;
    }
    char16_t full = kFullKana[at];
    // At the end of the text this is zero, which matches no mark.
    const char16_t next = i + 1 < text.size() ? text[i + 1] : u'\0';
    // A mark that fits is joined to its kana and skipped by the extra step of i: ｶﾞ becomes ガ. One
    // that does not fit is copied on its own in the next round.
    if (next == kVoicedMark && full == u'ウ') {
      full = kVu;
      ++i;
    } else if (next == kVoicedMark && kVoiceable.find(full) != std::u16string_view::npos) {
      full = static_cast<char16_t>(full + 1);
      ++i;
    } else if (next == kHalfVoicedMark && kHalfVoiceable.find(full) != std::u16string_view::npos) {
      full = static_cast<char16_t>(full + 2);
      ++i;
    }
    out += full;
  }
  return out;
}

std::u16string hiragana(std::u16string text)
{
  for (char16_t& c : text)
    if (c >= u'ァ' && c <= u'ン')
      c = static_cast<char16_t>(c - 0x60); // ヴ stays: its hiragana has no Shift-JIS code
  return text;
}

void addUnique(std::vector<AnsiString>& list, const AnsiString& item)
{
  // The first occurrence keeps its place, so the best-first order of the dictionary survives.
  if (!item.empty() && std::find(list.begin(), list.end(), item) == list.end())
    list.push_back(item);
}

// Longest dictionary match from the left; unmatched characters gather into
// clauses of their own up to the next match.
std::vector<std::size_t> segmentBy(const AnsiString& reading,
                                   const std::map<AnsiString, std::vector<AnsiString>>& dictionary,
                                   const Engine& engine)
{
  // The offsets start at 0, rise strictly and end at the reading's length; an empty reading gives
  // just 0. With the pinyin keys "ni" and "hao", "xnihao" gives 0, 1, 3, 6.
  std::vector<std::size_t> bounds{0};
  std::size_t pos = 0;
  bool inRun = false;
  while (pos < reading.size()) {
    std::size_t best = 0;
    for (const auto& entry : dictionary) {
      const AnsiString& key = entry.first;
      // A key must end on a boundary, or ｶ would match the front of ｶﾞ and leave the mark to the
      // next clause. Asking for more than best also passes over empty keys.
      if (key.size() > best && reading.compare(pos, key.size(), key) == 0 &&
          engine.isBoundary(reading, pos + key.size()))
        best = key.size();
    }
    if (best > 0) {
      // Closes the unmatched run where this match begins.
      if (inRun)
        bounds.push_back(pos);
      pos += best;
      bounds.push_back(pos);
      inRun = false;
      continue;
    }
    // Steps over one whole character, then over any voicing mark that belongs to it, so the next
    // search starts on a boundary.
    pos += charLengthAt(reading, pos, engine.codePage());
    while (pos < reading.size() && !engine.isBoundary(reading, pos))
      ++pos;
    inRun = true;
  }
  if (inRun)
    bounds.push_back(reading.size());
  return bounds;
}

} // namespace

// ---- Japanese -----------------------------------------------------------------------

RomajiTableEngine::RomajiTableEngine(const Dictionary& dictionary)
{
  for (const auto& [reading, words] : dictionary) {
    // Keys that cannot be a reading are skipped. Two spellings of the same reading share one
    // entry, their words joined in dictionary order.
    const auto key = readingOf(fromWide(reading, codePage()));
    if (!key || key->empty())
      continue;
    auto& list = m_dictionary[*key];
    for (const WideString& w : words)
      addUnique(list, fromWide(w, codePage()));
  }
}

bool RomajiTableEngine::takesChar(char c) const
{
  return isAsciiLetter(c) || c == '-';
}

AnsiString RomajiTableEngine::appendTyped(const AnsiString& reading, char c) const
{
  // The waiting letters are converted again with the new one: "k" waits, and "a" after it makes
  // "ka", hence ｶ. Lower case is needed to match the table.
  return convertRomaji(reading + lower(c), false);
}

AnsiString RomajiTableEngine::finishReading(const AnsiString& reading) const
{
  return convertRomaji(reading, true);
}

// Converts the pending Latin letters at the end of the reading. A letter that
// can start nothing stays as it is; one that may still start a kana waits.
AnsiString RomajiTableEngine::convertRomaji(const AnsiString& reading, bool finish) const
{
  // Walking back by bytes works because half-width kana are single bytes in code page 932, outside
  // the ASCII range.
  std::size_t start = reading.size();
  while (start > 0 &&
         (isLower(reading[start - 1]) || reading[start - 1] == '-' || reading[start - 1] == '\''))
    --start;
  const std::string_view run(reading.data() + start, reading.size() - start);
  std::u16string out;
  std::size_t i = 0;
  while (i < run.size()) {
    const std::string_view rest = run.substr(i);
    const char c = rest[0];
    // Only the first of the doubled letters is used up; the second still starts the next kana, so
    // "kka" gives ｯｶ. A doubled n has its own rule below.
    if (rest.size() >= 2 && rest[1] == c && !isVowel(c) && c != 'n' && isLower(c)) {
      out += u'ｯ';
      ++i;
      continue;
    }
    if (c == 'n') {
      // A last n may still become ﾅ or ﾆｬ, so while typing it waits; finishing settles it as ﾝ.
      if (rest.size() == 1) {
        if (!finish)
          break;
        out += u'ﾝ';
        ++i;
        continue;
      }
      // Both characters are used up, so "nna" gives ﾝｱ.
      if (rest[1] == 'n' || rest[1] == '\'') {
        out += u'ﾝ';
        i += 2;
        continue;
      }
      // Before another consonant the n stands alone and that consonant is kept: "kanji" gives
      // ｶﾝｼﾞ. Before a vowel or y it goes on to the table.
      if (!isVowel(rest[1]) && rest[1] != 'y') {
        out += u'ﾝ';
        ++i;
        continue;
      }
    }
    if (const Romaji* r = romajiAt(rest)) {
      out += r->kana;
      i += r->latin.size();
      continue;
    }
    // Letters such as "ky" are held until the next key; when finishing they fall through and stay
    // Latin.
    if (!finish && isRomajiPrefix(rest))
      break;
    out += static_cast<char16_t>(static_cast<unsigned char>(c));
    ++i;
  }
  // Kana settled earlier, then what was converted now, then the letters still waiting. While
  // typing, the next call scans that tail again.
  return reading.substr(0, start) + fromWide(out, codePage()) + AnsiString(run.substr(i));
}

std::optional<AnsiString> RomajiTableEngine::readingOf(const AnsiString& text) const
{
  const WideString wide = toWide(text, codePage());
  std::u16string half;
  AnsiString latin;
  for (char16_t c : wide) {
    // The range test must come before the cast: ぁ is U+3041, and cut to one byte it would pass for
    // the letter A.
    if (c < 0x80 && (isAsciiLetter(static_cast<char>(c)) || c == u'-' || c == u'\'')) {
      half += static_cast<char16_t>(lower(static_cast<char>(c)));
      continue;
    }
    if (kHalfKana.find(c) != std::u16string_view::npos || c == kVoicedMark ||
        c == kHalfVoicedMark) {
      half += c;
      continue;
    }
    auto h = halfWidthOf(c);
    // One foreign character, such as a kanji, rejects the whole text.
    if (!h)
      return std::nullopt;
    half += *h;
  }
  // No more typing follows, so a last n is settled: "kan" gives ｶﾝ. Just the Latin run at the end
  // is converted; letters standing before kana stay Latin.
  return finishReading(fromWide(half, codePage()));
}

AnsiString RomajiTableEngine::display(const AnsiString& reading) const
{
  // Marks are joined first, because the shift to hiragana works on full-width kana: ｶﾞ to ガ to が.
  // Waiting Latin letters show as they are.
  return fromWide(hiragana(fullWidth(toWide(reading, codePage()))), codePage());
}

AnsiString RomajiTableEngine::katakana(const AnsiString& reading) const
{
  return fromWide(fullWidth(toWide(reading, codePage())), codePage());
}

std::vector<std::size_t> RomajiTableEngine::segment(const AnsiString& reading) const
{
  return segmentBy(reading, m_dictionary, *this);
}

std::vector<AnsiString> RomajiTableEngine::candidates(const AnsiString& reading) const
{
  std::vector<AnsiString> list;
  if (auto it = m_dictionary.find(reading); it != m_dictionary.end())
    list = it->second;
  // Both kana forms follow the dictionary words, so a reading without an entry can still be chosen
  // as kana.
  addUnique(list, display(reading));
  addUnique(list, katakana(reading));
  return list;
}

bool RomajiTableEngine::isBoundary(const AnsiString& reading, std::size_t pos) const
{
  if (!Engine::isBoundary(reading, pos))
    return false;
  if (pos == 0 || pos >= reading.size())
    return true;
  // The base check has ruled out the second byte of a double-byte character, so these values are
  // the marks themselves. In ｶﾞ, bytes B6 DE, offset 1 is therefore no boundary.
  const auto next = static_cast<unsigned char>(reading[pos]);
  return next != 0xDE && next != 0xDF; // a voicing mark belongs to the kana before it
}

// ---- Chinese ------------------------------------------------------------------------

PinyinTableEngine::PinyinTableEngine(const Dictionary& dictionary)
{
  for (const auto& [pinyin, words] : dictionary) {
    // During construction the virtual calls reach this class's own versions, also when a derived
    // engine is being built.
    const auto key = readingOf(fromWide(pinyin, codePage()));
    if (!key || key->empty())
      continue;
    auto& list = m_dictionary[*key];
    for (const WideString& w : words)
      addUnique(list, fromWide(w, codePage()));
  }
}

bool PinyinTableEngine::takesChar(char c) const
{
  return isAsciiLetter(c);
}

AnsiString PinyinTableEngine::appendTyped(const AnsiString& reading, char c) const
{
  return reading + lower(c);
}

std::optional<AnsiString> PinyinTableEngine::readingOf(const AnsiString& text) const
{
  AnsiString out;
  for (char c : text) {
    // A space, apostrophe or tone digit rejects the whole text. An empty text is accepted as an
    // empty reading, which the constructor skips.
    if (!isAsciiLetter(c))
      return std::nullopt;
    out += lower(c);
  }
  return out;
}

std::vector<std::size_t> PinyinTableEngine::segment(const AnsiString& reading) const
{
  return segmentBy(reading, m_dictionary, *this);
}

std::vector<AnsiString> PinyinTableEngine::candidates(const AnsiString& reading) const
{
  std::vector<AnsiString> list;
  if (auto it = m_dictionary.find(reading); it != m_dictionary.end())
    list = it->second;
  // The letters come last, so an unknown clause still has a candidate: its own spelling.
  addUnique(list, reading);
  return list;
}

} // namespace lumivox::ime
