// What the suggestion buttons offer for a word being typed, on a small
// English folder whose dictionary holds words in two cases, as the shipped
// dictionaries do (hale and Hale).
#include "controls/IntIniFileItem.h"
#include "controls/KqEdit.h"
#include "language/ModelWriter.h"
#include "qw5/GridTestSupport.h"
#include "qw5/textentry/TextEntryValues.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <vector>

using lumivox::test::Desk;
using lumivox::test::Grid;
using lumivox::test::ProgramFolders;

namespace {

using Words = std::vector<AnsiString>;

const std::vector<std::pair<const char*, std::uint32_t>> Unigrams = {
    {".", 1},       {"the", 900}, {"they", 500}, {"then", 400},
    {"there", 300}, {"Hale", 50}, {"Haley", 40}, {"hello", 20},
};
const char* const Dictionary = "hale 10\r\nHale 11\r\nhaley 12\r\nHaley 13\r\nhall 14\r\n"
                               "halo 15\r\nhalt 16\r\nthick 17\r\n#\r\n";

struct Suggesting {
  Suggesting()
  {
    Words List;
    std::vector<lumivox::ModelCount> Counts;
    for (const auto& [Word, Count] : Unigrams) {
      Counts.push_back({static_cast<std::uint32_t>(List.size()), Count});
      List.push_back(Word);
    }
    folders.writeWorkFile("english/dict.factory", lumivox::dictFactoryText(List));
    folders.writeWorkFile("english/1gram.factory.compressed", lumivox::unigramFactoryText(Counts));
    folders.writeWorkFile("english/data2.kq", Dictionary);
    folders.writeWorkFile("english/ikkegodkendte.kq", "");
    Tprogram p;
    p.Language = English;
    p.Predictor = ptNORMAL;
    p.States[0] = lumivox::test::plainState();
    p.Layouts[0] = wsEDITOR;
    p.SaveProgram(u"small.qwl");
    form->LoadLayout("small.qwl");
    form->ChangeState(0, -1);
  }
  Words typed(const AnsiString& Text, int onButton)
  {
    form->SuggestionsOnWordButton->SetValue(onButton);
    form->Editor->SetText(Text);
    form->Editor->SetSelStart(static_cast<int>(Text.size()));
    form->Editor->SetShiftState(OFF);
    form->TextEntry.TextChanged = true;
    form->UpdatePredictions();
    Words W;
    for (int i = 0; i < onButton; ++i)
      W.push_back(suggestionAt(form->TextEntry.MLWSuggestions, i));
    return W;
  }

  ProgramFolders folders;
  Desk desk;
  Grid grid{desk};
  TMainForm* form = grid.form;
};

TEST(SuggestionList, AWordIsShownOnceAndTheFreedPlaceTakesTheNextWord)
{
  struct Case {
    const char* text;
    int onButton;
    Words shown;
  } cases[] = {
      // The predictor's Hale and Haley; the dictionary's hale, Hale, haley and
      // Haley are the same words.
      {"we met ha", 4, {"Hale", "Haley", "hall", "halo"}},
      {"we met hal", 5, {"Hale", "Haley", "hall", "halo", "halt"}},
      // A capital typed: every suggestion capitalised, still each once.
      {"we met Ha", 4, {"Hale", "Haley", "Hall", "Halo"}},
  };
  Suggesting s;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(s.typed(c.text, c.onButton), c.shown);
    // The long lists of the key buttons hold each word once too.
    Words seen;
    for (AnsiString w : s.form->TextEntry.Candidates.longNormal) {
      std::transform(w.begin(), w.end(), w.begin(), [](char ch) { return std::tolower(ch); });
      EXPECT_EQ(std::count(seen.begin(), seen.end(), w), 0) << w;
      seen.push_back(w);
    }
  }
}

TEST(SuggestionList, PunctuationTypedBeforeAWordLeavesItsSuggestions)
{
  Suggesting s;
  const Words plain = s.typed("so th", 4);
  ASSERT_EQ(plain, (Words{"the", "they", "then", "there"}));
  for (const char* text : {"so \"th", "so (th", "so 'th", "so -th", "so \"(th"}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(s.typed(text, 4), plain);
  }
  EXPECT_EQ(s.typed("so \"Th", 2), (Words{"The", "They"}));
  // The dictionary completes after the punctuation too.
  EXPECT_EQ(s.typed("so (thi", 1), (Words{"thick"}));
  // Only the punctuation typed: the words that may come next.
  EXPECT_EQ(s.typed("so \"", 2), s.typed("so ", 2));
}

} // namespace
