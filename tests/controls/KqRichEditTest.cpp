/*
 * Checks the editor's writing, deleting, caret steps, word replacement, file text, keyboard
 * handling and painting. A test places an editor on a simulated desk, sets text, caret and shift
 * state, and calls a method or sends keys; it then compares the text, the caret and the log of
 * events. Caret positions are byte offsets, which matters for Japanese, where a character can take
 * two bytes under Shift-JIS. The code page in force and the LanguageCode are set separately, and
 * the event log has to be cleared after the set-up.
 */
#include "controls/KqRichEdit.h"

#include "EditorFixture.h"
#include "platform/vcl/Keys.h"

#include <gtest/gtest.h>

namespace {

using lumivox::test::CodePageInForce;
using lumivox::test::Desk;
using lumivox::test::EditorLanguage;
using lumivox::test::EventLog;

// Joins an editor with the language it points to and the log that listens to it. Several tests
// replace single handlers afterwards to count or silence one event.
struct RichEditDesk {
  Desk desk;
  EditorLanguage language;
  TKqRichEdit* edit = nullptr;
  EventLog events;

  RichEditDesk()
  {
    edit = desk.place<TKqRichEdit>(10, 10, 400, 200);
    edit->Language = &language.lang;
    events.listen(*edit);
    events.listenSentences(*edit);
  }
  // Text and caret as the case gives them; the shift state set before the
  // events are listened to.
  void start(const AnsiString& Text, int Caret, Tshift Shift)
  {
    // The caret is set after the text because its offset refers to that text. The log is cleared
    // last, since a change of shift state reports "shift" and would otherwise stand before the
    // events under test.
    edit->SetText(Text);
    edit->SetSelStart(Caret);
    edit->SetShiftState(Shift);
    events.text.clear();
  }
};

} // namespace

// ---- Writing a character -----------------------------------------------------------

