#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The Chinese input's pinyin table ("frequency.txt") made from the use counts
// of an input method's table of readings: one line per character and
// reading, the character followed by its pinyin, most used first. The
// characters are the simplified ones the editor writes in GB2312.
namespace lumivox {

struct PinyinReading {
  std::string character; // UTF-8, one character
  std::string pinyin;    // a..z, "v" for u with umlaut
  double weight = 0;     // times used
};

// The single-character lines of a Rime table ("char<TAB>pinyin<TAB>weight";
// lines that begin with "#" and phrases are skipped), in file order. A line
// without a weight counts 0; a pinyin of anything but a..z is no reading.
std::vector<PinyinReading> rimeReadings(std::string_view utf8);

// The readings with each character converted (traditional to simplified),
// those a character of which is no Chinese ideograph of GB2312 left out, the
// weights of readings that became the same character and pinyin added up,
// and the whole ordered by weight, most used first; equal weights keep the
// order of first appearance.
std::vector<PinyinReading>
simplifiedReadings(const std::vector<PinyinReading>& readings,
                   const std::function<std::string(const std::string&)>& convert);

// Whether a UTF-8 character is a Chinese ideograph that GB2312 holds.
bool isGb2312Ideograph(const std::string& character);

// The file's bytes: UTF-16 LE behind its byte-order mark, a line per reading
// ("中zhong"), CR LF after each.
std::string frequencyFile(const std::vector<PinyinReading>& readings);

} // namespace lumivox
