/*
 * Checks how letters, words, spaces, texts, accents and user sentences reach the main form's
 * Editor or Input, and what they leave behind in MainForm->TextEntry: the changed mark, the saved
 * caret, the undo stack, the pending accent and the voice flag. The form tests set up a Desk, then
 * a Typing over it, choose the window kind with on(), prepare text, caret or shift, and then
 * insert directly or through a button press or an event. A bar in the test strings marks the
 * caret. Table rows that touch the form each get their own Desk, because the state hangs on the
 * global MainForm.
 */
#include "TextEntryTestSupport.h"

#include "language/BigWordPred.h"

#include <ctime>
#include <functional>

using lumivox::test::Desk;
using lumivox::test::Typing;

// ---- Where the text goes -------------------------------------------------------------------

TEST(TextInsertion, EachOperationWritesIntoTheControlTheWindowKindNames)
{
  struct Op {
    // More than a trace label: the loop looks for "text" in it and compares it with "space" to
    // choose the expectations, so renaming a row can change what is checked.
    const char* what;
    std::function<void(TMainForm&)> run;
    // Bytes as the control holds them: the wide U+00E6 arrives as the single byte E6. The word
    // brings its own blank, the texts only when their flag is true.
    const char* text;
  } ops[] = {
      {"letter", [](TMainForm& f) { f.InsertLetter('x'); }, "x"},
      {"word", [](TMainForm& f) { f.InsertWord("hus"); }, "hus "},
      {"space", [](TMainForm& f) { f.InsertSpace(); }, " "},
      {"text", [](TMainForm& f) { f.InsertText("ab", true); }, "ab "},
      {"wide text", [](TMainForm& f) { f.InsertWideText(u"\u00E6", false); }, "\xE6"},
  };
  // Letters and texts have separate targets because wsMAILLIST and wsCONFIG drop letters, words
  // and spaces but still send both text insertions to the Editor. "none" matches neither control,
  // so both are then expected to stay empty.
  struct Kind {
    Twindowstate kind;
    const char* letters; // where letters, words and spaces go
    const char* texts;   // where the two text insertions go
  } kinds[] = {
      {wsEDITOR, "editor", "editor"},     {wsEDITOR2, "editor", "editor"},
      {wsPROBEDITOR, "editor", "editor"}, {wsINPUT, "input", "input"},
      {wsPROBINPUT, "input", "input"},    {wsMAILLIST, "none", "editor"},
      {wsCONFIG, "none", "editor"},
  };
  for (const Kind& k : kinds) {
    for (const Op& op : ops) {
      SCOPED_TRACE(lumivox::wideToAnsi(WindowStateToString(k.kind)) + " " + op.what);
      Desk desk;
      Typing t(desk);
      t.on(k.kind);
      // Cleared last, so that a set mark can only come from the operation.
      MainForm->TextEntry.TextChanged = false;
      op.run(*t.form);
      const bool IsText = std::string(op.what).find("text") != std::string::npos;
      const std::string Target = IsText ? k.texts : k.letters;
      // Both controls are compared in each round, so text landing in the wrong one fails just as
      // missing text does.
      EXPECT_EQ(t.form->Editor->GetText(), Target == "editor" ? op.text : "");
      EXPECT_EQ(t.form->Input->GetText(), Target == "input" ? op.text : "");
      // The space leaves the mark to its caller; a press without a target
      // changed nothing.
      const bool Space = std::string(op.what) == "space";
      EXPECT_EQ(MainForm->TextEntry.TextChanged, !Space && Target != "none");
    }
  }
}