TEST(TKqRichEdit, AddCharInsertsAtTheCaretShiftsOnceAndReportsInOrder)
{
  struct Case {
    const char* what;
    AnsiString before;
    int caret;
    Tshift shift;
    unsigned char c;
    AnsiString after;
    int caretAfter;
    Tshift shiftAfter;
    // The expected reports in the order they fire, separated by blanks; empty means that nothing
    // may be reported.
    std::string events;
  };
  // In the first case 'a' with ON becomes "A", and the state falls back to OFF before the
  // character is reported, hence "shift char". ALTGR stays armed after AddChar, unlike ON. A
  // refused tab changes and reports nothing.
  const Case cases[] = {
      {"a letter with shift on is upper-cased once", "", 0, ON, 'a', "A", 1, OFF, "shift char"},
      {"the next letter is not", "A", 1, OFF, 'a', "Aa", 2, OFF, "char"},
      {"a digit takes the Danish shift layer", "", 0, ON, '1', "!", 1, OFF, "shift char"},
      {"a Danish letter is upper-cased", "", 0, ON, 0xE5, "\xC5", 1, OFF, "shift char"},
      {"AltGr is not applied by AddChar", "", 0, ALTGR, '2', "2", 1, ALTGR, "char"},
      {"CR is held as LF and ends the word", "ab", 2, OFF, '\r', "ab\n", 3, OFF, "char word"},
      {"a tab is refused", "ab", 2, OFF, '\t', "ab", 2, OFF, ""},
      {"a blank after a sentence end ends word and sentence", "Hi.", 3, OFF, ' ', "Hi. ", 4, OFF,
       "char word sentence"},
      {"a blank after a word ends the word only", "Hi", 2, OFF, ' ', "Hi ", 3, OFF, "char word"},
      {"a blank at the start ends nothing", "", 0, OFF, ' ', " ", 1, OFF, "char"},
      {"inside the text the caret moves behind the character", "ac", 1, OFF, 'b', "abc", 2, OFF,
       "char"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RichEditDesk d;
    d.start(c.before, c.caret, c.shift);
    d.edit->AddChar(c.c);
    EXPECT_EQ(d.edit->Text(), c.after);
    EXPECT_EQ(d.edit->SelStart(), c.caretAfter);
    EXPECT_EQ(d.edit->GetShiftState(), c.shiftAfter);
    EXPECT_EQ(d.events.text, c.events);
  }
}

TEST(TKqRichEdit, AddCharCollapsesASelectionToItsStartAndDeletesNothing)
{
  RichEditDesk d;
  d.start("abcd", 1, OFF);
  // Offsets 1 to 3, "bc", are selected. The 'x' goes in at 1 and the caret ends at 2, behind it,
  // with both selected letters kept.
  d.edit->SetSelLength(2);
  d.edit->AddChar('x');
  EXPECT_EQ(d.edit->Text(), "axbcd");
  EXPECT_EQ(d.edit->SelStart(), 2);
  EXPECT_EQ(d.edit->SelLength(), 0);
}

TEST(TKqRichEdit, JapaneseAddCharReportsNothingUntilTheCallerRunsAfterChar)
{
  RichEditDesk d;
  int japChars = 0;
  int japSentences = 0;
  d.edit->OnAfterJapChar = [&](TObject*) { ++japChars; };
  d.edit->OnAfterJapSentence = [&](TObject*) { ++japSentences; };
  d.edit->LanguageCode = LC_JAP;
  d.start("", 0, OFF);
  // For Japanese, AddChar stays silent even towards the two Japanese events; it is the AfterChar
  // call further down that raises them.
  d.edit->AddChar('a');
  EXPECT_EQ(d.events.text, "");
  EXPECT_EQ(japChars, 0);

  // Needed before the two bytes go in, so that they count as one character, a full stop that ends
  // the sentence.
  CodePageInForce sjis(lumivox::CP_SHIFTJIS);
  d.edit->SetSelText("\x81\x42"); // the ideographic full stop
  d.edit->AfterChar();
  EXPECT_EQ(japChars, 1);
  EXPECT_EQ(japSentences, 1);
  EXPECT_EQ(d.events.text, ""); // no OnAfterChar for Japanese
}

TEST(TKqRichEdit, ShiftStateChangesReportOnlyRealChanges)
{
  RichEditDesk d;
  EXPECT_EQ(d.edit->GetShiftState(), ON); // a new editor starts a sentence
  d.events.text.clear();
  d.edit->SetShiftState(ON);
  EXPECT_EQ(d.events.text, "");
  // A new editor is already ON, so setting ON again stays silent and only this change to OFF is
  // reported.
  d.edit->SetShiftState(OFF);
  EXPECT_EQ(d.events.text, "shift");
  d.edit->NewText();
  EXPECT_EQ(d.edit->GetShiftState(), ON);
  EXPECT_FALSE(d.edit->Modified);
}

// ---- Deleting ------------------------------------------------------------------------

TEST(TKqRichEdit, BackspaceRemovesTheWholeCharacterBeforeTheCaret)
{
  struct Case {
    const char* what;
    int codePage;
    TLanguageCode code;
    AnsiString before;
    int caret;
    AnsiString after;
    int caretAfter;
  };
  // The code page and not the language decides how many bytes go: the last case runs under LC_DK
  // and still removes both bytes. Under Latin-1 two high bytes are two characters, so only one is
  // taken.
  const Case cases[] = {
      {"an empty text stays", lumivox::CP_LATIN1, LC_DK, "", 0, "", 0},
      {"the caret at the start deletes nothing", lumivox::CP_LATIN1, LC_DK, "ab", 0, "ab", 0},
      {"one byte", lumivox::CP_LATIN1, LC_DK, "abc", 2, "ac", 1},
      {"a Latin-1 byte above 127 is one character", lumivox::CP_LATIN1, LC_DK, "\xE6\xF8", 2,
       "\xE6", 1},
      {"a two-byte character goes whole", lumivox::CP_SHIFTJIS, LC_JAP, "a\x82\xA0", 3, "a", 1},
      {"a one-byte character after it goes alone", lumivox::CP_SHIFTJIS, LC_JAP,
       "\x82\xA0"
       "a",
       3, "\x82\xA0", 2},
      // The trail byte 0x9F looks like a lead byte: only a scan from the start
      // shows that "A" stands alone.
      {"a trail byte is not taken for a lead byte", lumivox::CP_SHIFTJIS, LC_JAP,
       "\x88\x9F"
       "A",
       3, "\x88\x9F", 2},
      {"no language splits a two-byte character", lumivox::CP_SHIFTJIS, LC_DK, "a\x82\xA0", 3, "a",
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Set before the editor is built, and being declared first it is also undone last, so the
    // editor lives wholly under this code page.
    CodePageInForce page(c.codePage);
    RichEditDesk d;
    d.edit->LanguageCode = c.code;
    d.start(c.before, c.caret, OFF);
    d.edit->Backspace();
    EXPECT_EQ(d.edit->Text(), c.after);
    EXPECT_EQ(d.edit->SelStart(), c.caretAfter);
    EXPECT_EQ(d.events.text, "");
  }
}

// ---- Steps ---------------------------------------------------------------------------

TEST(TKqRichEdit, StepsMoveTheCaretByWordSentenceAndParagraph)
{
  using Step = void (TKqRichEdit::*)();
  struct Case {
    const char* what;
    // A pointer to the editor method to run, so that one table covers all the steps.
    Step step;
    TLanguageCode code;
    AnsiString text;
    int caret;
    int after;
  };
  // Eight bytes, two for each character, with the full stop at offsets 2 and 3. A Japanese step
  // back from 8 thus lands at 2, in front of the stop, while the Danish one lands behind its stop.
  const AnsiString Japanese =
      "\x95\xB6\x81\x42\x95\xB6\x95\xB6"; // two characters, a full stop, two
  const Case cases[] = {
      {"forward word from the start", &TKqRichEdit::ForwardWord, LC_DK, "ab cd", 0, 3},
      {"forward word from the last word goes to the end", &TKqRichEdit::ForwardWord, LC_DK, "ab cd",
       3, 5},
      {"forward word on an empty text", &TKqRichEdit::ForwardWord, LC_DK, "", 0, 0},
      {"back word steps over blanks first", &TKqRichEdit::BackWord, LC_DK, "ab cd  ", 7, 3},
      {"back word from inside the first word", &TKqRichEdit::BackWord, LC_DK, "ab cd", 1, 0},
      {"back sentence lands after the full stop", &TKqRichEdit::BackSentence, LC_DK, "Hi. You are",
       11, 3},
      {"back sentence from just after it goes one further", &TKqRichEdit::BackSentence, LC_DK,
       "A. Hi. You", 6, 2},
      {"forward sentence stops after the sentence end", &TKqRichEdit::ForwardSentence, LC_DK,
       "Hi. You", 0, 3},
      {"forward sentence to the end", &TKqRichEdit::ForwardSentence, LC_DK, "Hi. You", 3, 7},
      {"back paragraph lands after the line break", &TKqRichEdit::BackParagraph, LC_DK, "ab\ncd", 5,
       3},
      {"forward paragraph lands after the line breaks", &TKqRichEdit::ForwardParagraph, LC_DK,
       "ab\n\ncd", 1, 4},
      {"forward paragraph without one goes to the end", &TKqRichEdit::ForwardParagraph, LC_DK,
       "abc", 1, 3},
      {"Japanese back sentence lands before the full stop", &TKqRichEdit::BackSentence, LC_JAP,
       Japanese, 8, 2},
      {"Japanese back sentence without a full stop goes to 0", &TKqRichEdit::BackSentence, LC_JAP,
       "\x95\xB6\x95\xB6", 4, 0},
  };
  // In force for the Danish cases as well; their texts are plain ASCII and read the same under it.
  CodePageInForce sjis(lumivox::CP_SHIFTJIS);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RichEditDesk d;
    d.edit->LanguageCode = c.code;
    d.start(c.text, c.caret, OFF);
    (d.edit->*c.step)();
    EXPECT_EQ(d.edit->SelStart(), c.after);
    // A step may only move the caret: the text must be as before and nothing may be reported.
    EXPECT_EQ(d.edit->Text(), c.text);
    EXPECT_EQ(d.events.text, "");
  }
}

// ---- Replacing the word ----------------------------------------------------------------

TEST(TKqRichEdit, ReplaceWordAtCursorReplacesTheWordOrInsertsAfterABlank)
{
  struct Case {
    const char* what;
    AnsiString before;
    int caret;
    AnsiString word;
    AnsiString after;
    int caretAfter;
    std::string events;
  };
  // In "one Wo" the caret stands between the two letters, yet the whole word goes: "one " is kept
  // and "Word " follows, with the caret at 4 + 5 = 9. In "Hello." the stop stays and the caret
  // ends at 4, before it. As "help" brings no blank, no "word" is reported there.
  const Case cases[] = {
      {"a capital of the typed word is kept", "one Wo", 5, "word ", "one Word ", 9,
       "shift char word"},
      {"lower case stays lower", "one wo", 6, "word ", "one word ", 9, "shift char word"},
      {"a known name is capitalised", "one par", 7, "paris ", "one Paris ", 10, "shift char word"},
      {"an empty text gets the word", "", 0, "word ", "word ", 5, "shift char word"},
      {"after a blank the word is inserted", "one ", 4, "word ", "one word ", 9, "shift char word"},
      {"a sentence end after the word stays", "Hello.", 6, "help", "Help.", 4, "shift char"},
      {"only punctuation before the caret: inserted there", "(", 1, "word ", "(word ", 6,
       "shift char word"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RichEditDesk d;
    // Shift is ON in every case, yet "one wo" stays in lower case: the capital comes from the word
    // replaced or from a known name. The state still ends at OFF, which is the "shift" in each
    // expected log.
    d.start(c.before, c.caret, ON);
    d.edit->ReplaceWordAtCursor(c.word);
    EXPECT_EQ(d.edit->Text(), c.after);
    EXPECT_EQ(d.edit->SelStart(), c.caretAfter);
    EXPECT_EQ(d.edit->GetShiftState(), OFF);
    EXPECT_EQ(d.events.text, c.events);
  }
}

TEST(TKqRichEdit, ReplacestringChecksItsArguments)
{
  // The position counts from 0: the three bytes from 4 on, "two", give way to "six".
  EXPECT_EQ(TKqRichEdit::replacestring("one two", 4, 3, "six"), "one six");
  // A position equal to the length is allowed and appends. The count of 5 reaches past the end and
  // is cut short.
  EXPECT_EQ(TKqRichEdit::replacestring("ab", 2, 5, "c"), "abc");
  // Makes a failed assertion throw so that it can be tested. Refused are a position past the end,
  // a negative one and an empty replacement.
  lumivox::test::ThrowingAssertions throwing;
  EXPECT_THROW(TKqRichEdit::replacestring("ab", 3, 0, "c"), std::logic_error);
  EXPECT_THROW(TKqRichEdit::replacestring("ab", -1, 0, "c"), std::logic_error);
  EXPECT_THROW(TKqRichEdit::replacestring("ab", 0, 0, ""), std::logic_error);
}

// ---- Questions -------------------------------------------------------------------------

TEST(TKqRichEdit, TextIsEmptyWhenItHoldsOnlyBlanks)
{
  // Blanks and line breaks count as empty. The byte 0xA0, the no-break space in Latin-1, does not,
  // even after an ordinary blank.
  const std::pair<AnsiString, bool> cases[] = {
      {"", true}, {"  ", true}, {"\n\n", true}, {".", false}, {" \xA0", false}};
  for (const auto& [text, empty] : cases) {
    SCOPED_TRACE(text);
    RichEditDesk d;
    d.start(text, 0, OFF);
    EXPECT_EQ(d.edit->TextIsEmpty(), empty);
  }
}

TEST(TKqRichEdit, TheWordAtTheCursorIsTheBlankDelimitedOne)
{
  RichEditDesk d;
  // Offset 6 lies just before the comma. The comma does not end the word, so the whole of "wo,rd"
  // comes back.
  d.start("one wo,rd two", 6, OFF);
  EXPECT_EQ(d.edit->GetWordAtCursor(), "wo,rd");
}

TEST(TKqRichEdit, FilesGetCrLfAndTheEditorHoldsLf)
{
  RichEditDesk d;
  d.edit->setFileText("one\r\ntwo\r\n");
  EXPECT_EQ(d.edit->Text(), "one\ntwo\n");
  // The text is 8 bytes long in the editor, not the 10 of the file, so the end is taken from Text.
  // The added CR is held as LF, and fileText then writes each of the three LFs as CR LF.
  d.edit->SetSelStart(static_cast<int>(d.edit->Text().size()));
  d.edit->AddChar('\r');
  EXPECT_EQ(d.edit->fileText(), "one\r\ntwo\r\n\r\n");
}

// ---- Keyboard and paint ----------------------------------------------------------------

TEST(TKqRichEdit, StickyShiftArmsOnShiftAndCtrlAndTypingUsesTheLayer)
{
  RichEditDesk d;
  d.edit->SetFocus();
  // A new editor starts with ON, so OFF is set here; otherwise the first check could not tell
  // whether the Shift key had armed anything.
  d.start("", 0, OFF);
  d.desk.keyDown(VK_SHIFT);
  d.desk.keyUp(VK_SHIFT);
  EXPECT_EQ(d.edit->GetShiftState(), ON);
  d.desk.type("1");
  EXPECT_EQ(d.edit->Text(), "!");
  EXPECT_EQ(d.edit->GetShiftState(), OFF);

  d.desk.keyDown(VK_CONTROL);
  d.desk.keyUp(VK_CONTROL);
  EXPECT_EQ(d.edit->GetShiftState(), ALTGR);
  // Typing applies the AltGr layer, giving "@", and uses the state up. AddChar does neither.
  d.desk.type("2");
  EXPECT_EQ(d.edit->Text(), "!@");
  EXPECT_EQ(d.edit->GetShiftState(), OFF);

  // Without StickyShift, pressing and releasing Shift leaves the state at OFF.
  d.edit->StickyShift = false;
  d.desk.keyDown(VK_SHIFT);
  d.desk.keyUp(VK_SHIFT);
  EXPECT_EQ(d.edit->GetShiftState(), OFF);
}

TEST(TKqRichEdit, TypedCharactersReportLikeAddedOnesAndEnterHoldsLf)
{
  RichEditDesk d;
  d.edit->SetFocus();
  d.start("", 0, OFF);
  d.edit->OnShiftStateChange = nullptr; // Shift held for the capital arms it
  d.desk.type("Hi.");
  d.desk.key(VK_RETURN);
  EXPECT_EQ(d.edit->Text(), "Hi.\n");
  // Four characters are reported: H, i, the full stop and the LF. The stop alone ends nothing; it
  // is the Enter after it that ends both word and sentence.
  EXPECT_EQ(d.events.text, "char char char char word sentence");
}

TEST(TKqRichEdit, OnAfterPaintFiresOncePerPaint)
{
  RichEditDesk d;
  int paints = 0;
  d.edit->OnAfterPaint = [&](TObject*) { ++paints; };
  d.desk.render();
  EXPECT_EQ(paints, 1);
  // The added character must ask for a new paint by itself, since the test calls nothing else
  // before the second render.
  d.edit->AddChar('x');
  d.desk.render();
  EXPECT_EQ(paints, 2);
}

TEST(TKqRichEdit, TheCursorPositionFollowsTheCaretAcrossAndDown)
{
  RichEditDesk d;
  d.start("abc\ndef", 0, OFF);
  const TPoint start = d.edit->GetCursorPosition();
  // Offset 3 is the end of the first line, before the LF, and offset 4 the start of the second.
  // Only directions are compared, because the distances depend on the font.
  d.edit->SetSelStart(3);
  const TPoint endOfLine = d.edit->GetCursorPosition();
  d.edit->SetSelStart(4);
  const TPoint nextLine = d.edit->GetCursorPosition();
  EXPECT_GT(endOfLine.X, start.X);
  EXPECT_EQ(endOfLine.Y, start.Y);
  EXPECT_EQ(nextLine.X, start.X);
  EXPECT_GT(nextLine.Y, start.Y);
}

// A read-only editor refuses the typed 'a', but AddChar still writes into it. Exactly one "char"
// may follow; a second would mean that the refused key had left a report waiting.
TEST(TKqRichEdit, AKeyThatTypedNothingLeavesNoReportForTheNextInsertion)
{
  RichEditDesk d;
  d.edit->SetFocus();
  d.edit->SetReadOnly(true);
  d.start("", 0, OFF);
  d.desk.type("a");
  EXPECT_EQ(d.edit->Text(), "");
  d.edit->AddChar('b');
  EXPECT_EQ(d.edit->Text(), "b");
  EXPECT_EQ(d.events.text, "char");
}
