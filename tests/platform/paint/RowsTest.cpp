/*
 * Checks that a memo which has already laid out its text ends up, after an edit, with the same
 * rows as a new memo of the same size given the resulting text. Rows are compared as pairs of
 * start and end offsets. The first test walks through chosen edits, the second makes 300
 * pseudo-random ones on a single memo, and the third changes the width of the box instead of the
 * text.
 */
#include "Desk.h"
#include "platform/vcl/StdCtrls.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

using Layout = std::vector<std::pair<int, int>>;

// Copies the offsets out of the memo, so a layout can still be compared after the memo was resized
// or deleted.
Layout layoutOf(TMemo& M)
{
  Layout Out;
  for (const auto& R : M.rows())
    Out.emplace_back(R.start, R.end);
  return Out;
}

// The rows a memo of the same size lays out for the text from nothing.
Layout freshLayout(lumivox::test::Desk& D, const TMemo& Like, const AnsiString& Text)
{
  // The helper memo is deleted again before returning; otherwise the random test would leave 300
  // of them on its desk.
  auto* Fresh = D.place<TMemo>(0, 400, Like.Width(), Like.Height());
  Fresh->SetText(Text);
  Layout L = layoutOf(*Fresh);
  delete Fresh;
  return L;
}

// Gives the edits one of each thing to aim at: wrapped rows, a line break, a very long word and an
// empty line. The first paragraph is 12 sentences of 64 characters, 768 in all, so the fixed
// offsets 200, 300, 500 and 700 used below fall inside it.
AnsiString longText()
{
  const AnsiString Sentence = "We are having fish for dinner tonight, and my sister is coming. ";
  AnsiString T;
  for (int i = 0; i < 12; ++i)
    T += Sentence;
  T += "\r\nA second paragraph with an extraordinarilylongwordthatwillnotfitontoonerow in it.";
  T += "\r\n\r\n";
  for (int i = 0; i < 6; ++i)
    T += Sentence;
  return T;
}

// Inserts when Count is 0, deletes when With is empty and replaces otherwise. The start is set
// before the length because the length counts from it.
void replaceAt(TMemo& M, int At, int Count, const AnsiString& With)
{
  M.SetSelStart(At);
  M.SetSelLength(Count);
  M.SetSelText(With);
}

// A row starting at or after From, not the first.
int rowStartAfter(TMemo& M, int From)
{
  // The row at offset 0 is passed over because no row comes before it, and the callers want a row
  // whose predecessor the edit can affect. If no row qualifies, From itself is returned.
  for (const auto& R : M.rows())
    if (R.start >= From && R.start > 0)
      return R.start;
  return From;
}