TEST(TextInsertion, ALetterReplacesTheEditorsSelectionThoughTheEditorIsReadOnly)
{
  for (bool ReadOnly : {true, false}) {
    SCOPED_TRACE(ReadOnly);
    Desk desk;
    Typing t(desk);
    t.on(wsEDITOR);
    t.form->Editor->SetText("abcd");
    // Selects "bc". The letter takes its place, giving "axd" with the caret at 1 + 1 = 2, which
    // the saved caret must match.
    t.form->Editor->SetSelStart(1);
    t.form->Editor->SetSelLength(2);
    t.form->Editor->SetReadOnly(ReadOnly);
    t.form->InsertLetter('x');
    EXPECT_EQ(t.editor(), "ax|d");
    // The letter gets into a read-only Editor too, and the flag must come out as it went in, or
    // the press would leave the control writable.
    EXPECT_EQ(t.form->Editor->ReadOnly(), ReadOnly);
    EXPECT_EQ(MainForm->TextEntry.EditorCaretPos, 2);
    EXPECT_TRUE(t.form->Editor->Modified);
  }
}

TEST(TextInsertion, WhatAPressReplacesInTheEditorComesBackWithUndo)
{
  struct Case {
    const char* what;
    std::function<void(TMainForm&)> press;
    const char* after;
    // Undo brings back what was replaced but does not take out what was entered: for the letter,
    // "bc" returns in front of the caret and the x stays behind it, so "ax|d" becomes "abc|xd",
    // not "abcd".
    const char* undone;
  } cases[] = {
      {"letter", [](TMainForm& f) { f.InsertLetter('x'); }, "ax|d", "abc|xd"},
      {"word", [](TMainForm& f) { f.InsertWord("yes"); }, "ayes |d", "abc|yes d"},
      {"text", [](TMainForm& f) { f.InsertText("zz", false); }, "azz|d", "abc|zzd"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Desk desk;
    Typing t(desk);
    t.on(wsEDITOR);
    t.form->Editor->SetText("abcd");
    t.form->Editor->SetSelStart(1);
    t.form->Editor->SetSelLength(2);
    c.press(*t.form);
    EXPECT_EQ(t.editor(), c.after);
    // One press over a selection makes exactly one entry, and the single undo event below uses it
    // up.
    ASSERT_EQ(MainForm->TextEntry.UndoStack.size(), 1u);
    EXPECT_TRUE(t.event(eOPERATIONUNDO));
    EXPECT_EQ(t.editor(), c.undone);
    EXPECT_TRUE(MainForm->TextEntry.UndoStack.empty());
  }
}

TEST(TextInsertion, ALetterWithNothingSelectedLeavesTheUndoHistoryAlone)
{
  Desk desk;
  Typing t(desk);
  t.on(wsEDITOR);
  t.place(t.form->Editor, "ab|");
  t.form->InsertLetter('x');
  EXPECT_EQ(t.editor(), "abx|");
  EXPECT_TRUE(MainForm->TextEntry.UndoStack.empty());
}

TEST(TextInsertion, TextPutIntoTheInputLeavesTheEditorsWordHandlingAlone)
{
  for (Twindowstate Kind : {wsINPUT, wsEDITOR}) {
    SCOPED_TRACE(lumivox::wideToAnsi(WindowStateToString(Kind)));
    Desk desk;
    Typing t(desk, "[General]\r\nAskForStat=0\r\nSaveUserLanguage=1\r\n");
    // Takes the value 1 from the settings text above, so both window kinds run with it on.
    t.form->SaveUserLanguage->Load();
    t.on(Kind);
    // The Editor holds a finished word in both rounds, so after-word handling run by mistake for
    // the Input would have something to count.
    t.place(t.form->Editor, "hello |");
    int Chars = 0;
    int Words = 0;
    // Hooked after the text is placed, so the counters cover the two insertions alone.
    t.form->Editor->OnAfterChar = [&](TObject*) { ++Chars; };
    t.form->Editor->OnAfterWord = [&](TObject*) { ++Words; };
    t.form->InsertText("abc", true);
    t.form->InsertWideText(u"def", true);
    if (Kind == wsINPUT) {
      EXPECT_EQ(t.input(), "abc def |");
      EXPECT_EQ(t.editor(), "hello |");
      EXPECT_EQ(Chars, 0);
      EXPECT_EQ(Words, 0);
      EXPECT_EQ(MainForm->TextEntry.EditorCaretPos, 6); // the Editor's caret, which stayed
    } else {
      EXPECT_EQ(t.editor(), "hello abc def |");
      // Each insertion reports once as a whole, not once per character: "abc" with its blank
      // counts as 1, and so does "def".
      EXPECT_EQ(Chars, 2);
      EXPECT_EQ(Words, 2);
    }
  }
}

TEST(TextInsertion, AnEmptyTextChangesNothingAndFinishesNoWordAgain)
{
  Desk desk;
  Typing t(desk);
  t.on(wsEDITOR);
  t.place(t.form->Editor, "hello |");
  int Words = 0;
  // The caret stands right after a finished "hello ", so running the word step for an empty text
  // would report that word a second time.
  t.form->Editor->OnAfterWord = [&](TObject*) { ++Words; };
  t.form->InsertText("", false);
  t.form->InsertWideText(u"", false);
  EXPECT_EQ(t.editor(), "hello |");
  EXPECT_EQ(Words, 0);
}

// ---- Words -------------------------------------------------------------------------------

TEST(TextInsertion, AWordReplacesTheWordAtTheCaretAndALoneMarkGoesInAsALetter)
{
  // Only the word touching the caret is replaced: "de h|" loses its h, while "de |" has nothing to
  // lose. In the last row the given blanks add to those already there: "de " + " hus " + the added
  // blank makes two blanks on either side of hus.
  struct Case {
    const char* before;
    const char* word;
    const char* after;
  } cases[] = {
      {"de h|", "hus", "de hus |"},
      {"de |", "hus", "de hus |"},
      {"Hej|", ".", "Hej. |"},          // a letter before: the editor's punctuation rules
      {"|", ",", ", |"},                // nothing before: a letter too
      {"de h|", " hus ", "de  hus  |"}, // the word as given, blanks and all
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.before) + " + '" + c.word + "'");
    Desk desk;
    Typing t(desk);
    t.on(wsEDITOR);
    t.place(t.form->Editor, c.before);
    MainForm->TextEntry.TextChanged = false;
    t.form->InsertWord(c.word);
    EXPECT_EQ(t.editor(), c.after);
    EXPECT_TRUE(MainForm->TextEntry.TextChanged);
    // The saved caret has to keep up with the real one after a word as well as after a lone mark.
    EXPECT_EQ(MainForm->TextEntry.EditorCaretPos, t.form->Editor->SelStart());
  }
}

