/*
 * Checks the text model of memos and edits: editing through the line list, wrapping into rows,
 * caret movement, the clipboard and wide text. Lines are what the text's CR LF breaks separate,
 * while rows are what wrapping makes of them, so one line may span several rows. The tests drive a
 * control both from code and by keys sent through the desk, then compare its text, positions and
 * rows. The clipboard is shared beyond a single desk, so the test that uses it empties it at the
 * end.
 */
#include "Desk.h"
#include "platform/backend/Clipboard.h"
#include "platform/vcl/Canvas.h"
#include "platform/vcl/Keys.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/TntStdCtrls.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

namespace {

TEST(TMemo, LinesEditTheTextTheWayTheLineListOfAMemoDoes)
{
  struct Case {
    const char* what;
    const char* text;
    std::function<void(TStrings&)> edit;
    const char* after;
    int count;
  };
  // The cases pin down how the final break behaves. Adding to "a" gives no break at the end, while
  // adding to "a\r\n" or to an empty memo leaves one. A final break does not count as a further
  // line: "a\r\nx\r\n" has two.
  const Case cases[] = {
      {"add to an empty memo", "", [](TStrings& L) { L.Add("x"); }, "x\r\n", 1},
      {"add after a line without a break", "a", [](TStrings& L) { L.Add("x"); }, "a\r\nx", 2},
      {"add after a line with a break", "a\r\n", [](TStrings& L) { L.Add("x"); }, "a\r\nx\r\n", 2},
      {"insert before the first line", "a\r\nb", [](TStrings& L) { L.Insert(0, "x"); },
       "x\r\na\r\nb", 3},
      {"delete a middle line", "a\r\nb\r\nc", [](TStrings& L) { L.Delete(1); }, "a\r\nc", 2},
      {"delete the last line", "a\r\nb", [](TStrings& L) { L.Delete(1); }, "a\r\n", 1},
      {"replace a line", "a\r\nb", [](TStrings& L) { L.SetStrings(1, "bee"); }, "a\r\nbee", 2},
      {"clear", "a\r\nb", [](TStrings& L) { L.Clear(); }, "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    lumivox::test::Desk desk;
    auto* memo = desk.place<TMemo>(10, 10, 200, 100);
    memo->SetText(c.text);
    int changes = 0;
    // Attached after SetText, so that only the edit under test is counted.
    memo->OnChange = [&](TObject*) { ++changes; };
    c.edit(*memo->Lines());
    EXPECT_EQ(memo->Text(), c.after);
    EXPECT_EQ(memo->Lines()->Count(), c.count);
    // One edit raises OnChange once however much text it moves, and an edit that left the text as
    // it was would raise none.
    EXPECT_EQ(changes, AnsiString(c.text) == c.after ? 0 : 1);
  }
}

TEST(TMemo, TheCaretIsScrolledIntoViewAndReturnStartsALine)
{
  lumivox::test::Desk desk;
  auto* memo = desk.place<TMemo>(10, 10, 200, 60);
  AnsiString Text;
  for (int i = 0; i < 30; ++i)
    Text += "line " + IntToStr(i) + "\r\n";
  memo->SetText(Text);
  const int Page = memo->linesPerPage();
  ASSERT_LT(Page, 30);
  memo->SetSelStart(memo->lineStart(25));
  EXPECT_EQ(memo->Perform(EM_GETFIRSTVISIBLELINE, 0, 0), 0); // code moves no view
  memo->Perform(EM_SCROLLCARET, 0, 0);
  EXPECT_EQ(memo->Perform(EM_GETFIRSTVISIBLELINE, 0, 0), 25 - Page + 1);
  memo->SetFocus();
  memo->SetCaretPos(TPoint{4, 2});
  desk.key(VK_RETURN);
  EXPECT_EQ(memo->Lines()->Get(2), "line");
  EXPECT_EQ(memo->Lines()->Get(3), " 2");
  EXPECT_EQ(memo->CaretPos(), (TPoint{0, 3}));
}

TEST(TMemo, ALongLineWrapsAtBlanksIntoRowsWhileLinesKeepsOneLine)
{
  lumivox::test::Desk desk;
  auto* memo = desk.place<TMemo>(10, 10, 120, 200);
  const AnsiString Text = "the quick brown fox jumps over the lazy dog again and again";
  memo->SetText(Text);
  EXPECT_EQ(memo->Lines()->Count(), 1);
  const auto& Rows = memo->rows();
  ASSERT_GT(Rows.size(), 2u);
  EXPECT_EQ(memo->Perform(EM_GETLINECOUNT, 0, 0), static_cast<LRESULT>(Rows.size()));
  TCanvas Measure;
  // Measuring needs the memo's own font, or the widths would not match those the wrapping used.
  Measure.Font = memo->Font();
  AnsiString Joined;
  for (const auto& R : Rows) {
    // A row covers the positions from start up to but not including end.
    const AnsiString Part = Text.substr(std::size_t(R.start), std::size_t(R.end - R.start));
    Joined += Part;
    // Every row but its hanging blanks fits the box; rows break after a blank.
    EXPECT_LE(Measure.TextWidth(TrimRight(Part)), 120);
    // The last row is exempt because it ends with the text, not at a blank.
    if (R.end < static_cast<int>(Text.size())) {
      EXPECT_EQ(Text[std::size_t(R.end - 1)], ' ');
    }
  }
  // The rows joined give back the text, so they neither skip nor repeat a character, and the blank
  // at each break stays with the row before it.
  EXPECT_EQ(Joined, Text);
  // The caret keys walk rows.
  memo->SetFocus();
  desk.key(VK_HOME, TShiftState() << ssCtrl);
  desk.key(VK_DOWN);
  // Passing -1 asks for the row that holds the caret, here the second one after Ctrl+Home and one
  // step down.
  EXPECT_EQ(memo->Perform(EM_LINEFROMCHAR, WPARAM(-1), 0), 1);
  desk.key(VK_END);
  // This position is also the start of the following row, since the rows join without a gap.
  EXPECT_EQ(memo->SelStart(), Rows[1].end);
  // A wrap position belongs to the row it starts.
  EXPECT_EQ(memo->rowOfPos(Rows[1].start), 1);
}

TEST(TMemo, IdenticalLinesWrapAlikeAndAnEditRewrapsItsLine)
{
  lumivox::test::Desk desk;
  auto* memo = desk.place<TMemo>(10, 10, 120, 300);
  const AnsiString Line = "one two three four five six seven";
  memo->SetText(Line + "\r\n" + Line + "\r\n" + Line);
  // Copied rather than bound by reference, so the expected rows do not depend on what the memo
  // keeps.
  const auto Rows = memo->rows();
  ASSERT_EQ(Rows.size() % 3, 0u);
  const std::size_t PerLine = Rows.size() / 3;
  ASSERT_GT(PerLine, 1u);
  // The line has 33 characters and its CR LF two more, so each copy starts 35 positions after the
  // one before.
  const int Offset = static_cast<int>(Line.size()) + 2;
  for (std::size_t i = 0; i < PerLine; ++i) {
    EXPECT_EQ(Rows[PerLine + i].start, Rows[i].start + Offset);
    EXPECT_EQ(Rows[2 * PerLine + i].end, Rows[i].end + 2 * Offset);
  }
  // Shortening the middle line leaves it one row; the others keep theirs.
  memo->Lines()->SetStrings(1, "one");
  // If each line took 2 rows, the memo would now have 2 + 1 + 2 = 5.
  EXPECT_EQ(memo->rows().size(), 2 * PerLine + 1);
}

TEST(TMemo, TheRowsFollowEveryWayTheTextChanges)
{
  // The rows are kept between layouts; each change must make them anew, as
  // a memo given the changed text from the start would lay it out.
  const AnsiString Start = "one two three four five six\r\nseven";
  struct Case {
    const char* what;
    std::function<void(TMemo&, lumivox::test::Desk&)> edit;
  };
  const Case cases[] = {
      {"set from code",
       [](TMemo& M, lumivox::test::Desk&) { M.SetText("eight nine ten eleven twelve thirteen"); }},
      {"selected text replaced",
       [](TMemo& M, lumivox::test::Desk&) {
         // Selects "one " at the front, which the longer text then replaces, so the first line has
         // to wrap anew.
         M.SetSelStart(0);
         M.SetSelLength(4);
         M.SetSelText("a much longer start ");
       }},
      {"a line replaced",
       [](TMemo& M, lumivox::test::Desk&) {
         M.Lines()->SetStrings(1, "seven eight nine ten eleven");
       }},
      {"a line inserted", [](TMemo& M, lumivox::test::Desk&) { M.Lines()->Insert(0, "zero"); }},
      {"a line deleted", [](TMemo& M, lumivox::test::Desk&) { M.Lines()->Delete(0); }},
      {"cleared", [](TMemo& M, lumivox::test::Desk&) { M.Lines()->Clear(); }},
      {"typed",
       [](TMemo& M, lumivox::test::Desk& D) {
         M.SetFocus();
         M.SetSelStart(0);
         D.type("more words in front ");
       }},
      {"erased by the user",
       [](TMemo& M, lumivox::test::Desk& D) {
         M.SetFocus();
         M.SetSelStart(static_cast<int>(M.Text().size()));
         // Eight presses outnumber the five letters of "seven", so the erasing also reaches the
         // line break.
         for (int i = 0; i < 8; ++i)
           D.key(VK_BACK);
       }},
  };
  // Reduces the rows to pairs of start and end, which two memos can be compared by.
  auto layout = [](TMemo& M) {
    std::vector<std::pair<int, int>> Out;
    for (const auto& R : M.rows())
      Out.emplace_back(R.start, R.end);
    return Out;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    lumivox::test::Desk desk;
    auto* memo = desk.place<TMemo>(10, 10, 120, 300);
    memo->SetText(Start);
    // Without this call there might be no kept layout that the edit could leave stale.
    ASSERT_FALSE(memo->rows().empty()); // laid out before the change
    c.edit(*memo, desk);
    ASSERT_NE(memo->Text(), Start);
    // The second memo has the same width, as another width would wrap the same text differently.
    auto* fresh = desk.place<TMemo>(10, 320, 120, 300);
    fresh->SetText(memo->Text());
    EXPECT_EQ(layout(*memo), layout(*fresh));
  }
}

TEST(TCustomEdit, CopyCutAndPasteGoThroughTheClipboardByTheEditsRules)
{
  lumivox::test::Desk desk;
  auto* edit = desk.place<TEdit>(10, 10, 200, 22);
  auto* memo = desk.place<TMemo>(10, 40, 200, 100);
  edit->SetText("hello world");
  // Position 6 with length 5 selects "world", leaving the blank before it in the edit.
  edit->SetSelStart(6);
  edit->SetSelLength(5);
  edit->SetFocus();
  desk.key('X', TShiftState() << ssCtrl);
  EXPECT_EQ(edit->Text(), "hello ");
  EXPECT_EQ(lumivox::backend::clipboardText(), "world");

  lumivox::backend::setClipboardText("first\nsecond");
  desk.key('V', TShiftState() << ssCtrl);
  EXPECT_EQ(edit->Text(), "hello first"); // an edit takes the first line
  memo->SetFocus();
  desk.key('V', TShiftState() << ssCtrl);
  EXPECT_EQ(memo->Text(), "first\r\nsecond"); // a memo keeps the lines, with CR LF

  edit->SetReadOnly(true);
  edit->SetFocus();
  desk.key('V', TShiftState() << ssCtrl);
  EXPECT_EQ(edit->Text(), "hello first");
  edit->SetReadOnly(false);
  // "hello first" has 11 characters, so one more would fit. The paste is still refused whole
  // instead of being cut to the room left.
  edit->SetMaxLength(12);
  edit->PasteFromClipboard(); // "first" would pass the limit
  EXPECT_EQ(edit->Text(), "hello first");
  // Leaves no text on the clipboard for a test that runs later.
  lumivox::backend::setClipboardText("");
}

TEST(TTntMemo, WideLinesSurviveWhatTheCodePageCannotHold)
{
  lumivox::test::Desk desk;
  auto* memo = desk.place<TTntMemo>(10, 10, 200, 100);
  memo->Lines()->Add(u"\u4f60\u597d");
  memo->Lines()->Add(u"caf\u00e9");
  // The first Add to an empty memo ends its line with a break and the second Add keeps that form,
  // hence the final CR LF.
  EXPECT_EQ(memo->Text(), u"\u4f60\u597d\r\ncaf\u00e9\r\n");
  EXPECT_EQ(memo->Lines()->Get(0), u"\u4f60\u597d");
}

} // namespace
