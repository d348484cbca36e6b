/*
 * Turns a mask text into a row of slots, one per shown position, and uses it to convert between a
 * stored value and the text on screen. The edit control keeps the shown text in its base class and
 * derives Text from it on each read, so the two cannot drift apart. Keys and clicks work on the
 * shown text by position: they copy it, change single places and put it back through SetEditText.
 * That call can run the user's change handler, so the caret is set last.
 */
#include "platform/vcl/Mask.h"

#include "platform/vcl/Keys.h"

#include <cctype>

namespace lumivox {

// The first ";" ends the mask. "099;1;_" gives the body "099" and the rest "1;_", from which
// literals are saved and the blank is "_". Missing fields keep the defaults of the members.
EditMask::EditMask(const AnsiString& Mask)
{
  // The fields after the mask itself: save literals, then the blank.
  AnsiString Body = Mask;
  const auto Semi = Mask.find(';');
  if (Semi != AnsiString::npos) {
    Body = Mask.substr(0, Semi);
    const AnsiString Rest = Mask.substr(Semi + 1);
    if (!Rest.empty())
      m_saveLiterals = Rest[0] != '0';
    const auto Semi2 = Rest.find(';');
    if (Semi2 != AnsiString::npos && Semi2 + 1 < Rest.size())
      m_blank = Rest[Semi2 + 1];
  }
  int CaseMode = 0;
  for (std::size_t i = 0; i < Body.size(); ++i) {
    const char C = Body[i];
    switch (C) {
    case '>':
      // "<>" has no special meaning, but ">" directly followed by "<" takes both characters and
      // ends case conversion.
      CaseMode = (i + 1 < Body.size() && Body[i + 1] == '<') ? (++i, 0) : 1;
      continue;
    case '<':
      CaseMode = -1;
      continue;
    case '!':
      continue; // right-aligned blanks: not offered
    case '\\':
      if (i + 1 < Body.size())
        m_slots.push_back(Slot{0, Body[++i], 0});
      continue;
    case '0':
    case '9':
    case '#':
    case 'L':
    case 'l':
    case 'A':
    case 'a':
    case 'C':
    case 'c':
      m_slots.push_back(Slot{C, 0, CaseMode});
      continue;
    default:
      m_slots.push_back(Slot{0, C, 0});
      continue;
    }
  }
}

bool EditMask::isLiteral(int Pos) const
{
  return Pos >= 0 && Pos < length() && m_slots[std::size_t(Pos)].kind == 0;
}

bool EditMask::accepts(int Pos, char C, char& Shown) const
{
  if (Pos < 0 || Pos >= length() || isLiteral(Pos))
    return false;
  const Slot& S = m_slots[std::size_t(Pos)];
  const auto U = static_cast<unsigned char>(C);
  const bool Digit = std::isdigit(U) != 0;
  // Bytes from 0xC0 up count as letters whatever the locale says; the case conversion below leaves
  // them as typed, since it changes ASCII only.
  const bool Letter = std::isalpha(U) != 0 || U >= 0xC0;
  bool Ok = false;
  switch (S.kind) {
  case '0':
  case '9':
    Ok = Digit;
    break;
  case '#':
    Ok = Digit || C == '+' || C == '-';
    break;
  case 'L':
  case 'l':
    Ok = Letter;
    break;
  case 'A':
  case 'a':
    Ok = Letter || Digit;
    break;
  default:
    Ok = U >= 0x20;
    break;
  }
  if (!Ok)
    return false;
  Shown = C;
  if (S.caseMode > 0 && U < 0x80)
    Shown = static_cast<char>(std::toupper(U));
  else if (S.caseMode < 0 && U < 0x80)
    Shown = static_cast<char>(std::tolower(U));
  return true;
}

AnsiString EditMask::format(const AnsiString& Value) const
{
  AnsiString Out;
  std::size_t j = 0;
  for (const Slot& S : m_slots) {
    if (S.kind == 0) {
      // A literal in the value is stepped over only when it matches, so for the mask "00/00" both
      // "12/34" and "1234" show as "12/34".
      if (m_saveLiterals && j < Value.size() && Value[j] == S.literal)
        ++j;
      Out += S.literal;
      continue;
    }
    if (j < Value.size()) {
      const char C = Value[j++];
      Out += C == ' ' ? m_blank : C;
    } else {
      Out += m_blank;
    }
  }
  return Out;
}

AnsiString EditMask::textOf(const AnsiString& Shown) const
{
  AnsiString Out;
  for (std::size_t i = 0; i < m_slots.size() && i < Shown.size(); ++i) {
    if (m_slots[i].kind == 0) {
      if (m_saveLiterals)
        Out += Shown[i];
    } else {
      Out += Shown[i] == m_blank ? ' ' : Shown[i];
    }
  }
  return Out;
}

} // namespace lumivox

TCustomMaskEdit::TCustomMaskEdit(TComponent* AOwner) : TEdit(AOwner) {}