TEST(TextInsertion, AWordButtonAddsItsSpaceOnlyWhenItsIntParameterIsZero)
{
  for (int IntParameter : {0, 1}) {
    SCOPED_TRACE(IntParameter);
    Desk desk;
    Typing t(desk);
    t.on(wsEDITOR);
    Tqwbutton b;
    b.Buttontype = bWORD;
    b.Parameter = u"the";
    b.Intparameter = IntParameter;
    t.press(b);
    EXPECT_EQ(t.form->Editor->GetText(), IntParameter == 0 ? "the " : "the");
  }
}

// ---- Shift and case ----------------------------------------------------------------------

TEST(TextInsertion, ALetterButtonFollowsTheShiftUnlessTheInputIgnoresCase)
{
  struct Case {
    const char* what;
    Twindowstate kind;
    bool caseSensitive;
    Tshift shift;
    // As stored on the button. Where the shift decides, most rows store the opposite case, so that
    // the entered letter shows the shift at work: "A" with the shift off comes out as "a". An
    // Input that ignores case keeps the stored "A" even then.
    const char16_t* letter;
    const char* entered;
  } cases[] = {
      {"editor, shift on", wsEDITOR, true, ON, u"a", "A"},
      {"editor, altgr counts as shift", wsEDITOR, true, ALTGR, u"a", "A"},
      {"editor, shift off", wsEDITOR, true, OFF, u"A", "a"},
      {"input, case-sensitive", wsINPUT, true, ON, u"a", "A"},
      {"input ignoring case, shift on", wsINPUT, false, ON, u"A", "A"},
      {"input ignoring case, shift off", wsINPUT, false, OFF, u"A", "A"},
      {"a digit is no letter", wsEDITOR, true, ON, u"7", "7"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Desk desk;
    Typing t(desk);
    t.on(c.kind);
    t.form->Input->SetCaseSensitive(c.caseSensitive);
    t.form->Editor->SetShiftState(c.shift);
    t.form->Input->SetShiftState(c.shift);
    t.pressChar(c.letter);
    const bool Editor = c.kind == wsEDITOR;
    EXPECT_EQ((Editor ? t.form->Editor->GetText() : t.form->Input->GetText()), c.entered);
    // One press uses the shift up, whether it was ON or ALTGR, and even when it had no effect, as
    // with the digit or the Input that ignores case.
    EXPECT_EQ((Editor ? t.form->Editor->GetShiftState() : t.form->Input->GetShiftState()), OFF);
  }
}

TEST(TextInsertion, ToggleShiftTurnsOnUnlessItWasOnInBothControlsApart)
{
  // Each control toggles from its own state: ON goes to OFF, and the other states tried here go to
  // ON. ALTGR therefore becomes ON, although a letter button treats it as shift.
  struct Case {
    Tshift editor;
    Tshift input;
    Tshift editorAfter;
    Tshift inputAfter;
  } cases[] = {
      {ON, OFF, OFF, ON},
      {OFF, ON, ON, OFF},
      {ALTGR, CTRL, ON, ON},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.editor) * 10 + int(c.input));
    Desk desk;
    Typing t(desk);
    t.on(wsEDITOR);
    t.form->Editor->SetShiftState(c.editor);
    t.form->Input->SetShiftState(c.input);
    MainForm->TextEntry.TextChanged = false;
    EXPECT_TRUE(t.event(eTOGGLESHIFT));
    EXPECT_EQ(t.form->Editor->GetShiftState(), c.editorAfter);
    EXPECT_EQ(t.form->Input->GetShiftState(), c.inputAfter);
    // Toggling enters no text, so the mark must stay clear.
    EXPECT_FALSE(MainForm->TextEntry.TextChanged);
  }
}

