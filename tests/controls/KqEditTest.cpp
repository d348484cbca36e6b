/*
 * Checks what the editor does around a typed character: blanks at punctuation, the automatic
 * shift, correction of typos, learning of words and names, and the file name taken from the text.
 * An EditDesk joins one editor to a language and a small correction table and records its events
 * and what it learns. Characters go in through AddChar; one that ends a word leads to a
 * correction, or to learning and a word event, and a sentence end arms the shift. The state is
 * shared within one EditDesk, so each case builds its own.
 */
#include "controls/KqEdit.h"

#include "EditorFixture.h"
#include "controls/KqAutoCorrect.h"
#include "platform/vcl/Messages.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

using lumivox::test::Desk;
using lumivox::test::EditorLanguage;
using lumivox::test::EventLog;

// Language and corrector are members because the editor only gets pointers to them. The handlers
// capture this, so an object must not be copied or moved.
struct EditDesk {
  Desk desk;
  EditorLanguage language;
  TKqAutoCorrect corrector{nullptr};
  TKqEdit* edit = nullptr;
  EventLog events;
  std::vector<AnsiString> learnedWords;
  std::vector<AnsiString> learnedNames;

  EditDesk()
  {
    corrector.Language = &language.lang;
    // Read from a stream, so no table file is needed. "teh" and "adn" are the typos this editor
    // can correct.
    std::istringstream table("teh the\nadn and\n#\n");
    corrector.load(table);
    edit = desk.place<TKqEdit>(10, 10, 400, 200);
    edit->Language = &language.lang;
    edit->AutoCorrector = &corrector;
    events.listen(*edit);
    events.listenSentences(*edit);
    // Records the word and leaves Cancel alone, so learning goes ahead. The check makes sure that
    // the editor offers each word with Cancel still false; tests that want a refusal replace this
    // handler.
    edit->OnLearnWord = [this](TObject*, bool& Cancel, AnsiString& S) {
      EXPECT_FALSE(Cancel);
      learnedWords.push_back(S);
    };
    edit->OnLearnName = [this](TObject*, bool& Cancel, AnsiString& S) {
      EXPECT_FALSE(Cancel);
      learnedNames.push_back(S);
    };
  }
  // Puts the caret at the end, where typing goes on, and empties the log last so that it holds
  // only what the test itself causes.
  void start(const AnsiString& Text, Tshift Shift = OFF)
  {
    edit->SetText(Text);
    edit->SetSelStart(static_cast<int>(Text.size()));
    edit->SetShiftState(Shift);
    events.text.clear();
  }
  void typeChars(const AnsiString& Chars)
  {
    // Sends the bytes one by one, as typing would. The cast keeps bytes above 127 from becoming
    // negative numbers on the way.
    for (char c : Chars)
      edit->AddChar(static_cast<unsigned char>(c));
  }
};

} // namespace

// ---- Punctuation and the automatic shift ---------------------------------------------

