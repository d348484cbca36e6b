#pragma once
#include "platform/vcl/Strings.h"

#include <algorithm>
#include <cstdint>
#include <memory>

class TCanvas;

namespace lumivox {

// The text an edit control holds, in the units its callers count: bytes of the
// ANSI code page in force for the 8-bit controls, UTF-16 units for the Unicode
// ones. Positions handed back never split a character (a Shift-JIS pair or a
// surrogate pair), so a caret moved by next/prev always stands between two.
class EditBuffer {
public:
  virtual ~EditBuffer() = default;

  virtual int length() const = 0;
  // Start of the character after / before Pos (Pos itself at the ends).
  virtual int next(int Pos) const = 0;
  virtual int prev(int Pos) const = 0;
  // The character start at or before Pos, Pos clamped into the text.
  virtual int snap(int Pos) const = 0;
  // The unit at Pos is a blank (space or tab) or a line break (CR or LF).
  virtual bool isBlank(int Pos) const = 0;
  virtual bool isLineBreak(int Pos) const = 0;

  virtual void erase(int Pos, int Count) = 0;
  // Inserts text typed on the keyboard (bytes of the ANSI code page); returns
  // the units inserted.
  virtual int insertTyped(int Pos, const AnsiString& Bytes) = 0;
  // The units typed text would take.
  virtual int typedLength(const AnsiString& Bytes) const = 0;
  // The clipboard's side: a part of the text as UTF-8, and UTF-8 text in the
  // buffer's own units (8-bit text through the ANSI code page in force).
  virtual std::string utf8(int From, int To) const = 0;
  virtual int insertUtf8(int Pos, const std::string& Text) = 0;
  virtual int utf8Length(const std::string& Text) const = 0;

  // Measuring and drawing a part [From, To) of the text with the canvas font.
  virtual int textWidth(TCanvas& Canvas, int From, int To) const = 0;
  virtual void textOut(TCanvas& Canvas, int X, int Y, int From, int To) const = 0;
  // Counts the changes of the text: every change made through the buffer
  // bumps it, so layouts cached on the text know when to redo themselves.
  std::uint64_t version() const { return m_version; }

  // What the changes since the last takeChange() left alone: the first head
  // and the last tail units are as they were then (head + tail never exceeds
  // either length). A layout redoes only what lies between.
  struct Change {
    int head;
    int tail;
  };
  Change takeChange()
  {
    const Change C = m_change;
    m_change = Change{kUnchanged, kUnchanged};
    return C;
  }
  static constexpr int kUnchanged = 0x3fffffff;

protected:
  // A change that kept the first Head and the last Tail units of the text.
  void changed(int Head, int Tail)
  {
    ++m_version;
    m_change.head = std::min(m_change.head, Head);
    m_change.tail = std::min(m_change.tail, Tail);
  }

private:
  std::uint64_t m_version = 0;
  Change m_change{kUnchanged, kUnchanged};
};

template <class S> class BasicEditBuffer final : public EditBuffer {
public:
  const S& text() const { return m_text; }
  // The only ways to change the text, so that each change is counted.
  void assign(const S& Value)
  {
    // Most whole-text changes touch one place: what both texts share at
    // either end is kept.
    const std::size_t Shorter = std::min(m_text.size(), Value.size());
    std::size_t Head = 0;
    while (Head < Shorter && m_text[Head] == Value[Head])
      ++Head;
    std::size_t Tail = 0;
    while (Tail < Shorter - Head &&
           m_text[m_text.size() - 1 - Tail] == Value[Value.size() - 1 - Tail])
      ++Tail;
    m_text = Value;
    changed(static_cast<int>(Head), static_cast<int>(Tail));
  }
  void replace(int Pos, int Count, const S& Value)
  {
    const int Tail = length() - Pos - Count;
    m_text.replace(std::size_t(Pos), std::size_t(Count), Value);
    changed(Pos, Tail);
  }
  void insert(int Pos, const S& Value)
  {
    const int Tail = length() - Pos;
    m_text.insert(std::size_t(Pos), Value);
    changed(Pos, Tail);
  }

  int length() const override { return static_cast<int>(m_text.size()); }
  int next(int Pos) const override;
  int prev(int Pos) const override;
  int snap(int Pos) const override;
  bool isBlank(int Pos) const override
  {
    return Pos >= 0 && Pos < length() && (m_text[Pos] == ' ' || m_text[Pos] == '\t');
  }
  bool isLineBreak(int Pos) const override
  {
    return Pos >= 0 && Pos < length() && (m_text[Pos] == '\r' || m_text[Pos] == '\n');
  }
  void erase(int Pos, int Count) override
  {
    const int Tail = length() - Pos - Count;
    m_text.erase(std::size_t(Pos), std::size_t(Count));
    changed(Pos, Tail);
  }
  int insertTyped(int Pos, const AnsiString& Bytes) override;
  int typedLength(const AnsiString& Bytes) const override;
  std::string utf8(int From, int To) const override;
  int insertUtf8(int Pos, const std::string& Text) override;
  int utf8Length(const std::string& Text) const override;
  int textWidth(TCanvas& Canvas, int From, int To) const override;
  void textOut(TCanvas& Canvas, int X, int Y, int From, int To) const override;

private:
  S m_text;
};

using AnsiEditBuffer = BasicEditBuffer<AnsiString>;
using WideEditBuffer = BasicEditBuffer<WideString>;

// The buffer of an edit that holds 8-bit text.
inline AnsiEditBuffer& ansiText(EditBuffer& B)
{
  return static_cast<AnsiEditBuffer&>(B);
}

} // namespace lumivox

class TStrings;
class TTntStrings;
class TCustomEdit;

namespace lumivox {
// A memo's line list over its text (the 8-bit or the wide one).
std::unique_ptr<TStrings> makeMemoLines(TCustomEdit& Memo, AnsiEditBuffer& Text);
std::unique_ptr<TTntStrings> makeMemoLines(TCustomEdit& Memo, WideEditBuffer& Text);
} // namespace lumivox
