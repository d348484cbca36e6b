#pragma once
#include "controls/KqRichEdit.h"

// The one-line counterpart of the rich-text editor: a field the program
// writes one character at a time, with the same one-shot shift state, word
// and sentence steps, word replacement and after-character and after-word
// events. It differs in that:
// - a field that is not case-sensitive keeps its shift state OFF and reports
//   no shift change;
// - with nothing selected but part of the text, a character goes in at the
//   caret and a selection stays (the character stands in front of it); with
//   the whole text selected, or an empty field, the character becomes the
//   whole text, Backspace empties it, and ReplaceWordAtCursor sets the word
//   as the whole text;
// - BackSentence does not step over blanks first; there are no paragraph
//   steps, no sentence event and no Japanese events;
// - on a keyboard the Alt key (not Ctrl) arms ALTGR, without a sticky switch.
// The text model is the rich editor's: bytes of the ANSI code page, SelStart
// the bytes before the caret, a two-byte character never split.
class TKqEditField : public TEdit {
public:
  explicit TKqEditField(TComponent* AOwner);

  Tshift GetShiftState() const { return FShiftState; }
  void SetShiftState(Tshift Value);
  bool GetCaseSensitive() const { return FCaseSensitive; }
  void SetCaseSensitive(bool Value) { FCaseSensitive = Value; }
  TKqLanguage* Language = nullptr; // not owned
  TLanguageCode LanguageCode = LC_DK;

  void AddChar(unsigned char c);
  void Backspace();
  void BackWord();
  void ForwardWord();
  void BackSentence();
  void ForwardSentence();
  void NewText();
  void ReplaceWordAtCursor(const AnsiString& S);

  TNotifyEvent OnAfterChar;
  TNotifyEvent OnAfterWord;
  TNotifyEvent OnShiftStateChange; // only while case-sensitive

  virtual void AfterChar();
  virtual void AfterWord();
  virtual void ShiftStateChange();

protected:
  void KeyDown(WORD& Key, TShiftState Shift) override;
  void KeyPress(char& Key) override;
  void Change() override;

private:
  const AnsiString& text() const;
  void replaceText(const AnsiString& Value, int Caret);
  Tshift FShiftState = OFF;
  bool FTyped = false;
  bool FCaseSensitive = false; // set at the end of construction
};