TEST(TKqEdit, PunctuationGetsNoBlankBeforeAndOneAfter)
{
  struct Case {
    const char* what;
    bool autospace;
    AnsiString before;
    AnsiString typed;
    AnsiString after;
    Tshift shiftAfter;
    std::string events;
  };
  // For "word  " and a comma, both blanks go, the comma goes in and one blank follows: "word, ".
  // That added blank is what ends the word, so the dash and the case without autospace, which get
  // none, have no word event. Only sentence ends arm the shift and add a sentence event.
  const Case cases[] = {
      {"a full stop gets its blank and arms the shift", true, "Hi", ".", "Hi. ", ON,
       "shift char word sentence"},
      {"a comma takes the blank's place and is no sentence end", true, "word ", ",", "word, ", OFF,
       "char word"},
      {"every blank before the mark goes", true, "word  ", ",", "word, ", OFF, "char word"},
      {"a dash loses the blank before it and gets none", true, "word ", "-", "word-", OFF, "char"},
      {"without autospace punctuation goes in as typed", false, "word ", ",", "word ,", OFF,
       "char"},
      {"a question mark after a blank", true, "Hi ", "?", "Hi? ", ON, "shift char word sentence"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EditDesk d;
    d.edit->Autospace = c.autospace;
    d.start(c.before);
    d.typeChars(c.typed);
    EXPECT_EQ(d.edit->Text(), c.after);
    // The caret has to follow the added blank as well, or the next character would land in front
    // of it.
    EXPECT_EQ(d.edit->SelStart(), static_cast<int>(c.after.size()));
    EXPECT_EQ(d.edit->GetShiftState(), c.shiftAfter);
    EXPECT_EQ(d.events.text, c.events);
  }
}

TEST(TKqEdit, TheShiftIsArmedAtASentenceStartOnlyWhenAutoshiftIsOn)
{
  struct Case {
    const char* what;
    bool autoshift;
    AnsiString before;
    int caret;
    Tshift after;
  };
  // An empty text counts as a sentence start, but position 0 of "x" does not: there the text is
  // already begun.
  const Case cases[] = {
      {"after a sentence end and a blank", true, "Hi. ", 4, ON},
      {"after a word and a blank", true, "Hi ", 3, OFF},
      {"on an empty text", true, "", 0, ON},
      {"at the start of a text that is not empty", true, "x", 0, OFF},
      {"not without autoshift", false, "Hi. ", 4, OFF},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EditDesk d;
    d.edit->Autoshift = c.autoshift;
    d.edit->SetText(c.before);
    d.edit->SetSelStart(c.caret);
    // Set to OFF after the text and caret, so that an ON found below can only come from AfterChar,
    // which is called here without any character.
    d.edit->SetShiftState(OFF);
    d.edit->AfterChar();
    EXPECT_EQ(d.edit->GetShiftState(), c.after);
  }
}

// ---- Correction and learning -------------------------------------------------------------

TEST(TKqEdit, ACorrectedWordKeepsItsCapitalAndIsNeitherLearnedNorReported)
{
  struct Case {
    const char* what;
    AnsiString typed;
    AnsiString after;
  };
  // The table holds lower case only, so the capital of "Teh" has to be carried over to "The". With
  // a full stop the word is corrected, the stop stays behind it and the blank is added: "one the.
  // ".
  const Case cases[] = {
      {"lower case", "one teh ", "one the "},
      {"a capital is kept", "one Teh ", "one The "},
      {"a correction before a full stop", "one teh.", "one the. "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EditDesk d;
    d.start("");
    d.typeChars(c.typed);
    EXPECT_EQ(d.edit->Text(), c.after);
    EXPECT_EQ(d.edit->SelStart(), static_cast<int>(c.after.size()));
    // Had the typo been learned before it was corrected, it would count as a known word from then
    // on.
    EXPECT_TRUE(d.learnedWords.empty());
    EXPECT_EQ(d.language.lang.userdict.find("teh"), Dunknown);
  }
}

TEST(TKqEdit, ACorrectionBeforeASentenceEndLeavesTheShiftArmed)
{
  EditDesk d;
  d.start("one teh");
  d.edit->AddChar('.');
  EXPECT_EQ(d.edit->Text(), "one the. ");
  EXPECT_EQ(d.edit->GetShiftState(), ON);
  // Typing a letter proves that the shift is really in force: replacing the word after the full
  // stop was typed must not have used it up.
  d.edit->AddChar('y');
  EXPECT_EQ(d.edit->Text(), "one the. Y");
}

TEST(TKqEdit, TheCorrectionReportsItsOwnCharacterButNoWord)
{
  EditDesk d;
  d.start("one teh");
  d.edit->AddChar(' ');
  EXPECT_EQ(d.edit->Text(), "one the ");
  // The blank, then the replaced word's own character report; no word end.
  EXPECT_EQ(d.events.text, "char char");
}

TEST(TKqEdit, AnUnknownWordIsLearnedUnlessTheHookCancels)
{
  {
    // Each block has its own desk, since a word learned in one would be known in the next.
    EditDesk d;
    d.start("one Zork");
    d.edit->AddChar(' ');
    // A capital after a word makes a name; the name is then known.
    EXPECT_EQ(d.learnedNames, std::vector<AnsiString>{"Zork"});
    EXPECT_TRUE(d.learnedWords.empty());
    EXPECT_EQ(d.events.text, "char word");
  }
  {
    EditDesk d;
    d.start("one zork");
    d.edit->AddChar(' ');
    // A lower-case word goes to the word hook and into the user dictionary, while "Zork" above
    // went to the name hook and not to this one.
    EXPECT_EQ(d.learnedWords, std::vector<AnsiString>{"zork"});
    EXPECT_NE(d.language.lang.userdict.find("zork"), Dunknown);
    EXPECT_EQ(d.events.text, "char word");
  }
  {
    EditDesk d;
    // Takes the place of the recording handler. Cancelling has two effects: the word stays out of
    // the dictionary and its word event is left out.
    d.edit->OnLearnWord = [](TObject*, bool& Cancel, AnsiString&) { Cancel = true; };
    d.start("one zork");
    d.edit->AddChar(' ');
    EXPECT_EQ(d.language.lang.userdict.find("zork"), Dunknown);
    EXPECT_EQ(d.events.text, "char"); // a cancelled word is not reported either
  }
  {
    EditDesk d;
    d.start("one you");
    d.edit->AddChar(' ');
    EXPECT_TRUE(d.learnedWords.empty()); // known
    EXPECT_EQ(d.events.text, "char word");
  }
}

TEST(TKqEdit, ACapitalAfterAWordOrDelimiterIsLearnedAsAName)
{
  struct Case {
    const char* what;
    AnsiString text;
    bool learned;
  };
  // A capital tells of a name only where the grammar does not ask for one, so "Anna" counts after
  // a word or a bracket but not at the start of the text or a sentence. "Paris" is already known
  // in this spelling and is not learned again.
  const Case cases[] = {
      {"after a word", "I met Anna ", true},        {"after a delimiter", "met (Anna ", true},
      {"at the start of the text", "Anna ", false}, {"after a sentence end", "Hi. Anna ", false},
      {"known written so", "met Paris ", false},    {"lower case", "met anna ", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EditDesk d;
    d.edit->Autoreplace = false;
    d.edit->SetText(c.text);
    d.edit->SetSelStart(static_cast<int>(c.text.size()));
    // Called directly, with the caret behind the blank that follows the word, as it stands when a
    // word has just been ended.
    EXPECT_EQ(d.edit->lookfornamesandadd(), c.learned);
    // Looks the name up with its case, and finds it only in the rows where the call learned it.
    EXPECT_EQ(d.language.lang.findwordnoaddwithcase("Anna") != Dunknown, c.learned);
    EXPECT_EQ(d.learnedNames.size(), c.learned ? 1u : 0u);
  }
}

TEST(TKqEdit, ACancelledNameIsNotLearned)
{
  EditDesk d;
  d.edit->OnLearnName = [](TObject*, bool& Cancel, AnsiString&) { Cancel = true; };
  d.edit->SetText("I met Anna ");
  d.edit->SetSelStart(11);
  EXPECT_FALSE(d.edit->lookfornamesandadd());
  EXPECT_EQ(d.language.lang.findwordnoaddwithcase("Anna"), Dunknown);
}

// ---- File names --------------------------------------------------------------------------

TEST(TKqEdit, GenerateFilenameTakesTheFirstPhraseOfAnUntitledDocument)
{
  struct Case {
    const char* what;
    AnsiString filename;
    AnsiString text;
    AnsiString expected;
  };
  const AnsiString Sixty(60, 'x');
  // In the second row the line breaks are skipped, the phrase runs up to the full stop and the
  // blank in front is trimmed. Text without a usable phrase falls back to the untitled name. Sixty
  // characters are cut to 51.
  const Case cases[] = {
      {"up to the first separator", kUntitledFilename, "K\xE6re Hans, tak", "K\xE6re Hans"},
      {"leading breaks skipped, blanks trimmed", kUntitledFilename, "\n\n Brev til Ole. Mere",
       "Brev til Ole"},
      {"separators only", kUntitledFilename, "..!\n", kUntitledFilename},
      {"an empty text", kUntitledFilename, "", kUntitledFilename},
      {"a named document keeps its name", "rapport", "Hej du", "rapport"},
      {"at most 51 characters", kUntitledFilename, Sixty, AnsiString(51, 'x')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EditDesk d;
    d.edit->SetFilename(c.filename);
    d.edit->SetText(c.text);
    EXPECT_EQ(d.edit->GenerateFilename(), c.expected);
    // The name is only proposed: the document keeps its own until SetFilename is called.
    EXPECT_EQ(d.edit->Filename(), c.filename);
  }
}

TEST(TKqEdit, GenerateFilenameNeverSplitsATwoByteCharacter)
{
  lumivox::test::CodePageInForce sjis(lumivox::CP_SHIFTJIS);
  EditDesk d;
  // "\x83\x5C" has a trail byte that reads as a backslash; fifty bytes of
  // "a" then a two-byte character across the 51-byte limit.
  d.edit->SetText("\x83\x5C"
                  "b.c");
  EXPECT_EQ(d.edit->GenerateFilename(), "\x83\x5C"
                                        "b");
  // Fifty bytes and a two-byte character make 52, one over the limit. Cutting at 51 would leave a
  // lone lead byte, so the whole character goes and 50 remain.
  d.edit->SetText(AnsiString(50, 'a') + "\x82\xA0"
                                        "z");
  EXPECT_EQ(d.edit->GenerateFilename(), AnsiString(50, 'a'));
}

TEST(TKqEdit, SetFilenameAlwaysReports)
{
  EditDesk d;
  int changes = 0;
  d.edit->OnFilenameChange = [&](TObject*) { ++changes; };
  d.edit->SetFilename("brev");
  // The same name again still raises the event, so a handler cannot take a call as proof that the
  // name is different.
  d.edit->SetFilename("brev");
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(d.edit->Filename(), "brev");
}

TEST(TKqEdit, ThePointerEnteringAndLeavingReachesItsOwnEvents)
{
  EditDesk d;
  std::string seen;
  d.edit->OnMouseEnter = [&](TObject*) { seen += "enter "; };
  d.edit->OnMouseLeave = [&](TObject*) { seen += "leave"; };
  d.desk.moveTo(d.edit);
  // The editor covers 10 to 410 across and 10 to 210 down, so this point is outside it and the
  // move counts as leaving.
  d.desk.moveTo(700, 700);
  EXPECT_EQ(seen, "enter leave");
}
