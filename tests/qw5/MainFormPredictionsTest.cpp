// The word suggestions and predicted letters of the main window, on a small
// English folder of our own: a word list with counts, a dictionary and a
// list of words never to suggest.
#include "GridTestSupport.h"
#include "controls/IntIniFileItem.h"
#include "controls/KqEdit.h"
#include "controls/KqEditField.h"
#include "language/ModelWriter.h"
#include "platform/os/Files.h"
#include "qw5/textentry/TextEntryValues.h"

#include <gtest/gtest.h>

#include <vector>

using lumivox::test::Desk;
using lumivox::test::Grid;
using lumivox::test::ProgramFolders;

namespace {

using Words = std::vector<AnsiString>;

// The word model: ids in list order, the counts of the unigram table.
const std::vector<std::pair<const char*, std::uint32_t>> Unigrams = {
    {".", 1},     {"the", 900},  {"they", 500}, {"then", 400}, {"there", 300}, {"this", 200},
    {"tie", 150}, {"damn", 800}, {"darn", 100}, {"dance", 90}, {"hello", 50},  {"Paris", 40},
};
// After "hello": the, damn, darn, dance (ids 1, 7, 8, 9 after id 10).
const lumivox::BigramContext AfterHello{10, {{1, 5}, {7, 4}, {8, 3}, {9, 2}}};
// The dictionary: words and their numbers, as "data2.kq" holds them.
const char* const Dictionary =
    "thick 10\r\nthin 11\r\nthis 12\r\ntick 13\r\ndamned 14\r\ndamp 15\r\n"
    "dark 16\r\ndarling 17\r\nparis 18\r\n#\r\n";

void writeSmallEnglish(const ProgramFolders& Folders, const std::string& NotApproved)
{
  Words List;
  std::vector<lumivox::ModelCount> Counts;
  for (const auto& [Word, Count] : Unigrams) {
    Counts.push_back({static_cast<std::uint32_t>(List.size()), Count});
    List.push_back(Word);
  }
  Folders.writeWorkFile("english/dict.factory", lumivox::dictFactoryText(List));
  Folders.writeWorkFile("english/1gram.factory.compressed", lumivox::unigramFactoryText(Counts));
  Folders.writeWorkFile("english/2gram.factory.compressed2",
                        lumivox::bigramFactoryBytes(List, {AfterHello}));
  Folders.writeWorkFile("english/data2.kq", Dictionary);
  Folders.writeWorkFile("english/ikkegodkendte.kq", NotApproved);
}

void saveLayout(Tpredictor Predictor, Twindowstate Kind)
{
  Tprogram p;
  p.Language = English;
  p.Predictor = Predictor;
  p.States[0] = lumivox::test::plainState();
  p.Layouts[0] = Kind;
  p.SaveProgram(u"small.qwl");
}

// The main window on the small folder, its first state shown.
struct Suggesting {
  explicit Suggesting(Tpredictor Predictor = ptNORMAL, Twindowstate Kind = wsEDITOR,
                      const std::string& NotApproved = "DAMN\r\n")
  {
    writeSmallEnglish(folders, NotApproved);
    saveLayout(Predictor, Kind);
    form->LoadLayout("small.qwl");
    form->ChangeState(0, -1);
  }
  // The text as the user left it, the caret at its end, then the update a
  // press that changed the text runs.
  void typed(const AnsiString& Text, Tshift Shift = OFF)
  {
    form->Editor->SetText(Text);
    form->Editor->SetSelStart(static_cast<int>(Text.size()));
    form->Editor->SetShiftState(Shift);
    MainForm->TextEntry.TextChanged = true;
    form->UpdatePredictions();
  }
  static Words shown(const std::map<int, AnsiString>& Map, int n)
  {
    Words W;
    for (int i = 0; i < n; ++i)
      W.push_back(suggestionAt(Map, i));
    return W;
  }

