/*
 * Converts text between 8-bit code pages, UTF-16 and UTF-8, with UTF-16 as the hub: ansiToUtf8 and
 * utf8ToAnsi are two conversions in a row. Pages 932 and 936 go through iconv one character at a
 * time, so that damage stays local; 1252 and UTF-8 are coded by hand. The lead-byte helpers decide
 * how many bytes each such character has. The one piece of shared state is the ANSI code page
 * number; the conversions here take their page as a parameter instead of reading it.
 */
#include "platform/os/CodePage.h"

#include <iconv.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace lumivox {
namespace {

// Atomic, so threads read a whole value. Two reads may still differ, so work that needs one page
// throughout should read it once.
std::atomic<int> g_ansiCodePage{CP_LATIN1};

// Windows 1252 between 0x80 and 0x9F; the five holes map to the C1 controls as
// Windows maps them (glibc's CP1252 rejects them).
constexpr std::array<char16_t, 32> k1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char16_t decode1252(unsigned char b)
{
  if (b >= 0x80 && b <= 0x9F)
    return k1252High[b - 0x80];
  return b;
}

// Searches the table backwards: U+20AC is entry 0 and gives 0x80. U+0080 is not in the table and
// gives -1, which fromWide turns into '?'.
int encode1252(char16_t c)
{
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
    return c;
  for (std::size_t i = 0; i < k1252High.size(); ++i)
    if (k1252High[i] == c)
      return static_cast<int>(0x80 + i);
  return -1;
}

// toWide and fromWide deal with UTF-8 and the single-byte pages before they ask, so nullptr does
// not reach iconv_open.
const char* iconvName(int codePage)
{
  switch (codePage) {
  case CP_SHIFTJIS:
    return "CP932"; // SHIFT_JIS would turn 0x5C and 0x7E into yen and overline
  case CP_GBK:
    return "CP936";
  case CP_UTF8:
    return "UTF-8";
  default:
    return nullptr;
  }
}

// Owns one iconv descriptor for its lifetime. A copy would close the same descriptor twice, hence
// the deleted copy operations.
class Iconv {
public:
  Iconv(const char* to, const char* from) : m_cd(iconv_open(to, from))
  {
    if (m_cd == reinterpret_cast<iconv_t>(-1))
      throw std::runtime_error(std::string("iconv cannot convert from ") + from + " to " + to);
  }
  ~Iconv() { iconv_close(m_cd); }
  Iconv(const Iconv&) = delete;
  Iconv& operator=(const Iconv&) = delete;

  // Converts one unit of input; returns false when the input is invalid there.
  bool step(const char*& in, std::size_t& inLeft, std::string& out)
  {
    char buf[16];
    char* o = buf;
    std::size_t oLeft = sizeof buf;
    char* i = const_cast<char*>(in);
    // iconv moves i and inLeft past what it took, so the caller can tell from inLeft how much of
    // the unit remains.
    std::size_t r = iconv(m_cd, &i, &inLeft, &o, &oLeft);
    out.append(buf, static_cast<std::size_t>(o - buf));
    in = i;
    // A full output buffer is not invalid input; callers notice it by the input left over.
    return !(r == static_cast<std::size_t>(-1) && errno != E2BIG);
  }
  // A call without input puts the descriptor back in its initial state, so a bad sequence cannot
  // affect the next character.
  void reset() { iconv(m_cd, nullptr, nullptr, nullptr, nullptr); }

private:
  iconv_t m_cd;
};

// Copies the bytes without swapping, which relies on a little-endian host. An odd last byte is
// dropped.
WideString fromUtf16Bytes(const std::string& bytes)
{
  WideString w(bytes.size() / 2, u'\0');
  std::memcpy(w.data(), bytes.data(), w.size() * 2);
  return w;
}

} // namespace

int ansiCodePage()
{
  return g_ansiCodePage.load();
}
void setAnsiCodePage(int codePage)
{
  g_ansiCodePage.store(codePage);
}

bool isLeadByte(unsigned char b, int codePage)
{
  switch (codePage) {
  case CP_SHIFTJIS:
    // The gap from 0xA0 to 0xDF holds single-byte characters, among them the half-width katakana.
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
  case CP_GBK:
    return b >= 0x81 && b <= 0xFE;
  default:
    return false;
  }
}

