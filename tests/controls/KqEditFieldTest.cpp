/*
 * Checks how the edit field types, deletes, replaces words, steps back over sentences and handles
 * its shift state. A FieldDesk places one field on a simulated desk and logs its events as words
 * in the order they come; start() sets the field up and empties that log. Most tests then call the
 * field's methods directly and compare text, caret, shift state and log, while the keyboard test
 * sends keys through the desk and so needs the focus first.
 */
#include "controls/KqEditField.h"

#include "EditorFixture.h"
#include "platform/vcl/Keys.h"

#include <gtest/gtest.h>

namespace {

using lumivox::test::Desk;
using lumivox::test::EditorLanguage;
using lumivox::test::EventLog;

struct FieldDesk {
  Desk desk;
  EditorLanguage language;
  TKqEditField* field = nullptr;
  EventLog events;

  FieldDesk()
  {
    field = desk.place<TKqEditField>(10, 10, 300, 24);
    field->Language = &language.lang;
    events.listen(*field);
  }
  // Text, caret and selection length as the case gives them.
  void start(const AnsiString& Text, int Caret, int Length, Tshift Shift)
  {
    // The order matters: the caret needs the text to stand in, and setting the caret drops a
    // selection, so the length follows it. The log is emptied last because the set-up raises
    // events of its own, such as the one for the shift state.
    field->SetText(Text);
    field->SetSelStart(Caret);
    field->SetSelLength(Length);
    field->SetShiftState(Shift);
    events.text.clear();
  }
};

} // namespace

