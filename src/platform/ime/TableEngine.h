#pragma once
#include "platform/ime/ImeEngine.h"

#include <map>
#include <utility>

namespace lumivox::ime {

// A dictionary for a table engine: a reading and its candidates, best first.
// Japanese readings are written in hiragana, Chinese ones in pinyin letters.
using Dictionary = std::vector<std::pair<WideString, std::vector<WideString>>>;

// Japanese by table: romaji become half-width katakana as they are typed
// (shown as hiragana), and a reading converts by longest dictionary match
// from the left. Small and deterministic: it is the engine the tests use and
// the one the program falls back on.
class RomajiTableEngine : public Engine {
public:
  explicit RomajiTableEngine(const Dictionary& dictionary);

  WORD languageId() const override { return 0x411; }
  int codePage() const override { return 932; }
  bool takesChar(char c) const override;
  AnsiString appendTyped(const AnsiString& reading, char c) const override;
  AnsiString finishReading(const AnsiString& reading) const override;
  std::optional<AnsiString> readingOf(const AnsiString& text) const override;
  AnsiString display(const AnsiString& reading) const override;
  std::vector<std::size_t> segment(const AnsiString& reading) const override;
  std::vector<AnsiString> candidates(const AnsiString& reading) const override;
  bool isBoundary(const AnsiString& reading, std::size_t pos) const override;

  // The reading as full-width katakana (a candidate of its own).
  AnsiString katakana(const AnsiString& reading) const;

private:
  AnsiString convertRomaji(const AnsiString& reading, bool finish) const;
  std::map<AnsiString, std::vector<AnsiString>> m_dictionary;
};

// Chinese by table: the reading is the pinyin as typed (lower-case ASCII), a
// reading converts by longest dictionary match from the left.
class PinyinTableEngine : public Engine {
public:
  explicit PinyinTableEngine(const Dictionary& dictionary);

  WORD languageId() const override { return 0x804; }
  int codePage() const override { return 936; }
  bool takesChar(char c) const override;
  AnsiString appendTyped(const AnsiString& reading, char c) const override;
  AnsiString finishReading(const AnsiString& reading) const override { return reading; }
  std::optional<AnsiString> readingOf(const AnsiString& text) const override;
  AnsiString display(const AnsiString& reading) const override { return reading; }
  std::vector<std::size_t> segment(const AnsiString& reading) const override;
  std::vector<AnsiString> candidates(const AnsiString& reading) const override;

private:
  std::map<AnsiString, std::vector<AnsiString>> m_dictionary;
};

} // namespace lumivox::ime
