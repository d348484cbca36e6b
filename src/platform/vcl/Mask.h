#pragma once
#include "platform/vcl/StdCtrls.h"

#include <vector>

namespace lumivox {

// An edit mask as the class library writes it: "mask;save;blank", e.g. "09"
// or "099;1;_". In the mask, 0 is a required digit, 9 an optional digit, #
// a digit or sign, L/l a letter, A/a a letter or digit, C/c any character
// (upper case required, lower case optional), > and < switch to upper and
// lower case, \ makes the next character a literal; every other character is
// a literal shown as it is. "save" 1 (the default) keeps the literals in
// Text, 0 leaves them out; "blank" (default "_") stands in empty places.
class EditMask {
public:
  EditMask() = default;
  explicit EditMask(const AnsiString& Mask);

  bool empty() const { return m_slots.empty(); }
  int length() const { return static_cast<int>(m_slots.size()); }
  bool isLiteral(int Pos) const;
  // Whether the typed character may stand at Pos, and as what (case applied).
  bool accepts(int Pos, char C, char& Shown) const;
  char blank() const { return m_blank; }
  bool saveLiterals() const { return m_saveLiterals; }

  // The text shown for a Text value: its characters fill the places in order
  // (literals in the value are skipped where the mask has them), spaces and
  // missing characters become blanks, characters beyond the mask are dropped.
  AnsiString format(const AnsiString& Value) const;
  // The Text of a shown text: blanks read as spaces; literals kept when saved.
  AnsiString textOf(const AnsiString& Shown) const;

private:
  struct Slot {
    char kind = 0; // 0 for a literal, else the mask character
    char literal = 0;
    int caseMode = 0; // 1 upper, -1 lower
  };
  std::vector<Slot> m_slots;
  char m_blank = '_';
  bool m_saveLiterals = true;
};

} // namespace lumivox

// An edit whose text follows an edit mask. EditText is the text shown (with
// blanks and literals); Text is what EditMask's save rule makes of it.
// Setting Text formats it by the mask and runs OnChange only when the text
// shown changes. The user types over the places one by one; characters the
// mask refuses are ignored; Backspace and Delete blank a place.
class TCustomMaskEdit : public TEdit {
public:
  explicit TCustomMaskEdit(TComponent* AOwner);

  AnsiString EditMask() const { return FMaskText; }
  void SetEditMask(const AnsiString& Value);
  bool IsMasked() const { return !FMask.empty(); }
  AnsiString EditText() const { return TEdit::GetText(); }
  void SetEditText(const AnsiString& Value);
  AnsiString GetText() const override;
  void SetText(const AnsiString& Value) override;

protected:
  void KeyDown(WORD& Key, TShiftState Shift) override;
  void KeyPress(char& Key) override;
  // A click behind what was entered puts the caret on the first blank place,
  // where typing goes on.
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;

private:
  int nextPlace(int Pos) const;
  AnsiString FMaskText;
  lumivox::EditMask FMask;
};

class TMaskEdit : public TCustomMaskEdit {
public:
  explicit TMaskEdit(TComponent* AOwner) : TCustomMaskEdit(AOwner) {}
};