void TCustomMaskEdit::SetEditMask(const AnsiString& Value)
{
  if (Value == FMaskText)
    return;
  // Read before FMask is replaced, because GetText interprets the shown text by the current mask.
  const AnsiString Old = GetText();
  FMaskText = Value;
  FMask = lumivox::EditMask(Value);
  SetMaxLength(FMask.length());
  SetEditText(FMask.empty() ? Old : FMask.format(Old));
}

void TCustomMaskEdit::SetEditText(const AnsiString& Value)
{
  TEdit::SetText(Value); // runs OnChange only when the shown text changes
}

AnsiString TCustomMaskEdit::GetText() const
{
  if (FMask.empty())
    return TEdit::GetText();
  return FMask.textOf(TEdit::GetText());
}

void TCustomMaskEdit::SetText(const AnsiString& Value)
{
  SetEditText(FMask.empty() ? Value : FMask.format(Value));
}

int TCustomMaskEdit::nextPlace(int Pos) const
{
  // Gives length() when no place is left, so callers must check the result before using it as an
  // index.
  while (Pos < FMask.length() && FMask.isLiteral(Pos))
    ++Pos;
  return Pos;
}

void TCustomMaskEdit::KeyDown(WORD& Key, TShiftState Shift)
{
  if (FMask.empty() || (Key != VK_BACK && Key != VK_DELETE)) {
    TEdit::KeyDown(Key, Shift);
    return;
  }
  TWinControl::KeyDown(Key, Shift); // OnKeyDown; the places are ours to blank
  if (Key == 0 || ReadOnly())
    return;
  AnsiString Shown = EditText();
  int From = SelStart();
  int To = SelStart() + SelLength();
  // Without a selection one place is blanked. In "00/00" with the caret at 3, Backspace passes the
  // literal at 2 and blanks 1; Delete at 2 blanks 3.
  if (From == To) {
    if (Key == VK_BACK) {
      From = From - 1;
      while (From >= 0 && FMask.isLiteral(From))
        --From;
      if (From < 0)
        return;
    } else {
      From = nextPlace(From);
    }
    To = From + 1;
  }
  for (int i = From; i < To && i < static_cast<int>(Shown.size()); ++i)
    if (!FMask.isLiteral(i))
      Shown[std::size_t(i)] = FMask.blank();
  Key = 0;
  // The change handler may destroy this control, so no member is touched afterwards until the
  // token proves it alive. Changed is worked out first, as both texts are equal after the call.
  const auto Life = lifeToken();
  const bool Changed = Shown != EditText();
  SetEditText(Shown);
  if (Life.expired())
    return;
  if (Changed)
    Modified = true;
  setSelection(From, From);
}

void TCustomMaskEdit::KeyPress(char& Key)
{
  if (FMask.empty()) {
    TEdit::KeyPress(Key);
    return;
  }
  TWinControl::KeyPress(Key);
  if (Key == 0 || static_cast<unsigned char>(Key) < 0x20 || ReadOnly())
    return;
  AnsiString Shown = EditText();
  // A shown text shorter than the mask is filled up first, so that every slot position is a valid
  // index below.
  if (static_cast<int>(Shown.size()) < FMask.length())
    Shown = FMask.format(GetText());
  const int Pos = nextPlace(SelStart());
  char Put = 0;
  // Refusing comes before the selection is blanked, so a wrong key leaves the selected text
  // intact.
  if (Pos >= FMask.length() || !FMask.accepts(Pos, Key, Put))
    return; // the mask refuses it
  // With "12/34" fully selected, typing 5 gives "5_/__" and puts the caret at 1.
  for (int i = SelStart(); i < SelStart() + SelLength(); ++i)
    if (!FMask.isLiteral(i))
      Shown[std::size_t(i)] = FMask.blank();
  Shown[std::size_t(Pos)] = Put;
  const auto Life = lifeToken();
  SetEditText(Shown);
  if (!Life.expired()) {
    Modified = true;
    const int Next = nextPlace(Pos + 1);
    setSelection(Next, Next);
  }
}

void TCustomMaskEdit::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
  if (Button == mbLeft && !FMask.empty() && SelLength() == 0) {
    const AnsiString Shown = EditText();
    int FirstBlank = -1;
    for (int i = 0; i < FMask.length() && i < static_cast<int>(Shown.size()); ++i)
      if (!FMask.isLiteral(i) && Shown[std::size_t(i)] == FMask.blank()) {
        FirstBlank = i;
        break;
      }
    // The caret moves back only if no filled place lies at or after it: a click at the end of
    // "12/__" goes to 3, while one at 3 in "1_/34" stays.
    bool EnteredBehind = false;
    for (int i = SelStart(); i < static_cast<int>(Shown.size()); ++i)
      if (!FMask.isLiteral(i) && Shown[std::size_t(i)] != FMask.blank())
        EnteredBehind = true;
    if (FirstBlank >= 0 && FirstBlank < SelStart() && !EnteredBehind)
      setSelection(FirstBlank, FirstBlank);
  }
  TEdit::MouseUp(Button, Shift, X, Y);
}