TEST(TKqEditField, AddCharWritesAtTheCaretOrReplacesAWholeSelection)
{
  struct Case {
    const char* what;
    bool caseSensitive;
    AnsiString before;
    int caret;
    int length;
    Tshift shift;
    unsigned char c;
    AnsiString after;
    int caretAfter;
    Tshift shiftAfter;
    std::string events;
  };
  // A selection is replaced only when it covers the whole text. With "abcd", caret 2 and length 2,
  // the "x" goes in front of "cd" and nothing is deleted: "abxcd", caret 3. An armed shift serves
  // one character and is off afterwards, and its event comes before the one for the character.
  const Case cases[] = {
      {"shift on upper-cases once", true, "", 0, 0, ON, 'a', "A", 1, OFF, "shift char"},
      {"not case-sensitive: no shift at all", false, "", 0, 0, ON, 'a', "a", 1, OFF, "char"},
      {"the whole text selected becomes the character", true, "abc", 0, 3, OFF, 'x', "x", 1, OFF,
       "char"},
      {"a selection stays behind the character", true, "abcd", 2, 2, OFF, 'x', "abxcd", 3, OFF,
       "char"},
      {"a blank ends the word", true, "ab", 2, 0, OFF, ' ', "ab ", 3, OFF, "char word"},
      {"a sentence end has no sentence event", true, "ab.", 3, 0, OFF, ' ', "ab. ", 4, OFF,
       "char word"},
      {"a tab is refused", true, "ab", 2, 0, OFF, '\t', "ab", 2, OFF, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FieldDesk d;
    // Done before start(), so whatever this reports is cleared with the rest of the set-up.
    d.field->SetCaseSensitive(c.caseSensitive);
    d.start(c.before, c.caret, c.length, c.shift);
    d.field->AddChar(c.c);
    EXPECT_EQ(d.field->Text(), c.after);
    EXPECT_EQ(d.field->SelStart(), c.caretAfter);
    EXPECT_EQ(d.field->GetShiftState(), c.shiftAfter);
    EXPECT_EQ(d.events.text, c.events);
  }
}

TEST(TKqEditField, BackspaceEmptiesAWhollySelectedFieldAndArmsTheShift)
{
  struct Case {
    const char* what;
    bool caseSensitive;
    AnsiString before;
    int caret;
    int length;
    AnsiString after;
    int caretAfter;
    Tshift shiftAfter;
  };
  // Emptying the field by deleting a whole selection arms the shift for the next text, but only in
  // a case-sensitive field. A field that was empty already stays as it is.
  const Case cases[] = {
      {"one character", true, "abc", 3, 0, "ab", 2, OFF},
      {"at the start nothing", true, "abc", 0, 0, "abc", 0, OFF},
      {"all selected, case-sensitive", true, "abc", 0, 3, "", 0, ON},
      {"all selected, not case-sensitive", false, "abc", 0, 3, "", 0, OFF},
      {"an empty field", true, "", 0, 0, "", 0, OFF},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FieldDesk d;
    d.field->SetCaseSensitive(c.caseSensitive);
    d.start(c.before, c.caret, c.length, OFF);
    d.field->Backspace();
    EXPECT_EQ(d.field->Text(), c.after);
    EXPECT_EQ(d.field->SelStart(), c.caretAfter);
    EXPECT_EQ(d.field->GetShiftState(), c.shiftAfter);
  }
}

TEST(TKqEditField, BackspaceNeverSplitsATwoByteCharacter)
{
  // Must come before the desk, so that the code page is in force while the field is built and
  // used.
  lumivox::test::CodePageInForce sjis(lumivox::CP_SHIFTJIS);
  FieldDesk d;
  // The caret counts bytes: 3 is behind "a" and one two-byte character. One backspace has to go
  // from 3 to 1; stopping at 2 would leave half a character.
  d.start("a\x82\xA0", 3, 0, OFF);
  d.field->Backspace();
  EXPECT_EQ(d.field->Text(), "a");
  EXPECT_EQ(d.field->SelStart(), 1);
}

TEST(TKqEditField, ReplaceWordAtCursorSetsInsertsOrReplaces)
{
  struct Case {
    const char* what;
    AnsiString before;
    int caret;
    int length;
    AnsiString word;
    AnsiString after;
    int caretAfter;
    std::string events;
  };
  // In "one wo two" the caret 5 lies inside "wo". Replacing it by "word " gives "one word  two"
  // with the word ending at 9, and the caret then steps over the old blank to 10. The two silent
  // cases raise no event at all, not even for the shift.
  const Case cases[] = {
      {"an empty field takes the word silently", "", 0, 0, "word ", "word ", 5, ""},
      {"a whole selection is replaced silently", "abc", 0, 3, "word ", "word ", 5, ""},
      {"the word before the caret", "one wo", 6, 0, "word ", "one word ", 9, "shift char word"},
      {"the caret moves to the next word", "one wo two", 5, 0, "word ", "one word  two", 10,
       "shift char word"},
      {"a capital of the replaced word is kept", "one Wo", 6, 0, "word ", "one Word ", 9,
       "shift char word"},
      {"after a blank it is inserted", "one ", 4, 0, "word ", "one word ", 9, "shift char word"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FieldDesk d;
    // The shift is on in every case, so the log also tells whether the replacement used it up.
    d.start(c.before, c.caret, c.length, ON);
    d.field->ReplaceWordAtCursor(c.word);
    EXPECT_EQ(d.field->Text(), c.after);
    EXPECT_EQ(d.field->SelStart(), c.caretAfter);
    EXPECT_EQ(d.events.text, c.events);
  }
}

TEST(TKqEditField, BackSentenceDoesNotStepOverBlanksFirst)
{
  FieldDesk d;
  // From 7 the caret goes back to 3, directly behind the full stop and still before the blank.
  d.start("Hi. You", 7, 0, OFF);
  d.field->BackSentence();
  EXPECT_EQ(d.field->SelStart(), 3);
  d.start("Hi. ", 4, 0, OFF);
  d.field->BackSentence(); // the blank is no sentence end: back to the one before
  EXPECT_EQ(d.field->SelStart(), 3);
  // With the caret right behind a full stop, that stop does not count as the goal: from 6 it goes
  // on to 2, behind "A.".
  d.start("A. Hi.", 6, 0, OFF);
  d.field->BackSentence();
  EXPECT_EQ(d.field->SelStart(), 2);
}

TEST(TKqEditField, NewTextSetsTheShiftByCaseSensitivity)
{
  FieldDesk d;
  d.start("abc", 3, 0, OFF);
  d.field->NewText();
  EXPECT_EQ(d.field->Text(), "");
  EXPECT_EQ(d.field->GetShiftState(), ON);
  // The same call now has to turn the shift off, where a moment ago it left it on.
  d.field->SetCaseSensitive(false);
  d.field->NewText();
  EXPECT_EQ(d.field->GetShiftState(), OFF);
}

TEST(TKqEditField, ShiftAndAltArmTheStateOnAKeyboardWithoutAStickySwitch)
{
  FieldDesk d;
  // Keys from the desk go to the control with the focus; without this the field would see none of
  // them.
  d.field->SetFocus();
  d.start("", 0, 0, OFF);
  d.desk.keyDown(VK_SHIFT);
  d.desk.keyUp(VK_SHIFT);
  EXPECT_EQ(d.field->GetShiftState(), ON);
  // A second press takes the shift back, so the key works as a toggle and does not have to be
  // held.
  d.desk.keyDown(VK_SHIFT);
  d.desk.keyUp(VK_SHIFT);
  EXPECT_EQ(d.field->GetShiftState(), OFF);
  d.desk.keyDown(VK_MENU);
  d.desk.keyUp(VK_MENU);
  EXPECT_EQ(d.field->GetShiftState(), ALTGR);
  // The armed state turns "8" into "[" and is used up by that one character, just like the shift.
  d.desk.type("8");
  EXPECT_EQ(d.field->Text(), "[");
  EXPECT_EQ(d.field->GetShiftState(), OFF);
  d.desk.keyDown(VK_CONTROL); // Ctrl is not the field's AltGr
  d.desk.keyUp(VK_CONTROL);
  EXPECT_EQ(d.field->GetShiftState(), OFF);

  d.field->SetCaseSensitive(false);
  d.desk.keyDown(VK_SHIFT);
  d.desk.keyUp(VK_SHIFT);
  EXPECT_EQ(d.field->GetShiftState(), OFF);
}

TEST(TKqEditField, ShiftChangesAreReportedOnlyWhileCaseSensitive)
{
  FieldDesk d;
  d.events.text.clear();
  d.field->SetShiftState(OFF);
  EXPECT_EQ(d.events.text, "shift");
  d.field->SetCaseSensitive(false);
  // The log still has its single entry: neither leaving case sensitivity nor this call added one.
  d.field->SetShiftState(ON);
  EXPECT_EQ(d.events.text, "shift");
}
