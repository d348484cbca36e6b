/*
 * Drives the main window's reading events and letter buttons on a simulated desk and compares what
 * was spoken with the Editor's text and caret, which the strings mark with '|'. Tests of reading
 * while typing keep an order: settings() builds the ini text for the desk, loadVoiceSettings()
 * brings it into the window's items, the Editor layout goes on, and typeOnGrid() presses the
 * buttons. The window, the layouts and the experiment flag are globals that the cases share.
 */
#include "TextEntryTestSupport.h"

#include "language/BigWordPred.h"

using lumivox::test::Desk;
using lumivox::test::Typing;
using Said = std::vector<std::string>;

namespace {

// ReadWhen 0 reads by word, 1 by sentence and 2 by paragraph. The flags pass through
// std::to_string as integers, so the ini gets 0 or 1.
std::string settings(int ReadWhen, bool SaveUserLanguage = false, bool ReadEachLetter = false)
{
  return "[General]\r\nAskForStat=0\r\nSaveUserLanguage=" + std::to_string(SaveUserLanguage) +
         "\r\n[Voice]\r\nReadWhen=" + std::to_string(ReadWhen) +
         "\r\nReadEachLetter=" + std::to_string(ReadEachLetter) + "\r\n";
}

void loadVoiceSettings(TMainForm& f)
{
  f.ReadWhen->Load();
  f.SaveUserLanguage->Load();
  f.ReadEachLetter->Load();
}

// Presses a letter button for each character ('\n' the new-line button).
void typeOnGrid(Typing& t, const std::string& Text)
{
  // Widening goes through unsigned char, so byte 0xE9 becomes U+00E9; a signed char would be
  // sign-extended to U+FFE9.
  for (char c : Text) {
    if (c == ' ')
      t.pressType(bSPACE);
    else if (c == '\n')
      t.pressType(bNEWLINE);
    else
      t.pressChar(WideString(1, static_cast<char16_t>(static_cast<unsigned char>(c))));
  }
}

} // namespace

// ---- Reading on request --------------------------------------------------------------------

TEST(EditorEvents, TheReadingEventsSpeakTheStretchAtTheCaretAndLeaveTheCaret)
{
  // A stretch brings along the separator in front of it: the blank of " world", the mark of ". How
  // are you?", the line break before "second". The first stretch has nothing in front, so it
  // starts with its own text.
  struct Case {
    Tevent event;
    const char* text;
    const char* said; // nothing said: empty
  } cases[] = {
      {eSAYWORD, "hello wo|rld", " world"},
      {eSAYWORD, "hel|lo world", "hello "}, // the first word: not the next word's letter
      {eSAYSENTENCE, "Hi there. How a|re you?", ". How are you?"},
      {eSAYSENTENCE, "Hi th|ere. How are you?", "Hi there."},
      {eSAYPARA, "first\nsec|ond\nthird", "\nsecond\n"},
      {eSAYPARA, "fi|rst\nsecond", "first\n"},
      {eSAYWORD, "|", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(lumivox::wideToAnsi(EventToString(c.event)) + " " + c.text);
    Desk desk;
    Typing t(desk);
    t.on(wsEDITOR);
    t.place(t.form->Editor, c.text);
    // Cleared after the text is placed, so the check below sees only a change made by the event.
    MainForm->TextEntry.TextChanged = false;
    EXPECT_TRUE(t.event(c.event));
    EXPECT_EQ(t.spoken(), *c.said ? Said{c.said} : Said{});
    EXPECT_EQ(t.editor(), c.text);
    EXPECT_FALSE(MainForm->TextEntry.TextChanged);
  }
}

TEST(EditorEvents, WithTheVoiceOffNothingIsReadAndTheEventsStillSucceed)
{
  Desk desk;
  Typing t(desk);
  t.on(wsEDITOR);
  t.place(t.form->Editor, "Hi there. How a|re you?");
  MainForm->TextEntry.VoiceOn = false;
  for (Tevent e : {eSAYWORD, eSAYSENTENCE, eSAYPARA, eSAYTEXT}) {
    SCOPED_TRACE(lumivox::wideToAnsi(EventToString(e)));
    EXPECT_TRUE(t.event(e));
  }
  EXPECT_EQ(t.spoken(), Said{});
  EXPECT_EQ(t.editor(), "Hi there. How a|re you?");
}

TEST(EditorEvents, SayTextReadsTheWholeTextAndAnEmptyEditorRepeatsTheLastOne)
{
  Desk desk;
  Typing t(desk);
  t.on(wsEDITOR);
  EXPECT_TRUE(t.event(eSAYTEXT)); // nothing written, nothing read before
  EXPECT_EQ(t.spoken(), Said{});
  t.place(t.form->Editor, "Hi there.\nBye.|");
  EXPECT_TRUE(t.event(eSAYTEXT));
  EXPECT_EQ(t.editor(), "Hi there.\nBye.|"); // nothing selected for a letter to replace
  t.form->Editor->SetText("");
  EXPECT_TRUE(t.event(eSAYTEXT));
  EXPECT_EQ(t.spoken(), (Said{"Hi there.\nBye.", "Hi there.\nBye."}));
}

TEST(EditorEvents, ALetterAfterReadingTheWholeTextIsAddedAndTheTextStays)
{
  // Before, reading selected the text and the next letter replaced it all.
  for (const char* text : {"Hi there|", "Hi| there"}) {
    SCOPED_TRACE(text);
    Desk desk;
    Typing t(desk);
    t.on(wsEDITOR);
    t.place(t.form->Editor, text);
    EXPECT_TRUE(t.event(eSAYTEXT));
    typeOnGrid(t, "x");
    std::string expected = text;
    expected.insert(expected.find('|'), "x");
    EXPECT_EQ(t.editor(), expected);
  }
}

// ---- Reading as the text is written ----------------------------------------------------------

TEST(EditorEvents, ReadWhenSaysWhetherEachWordEachSentenceOrEachParagraphIsRead)
{
  // Speech comes when a unit is finished, and an unfinished rest stays unread. With readWhen 1,
  // "hi you.ok " speaks "hi you. " at the mark and keeps "ok" back; with 2 the mark passes
  // silently and the line break speaks both sentences at once.
  struct Case {
    int readWhen;
    bool eachLetter;
    const char* typed;
    Said said;
  } cases[] = {
      // The editor puts the blank after a mark itself.
      {0, false, "hi you.", {"hi ", " you. "}},
      {1, false, "hi you.ok ", {"hi you. "}},
      // The next sentence starts with a capital, as the window shifts there.
      {2, false, "hi you.ok\nno", {"hi you. Ok\n"}},
      {1, true, "ab c", {"a", "b", "c"}}, // the echo is of letters, not of spaces
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.readWhen) + " '" + c.typed + "'");
    Desk desk;
    Typing t(desk, settings(c.readWhen, false, c.eachLetter));
    loadVoiceSettings(*t.form);
    t.on(wsEDITOR);
    t.form->Editor->Autoshift = false;
    typeOnGrid(t, c.typed);
    EXPECT_EQ(t.spoken(), c.said);
  }
}

