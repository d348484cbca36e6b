#pragma once
#include "platform/vcl/Strings.h"
#include "platform/vcl/Windows.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace lumivox::ime {

// What the input context asks of a conversion engine. Readings and
// candidates are bytes in the engine's code page. A reading is held so that
// one byte is one step of the user's input (half-width katakana for Japanese,
// ASCII pinyin for Chinese): clause boundaries can then move by single bytes.
class Engine {
public:
  virtual ~Engine() = default;

  // The keyboard layout's language identifier (0x411 Japanese, 0x804 Chinese).
  virtual WORD languageId() const = 0;
  virtual int codePage() const = 0;

  // Whether a typed character is composition input (a letter, for romaji or
  // pinyin); other keys go on to the control.
  virtual bool takesChar(char c) const = 0;
  // The reading after the character was typed at its end; pending input that
  // already spells something is converted.
  virtual AnsiString appendTyped(const AnsiString& reading, char c) const = 0;
  // Pending input converted where it can be (a final "n" becomes the kana).
  virtual AnsiString finishReading(const AnsiString& reading) const = 0;
  // Text given as a reading from code, in the engine's form; nothing when it
  // cannot be a reading (a kanji, a digit in pinyin).
  virtual std::optional<AnsiString> readingOf(const AnsiString& text) const = 0;
  // How an unconverted reading is shown in the composition.
  virtual AnsiString display(const AnsiString& reading) const = 0;
  // Clause boundaries for a first conversion: 0, …, reading length.
  virtual std::vector<std::size_t> segment(const AnsiString& reading) const = 0;
  // Candidates for one clause's reading, best first; never empty for a
  // non-empty reading (the reading's own display form is among them).
  virtual std::vector<AnsiString> candidates(const AnsiString& reading) const = 0;
  // Whether a clause may end at pos: never inside a two-byte character, and
  // never between a kana and its voicing mark.
  virtual bool isBoundary(const AnsiString& reading, std::size_t pos) const;
};

} // namespace lumivox::ime
