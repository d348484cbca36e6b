#pragma once
#include "platform/vcl/Strings.h"

#include <cstdint>
#include <istream>
#include <string>
#include <vector>

// One item of the experiment manuscript: a message shown between sentences,
// or a sentence the test person copies.
struct Texperimentatom {
  std::uint8_t Kind = 0; // 0 no item, 1 message, 2 sentence
  AnsiString FirstLine;  // message: kept, never shown
  AnsiString SecondLine; // message: the text shown
  AnsiString Sentence;

  bool valid() const { return Kind != 0; }
  // The next item of the stream; false at its end. A line that is neither
  // keyword where one is expected, an item cut off by the end of the file
  // or a line longer than MaxLineLength is a fault: false with Fault set
  // (naming the line), so the caller never runs part of a damaged file.
  bool Read(std::istream& In, int& LineNumber, std::string& Fault);
};

// The manuscript "script.txt": its items in file order and the next to run.
class Texperiment {
public:
  // A line the editor can hold as a sentence shown whole.
  static constexpr std::size_t MaxLineLength = 1000;

  // Reads every item; false when none was read or the file is faulty
  // (Fault says where), and then the manuscript stays empty.
  bool Load(std::istream& In, std::string& Fault);
  bool Next(Texperimentatom& Item);
  bool GetSentences(std::vector<AnsiString>& List) const;
  bool SkipSentences(unsigned n);

  bool empty() const { return m_items.empty(); }
  std::size_t size() const { return m_items.size(); }
  std::size_t position() const { return m_position; }

private:
  std::vector<Texperimentatom> m_items;
  std::size_t m_position = 0;
};
