#include "controls/RichText.h"

#include "platform/os/CodePage.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace lumivox::rtf {

namespace {

const char kHex[] = "0123456789abcdef";

// A character of code page 1252 that comes back as itself.
bool latin1Byte(char16_t u, unsigned char& byte)
{
  const AnsiString b = fromWide(WideString(1, u), CP_LATIN1);
  // A '?' counts as a failed conversion. A real one does not come here, because write() copies
  // characters below 128 itself. The conversion back then rejects a letter that was only replaced
  // by a similar one.
  if (b.size() != 1 || b[0] == '?')
    return false;
  if (toWide(b, CP_LATIN1) != WideString(1, u))
    return false;
  byte = static_cast<unsigned char>(b[0]);
  return true;
}

bool isLetter(char c)
{
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isDigit(char c)
{
  return c >= '0' && c <= '9';
}

int hexValue(char c)
{
  if (c >= '0' && c <= '9')
    return c - '0';
  if (c >= 'a' && c <= 'f')
    return c - 'a' + 10;
  if (c >= 'A' && c <= 'F')
    return c - 'A' + 10;
  return -1;
}

// The destinations whose text is not the document's.
bool skippedDestination(const std::string& w)
{
  static const char* const Names[] = {"fonttbl",    "colortbl",
                                      "stylesheet", "info",
                                      "pict",       "object",
                                      "header",     "headerl",
                                      "headerr",    "headerf",
                                      "footer",     "footerl",
                                      "footerr",    "footerf",
                                      "footnote",   "fldinst",
                                      "themedata",  "colorschememapping",
                                      "datastore",  "latentstyles",
                                      "listtable",  "listoverridetable",
                                      "rsidtbl",    "xmlnstbl",
                                      "generator",  "pgdsctbl",
                                      "filetbl",    "revtbl",
                                      "pntext",     "pntxta",
                                      "pntxtb",     "nonshppict",
                                      "shppict",    "bkmkstart",
                                      "bkmkend",    "xe",
                                      "tc",         "template",
                                      "userprops",  "docvar",
                                      "mmathPr",    "listtext"};
  return std::any_of(std::begin(Names), std::end(Names), [&](const char* n) { return w == n; });
}

char16_t namedCharacter(const std::string& w)
{
  struct Named {
    const char* name;
    char16_t ch;
  };
  static const Named Table[] = {{"emdash", u'\u2014'},    {"endash", u'\u2013'},
                                {"bullet", u'\u2022'},    {"lquote", u'\u2018'},
                                {"rquote", u'\u2019'},    {"ldblquote", u'\u201C'},
                                {"rdblquote", u'\u201D'}, {"emspace", u' '},
                                {"enspace", u' '},        {"qmspace", u' '}};
  for (const Named& n : Table)
    if (w == n.name)
      return n.ch;
  return 0;
}

int supportedCodePage(long n)
{
  // Any other code page named in the file is read as 1252.
  return n == CP_SHIFTJIS || n == CP_GBK ? static_cast<int>(n) : CP_LATIN1;
}

class Reader {
public:
  explicit Reader(std::string_view Bytes) : m_in(Bytes) {}

  WideString run()
  {
    while (m_pos < m_in.size() && !m_done) {
      const char c = m_in[m_pos++];
      switch (c) {
      case '{':
        openGroup();
        break;
      case '}':
        closeGroup();
        break;
      case '\\':
        controlSequence();
        break;
      // Bare line breaks only lay out the file. That is why write() can put CR LF after \par and
      // still get a single LF back.
      case '\r':
      case '\n':
        break;
      default:
        textByte(static_cast<unsigned char>(c));
        break;
      }
    }
    // A file cut off before its last brace still gives the text gathered so far.
    flush();
    return m_out;
  }

private:
  struct State {
    bool skip = false;
    int uc = 1;
  };

  bool skipping() const { return m_state.skip || m_beyond > 0; }

  void openGroup()
  {
    flush();
    m_fallback = 0;
    // Past the cap nothing is pushed, only counted. closeGroup must therefore lower the count
    // before it pops, or the braces would no longer pair up.
    if (m_stack.size() >= static_cast<std::size_t>(kMaxGroupDepth)) {
      ++m_beyond; // read on, but as a skipped group
      return;
    }
    m_stack.push_back(m_state);
  }

  void closeGroup()
  {
    flush();
    m_fallback = 0;
    if (m_beyond > 0) {
      --m_beyond;
      return;
    }
    if (m_stack.empty()) {
      m_done = true; // a closing brace too many ends the document
      return;
    }
    m_state = m_stack.back();
    m_stack.pop_back();
    if (m_stack.empty())
      m_done = true; // the document's own group is closed
  }

  void textByte(unsigned char b)
  {
    // A \'hh escape also arrives here as one byte, so it counts as one fallback character just as
    // a plain letter does.
    if (m_fallback > 0) {
      --m_fallback;
      return;
    }
    if (!skipping())
      m_bytes.push_back(static_cast<char>(b));
  }

  void emit(char16_t u)
  {
    // Waiting bytes stand before this character in the file and must reach m_out first.
    flush();
    if (!skipping() && u != 0)
      m_out.push_back(u);
  }

  void flush()
  {
    if (m_bytes.empty())
      return;
    // Decoding waits for the whole run because a two-byte letter may come as two escapes: with
    // code page 932, \'81\'42 has to be converted as one pair.
    m_out += toWide(m_bytes, m_codePage);
    m_bytes.clear();
  }

  void controlSequence()
  {
    if (m_pos >= m_in.size())
      return;
    const char c = m_in[m_pos];
    if (isLetter(c)) {
      controlWord();
      return;
    }
    ++m_pos;
    switch (c) {
    case '\'': {
      // Two hex digits; a cut or broken escape is dropped with what it has.
      int Value = 0;
      int Digits = 0;
      while (Digits < 2 && m_pos < m_in.size() && hexValue(m_in[m_pos]) >= 0) {
        Value = Value * 16 + hexValue(m_in[m_pos++]);
        ++Digits;
      }
      if (Digits == 2)
        textByte(static_cast<unsigned char>(Value));
      return;
    }
    case '\\':
    case '{':
    case '}':
      textByte(static_cast<unsigned char>(c));
      return;
    case '~':
      emit(u'\u00A0');
      return;
    case '_':
      emit(u'-');
      return;
    case '*':
      // Marks the rest of this group as skipped, whatever destination word follows.
      m_state.skip = true;
      return;
    case '\r':
    case '\n':
      emit(u'\n');
      return;
    default:
      return; // "\-" and the other symbols show nothing
    }
  }

  void controlWord()
  {
    std::string word;
    while (m_pos < m_in.size() && isLetter(m_in[m_pos])) {
      // Letters past 32 are read but dropped. The words compared in apply() are all shorter, so a
      // cut word matches none of them.
      if (word.size() < 32)
        word.push_back(m_in[m_pos]);
      ++m_pos;
    }
    bool negative = false;
    bool hasParameter = false;
    long parameter = 0;
    // A minus belongs to the word only when a digit follows; otherwise it stays in the input as
    // text.
    if (m_pos < m_in.size() && m_in[m_pos] == '-' && m_pos + 1 < m_in.size() &&
        isDigit(m_in[m_pos + 1])) {
      negative = true;
      ++m_pos;
    }
    int digits = 0;
    while (m_pos < m_in.size() && isDigit(m_in[m_pos])) {
      if (digits < 10)
        parameter = parameter * 10 + (m_in[m_pos] - '0');
      ++digits;
      ++m_pos;
    }
    hasParameter = digits > 0;
    if (negative)
      parameter = -parameter;
    // One blank ends the control word and is not text; a second blank would be.
    if (m_pos < m_in.size() && m_in[m_pos] == ' ')
      ++m_pos;
    apply(word, hasParameter, parameter);
  }

  void apply(const std::string& w, bool hasParameter, long n)
  {
    if (w == "par" || w == "line" || w == "sect" || w == "page" || w == "row") {
      emit(u'\n');
    } else if (w == "tab" || w == "cell") {
      emit(u'\t');
    } else if (w == "u" && hasParameter) {
      const long v = n < 0 ? n + 65536 : n;
      if (v >= 0 && v <= 0xFFFF)
        emit(static_cast<char16_t>(v));
      m_fallback = m_state.uc;
    } else if (w == "uc" && hasParameter) {
      m_state.uc = static_cast<int>(std::clamp(n, 0L, 10L));
    } else if (w == "ansicpg" && hasParameter) {
      // Bytes gathered so far belong to the old code page and are decoded before it changes.
      flush();
      m_codePage = supportedCodePage(n);
    } else if (w == "bin") {
      // Binary data: skipped whole, never further than the file goes.
      flush();
      const std::size_t Left = m_in.size() - m_pos;
      // A missing, zero or negative count skips nothing.
      const std::size_t Count = n > 0 ? static_cast<std::size_t>(n) : 0;
      m_pos += std::min(Count, Left);
    } else if (skippedDestination(w)) {
      m_state.skip = true;
    } else if (const char16_t u = namedCharacter(w)) {
      emit(u);
    }
  }

  std::string_view m_in;
  std::size_t m_pos = 0;
  bool m_done = false;
  State m_state;
  std::vector<State> m_stack;
  int m_beyond = 0;   // groups opened past the depth cap, still open
  int m_fallback = 0; // characters left to skip after a \u
  int m_codePage = CP_LATIN1;
  std::string m_bytes; // 8-bit text not yet decoded (a two-byte letter comes in two \'hh)
  WideString m_out;
};

} // namespace

std::string write(const WideString& Text, const std::string& FontName, int PointSize)
{
  std::string Out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1{\\fonttbl{\\f0\\fnil\\fcharset0 ";
  // A semicolon ends the font's entry, and a brace or backslash would be read as markup, so these
  // are dropped from the name, as are bytes outside 32 to 127.
  for (const char c : FontName)
    if (static_cast<unsigned char>(c) >= 32 && static_cast<unsigned char>(c) < 128 && c != '\\' &&
        c != '{' && c != '}' && c != ';')
      Out += c;
  // \fs counts half points: size 12 is written as 24, and a size below 1 as 2.
  Out += ";}}\r\n\\viewkind4\\pard\\f0\\fs" + std::to_string(2 * std::max(1, PointSize)) + " ";
  for (std::size_t i = 0; i < Text.size(); ++i) {
    const char16_t u = Text[i];
    unsigned char Byte = 0;
    if (u == u'\r') {
      // The LF that follows writes the paragraph; a CR alone writes its own.
      if (i + 1 < Text.size() && Text[i + 1] == u'\n')
        continue; // CR LF is one line end
      Out += "\\par\r\n";
    } else if (u == u'\n') {
      Out += "\\par\r\n";
    } else if (u == u'\t') {
      Out += "\\tab ";
    } else if (u < 32) {
      continue;
    } else if (u == u'\\' || u == u'{' || u == u'}') {
      Out += '\\';
      Out += static_cast<char>(u);
    } else if (u < 128) {
      Out += static_cast<char>(u);
    } else if (latin1Byte(u, Byte)) {
      // The byte goes out as two hex digits: 0xE9 becomes \'e9.
      Out += "\\'";
      Out += kHex[Byte >> 4];
      Out += kHex[Byte & 15];
    } else {
      Out += "\\u" + std::to_string(static_cast<std::int16_t>(u)) + "?";
    }
  }
  Out += "}\r\n";
  return Out;
}

bool isRichText(std::string_view Bytes)
{
  std::size_t p = 0;
  if (Bytes.substr(0, 3) == "\xEF\xBB\xBF")
    p = 3;
  while (p < Bytes.size() &&
         (Bytes[p] == ' ' || Bytes[p] == '\t' || Bytes[p] == '\r' || Bytes[p] == '\n'))
    ++p;
  return Bytes.substr(p, 5) == "{\\rtf";
}

WideString read(std::string_view Bytes, int PlainCodePage)
{
  if (isRichText(Bytes)) {
    // Drops the byte-order mark and blanks that isRichText allowed. The brace is certain to be
    // found, since that test has just matched it.
    std::size_t Start = Bytes.find('{');
    return Reader(Bytes.substr(Start)).run();
  }
  const WideString Text = decodeTextFile(Bytes, PlainCodePage);
  WideString Out;
  Out.reserve(Text.size());
  for (std::size_t i = 0; i < Text.size(); ++i) {
    // CR LF and a lone CR each become one LF, so "a", CR, LF, "b" gives three characters. Zero
    // characters are left out.
    if (Text[i] == u'\r') {
      Out.push_back(u'\n');
      if (i + 1 < Text.size() && Text[i + 1] == u'\n')
        ++i;
    } else if (Text[i] != 0) {
      Out.push_back(Text[i]);
    }
  }
  return Out;
}

} // namespace lumivox::rtf
