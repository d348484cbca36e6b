#pragma once
#include "controls/RichEditLines.h"
#include "platform/vcl/StdCtrls.h"

#include <cstdint>

class TKqLanguage;
class Tcharset;

// The one-shot shift state of the editors. CTRL is a value of the type only:
// no editor sets it or acts on it.
enum Tshift : std::uint8_t { OFF, ON, ALTGR, CTRL };

// The language of an editor's text; only LC_JAP changes behaviour.
enum TLanguageCode : std::uint8_t {
  LC_DK,
  LC_UK,
  LC_JAP,
  LC_IT,
  LC_CN,
  LC_DE,
  LC_BE,
  LC_CH,
  LC_ES,
  LC_FI,
  LC_FR,
  LC_IS,
  LC_NO,
  LC_PL,
  LC_PT,
  LC_SE
};

// The text without its p-th character (1 <= p <= length; one byte).
AnsiString DeleteCharAt(const AnsiString& S, int p);
// LF or CR.
bool IsLineBreak(char c);

namespace lumivox::editor {
// Double-byte text of the code page in force (lumivox::ansiCodePage). A
// two-byte character is found by scanning from the start of the text, as a
// trail byte cannot be told from a lead byte by looking back.

// Number of bytes (1 or 2) of the character that ends at the 1-based
// position p (p >= 1).
int charLengthBefore(const AnsiString& S, int p);
// The two bytes ending at p form one character.
bool isDoubleByteCharAt(const AnsiString& S, int p);
// Steps back over the character ending at p: false at 0; otherwise code is
// the byte, or lead * 256 + trail for a two-byte character, and p moves
// before it.
bool stepBackChar(const AnsiString& S, int& p, unsigned& code);
// The ideographic full stop of Shift-JIS.
constexpr unsigned kJapaneseFullStop = 0x8142;

// The word steps both editors share: the caret after them, given the text
// and the caret before.
int backWord(const Tcharset& C, const AnsiString& T, int Caret);
int forwardWord(const Tcharset& C, const AnsiString& T, int Caret);
int forwardSentence(const Tcharset& C, const AnsiString& T, int Caret);
// Back over the sentence ends before the caret, then to the start of the
// sentence they close.
int backSentence(const Tcharset& C, const AnsiString& T, int Caret);
} // namespace lumivox::editor

// The rich-text editor that the program, not a keyboard, writes into: one
// character at a time (AddChar, Backspace), a word at a time
// (ReplaceWordAtCursor), and stepped by word, sentence and paragraph. It tells
// its owner when a character, a word and a sentence are finished, in that
// order: OnAfterChar, OnAfterWord, OnAfterSentence, each inside the call that
// finished it.
//
// Text model: 8-bit text in the ANSI code page in force, positions in bytes.
// SelStart is the number of bytes before the caret and the characters are
// numbered from 1, so T[SelStart] is the one before the caret. A two-byte
// character is never split. A line break is held as one LF (an inserted CR
// becomes LF); the file and mail boundaries, which hold CR LF, convert
// through fileText / setFileText.
//
// It stands where the class library's rich edit stood: plain text only, as
// no operation here uses formatting. Language must be set before any
// operation runs; the editor never owns it.
class TKqRichEdit : public TCustomMemo {
public:
  explicit TKqRichEdit(TComponent* AOwner);

  // ---- Text -------------------------------------------------------------------
  AnsiString GetText() const override;
  // Runs OnChange only when the text differs; the caret goes to 0.
  void SetText(const AnsiString& Value) override;
  AnsiString SelText() const;
  // Replaces the selection; the caret stands after it.
  void SetSelText(const AnsiString& Value);
  // The text with CR LF line ends, as files and mail hold it.
  AnsiString fileText() const;
  // Sets the text from CR LF (or LF) text.
  void setFileText(const AnsiString& Value);