  ProgramFolders folders;
  Desk desk;
  Grid grid{desk};
  TMainForm* form = grid.form;
};

TEST(UpdatePredictions, SuggestionsFollowTheTextTheShiftAndTheDictionary)
{
  struct Case {
    const char* what;
    const char* text;
    int onButton;
    Words mlw;
    Tshift shiftAfter;
  } cases[] = {
      // Nothing typed: the predictor's words, best first, capitalised at the
      // start ("damn", the second, is never offered).
      {"an empty text", "", 3, {"The", "They", "Then"}, ON},
      {"after a sentence end", "hello. ", 3, {"The", "They", "Then"}, ON},
      // After "hello" its followers come first.
      {"inside a sentence", "hello ", 3, {"the", "darn", "dance"}, OFF},
      // A word being typed: its completions, then the dictionary's.
      {"a word begun", "hello th", 4, {"the", "they", "then", "there"}, OFF},
      {"a capital begun", "hello Th", 2, {"The", "They"}, OFF},
      {"the predictor short of words", "hello thi", 3, {"this", "thick", "thin"}, OFF},
      {"more places than words", "hello thi", 5, {"this", "thick", "thin", "", ""}, OFF},
      // "damn" is in the list, in capitals: never offered, in any case.
      {"a word never to suggest", "hello da", 4, {"darn", "dance", "damned", "damp"}, OFF},
      {"never to suggest, capitalised", "Da", 3, {"Darn", "Dance", "Damned"}, OFF},
      // The dictionary is compared with the lower-cased suggestions.
      {"a name in both", "hello Pa", 2, {"Paris", ""}, OFF},
      {"no suggestions wanted", "hello th", 0, {}, OFF},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Suggesting s;
    s.form->SuggestionsOnWordButton->SetValue(c.onButton);
    s.typed(c.text);
    EXPECT_EQ(Suggesting::shown(MainForm->TextEntry.MLWSuggestions, c.onButton), c.mlw);
    EXPECT_EQ(s.form->Editor->GetShiftState(), c.shiftAfter);
    for (const auto& [n, w] : MainForm->TextEntry.T9AndNormalSuggestions) {
      EXPECT_NE(w, "damn") << n;
      EXPECT_NE(w, "Damn") << n;
    }
  }
}

TEST(UpdatePredictions, AWordNeverToSuggestIsLeftOutOfTheDictionarysWordsToo)
{
  Suggesting s(ptNORMAL, wsEDITOR, "DAMN\r\nDamp\r\n");
  s.form->SuggestionsOnWordButton->SetValue(4);
  s.typed("hello da");
  EXPECT_EQ(Suggesting::shown(MainForm->TextEntry.MLWSuggestions, 4),
            (Words{"darn", "dance", "damned", "dark"}));
}

TEST(UpdatePredictions, TheKeySuggestionsHoldTheTypedLengthOnly)
{
  struct Case {
    const char* what;
    Tpredictor predictor;
    const char* text;
    Words t9;
    Words t9AndNormal;
  } cases[] = {
      // With the letters themselves as keys only the word itself has its key
      // and length; it stands in both halves of the long list.
      {"the ordinary keyboard", ptNORMAL, "hello tie", {"tie", "", ""}, {"tie", "tie"}},
      {"no word of that length", ptNORMAL, "hello thi", {"", "", ""}, {"this", "thick", "thin"}},
      // Six keys: t-h-d types the key of "the" and "tie" (t/h/e and t/i/e share keys).
      {"six keys", ptAMB6BUTTONS, "hello thd", {"the", "tie", ""}, {}},
      {"no word begun", ptNORMAL, "hello ", {"", "", ""}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Suggesting s(c.predictor);
    s.form->SuggestionsOnWordButton->SetValue(3);
    s.typed(c.text);
    EXPECT_EQ(Suggesting::shown(MainForm->TextEntry.T9Suggestions, 3), c.t9);
    if (!c.t9AndNormal.empty()) {
      Words Long;
      for (const auto& [n, w] : MainForm->TextEntry.T9AndNormalSuggestions) {
        EXPECT_EQ(n, static_cast<int>(Long.size())); // numbered without gaps
        Long.push_back(w);
      }
      EXPECT_EQ(Long, c.t9AndNormal);
    }
  }
}

TEST(UpdatePredictions, AnUnchangedTextLeavesTheListsAndRecomputesTheLetters)
{
  Suggesting s;
  s.form->SuggestionsOnWordButton->SetValue(2);
  s.typed("hello th");
  const Words Before = Suggesting::shown(MainForm->TextEntry.MLWSuggestions, 2);
  ASSERT_EQ(Before, (Words{"the", "they"}));
  // A caret step or a deletion by an event: no text change, the lists stay.
  s.form->Editor->SetText("hello da");
  s.form->Editor->SetSelStart(8);
  MainForm->TextEntry.TextChanged = false;
  s.form->UpdatePredictions();
  EXPECT_EQ(Suggesting::shown(MainForm->TextEntry.MLWSuggestions, 2), Before);
  // The letters follow the text all the same.
  EXPECT_EQ(MainForm->TextEntry.PredictedLetters.substr(0, 3),
            "mrn"); // damn, darn, dance, by their counts
  // The next change recomputes.
  MainForm->TextEntry.TextChanged = true;
  s.form->UpdatePredictions();
  EXPECT_EQ(Suggesting::shown(MainForm->TextEntry.MLWSuggestions, 2), (Words{"darn", "dance"}));
}

TEST(UpdatePredictions, ASelectionAsksForTheSuggestionsOfAnEmptyText)
{
  Suggesting s;
  s.form->SuggestionsOnWordButton->SetValue(2);
  s.form->Editor->SetText("hello th");
  s.form->Editor->SetSelStart(0);
  s.form->Editor->SetSelLength(5);
  s.form->Editor->SetShiftState(OFF);
  MainForm->TextEntry.TextChanged = true;
  s.form->UpdatePredictions();
  // The text before the caret is empty: a sentence start, shift on.
  EXPECT_EQ(Suggesting::shown(MainForm->TextEntry.MLWSuggestions, 2), (Words{"The", "They"}));
}

TEST(UpdatePredictions, WindowKindsWithoutATextControlOfferNothing)
{
  struct Case {
    Twindowstate kind;
    bool offers;
  } cases[] = {{wsEDITOR, true}, {wsINPUT, true}, {wsMAILLIST, false}, {wsCONFIG, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    Suggesting s(ptNORMAL, c.kind);
    s.form->SuggestionsOnWordButton->SetValue(2);
    TKqEditField* In = s.form->Input;
    In->SetText("hello th");
    In->SetSelStart(8);
    s.typed("hello da");
    const Words Expected = !c.offers           ? Words{"", ""}
                           : c.kind == wsINPUT ? Words{"the", "they"}
                                               : Words{"darn", "dance"};
    EXPECT_EQ(Suggesting::shown(MainForm->TextEntry.MLWSuggestions, 2), Expected);
    EXPECT_EQ(MainForm->TextEntry.PredictedLetters.empty(), !c.offers);
  }
}

TEST(UpdatePredictions, JapaneseTextKeepsTheListsAndStillPredictsLetters)
{
  Suggesting s;
  s.form->SuggestionsOnWordButton->SetValue(2);
  s.typed("hello th");
  s.form->Editor->LanguageCode = LC_JAP;
  s.typed("hello da");
  EXPECT_EQ(Suggesting::shown(MainForm->TextEntry.MLWSuggestions, 2), (Words{"the", "they"}));
  EXPECT_FALSE(MainForm->TextEntry.PredictedLetters.empty());
}

TEST(UpdatePredictions, ALargerCountLeftFromBeforeStaysBehindTheShownOnes)
{
  Suggesting s;
  s.form->SuggestionsOnWordButton->SetValue(4);
  s.typed("hello th");
  s.form->SuggestionsOnWordButton->SetValue(2);
  s.typed("hello da");
  EXPECT_EQ(Suggesting::shown(MainForm->TextEntry.MLWSuggestions, 4),
            (Words{"darn", "dance", "then", "there"}));
  EXPECT_EQ(SuggestionListText(MainForm->TextEntry.MLWSuggestions, 2), "darn\r\ndance");
}

TEST(SuggestionsOnWordButton, IsHeldToTheHundredTheListsCanHold)
{
  struct Case {
    const char* stored;
    int loaded;
  } cases[] = {{"8", 8}, {"100", 100}, {"101", 100}, {"5000", 100}, {"-3", 0}, {"0", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    Suggesting s;
    s.folders.writeProgramFile("Qw5.ini", std::string("[General]\r\nSuggestionsOnWordButton=") +
                                              c.stored + "\r\n");
    s.form->SuggestionsOnWordButton->Load();
    EXPECT_EQ(s.form->SuggestionsOnWordButton->Default, c.loaded);
    // Every press goes on working: the lists are filled without a failed check.
    EXPECT_NO_THROW(s.typed("hello th"));
    EXPECT_GE(MainForm->TextEntry.MLWSuggestions.size(), static_cast<std::size_t>(c.loaded));
  }
  Suggesting s;
  s.form->SuggestionsOnWordButton->SetValue(250);
  EXPECT_EQ(s.form->SuggestionsOnWordButton->Default, 100);
  s.form->SuggestionsOnWordButton->SetValue(-1);
  EXPECT_EQ(s.form->SuggestionsOnWordButton->Default, 0);
}

} // namespace
