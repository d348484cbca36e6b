/*
 * Checks how TUCEdit makes a file name from its text and how it passes events on to its hooks.
 * Each test places the edit on a Desk, sets text or hooks, then calls the method or moves the
 * pointer. A name given by SetFilename wins over one made from the text.
 */
#include "controls/UCEdit.h"

#include "support/Desk.h"

#include <gtest/gtest.h>

TEST(TUCEdit, GenerateFilenameReadsTheWideTextUpToTheFirstSeparator)
{
  struct Case {
    const char* what;
    WideString text;
    AnsiString expected;
  };
  // Separators at the front are skipped, so the newline before Brev ends nothing. U+012C has the
  // low byte 2C, a comma, yet it gives a ? because it has no Latin-1 form.
  const Case cases[] = {
      {"the first phrase, blanks kept", u"\n Brev til Ole. Mere", " Brev til Ole"},
      {"Latin-1 letters come through", u"K\u00e6re Hans, tak", "K\xE6re Hans"},
      {"a character whose low byte is a comma is no separator", u"a\u012Cb.c", "a?b"},
      {"separators only", u"..\n", kUntitledFilename},
      {"an empty text", u"", kUntitledFilename},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    lumivox::test::Desk desk;
    auto* edit = desk.place<TUCEdit>(0, 0, 200, 24);
    edit->SetText(c.text);
    EXPECT_EQ(edit->GenerateFilename(), c.expected);
  }
}

TEST(TUCEdit, ItKeepsItsNameAndAsksItsHooksWithCancelPresetFalse)
{
  lumivox::test::Desk desk;
  auto* edit = desk.place<TUCEdit>(0, 0, 200, 24);
  EXPECT_EQ(edit->Filename(), kUntitledFilename);
  int changes = 0;
  edit->OnFilenameChange = [&](TObject*) { ++changes; };
  edit->SetFilename("rapport");
  edit->SetText(u"Hej du");
  EXPECT_EQ(edit->GenerateFilename(), "rapport");
  EXPECT_EQ(changes, 1);

  edit->OnLearnWord = [](TObject*, bool& Cancel, AnsiString& S) {
    EXPECT_FALSE(Cancel);
    Cancel = S == "no";
  };
  // Starts as true, so the hook can see false only if LearnWord resets it first.
  bool cancel = true;
  AnsiString word = "no";
  edit->LearnWord(cancel, word);
  EXPECT_TRUE(cancel);
  cancel = true;
  AnsiString name = "Anna";
  edit->LearnName(cancel, name); // no hook: nothing stops it
  EXPECT_FALSE(cancel);
}

TEST(TUCEdit, ThePointerEnteringAndLeavingReachesItsOwnEvents)
{
  lumivox::test::Desk desk;
  auto* edit = desk.place<TUCEdit>(10, 10, 200, 24);
  std::string seen;
  edit->OnMouseEnter = [&](TObject*) { seen += "enter "; };
  edit->OnMouseLeave = [&](TObject*) { seen += "leave"; };
  desk.moveTo(edit);
  desk.moveTo(700, 700);
  EXPECT_EQ(seen, "enter leave");
}
