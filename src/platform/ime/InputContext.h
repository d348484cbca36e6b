#pragma once
#include "platform/ime/ImeEngine.h"

#include <functional>
#include <memory>

namespace lumivox::ime {

// The composition attributes, one per byte of a composition or reading.
constexpr BYTE kAttrInput = 0;           // typed, not converted
constexpr BYTE kAttrTargetConverted = 1; // the clause being converted
constexpr BYTE kAttrConverted = 2;
constexpr BYTE kAttrTargetNotConverted = 3;

// Puts finished text into a window as if typed; false when the window takes
// no typing (read-only, gone). The bytes are in the ANSI code page in force.
using TypedTextSink = std::function<bool(HWND window, const AnsiString& bytes)>;

// One window's input method: open state, the composition (its reading and
// what it shows, both cut into the same clauses, with one attribute per
// clause) and the candidate list of the target clause. It converts through
// the engine it was opened with. All byte data is in the engine's code page.
class InputContext {
public:
  explicit InputContext(HWND window);

  HWND window() const { return m_window; }

  // ---- Open state -----------------------------------------------------------
  bool open() const { return m_open; }
  // Opening takes the engine given (none: keys pass through); closing drops
  // the composition unfinished, as switching the input method off does.
  void setOpen(bool open, std::shared_ptr<const Engine> engine);
  DWORD conversionMode = 0;
  DWORD sentenceMode = 0;
  // The code page of the composition and the candidates: the engine's while
  // open, else the ANSI code page.
  int codePage() const;

  // ---- The composition ------------------------------------------------------
  bool composing() const { return !m_reading.empty(); }
  bool converted() const;
  const AnsiString& reading() const { return m_reading; }
  AnsiString composition() const;
  // Clause offsets: 0, …, length, for the reading or the composition.
  std::vector<DWORD> readingClauses() const;
  std::vector<DWORD> compositionClauses() const;
  std::vector<BYTE> readingAttributes() const;
  std::vector<BYTE> compositionAttributes() const;
  // The caret in the composition, in bytes (at its end while typing).
  DWORD cursorPos() const;
  // The text the last completion put into the window.
  const AnsiString& result() const { return m_result; }

  // Replaces the whole composition with a reading (typed-only, one clause);
  // an empty text ends the composition. False when the text cannot be a
  // reading or no engine is open.
  bool setReading(const AnsiString& text);
  // Converts a typed composition; on a converted one, steps the target clause
  // to its next candidate. False with nothing to convert.
  bool convert();
  // Back to the reading as typed (one clause); false when not composing.
  bool revert();
  void cancel();
  // Puts the composition into the window through the sink and ends it. False
  // (the composition kept) when there is none or the window refuses it.
  bool complete(const TypedTextSink& sink);

  // New attributes for the composition: one per byte, each clause taking the
  // value of its first byte. False for a wrong length or a value above 3.
  bool changeAttributes(const std::vector<BYTE>& compositionAttributes);
  // New clause boundaries for the reading. A boundary inside a character
  // (between a kana and its voicing mark) moves on to the character's end.
  // False unless they then run from 0 to the reading's length and rise
  // strictly. Clauses that stay keep their conversion; new ones are converted
  // afresh when the composition was converted.
  bool changeReadingClauses(const std::vector<DWORD>& offsets);

  // ---- Candidates of the target clause -----------------------------------------
  bool openCandidates();
  bool closeCandidates();
  bool candidatesOpen() const { return m_candidatesOpen; }
  // The target clause's candidates and the one chosen; empty unless converted.
  std::vector<AnsiString> candidates() const;
  int selectedCandidate() const;
  bool selectCandidate(int index);

  // ---- Keys -----------------------------------------------------------------------
  // A key seen before the control: true when the input method used it, and
  // the control and the form must not see it. Return, and typing on after a
  // conversion, complete through the sink.
  bool keyDown(WORD key, bool shift, const TypedTextSink& sink);

private:
  struct Clause {
    std::size_t start = 0; // reading offsets
    std::size_t end = 0;
    BYTE attribute = kAttrInput;
    std::vector<AnsiString> candidates;
    int selected = -1; // -1: shown as read
  };

  AnsiString clauseText(const Clause& c) const;
  int targetClause() const;
  void moveTarget(bool forward);
  void typed(char c);
  void backspace();
  void restart(const AnsiString& reading);

  HWND m_window;
  bool m_open = false;
  std::shared_ptr<const Engine> m_engine;
  AnsiString m_reading;
  std::vector<Clause> m_clauses;
  bool m_candidatesOpen = false;
  AnsiString m_result;
};

} // namespace lumivox::ime