std::size_t charLengthAt(const AnsiString& text, std::size_t pos, int codePage)
{
  if (pos >= text.size())
    return 0;
  if (isLeadByte(static_cast<unsigned char>(text[pos]), codePage) && pos + 1 < text.size())
    return 2;
  return 1;
}

std::size_t charStartOf(const AnsiString& text, std::size_t pos, int codePage)
{
  // The byte after one that cannot lead a pair starts a character: that byte
  // was a character of its own or a pair's second byte. So the scan starts
  // there, not at the text's start (at once in a single-byte code page).
  std::size_t start = std::min(pos, text.size());
  // Example in 932 with bytes 41 83 83 83 5C: for pos 2 the scan backs up to 1, since 41 cannot
  // lead, and the pair at 1 holds pos 2, giving 1. For pos 3 it also backs up to 1, steps over
  // that pair and gives 3.
  while (start > 0 && isLeadByte(static_cast<unsigned char>(text[start - 1]), codePage))
    --start;
  while (start < text.size()) {
    std::size_t len = charLengthAt(text, start, codePage);
    if (pos < start + len)
      return start;
    start += len;
  }
  // Reached when pos is at or past the end; it comes back unchanged.
  return pos;
}

WideString toWide(const AnsiString& text, int codePage)
{
  // An unknown page number is treated as 1252, where each byte gives exactly one UTF-16 unit.
  if (codePage != CP_SHIFTJIS && codePage != CP_GBK && codePage != CP_UTF8) {
    WideString w;
    w.reserve(text.size());
    for (unsigned char b : text)
      w.push_back(decode1252(b));
    return w;
  }
  if (codePage == CP_UTF8)
    return fromUtf8(text);
  Iconv cv("UTF-16LE", iconvName(codePage));
  std::string out;
  const char* in = text.data();
  std::size_t left = text.size();
  while (left > 0) {
    // Feed one character at a time so that a bad one costs only itself.
    std::size_t len = charLengthAt(text, static_cast<std::size_t>(in - text.data()), codePage);
    std::size_t unit = len;
    // A lead byte alone at the end also lands here, as iconv finds it incomplete. The bytes are
    // U+FFFD in little-endian order; adding unit then skips whatever iconv did not take.
    if (!cv.step(in, unit, out) || unit != 0) {
      out.append("\xFD\xFF", 2);
      cv.reset();
      in += unit;
    }
    // Counts down by the full character length, at least 1, so the loop ends even when iconv
    // consumed nothing.
    left -= len;
  }
  return fromUtf16Bytes(out);
}

AnsiString fromWide(const WideString& text, int codePage)
{
  if (codePage != CP_SHIFTJIS && codePage != CP_GBK && codePage != CP_UTF8) {
    AnsiString a;
    a.reserve(text.size());
    for (char16_t c : text) {
      int b = encode1252(c);
      a.push_back(b < 0 ? '?' : static_cast<char>(b));
    }
    return a;
  }
  if (codePage == CP_UTF8)
    return toUtf8(text);
  Iconv cv(iconvName(codePage), "UTF-16LE");
  AnsiString out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A surrogate pair must go in as one piece, since iconv would report half of it as incomplete.
    // A pair the page lacks thus costs one '?', not two.
    std::size_t units = (text[i] >= 0xD800 && text[i] <= 0xDBFF && i + 1 < text.size()) ? 2 : 1;
    char bytes[4];
    std::memcpy(bytes, &text[i], units * 2);
    const char* in = bytes;
    std::size_t left = units * 2;
    if (!cv.step(in, left, out) || left != 0) {
      out.push_back('?');
      cv.reset();
    }
    i += units - 1;
  }
  return out;
}

namespace {

// offsets, when given, gets the byte offset of every UTF-16 unit and the end.
std::string encodeUtf8(const WideString& text, std::vector<int>* offsets)
{
  std::string out;
  out.reserve(text.size());
  if (offsets)
    offsets->assign(text.size() + 1, 0);
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (offsets)
      (*offsets)[i] = static_cast<int>(out.size());
    char32_t c = text[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      // Each half carries 10 bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600.
      c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
      // The index has already moved to the second half, which takes the offset of the first.
      if (offsets)
        (*offsets)[i] = (*offsets)[i - 1];
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = 0xFFFD; // a lone surrogate
    }
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      // U+20AC becomes E2 82 AC: 4, then 6, then 6 bits.
      out.push_back(static_cast<char>(0xE0 | (c >> 12)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (c >> 18)));
      out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  // For "a", U+20AC, "b" the offsets are 0, 1, 4 and the end, 5.
  if (offsets)
    offsets->back() = static_cast<int>(out.size());
  return out;
}

} // namespace