TEST(Rows, AnEditLaysOutTheRowsAFreshMemoWouldLayOut)
{
  struct Case {
    const char* what;
    std::function<void(TMemo&)> edit;
  };
  const Case cases[] = {
      {"a letter at the end",
       [](TMemo& M) { replaceAt(M, static_cast<int>(M.Text().size()), 0, "x"); }},
      {"a letter at the start", [](TMemo& M) { replaceAt(M, 0, 0, "x"); }},
      {"a word in the middle of the first paragraph",
       [](TMemo& M) { replaceAt(M, 200, 0, "inserted words "); }},
      {"a long word at a row's start",
       [](TMemo& M) { replaceAt(M, rowStartAfter(M, 100), 0, "Supercalifragilistic"); }},
      {"the first word of a row shortened so it fits the row before",
       [](TMemo& M) { replaceAt(M, rowStartAfter(M, 100), 3, ""); }},
      {"the blank before a row's start taken away",
       [](TMemo& M) { replaceAt(M, rowStartAfter(M, 100) - 1, 1, ""); }},
      {"a blank put into a word wider than the box",
       [](TMemo& M) { replaceAt(M, static_cast<int>(M.Text().find("fitonto")) + 3, 0, " "); }},
      {"a letter inside the word wider than the box",
       [](TMemo& M) {
         replaceAt(M, static_cast<int>(M.Text().find("extraordinarily")) + 2, 0, "q");
       }},
      {"a line break put into a paragraph", [](TMemo& M) { replaceAt(M, 300, 0, "\r\n"); }},
      {"a line break taken away",
       [](TMemo& M) { replaceAt(M, static_cast<int>(M.Text().find("\r\n")), 2, ""); }},
      {"the empty line taken away",
       [](TMemo& M) { replaceAt(M, static_cast<int>(M.Text().find("\r\n\r\n")), 2, ""); }},
      {"a break at the very end", [](TMemo& M) { M.SetText(M.Text() + "\r\n"); }},
      {"a whole paragraph selected and replaced",
       [](TMemo& M) {
         // The search for the break starts at From, so the count reaches to the end of this
         // paragraph and leaves its line break standing.
         const int From = static_cast<int>(M.Text().find("A second"));
         replaceAt(M, From, static_cast<int>(M.Text().find("\r\n", From)) - From, "short");
       }},
      {"the text set anew with one letter changed in the middle",
       [](TMemo& M) {
         AnsiString T = M.Text();
         // Picks a letter that differs from the one there, so the text does change while its
         // length stays the same.
         T[400] = T[400] == 'e' ? 'E' : 'e';
         M.SetText(T);
       }},
      {"several edits before one layout",
       [](TMemo& M) {
         // The test reads no rows between these edits. Each offset applies to the text as already
         // changed: 4 characters come in, 4 go out, and 700 is again the place it was at the
         // start.
         replaceAt(M, 500, 0, "one ");
         replaceAt(M, 50, 4, "");
         replaceAt(M, 700, 0, "\r\n");
       }},
      {"everything taken away", [](TMemo& M) { M.SetText(""); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    lumivox::test::Desk desk;
    auto* memo = desk.place<TMemo>(10, 10, 300, 200);
    memo->SetText(longText());
    ASSERT_GT(memo->rows().size(), 20u); // laid out before the change
    c.edit(*memo);
    EXPECT_EQ(layoutOf(*memo), freshLayout(desk, *memo, memo->Text()));
  }
}

TEST(Rows, RandomEditsKeepTheRowsOfAFreshLayout)
{
  // Letters, blanks and breaks typed, deleted and replaced anywhere, each
  // laid out at once, as a gaze user's letters are.
  lumivox::test::Desk desk;
  auto* memo = desk.place<TMemo>(10, 10, 220, 200);
  memo->SetText(longText());
  // The fixed seed repeats the same edits on each run, so a step number in a failure can be
  // reached again.
  std::mt19937 Random(43);
  const char* Pieces[] = {"a", " ", "\r\n", "word ", "ab", "  ", "longerwordwithoutablank"};
  for (int Step = 0; Step < 300; ++Step) {
    const int N = static_cast<int>(memo->Text().size());
    // N + 1 lets the edit fall at the very end of the text. With N = 10, At runs from 0 to 10; at
    // 9 the count is cut to at most 1, and at 10 to 0.
    const int At = static_cast<int>(Random() % unsigned(N + 1));
    const int Count = std::min(N - At, static_cast<int>(Random() % 4));
    const AnsiString With = Random() % 3 == 0 ? AnsiString() : AnsiString(Pieces[Random() % 7]);
    replaceAt(*memo, At, Count, With);
    SCOPED_TRACE("step " + std::to_string(Step) + " at " + std::to_string(At));
    // Stops at the first difference, as later steps would start from rows that are already wrong.
    ASSERT_EQ(layoutOf(*memo), freshLayout(desk, *memo, memo->Text()));
  }
}

TEST(Rows, AWiderBoxLaysTheTextOutAnew)
{
  lumivox::test::Desk desk;
  auto* memo = desk.place<TMemo>(10, 10, 200, 200);
  memo->SetText(longText());
  const Layout Narrow = layoutOf(*memo);
  // The text is untouched, so the new width alone has to make the memo give up the rows it laid
  // out before.
  memo->SetBounds(10, 10, 400, 200);
  EXPECT_LT(memo->rows().size(), Narrow.size());
  EXPECT_EQ(layoutOf(*memo), freshLayout(desk, *memo, memo->Text()));
}

} // namespace