TEST(EditorEvents, FinishedWordsTeachTheWordModelOnlyWithSaveUserLanguage)
{
  for (bool Save : {false, true}) {
    SCOPED_TRACE(Save);
    Desk desk;
    Typing t(desk, settings(1, Save));
    loadVoiceSettings(*t.form);
    t.on(wsEDITOR);
    typeOnGrid(t, "hi you ");
    std::vector<AnsiString> Learned;
    // A leaf counts as learned only with a frequency above zero. "hi you " finishes two words, one
    // at each blank, hence 2 with saving on.
    for (const Tunileaf& Leaf : t.form->WordPred->userunigrams().leaves)
      if (Leaf.freq > 0)
        Learned.push_back(Leaf.word());
    EXPECT_EQ(Learned.size(), Save ? 2u : 0u);
  }
}

TEST(EditorEvents, TextPutIntoTheInputIsNeitherReadNorLearnedAsEditorText)
{
  Desk desk;
  Typing t(desk, settings(0, true));
  loadVoiceSettings(*t.form);
  t.on(wsEDITOR);
  typeOnGrid(t, "hi ");
  // The copy is taken after "hi " was learned with saving on, so an equal model later means the
  // names added nothing.
  const std::string Model = t.form->WordPred->userunigrams().Output();
  layouts[0] = wsINPUT;
  t.form->ChangeState(0, -1);
  t.form->InsertText("Anne", true);
  t.form->InsertWideText(u"Berg", true);
  EXPECT_EQ(t.input(), "Anne Berg |");
  EXPECT_EQ(t.spoken(), Said{"hi "}); // the Editor's word, once
  EXPECT_EQ(t.form->WordPred->userunigrams().Output(), Model);
}

TEST(EditorEvents, AUserSentenceIsReadAsAWholeOnlyWhenEachWordIsRead)
{
  struct Case {
    int readWhen;
    Said said;
  } cases[] = {{0, {"Vi ses i morgen."}}, {1, {}}, {2, {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.readWhen);
    Desk desk;
    Typing t(desk, settings(c.readWhen) + "[Sentences]\r\ns4=Vi ses i morgen.\r\n");
    loadVoiceSettings(*t.form);
    t.form->s[3]->Load();
    t.on(wsEDITOR);
    EXPECT_TRUE(t.event(eUSERSENTENCE, 4));
    EXPECT_EQ(t.form->Editor->GetText(), "Vi ses i morgen. ");
    // With readWhen 0 the four words give one utterance, not four. With 1 the sentence stays
    // silent although it ends in a mark.
    EXPECT_EQ(t.spoken(), c.said);
    EXPECT_TRUE(MainForm->TextEntry.VoiceOn);
  }
}

TEST(EditorEvents, InAnExperimentSentencesAreNotReadAndAClickLeavesTheCaret)
{
  for (bool Experiment : {false, true}) {
    SCOPED_TRACE(Experiment);
    Desk desk;
    Typing t(desk, settings(1));
    loadVoiceSettings(*t.form);
    t.on(wsEDITOR);
    ExperimentActive = Experiment;
    typeOnGrid(t, "ok.");
    EXPECT_EQ(t.spoken(), Experiment ? Said{} : Said{"ok. "});
    t.form->InsertWord("so");
    // "ok. " is four characters and "so" with the blank put after it three, so the caret stands at
    // 7.
    EXPECT_EQ(MainForm->TextEntry.EditorCaretPos, 7);
    const TPoint Origin = t.form->Editor->ClientOrigin();
    desk.click(Origin.X + 1, Origin.Y + 4); // before the first letter
    // Checks both ways: the click moves the caret away from 7 normally and must leave it there in
    // an experiment.
    EXPECT_EQ(t.form->Editor->SelStart() == 7, Experiment);
    ExperimentActive = false;
  }
}
