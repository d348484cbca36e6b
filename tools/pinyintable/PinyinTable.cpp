/*
 * Turns a Rime table into the bytes of the pinyin table in three steps, each taking the result of
 * the one before. Parsing keeps single characters with a plain pinyin, simplifying converts,
 * filters, merges and sorts them, and encoding writes them in the order it is given. The sort
 * therefore has to come before the encoding.
 */
#include "tools/pinyintable/PinyinTable.h"

#include "platform/os/CodePage.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <iconv.h>
#include <map>
#include <utility>

namespace lumivox {

namespace {

// The fields are views into the line and live no longer than its text. Empty fields are kept, so a
// missing pinyin does not shift the weight into its place.
std::vector<std::string_view> fields(std::string_view line)
{
  std::vector<std::string_view> out;
  std::size_t start = 0;
  while (true) {
    const std::size_t tab = line.find('\t', start);
    out.push_back(line.substr(start, tab == std::string_view::npos ? tab : tab - start));
    if (tab == std::string_view::npos)
      return out;
    start = tab + 1;
  }
}

bool isPinyin(std::string_view s)
{
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

// The code point of a UTF-8 text that is one character, else 0.
char32_t singleCodePoint(const std::string& s)
{
  // A character above U+FFFF takes two UTF-16 units and so gives 0, as does an empty text.
  const WideString w = fromUtf8(s);
  if (w.size() != 1 || toUtf8(w) != s)
    return 0; // more than one unit, or bytes that were no UTF-8
  return w[0];
}

} // namespace

std::vector<PinyinReading> rimeReadings(std::string_view utf8)
{
  std::vector<PinyinReading> out;
  std::size_t start = 0;
  while (start < utf8.size()) {
    std::size_t end = utf8.find('\n', start);
    if (end == std::string_view::npos)
      end = utf8.size();
    std::string_view line = utf8.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == '\r')
      line.remove_suffix(1);
    if (line.empty() || line.front() == '#')
      continue;
    const std::vector<std::string_view> f = fields(line);
    if (f.size() < 2 || !isPinyin(f[1]))
      continue; // phrases have blanks between their syllables
    const std::string character(f[0]);
    if (singleCodePoint(character) == 0)
      continue;
    double weight = 0;
    if (f.size() >= 3) {
      const std::string w(f[2]);
      char* rest = nullptr;
      // strtod sets errno on overflow but never clears it, so an old error would spoil a good
      // number. A weight that is unreadable, negative or out of range stays 0 and the reading is
      // kept.
      errno = 0;
      const double v = std::strtod(w.c_str(), &rest);
      if (errno == 0 && rest != w.c_str() && v >= 0)
        weight = v;
    }
    out.push_back({character, std::string(f[1]), weight});
  }
  return out;
}

bool isGb2312Ideograph(const std::string& character)
{
  const char32_t c = singleCodePoint(character);
  if (c < 0x4E00 || c > 0x9FFF)
    return false;
  // GBK holds every ideograph of that block; GB2312 only its 6763 common ones.
  iconv_t cd = iconv_open("GB2312", "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1))
    return false;
  std::string in = character;
  char out[8];
  char* inp = in.data();
  char* outp = out;
  std::size_t inLeft = in.size(), outLeft = sizeof out;
  const std::size_t r = iconv(cd, &inp, &inLeft, &outp, &outLeft);
  iconv_close(cd);
  // A GB2312 ideograph takes exactly two bytes, so the whole input must be consumed and two bytes
  // written.
  return r != static_cast<std::size_t>(-1) && inLeft == 0 && sizeof out - outLeft == 2;
}

std::vector<PinyinReading>
simplifiedReadings(const std::vector<PinyinReading>& readings,
                   const std::function<std::string(const std::string&)>& convert)
{
  std::vector<PinyinReading> merged;
  // Holds positions in merged, not pointers, because push_back may move the elements.
  std::map<std::pair<std::string, std::string>, std::size_t> at;
  std::map<std::string, bool> usable; // character -> a GB2312 ideograph
  for (const PinyinReading& r : readings) {
    const std::string c = convert(r.character);
    auto u = usable.find(c);
    if (u == usable.end())
      u = usable.emplace(c, isGb2312Ideograph(c)).first;
    if (!u->second)
      continue;
    // The size is taken before the push, so it is the new entry's index. If two traditional
    // characters with weights 30 and 12 become the same character and pinyin, the second finds the
    // first's entry and raises it to 42.
    const auto [it, added] = at.emplace(std::make_pair(c, r.pinyin), merged.size());
    if (added)
      merged.push_back({c, r.pinyin, r.weight});
    else
      merged[it->second].weight += r.weight;
  }
  std::stable_sort(
      merged.begin(), merged.end(),
      [](const PinyinReading& a, const PinyinReading& b) { return a.weight > b.weight; });
  return merged;
}

std::string frequencyFile(const std::vector<PinyinReading>& readings)
{
  std::string text;
  for (const PinyinReading& r : readings)
    text += r.character + r.pinyin + "\r\n";
  return encodeUtf16LeWithBom(fromUtf8(text));
}

} // namespace lumivox