  // ---- Shift state ------------------------------------------------------------
  Tshift GetShiftState() const { return FShiftState; }
  // A changed value is stored and ShiftStateChange runs; an equal one does nothing.
  void SetShiftState(Tshift Value);
  bool StickyShift = true; // Shift or Ctrl on a keyboard arms the shift state
  TLanguageCode LanguageCode = LC_DK;
  TKqLanguage* Language = nullptr; // not owned

  // ---- Writing ----------------------------------------------------------------
  // Inserts c at the caret (a selection collapses to its start first). A
  // control character other than LF and CR is refused; CR becomes LF; ON
  // shifts c and turns OFF. Runs AfterChar, except with LC_JAP.
  void AddChar(unsigned char c);
  // Deletes the character before the caret, a two-byte one whole. No event.
  void Backspace();
  // Replaces the word at the caret by S (S not empty), or inserts S where a
  // blank stands before the caret. The case of the replaced word's first
  // letter (or S being a name) capitalises S. Shift turns OFF; AfterChar runs.
  void ReplaceWordAtCursor(const AnsiString& S);
  // Empties the document: shift ON, text empty, not modified.
  void NewText();

  // ---- Steps (text and selection length stay) ---------------------------------
  void BackWord();
  void ForwardWord();
  void BackSentence();
  void ForwardSentence();
  void BackParagraph();
  void ForwardParagraph();

  // ---- Questions --------------------------------------------------------------
  // Nothing but blanks (or nothing at all).
  bool TextIsEmpty() const;
  // Client coordinates of the character at the caret.
  TPoint GetCursorPosition();
  AnsiString GetWordAtCursor() const;
  // S with the n characters after position p replaced by s
  // (0 <= p <= length of S, s not empty; otherwise the program stops).
  static AnsiString replacestring(AnsiString S, int p, unsigned n, AnsiString s);

  // ---- Document files and printing (RichEditLines.cpp) ---------------------------
  // The text as a rich-text file: Clear, LoadFromFile, SaveToFile.
  TRichEditLines* Lines() { return &FLines; }
  // The printed area in printer pixels; an empty rectangle is the whole page.
  TRect PageRect;
  // The whole text on the printer as one job with that title, wrapped into
  // PageRect, page after page. Throws what the printer throws; a failed job
  // writes nothing.
  void Print(const AnsiString& Title);

  // ---- Events -----------------------------------------------------------------
  TNotifyEvent OnAfterPaint; // once per paint of the control
  TNotifyEvent OnAfterChar;  // not with LC_JAP
  TNotifyEvent OnAfterWord;
  TNotifyEvent OnAfterSentence;
  TNotifyEvent OnShiftStateChange;
  TNotifyEvent OnAfterJapSentence;
  TNotifyEvent OnAfterKanji;
  TNotifyEvent OnAfterJapChar;

  // The owner runs these when it inserts text itself (with LC_JAP the text
  // entry calls AfterChar after inserting a text).
  virtual void AfterChar();
  virtual void AfterSentence();
  virtual void ShiftStateChange();
  virtual void AfterJapChar();
  virtual void AfterKanji();
  virtual void AfterJapSentence();
  virtual void AfterWord();

protected:
  void KeyDown(WORD& Key, TShiftState Shift) override;
  void KeyPress(char& Key) override;
  void Change() override;
  void Paint(TCanvas& Canvas) override;

  // The text as one string and the caret, for the steps.
  const AnsiString& text() const;
  // Reads tokens backwards from pos, skipping delimiters and sentence ends,
  // until a word; false when none. pos ends just before the word.
  bool wordBefore(unsigned& pos, AnsiString& word, unsigned& kind) const;
  // Replaces the whole text, keeping the caret at Caret (no Modified change).
  void replaceText(const AnsiString& Value, int Caret);

private:
  TRichEditLines FLines{*this};
  Tshift FShiftState = OFF;
  bool FTyped = false; // set by a key press, consumed by the next change
};
