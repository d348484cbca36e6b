/*
 * Gives BasicEditBuffer its caret steps, insertion, drawing and UTF-8 conversion for two kinds of
 * text: AnsiString bytes in the ANSI code page and WideString UTF-16 units. Positions and lengths
 * count those units. next and prev start from snap, which moves a position out of the middle of a
 * character. Each insert edits m_text, reports the change through changed() and returns the units
 * added.
 */
#include "platform/vcl/EditBuffer.h"

#include "platform/os/CodePage.h"
#include "platform/vcl/Canvas.h"

#include <algorithm>

namespace lumivox {

namespace {

// A character beyond U+FFFF takes a high and a low unit: U+1F600 is D83D DE00.
bool isHighSurrogate(char16_t C)
{
  return C >= 0xD800 && C <= 0xDBFF;
}
bool isLowSurrogate(char16_t C)
{
  return C >= 0xDC00 && C <= 0xDFFF;
}

} // namespace

template <> int BasicEditBuffer<AnsiString>::snap(int Pos) const
{
  // Out-of-range positions are clamped, and the end returns early because no character starts
  // there. A position between CR and LF is left as it is.
  Pos = std::clamp(Pos, 0, length());
  if (Pos == length())
    return Pos;
  return static_cast<int>(charStartOf(m_text, std::size_t(Pos), ansiCodePage()));
}

template <> int BasicEditBuffer<AnsiString>::next(int Pos) const
{
  Pos = snap(Pos);
  if (Pos >= length())
    return length();
  // A CR LF pair is one step for the caret.
  if (m_text[Pos] == '\r' && Pos + 1 < length() && m_text[Pos + 1] == '\n')
    return Pos + 2;
  // The minimum keeps a character cut off at the end of the text from carrying the caret past it.
  return std::min(length(),
                  Pos + static_cast<int>(charLengthAt(m_text, std::size_t(Pos), ansiCodePage())));
}

template <> int BasicEditBuffer<AnsiString>::prev(int Pos) const
{
  Pos = snap(Pos);
  if (Pos <= 0)
    return 0;
  if (Pos >= 2 && m_text[Pos - 1] == '\n' && m_text[Pos - 2] == '\r')
    return Pos - 2;
  // One byte back may be the second half of a character; snap then goes to its start.
  return snap(Pos - 1);
}

template <> int BasicEditBuffer<AnsiString>::insertTyped(int Pos, const AnsiString& Bytes)
{
  // Counted before the insert, as the units behind it that stay the same. Inserting "XY" at 1 in
  // "abcd" reports changed(1, 3).
  const int Tail = length() - Pos;
  m_text.insert(std::size_t(Pos), Bytes);
  changed(Pos, Tail);
  return static_cast<int>(Bytes.size());
}

template <> int BasicEditBuffer<AnsiString>::textWidth(TCanvas& Canvas, int From, int To) const
{
  // Also keeps a negative count from turning into a huge size_t.
  if (To <= From)
    return 0;
  return Canvas.TextWidth(m_text.substr(std::size_t(From), std::size_t(To - From)));
}

template <>
void BasicEditBuffer<AnsiString>::textOut(TCanvas& Canvas, int X, int Y, int From, int To) const
{
  if (To > From)
    Canvas.TextOut(X, Y, m_text.substr(std::size_t(From), std::size_t(To - From)));
}

template <> int BasicEditBuffer<WideString>::snap(int Pos) const
{
  Pos = std::clamp(Pos, 0, length());
  // Only a complete pair is kept together; a lone surrogate counts as a character of its own.
  if (Pos > 0 && Pos < length() && isLowSurrogate(m_text[Pos]) && isHighSurrogate(m_text[Pos - 1]))
    --Pos;
  return Pos;
}

template <> int BasicEditBuffer<WideString>::next(int Pos) const
{
  Pos = snap(Pos);
  if (Pos >= length())
    return length();
  if (m_text[Pos] == u'\r' && Pos + 1 < length() && m_text[Pos + 1] == u'\n')
    return Pos + 2;
  if (isHighSurrogate(m_text[Pos]) && Pos + 1 < length() && isLowSurrogate(m_text[Pos + 1]))
    return Pos + 2;
  return Pos + 1;
}

template <> int BasicEditBuffer<WideString>::prev(int Pos) const
{
  Pos = snap(Pos);
  if (Pos <= 0)
    return 0;
  if (Pos >= 2 && m_text[Pos - 1] == u'\n' && m_text[Pos - 2] == u'\r')
    return Pos - 2;
  return snap(Pos - 1);
}

template <> int BasicEditBuffer<WideString>::insertTyped(int Pos, const AnsiString& Bytes)
{
  const WideString W = ansiToWide(Bytes);
  const int Tail = length() - Pos;
  m_text.insert(std::size_t(Pos), W);
  changed(Pos, Tail);
  // Counts UTF-16 units, which can differ from the number of bytes typed.
  return static_cast<int>(W.size());
}

template <> int BasicEditBuffer<WideString>::textWidth(TCanvas& Canvas, int From, int To) const
{
  if (To <= From)
    return 0;
  return Canvas.TextWidth(m_text.substr(std::size_t(From), std::size_t(To - From)));
}

template <>
void BasicEditBuffer<WideString>::textOut(TCanvas& Canvas, int X, int Y, int From, int To) const
{
  if (To > From)
    Canvas.TextOut(X, Y, m_text.substr(std::size_t(From), std::size_t(To - From)));
}

template <> int BasicEditBuffer<AnsiString>::typedLength(const AnsiString& Bytes) const
{
  return static_cast<int>(Bytes.size());
}

// Must convert exactly as insertTyped does, so that the length foretold is the length inserted.
template <> int BasicEditBuffer<WideString>::typedLength(const AnsiString& Bytes) const
{
  return static_cast<int>(ansiToWide(Bytes).size());
}

// There is no guard for a reversed range here: From must not exceed To.
template <> std::string BasicEditBuffer<AnsiString>::utf8(int From, int To) const
{
  return ansiToUtf8(m_text.substr(std::size_t(From), std::size_t(To - From)), ansiCodePage());
}

template <> int BasicEditBuffer<AnsiString>::insertUtf8(int Pos, const std::string& Text)
{
  const AnsiString A = utf8ToAnsi(Text, ansiCodePage());
  const int Tail = length() - Pos;
  m_text.insert(std::size_t(Pos), A);
  changed(Pos, Tail);
  return static_cast<int>(A.size());
}

template <> int BasicEditBuffer<AnsiString>::utf8Length(const std::string& Text) const
{
  // Converts the text just to count it, since UTF-8 and code page lengths differ.
  return static_cast<int>(utf8ToAnsi(Text, ansiCodePage()).size());
}

template <> std::string BasicEditBuffer<WideString>::utf8(int From, int To) const
{
  return toUtf8(m_text.substr(std::size_t(From), std::size_t(To - From)));
}

template <> int BasicEditBuffer<WideString>::insertUtf8(int Pos, const std::string& Text)
{
  const WideString W = fromUtf8(Text);
  const int Tail = length() - Pos;
  m_text.insert(std::size_t(Pos), W);
  changed(Pos, Tail);
  return static_cast<int>(W.size());
}

template <> int BasicEditBuffer<WideString>::utf8Length(const std::string& Text) const
{
  return static_cast<int>(fromUtf8(Text).size());
}

// Must stay below the specialisations: C++ requires them to be declared before the instantiation
// that would use them.
template class BasicEditBuffer<AnsiString>;
template class BasicEditBuffer<WideString>;

} // namespace lumivox