TEST(TextInsertion, ShiftCaseHelpersFollowTheShiftOfTheWorkingControl)
{
  Desk desk;
  Typing t(desk);
  t.on(wsEDITOR);
  t.form->Editor->SetShiftState(ON);
  // Set against the Editor's shift, so a helper that read the wrong control would give the wrong
  // case.
  t.form->Input->SetShiftState(OFF);
  EXPECT_EQ(t.form->ApplyShiftToFirstLetter("hus"), "Hus");
  EXPECT_EQ(t.form->ApplyShiftCase("hus"), "HUS");
  EXPECT_EQ(t.form->ApplyShiftToFirstLetter(""), "");
  t.form->Editor->SetShiftState(OFF);
  // Without shift the first letter is actively lowered, not left alone, and the rest keeps its
  // case.
  EXPECT_EQ(t.form->ApplyShiftToFirstLetter("HUS"), "hUS");
  EXPECT_EQ(t.form->ApplyShiftCase("\xC6RE"), "\xE6re"); // Danish letters fold too
}

// ---- Accents -----------------------------------------------------------------------------

TEST(TextInsertion, AnAccentTurnsTheBaseLettersItKnowsAndNothingElse)
{
  // An accent name must match exactly, so "umlaut" in small letters does nothing. An unknown
  // accent, or a letter the accent does not cover, returns the letter unchanged.
  struct Case {
    const char16_t* accent;
    unsigned char letter;
    // The two cases of a letter need not lie a fixed step apart: umlaut Y gives 0x9F and y gives
    // 0xFF, 0x60 apart, where 'Y' and 'y' are 0x20 apart.
    unsigned char result;
  } cases[] = {
      {u"GRAVE", 'a', 0xE0},      {u"GRAVE", 'U', 0xD9},  {u"GRAVE", 'y', 'y'},
      {u"ACUTE", 'y', 0xFD},      {u"ACUTE", 'E', 0xC9},  {u"CIRCUMFLEX", 'o', 0xF4},
      {u"CIRCUMFLEX", 'I', 0xCE}, {u"TILDE", 'n', 0xF1},  {u"TILDE", 'O', 0xD5},
      {u"TILDE", 'e', 'e'},       {u"UMLAUT", 'Y', 0x9F}, {u"UMLAUT", 'y', 0xFF},
      {u"UMLAUT", 'o', 0xF6},     {u"umlaut", 'o', 'o'},  {u"RING", 'a', 'a'},
      {u"ACUTE", '7', '7'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(lumivox::toUtf8(c.accent) + " " + char(c.letter));
    EXPECT_EQ(TMainForm::ApplyAccent(c.letter, c.accent), c.result);
  }
}

TEST(TextInsertion, AnAccentEventMarksTheNextLetterButtonOnly)
{
  struct Case {
    const char16_t* accent;
    const char16_t* letter;
    const char* entered;
  } cases[] = {
      {u"UMLAUT", u"o", "\xF6o"}, // used once, then plain
      {u"ACUTE", u"e",
       "\xE9"
       "e"},
      {u"UMLAUT", u"x", "xx"}, // no such letter: used up all the same
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(lumivox::toUtf8(c.accent) + " " + lumivox::toUtf8(c.letter));
    Desk desk;
    Typing t(desk);
    t.on(wsEDITOR);
    EXPECT_TRUE(t.event(eINPUTACCENT, 0, c.accent));
    EXPECT_TRUE(MainForm->TextEntry.AccentPending);
    // Other insertions and presses leave it waiting.
    t.form->InsertWord("de");
    t.pressType(bSPACE);
    EXPECT_TRUE(MainForm->TextEntry.AccentPending);
    t.pressChar(c.letter);
    EXPECT_FALSE(MainForm->TextEntry.AccentPending);
    t.pressChar(c.letter);
    // Two blanks follow "de": one added by InsertWord, one from the space button. After them come
    // the letter that used the accent up and the same letter plain.
    EXPECT_EQ(t.form->Editor->GetText(), std::string("de  ") + c.entered);
  }
}

// ---- The other events --------------------------------------------------------------------

TEST(TextInsertion, TheEuroEventPutsEuroInPlaceOfTheWordAtTheCaret)
{
  Desk desk;
  Typing t(desk);
  t.on(wsEDITOR);
  t.place(t.form->Editor, "pris eu|");
  MainForm->TextEntry.TextChanged = false;
  EXPECT_TRUE(t.event(eEURO));
  // Like an inserted word, EURO takes the place of "eu" only and brings a blank of its own.
  EXPECT_EQ(t.editor(), "pris EURO |");
  EXPECT_TRUE(MainForm->TextEntry.TextChanged);
}

TEST(TextInsertion, TheInputsWordsAreLearnedOneByOneAndGoIntoTheEditor)
{
  // Blanks and tabs around the input are dropped and one blank is added. "new york" enters the
  // Editor as one phrase but is learned as two words; input of blanks alone enters nothing.
  struct Case {
    const char* input;
    const char* editor;
    std::vector<std::string> learned;
  } cases[] = {
      {"  hest \t", "hest |", {"hest"}},
      {"new york", "new york |", {"new", "york"}},
      {"   ", "|", {}},
      {"", "|", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("'") + c.input + "'");
    Desk desk;
    Typing t(desk);
    t.on(wsINPUT);
    t.form->Input->SetText(c.input);
    MainForm->TextEntry.TextChanged = false;
    EXPECT_TRUE(t.event(eENTERWORDFROMINPUTANDADD));
    EXPECT_EQ(t.editor(), c.editor);
    std::vector<AnsiString> Known;
    t.form->Lang->getdictionary(Known);
    for (const std::string& w : c.learned)
      EXPECT_NE(t.form->Lang->findwordnoadd(w), Dunknown) << w;
    // Finding "new" and "york" would not show that the phrase stayed out, so the whole dictionary
    // is searched for entries with a blank.
    for (const AnsiString& w : Known)
      EXPECT_EQ(w.find(' '), AnsiString::npos) << "a phrase was learned as a word: " << w;
    // The Input is emptied only when it held a word; blanks alone stay where they are.
    EXPECT_EQ(t.form->Input->GetText(), c.learned.empty() ? c.input : "");
    // Unlike InsertWord and the euro event, this event leaves the mark clear even though the
    // Editor received text.
    EXPECT_FALSE(MainForm->TextEntry.TextChanged);
  }
}

TEST(TextInsertion, AUserSentenceGoesInWithASpaceAndTheVoiceComesBackOnEveryPath)
{
  struct Case {
    const char* what;
    int number;
    bool voiceBefore;
    bool editorThrows;
    const char* text;
  } cases[] = {
      {"sentence 2", 2, true, false, "Vi ses i morgen. "},
      {"voice off stays off", 2, false, false, "Vi ses i morgen. "},
      {"empty sentence", 3, true, false, " "},
      {"no such sentence", 12, true, false, ""},
      {"the editor fails", 2, true, true, "Vi ses i morgen. "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Desk desk;
    Typing t(desk, "[General]\r\nAskForStat=0\r\n[Sentences]\r\ns2=  Vi ses i morgen.  \r\n");
    // Sentences count from 1 and the array from 0, so s2 belongs to s[1]. The blanks around its
    // value do not reach the Editor.
    t.form->s[1]->Load();
    t.on(wsEDITOR);
    MainForm->TextEntry.VoiceOn = c.voiceBefore;
    std::vector<bool> VoiceDuring; // as each finished word saw it
    // Notes the voice flag before throwing, so the failing row also shows that the voice was off
    // while the word was finished.
    t.form->Editor->OnAfterWord = [&](TObject*) {
      VoiceDuring.push_back(MainForm->TextEntry.VoiceOn);
      if (c.editorThrows)
        throw std::runtime_error("editor");
    };
    if (c.editorThrows)
      EXPECT_THROW(t.event(eUSERSENTENCE, c.number), std::runtime_error);
    else
      EXPECT_TRUE(t.event(eUSERSENTENCE, c.number));
    // The sentence is already in the Editor when the handler throws, so the failing row expects
    // the full text. An empty sentence still gives its blank, while number 12 gives nothing,
    // though its event returns true.
    EXPECT_EQ(t.form->Editor->GetText(), c.text);
    EXPECT_EQ(VoiceDuring.empty(), c.number != 2); // the sentence finished one word
    for (bool On : VoiceDuring)
      EXPECT_FALSE(On);
    // Restored to what it was, not simply switched on: the exception must not leave the voice off,
    // and a voice that was off must stay off.
    EXPECT_EQ(MainForm->TextEntry.VoiceOn, c.voiceBefore);
  }
}

// ---- Captions and code pages -------------------------------------------------------------

TEST(TextInsertion, CaptionGeneratorsAppendTheFileNameOrTodaysDate)
{
  Desk desk;
  Typing t(desk);
  t.on(wsEDITOR);
  t.form->Editor->SetText("K\xE6re Anne");
  // The file name comes from the Editor's text and follows the caption after a blank; the date
  // below is joined on without one.
  EXPECT_EQ(t.form->CaptionAddFilename(u"Gem"), u"Gem K\u00E6re Anne");
  char Day[16] = {};
  const std::time_t Now = std::time(nullptr);
  // Day, month and two-digit year without separators: six digits and the closing zero, 7 of the 16
  // bytes.
  std::strftime(Day, sizeof Day, "%d%m%y", std::localtime(&Now));
  EXPECT_EQ(t.form->CaptionAddDate(u"Letter"), u"Letter" + lumivox::ansiToWide(Day));
}

TEST(TextInsertion, WideTextGoesToShiftJisAndGb2312)
{
  // Both conversions are static and need no form. One wide character becomes two bytes here, and
  // an empty text stays empty.
  EXPECT_EQ(TMainForm::WideToShiftJis(u"\u3042"), "\x82\xA0");
  EXPECT_EQ(TMainForm::WideToGb2312(u"\u4E2D"), "\xD6\xD0");
  EXPECT_EQ(TMainForm::WideToShiftJis(u""), "");
  EXPECT_EQ(TMainForm::WideToGb2312(u""), "");
}
