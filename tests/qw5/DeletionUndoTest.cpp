/*
 * Checks backspace, the word, sentence and paragraph deletes, undo and caret moves against the
 * text, the caret and the undo stack. A bar in a sample text marks the caret: place takes it out
 * and sets the caret there, and editor() and input() put it back when reading. A deletion pushes a
 * record that names its control, and an undo takes the newest record and writes into that control.
 * The window kind in layouts[0] decides which field a press acts on, and the tests follow a change
 * to it with ChangeState.
 */
#include "TextEntryTestSupport.h"

#include "platform/os/CodePage.h"
#include "platform/vcl/TntStdCtrls.h"

using lumivox::test::Desk;
using lumivox::test::Typing;

namespace {

// The code page of the text, back to the default at the end of a case.
struct CodePage {
  // The destructor sets Latin-1 whatever was in force before, so the helper does not nest.
  explicit CodePage(int Cp) { lumivox::setAnsiCodePage(Cp); }
  ~CodePage() { lumivox::setAnsiCodePage(lumivox::CP_LATIN1); }
};

} // namespace

// ---- Back-space ------------------------------------------------------------------------------

TEST(DeletionAndUndo, ABackspaceRecordsExactlyWhatItRemovedAndTheUndoPutsItBack)
{
  struct Case {
    const char* what;
    Twindowstate kind;
    const char* before;
    int selected; // characters selected from the caret on
    // Matters for the six-key input: while its text is as given a backspace clears the whole of
    // it, once edited it takes one character. The plain input takes one character even when
    // unedited.
    bool edited;  // the Input's modified flag before the press
    const char* after;
    // End is the offset just past the removed text as it stood before the deletion, so the text
    // started at End minus its length: with bc selected in abcd that is 3 - 2 = 1.
    int end; // the record; an empty text: none
    int caret;
    const char* removed;
  } cases[] = {
      {"editor", wsEDITOR, "abc|", 0, false, "ab|", 3, 3, "c"},
      {"editor, inside", wsEDITOR2, "ab|c", 0, false, "a|c", 2, 2, "b"},
      {"editor, selection", wsPROBEDITOR, "a|bcd", 2, false, "a|d", 3, 1, "bc"},
      {"editor, at the start", wsEDITOR, "|abc", 0, false, "|abc", 0, 0, ""},
      {"editor, empty", wsEDITOR, "|", 0, false, "|", 0, 0, ""},
      {"input", wsINPUT, "abc|", 0, false, "ab|", 3, 3, "c"},
      {"input, at the start", wsINPUT, "|abc", 0, false, "|abc", 0, 0, ""},
      {"six-key input, edited", wsPROBINPUT, "abc|", 0, true, "ab|", 3, 3, "c"},
      {"six-key input, as given", wsPROBINPUT, "abc|", 0, false, "|", 3, 3, "abc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Desk desk;
    Typing t(desk);
    t.on(c.kind);
    const bool InInput = c.kind == wsINPUT || c.kind == wsPROBINPUT;
    if (InInput) {
      t.place(t.form->Input, c.before);
      t.form->Input->SetSelLength(c.selected);
      t.form->Input->Modified = c.edited;
    } else {
      t.place(t.form->Editor, c.before);
      t.form->Editor->SetSelLength(c.selected);
      t.form->Editor->SetReadOnly(true);
    }
    MainForm->TextEntry.TextChanged = false;
    t.pressType(bBACKSPACE);
    // Set even when nothing was removed, unlike the word, sentence and paragraph deletes below.
    EXPECT_TRUE(MainForm->TextEntry.TextChanged);
    EXPECT_EQ(InInput ? t.input() : t.editor(), c.after);
    if (!InInput) {
      EXPECT_TRUE(t.form->Editor->ReadOnly());
      EXPECT_EQ(MainForm->TextEntry.EditorCaretPos, t.form->Editor->SelStart());
    }
    if (*c.removed == '\0') {
      EXPECT_TRUE(MainForm->TextEntry.UndoStack.empty());
    } else {
      ASSERT_EQ(MainForm->TextEntry.UndoStack.size(), 1u);
      const Operation r = MainForm->TextEntry.UndoStack.Pop();
      EXPECT_EQ(r.End, c.end);
      EXPECT_EQ(r.Caret, c.caret);
      EXPECT_EQ(r.Kind, "DELETE");
      EXPECT_EQ(r.Text, c.removed);
      // The record was popped to be inspected, so it goes back whole, Control included, for the
      // undo to find.
      MainForm->TextEntry.UndoStack.Push(r.End, r.Caret, r.Kind, r.Text, r.Control);
      EXPECT_TRUE(t.event(eOPERATIONUNDO));
      // The text is whole again, the caret where it stood before.
      const std::string Marked = c.before;
      const std::size_t Bar = Marked.find('|');
      EXPECT_EQ(InInput ? t.form->Input->GetText() : t.form->Editor->GetText(),
                Marked.substr(0, Bar) + Marked.substr(Bar + 1));
      EXPECT_EQ(InInput ? t.form->Input->SelStart() : t.form->Editor->SelStart(), c.caret);
    }
  }
}

TEST(DeletionAndUndo, ABackspaceTakesAWholeTwoByteCharacterAndItsUndoGivesItBack)
{
  // Declared first and so destroyed last: the code page stays Japanese until the form is gone.
  CodePage Japanese(lumivox::CP_SHIFTJIS);
  Desk desk;
  Typing t(desk);
  t.on(wsEDITOR);
  t.place(t.form->Editor, "\x82\xA0\x82\xA2|"); // two kana
  t.pressType(bBACKSPACE);
  // Removing a single byte would leave 82 as a lone lead byte; both bytes of the second kana go,
  // 82 A2, and the record holds both.
  EXPECT_EQ(t.editor(), "\x82\xA0|");
  ASSERT_EQ(MainForm->TextEntry.UndoStack.size(), 1u);
  t.event(eOPERATIONUNDO);
  EXPECT_EQ(t.editor(), "\x82\xA0\x82\xA2|");
}

TEST(DeletionAndUndo, ABackspaceInTheSettingsTextKeepsNoRecord)
{
  Desk desk;
  Typing t(desk);
  t.on(wsCONFIG);
  t.form->ConfigWindow->SetText(WideString(u"abc"));
  t.form->ConfigWindow->SetSelStart(3);
  t.pressType(bBACKSPACE);
  EXPECT_EQ(t.form->ConfigWindow->Text(), u"ab");
  EXPECT_EQ(MainForm->TextEntry.EditorCaretPos, 2);
  EXPECT_TRUE(MainForm->TextEntry.UndoStack.empty());
}

TEST(DeletionAndUndo, ABackspaceWhereNoTextFieldIsShownDeletesNothing)
{
  Desk desk;
  Typing t(desk);
  t.on(wsMAILLIST);
  t.place(t.form->Editor, "abc|");
  // The Editor still holds its text while the mail list is shown, and the call must not reach it.
  t.form->DoBackspace();
  EXPECT_EQ(t.editor(), "abc|");
  EXPECT_TRUE(MainForm->TextEntry.UndoStack.empty());
}

// ---- Word, sentence and paragraph ------------------------------------------------------------

TEST(DeletionAndUndo, DeletingTheStretchAtTheCaretIsUndoneToTheSameTextAndCaret)
{
  // A word goes with the space after it, a sentence with the space before it and a paragraph with
  // its line break, so the rest joins up without a double gap. The last word has no space to take.
  struct Case {
    Tevent event;
    const char* before;
    const char* after;
    const char* removed;
  } cases[] = {
      {eDELWORD, "one tw|o three", "one |three", "two "},
      {eDELWORD, "one two thr|ee", "one two |", "three"},
      {eDELSENTENCE, "Hi there. How a|re you? Fine.", "Hi there.| Fine.", " How are you?"},
      {eDELPARAGRAPH, "first line\nsec|ond line\nthird", "first line\n|third", "second line\n"},
      {eDELWORD, "|one two", "|one two", ""}, // at the start: nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(lumivox::wideToAnsi(EventToString(c.event))) + " " + c.before);
    Desk desk;
    Typing t(desk);
    t.on(wsEDITOR);
    t.place(t.form->Editor, c.before);
    t.form->Editor->Modified = false;
    MainForm->TextEntry.TextChanged = false;
    EXPECT_TRUE(t.event(c.event));
    EXPECT_EQ(t.editor(), c.after);
    // The suggestions follow a text that changed.
    EXPECT_EQ(MainForm->TextEntry.TextChanged, *c.removed != '\0');
    EXPECT_FALSE(t.form->Editor->Modified);
    if (*c.removed == '\0') {
      EXPECT_TRUE(MainForm->TextEntry.UndoStack.empty());
      continue;
    }
    ASSERT_EQ(MainForm->TextEntry.UndoStack.size(), 1u);
    EXPECT_TRUE(t.event(eOPERATIONUNDO));
    EXPECT_EQ(t.editor(), c.before);
    EXPECT_TRUE(MainForm->TextEntry.UndoStack.empty());
  }
}

TEST(DeletionAndUndo, UndosComeBackNewestFirstEachAtItsOwnStart)
{
  Desk desk;
  Typing t(desk);
  t.on(wsEDITOR);
  t.place(t.form->Editor, "Hi there. How a|re you? Fine.");
  // The first delete takes offsets 14 to 17, and the second starts at 9 in the shorter text. The
  // offsets hold for the text as it was at that moment, so undoing in the other order would put
  // the words in the wrong place.
  t.event(eDELWORD); // "are "
  EXPECT_EQ(t.editor(), "Hi there. How |you? Fine.");
  t.event(eDELSENTENCE); // " How you?"
  EXPECT_EQ(t.editor(), "Hi there.| Fine.");
  t.event(eOPERATIONUNDO);
  EXPECT_EQ(t.editor(), "Hi there. How |you? Fine.");
  t.event(eOPERATIONUNDO);
  EXPECT_EQ(t.editor(), "Hi there. How a|re you? Fine.");
  // Nothing left: the undo succeeds and changes nothing.
  EXPECT_TRUE(t.event(eOPERATIONUNDO));
  EXPECT_EQ(t.editor(), "Hi there. How a|re you? Fine.");
}

TEST(DeletionAndUndo, TwoBackspacesAreUndoneNewestFirst)
{
  Desk desk;
  Typing t(desk);
  t.on(wsEDITOR);
  t.place(t.form->Editor, "abcd|");
  // Two presses make two records, ending at 4 and 3; the newest puts c back at 2, and then d fits
  // at 3.
  t.pressType(bBACKSPACE);
  t.pressType(bBACKSPACE);
  EXPECT_EQ(t.editor(), "ab|");
  t.event(eOPERATIONUNDO);
  EXPECT_EQ(t.editor(), "abc|");
  t.event(eOPERATIONUNDO);
  EXPECT_EQ(t.editor(), "abcd|");
}

TEST(DeletionAndUndo, AnUndoAfterMoreTypingGoesBackAtTheRecordedPlace)
{
  Desk desk;
  Typing t(desk);
  t.on(wsEDITOR);
  t.place(t.form->Editor, "ab|");
  t.pressType(bBACKSPACE);
  t.form->InsertLetter('x');
  t.form->InsertLetter('y');
  EXPECT_EQ(t.editor(), "axy|");
  // The record ends at 2 and holds one character, so b goes in at 1, before the later x and y, and
  // the caret returns to 2.
  t.event(eOPERATIONUNDO);
  EXPECT_EQ(t.editor(), "ab|xy");
}

// ---- Which control an undo writes into ------------------------------------------------------

TEST(DeletionAndUndo, AnUndoPutsTheTextBackIntoTheControlItCameFrom)
{
  // The third pair changes the window kind but not the control: both kinds show the Input, so that
  // undo writes into the field on screen.
  struct Case {
    const char* what;
    Twindowstate deletedIn;
    Twindowstate undoneIn;
  } cases[] = {
      {"input, undone in the editor", wsINPUT, wsEDITOR},
      {"editor, undone in the input", wsEDITOR, wsINPUT},
      {"input, undone in the input", wsINPUT, wsPROBINPUT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Desk desk;
    Typing t(desk);
    t.on(c.deletedIn);
    const bool FromInput = c.deletedIn == wsINPUT;
    t.place(t.form->Editor, "editor|");
    t.place(t.form->Input, "input|");
    t.pressType(bBACKSPACE);
    // The other window kind must be on screen before the undo, or the test would not tell the
    // recorded control from the shown one.
    layouts[0] = c.undoneIn;
    t.form->ChangeState(0, -1);
    EXPECT_TRUE(t.event(eOPERATIONUNDO));
    // Both texts are whole: nothing went into the control on screen.
    EXPECT_EQ(t.form->Input->GetText(), "input");
    EXPECT_EQ(t.form->Editor->GetText(), "editor");
    EXPECT_EQ(FromInput ? t.input() : t.editor(), FromInput ? "input|" : "editor|");
  }
}

TEST(DeletionAndUndo, AnUndoWhereNoTextFieldIsShownKeepsItsRecordForLater)
{
  Desk desk;
  Typing t(desk);
  t.on(wsEDITOR);
  t.place(t.form->Editor, "abc|");
  t.pressType(bBACKSPACE);
  layouts[0] = wsMAILLIST;
  t.form->ChangeState(0, -1);
  // The undo reports success but leaves the record on the stack, so it can be used once the Editor
  // shows again.
  EXPECT_TRUE(t.event(eOPERATIONUNDO));
  EXPECT_EQ(MainForm->TextEntry.UndoStack.size(), 1u);
  EXPECT_EQ(t.form->Editor->GetText(), "ab");
  layouts[0] = wsEDITOR;
  t.form->ChangeState(0, -1);
  t.event(eOPERATIONUNDO);
  EXPECT_EQ(t.editor(), "abc|");
}

// ---- Caret moves
// ---------------------------------------------------------------------------------

TEST(DeletionAndUndo, EachCaretMoveStepsTheControlItNames)
{
  // Character moves follow the field on screen. The end-of-text and line moves belong to the
  // Editor: with the Input on screen neither caret moves. With LC_JAP the word and sentence moves
  // tried here leave the caret where it is. A sentence ends right after its full stop: from H|i.
  // Yes. the caret goes to offset 3, before the space.
  struct Case {
    Tevent event;
    Twindowstate kind;
    TLanguageCode language;
    const char* before;
    const char* editorAfter;
    const char* inputAfter;
  } cases[] = {
      {eCHARFORWARD, wsEDITOR, LC_DK, "ab|c", "abc|", "in|put"},
      {eCHARBACK, wsEDITOR, LC_DK, "ab|c", "a|bc", "in|put"},
      {eCHARFORWARD, wsINPUT, LC_DK, "ab|c", "ab|c", "inp|ut"},
      {eCHARBACK, wsINPUT, LC_DK, "ab|c", "ab|c", "i|nput"},
      {eCHARBACK, wsMAILLIST, LC_DK, "ab|c", "ab|c", "in|put"}, // neither shown
      {eWORDFORWARD, wsEDITOR, LC_DK, "o|ne two three", "one |two three", "in|put"},
      {eWORDBACK, wsEDITOR, LC_DK, "one tw|o three", "one |two three", "in|put"},
      {eWORDFORWARD, wsEDITOR, LC_JAP, "o|ne two", "o|ne two", "in|put"},
      {eSENTENCEFORWARD, wsEDITOR, LC_DK, "H|i. Yes.", "Hi.| Yes.", "in|put"},
      {eSENTENCEBACK, wsEDITOR, LC_DK, "Hi. Ye|s.", "Hi.| Yes.", "in|put"},
      {eSENTENCEBACK, wsEDITOR, LC_JAP, "Hi. Ye|s.", "Hi. Ye|s.", "in|put"},
      {ePARAFORWARD, wsEDITOR, LC_DK, "a|b\ncd", "ab\n|cd", "in|put"},
      {ePARABACK, wsEDITOR, LC_DK, "ab\nc|d", "ab\n|cd", "in|put"},
      {eSTARTOFTEXT, wsEDITOR, LC_DK, "ab|c", "|abc", "in|put"},
      {eENDOFTEXT, wsEDITOR, LC_DK, "a|bc", "abc|", "in|put"},
      {eENDOFTEXT, wsINPUT, LC_DK, "a|bc", "a|bc", "in|put"},
      {eLINEDOWN, wsEDITOR, LC_DK, "a|b\ncd", "ab\nc|d", "in|put"},
      {eLINEUP, wsEDITOR, LC_DK, "ab\nc|d", "a|b\ncd", "in|put"},
      {eLINEUP, wsINPUT, LC_DK, "ab\nc|d", "ab\nc|d", "in|put"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(lumivox::wideToAnsi(EventToString(c.event)) + " in " +
                 lumivox::wideToAnsi(WindowStateToString(c.kind)) + " " + c.before);
    Desk desk;
    Typing t(desk);
    t.on(c.kind);
    t.form->Editor->LanguageCode = c.language;
    t.place(t.form->Editor, c.before);
    // Both fields get a text in every case, so a move that reaches the wrong one shows up.
    t.place(t.form->Input, "in|put");
    MainForm->TextEntry.TextChanged = false;
    EXPECT_TRUE(t.event(c.event));
    EXPECT_EQ(t.editor(), c.editorAfter);
    EXPECT_EQ(t.input(), c.inputAfter);
    // A caret move is no change of text, so it must not raise the flag that the suggestions
    // follow.
    EXPECT_FALSE(MainForm->TextEntry.TextChanged);
  }
}