std::string toUtf8(const WideString& text)
{
  return encodeUtf8(text, nullptr);
}

std::string toUtf8(const WideString& text, std::vector<int>& offsets)
{
  return encodeUtf8(text, &offsets);
}

WideString fromUtf8(const std::string& text)
{
  WideString out;
  // Enough for any input: no sequence yields more units than it has bytes.
  out.reserve(text.size());
  std::size_t i = 0;
  const std::size_t n = text.size();
  // Checks the index too, so a sequence cut off at the end is not read past it.
  auto cont = [&](std::size_t k) {
    return k < n && (static_cast<unsigned char>(text[k]) & 0xC0) == 0x80;
  };
  while (i < n) {
    unsigned char b = static_cast<unsigned char>(text[i]);
    // The default for a byte that fits no branch: one U+FFFD, then on to the next byte. E2 82 41
    // gives U+FFFD twice and then 'A'.
    char32_t c = 0xFFFD;
    std::size_t len = 1;
    if (b < 0x80) {
      c = b;
    } else if (b >= 0xC2 && b <= 0xDF && cont(i + 1)) {
      c = ((b & 0x1F) << 6) | (text[i + 1] & 0x3F);
      len = 2;
    } else if (b >= 0xE0 && b <= 0xEF && cont(i + 1) && cont(i + 2)) {
      c = ((b & 0x0F) << 12) | ((text[i + 1] & 0x3F) << 6) | (text[i + 2] & 0x3F);
      len = 3;
      // Rejects overlong forms and encoded surrogates; the three bytes together cost one U+FFFD.
      if (c < 0x800 || (c >= 0xD800 && c <= 0xDFFF))
        c = 0xFFFD;
    } else if (b >= 0xF0 && b <= 0xF4 && cont(i + 1) && cont(i + 2) && cont(i + 3)) {
      c = ((b & 0x07) << 18) | ((text[i + 1] & 0x3F) << 12) | ((text[i + 2] & 0x3F) << 6) |
          (text[i + 3] & 0x3F);
      len = 4;
      // F0 can start an overlong form and F4 can go beyond U+10FFFF, so the range is checked after
      // decoding.
      if (c < 0x10000 || c > 0x10FFFF)
        c = 0xFFFD;
    }
    if (c >= 0x10000) {
      c -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(c));
    }
    i += len;
  }
  return out;
}

std::string ansiToUtf8(const AnsiString& text, int codePage)
{
  return toUtf8(toWide(text, codePage));
}

AnsiString utf8ToAnsi(const std::string& text, int codePage)
{
  // Malformed UTF-8 first becomes U+FFFD, which 1252 lacks, so it ends as '?' there.
  return fromWide(fromUtf8(text), codePage);
}

bool hasByteOrderMark(std::string_view bytes)
{
  return bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF") ||
         bytes.starts_with("\xEF\xBB\xBF");
}

WideString decodeTextFile(std::string_view bytes, int codePage)
{
  auto u8 = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
  if (bytes.size() >= 2 && ((u8(0) == 0xFF && u8(1) == 0xFE) || (u8(0) == 0xFE && u8(1) == 0xFF))) {
    bool little = u8(0) == 0xFF;
    WideString w;
    w.reserve(bytes.size() / 2);
    // Starts behind the mark and takes whole pairs only; an odd last byte is ignored.
    for (std::size_t i = 2; i + 1 < bytes.size(); i += 2)
      w.push_back(little ? static_cast<char16_t>(u8(i) | u8(i + 1) << 8)
                         : static_cast<char16_t>(u8(i) << 8 | u8(i + 1)));
    return w;
  }
  if (bytes.size() >= 3 && u8(0) == 0xEF && u8(1) == 0xBB && u8(2) == 0xBF)
    return fromUtf8(std::string(bytes.substr(3)));
  return toWide(AnsiString(bytes), codePage);
}

std::string encodeUtf16LeWithBom(const WideString& text)
{
  std::string out;
  out.reserve(2 + text.size() * 2);
  out += "\xFF\xFE";
  for (char16_t c : text) {
    // Low byte first by arithmetic, whatever the host's order: U+20AC is written AC 20.
    out.push_back(static_cast<char>(c & 0xFF));
    out.push_back(static_cast<char>(c >> 8));
  }
  return out;
}

} // namespace lumivox
