/*
 * Checks labels, buttons, shapes, list boxes, a memo and the print dialog through their
 * properties, simulated input and rendered pixels. Expected text sizes are measured with the
 * control's own font instead of being written down, so they hold for whatever font is in use.
 * Tests with a modal dialog hand the desk its answer first and then call ShowModal or Execute,
 * which block until that answer ends the dialog.
 */
#include "Desk.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/Canvas.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Keys.h"
#include "platform/vcl/Printers.h"
#include "platform/vcl/StdCtrls.h"

#include <gtest/gtest.h>

namespace {

TEST(TLabel, AutoSizeFitsTheTextAndKeepsTheEdgesCallersRelyOn)
{
  lumivox::test::Desk desk;
  TCanvas Measure;
  struct Case {
    const char* what;
    TAlignment alignment;
    bool wrap;
  };
  const Case cases[] = {
      {"left aligned", taLeftJustify, false},
      {"right aligned keeps its right edge", taRightJustify, false},
      {"word-wrapped keeps its width", taLeftJustify, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto* label = desk.place<TLabel>(100, 10, 80, 17);
    label->SetAlignment(c.alignment);
    label->SetWordWrap(c.wrap);
    label->SetCaption("A caption that is rather long");
    Measure.Font = label->Font();
    const int TextW = Measure.TextWidth(AnsiString("A caption that is rather long"));
    const int LineH = Measure.TextHeight(AnsiString("Wg"));
    // Wrapping holds the width at 80 and lets the height grow; the caption needs at least two
    // lines. Without wrapping the label takes the exact size of one line of text.
    if (c.wrap) {
      EXPECT_EQ(label->Left(), 100);
      EXPECT_EQ(label->Width(), 80);
      EXPECT_GE(label->Height(), 2 * LineH);
    } else {
      EXPECT_EQ(label->Width(), TextW);
      EXPECT_EQ(label->Height(), LineH);
      if (c.alignment == taRightJustify) {
        // The label was placed at 100 with a width of 80, so its right edge must stay at 180 while
        // the left edge moves to make room for the text.
        EXPECT_EQ(label->Left() + label->Width(), 180);
      } else {
        EXPECT_EQ(label->Left(), 100);
      }
    }
    label->Free();
  }
  // "&x" shows x (underlined) while ShowAccelChar holds, "&" itself when not.
  auto* accel = desk.place<TLabel>(10, 100, 10, 10);
  accel->SetCaption("&Show state");
  // Here the ampersand takes up no width; once it is shown as a character the label must grow by
  // it.
  const int With = accel->Width();
  accel->SetShowAccelChar(false);
  EXPECT_GT(accel->Width(), With);
}

TEST(TButton, AButtonWithAModalResultSetsItBeforeItsHandlerAndEndsItsDialog)
{
  lumivox::test::Desk desk;
  auto* dialog = new TForm(&desk.app());
  dialog->SetBounds(100, 100, 300, 200);
  auto* ok = new TButton(dialog);
  ok->SetParent(dialog);
  ok->SetBounds(10, 10, 75, 25);
  ok->ModalResult = mrOk;
  auto* cancel = new TBitBtn(dialog);
  cancel->SetParent(dialog);
  cancel->SetBounds(100, 10, 75, 25);
  // The kind supplies both the caption and the modal result, as neither is set here by hand.
  cancel->SetKind(bkCancel);
  EXPECT_EQ(cancel->Caption(), "Cancel");
  bool handlerSawTheResult = false;
  // Reads the dialog's result while the click is still being handled, so the flag turns true only
  // if the button set the result before calling the handler.
  ok->OnClick = [&](TObject*) { handlerSawTheResult = dialog->ModalResult == mrOk; };
  desk.answerNextModal([&](TForm&) { desk.click(ok); });
  EXPECT_EQ(dialog->ShowModal(), mrOk);
  EXPECT_TRUE(handlerSawTheResult);
  // The same form is shown a second time, so the mrOk of the first run must neither end it at once
  // nor come back as its answer.
  desk.answerNextModal([&](TForm&) { desk.click(cancel); });
  EXPECT_EQ(dialog->ShowModal(), mrCancel);
}

TEST(TSpeedButton, OneButtonOfAGroupIsDown)
{
  lumivox::test::Desk desk;
  auto* a = desk.place<TSpeedButton>(10, 10, 30, 30);
  auto* b = desk.place<TSpeedButton>(50, 10, 30, 30);
  // A shared index other than 0 makes the two buttons exclude each other; 0 would leave each on
  // its own.
  a->GroupIndex = b->GroupIndex = 1;
  int clicks = 0;
  b->OnClick = [&](TObject*) { ++clicks; };
  a->SetDown(true);
  desk.click(b);
  EXPECT_TRUE(b->Down());
  EXPECT_FALSE(a->Down());
  EXPECT_EQ(clicks, 1);
  desk.click(b); // without AllowAllUp it stays down
  EXPECT_TRUE(b->Down());
}

TEST(TShape, TheBrushFillsTheInsideAndThePenDrawsTheEdge)
{
  lumivox::test::Desk desk(200, 200);
  auto* shape = desk.place<TShape>(20, 20, 40, 30);
  shape->changeBrush([](TBrush& B) { B.Color = clRed; });
  shape->changePen([](TPen& P) { P.Color = clBlue; });
  desk.round();
  lumivox::Image Screen = desk.render();
  const TPoint O = shape->ClientOrigin();
  // The shape is 40 by 30, so (20, 15) is its middle, columns 0 and 39 and row 29 are its edge,
  // and column 40 is the first one outside.
  EXPECT_EQ(Screen.at(O.X + 20, O.Y + 15), clRed);
  EXPECT_EQ(Screen.at(O.X, O.Y + 15), clBlue);
  EXPECT_EQ(Screen.at(O.X + 39, O.Y + 15), clBlue);
  EXPECT_EQ(Screen.at(O.X + 20, O.Y + 29), clBlue);
  EXPECT_NE(Screen.at(O.X + 40, O.Y + 15), clBlue); // nothing outside the box
  // A new brush colour shows at the next paint.
  shape->changeBrush([](TBrush& B) { B.Color = clLime; });
  desk.round();
  Screen = desk.render();
  EXPECT_EQ(Screen.at(O.X + 20, O.Y + 15), clLime);
}

TEST(TPrintDialog, OkSendsThePrinterToTheNamedPdfFile)
{
  lumivox::test::Desk desk;
  TPrintDialog dialog(nullptr);
  // The printer object is shared beyond this test and the dialog changes its output path, so the
  // old path is kept here and restored at the end.
  const std::string Before = Printer()->outputPath;
  desk.answerNextModal([&](TForm& f) {
    dynamic_cast<TEdit*>(f.FindComponent("FileName"))->SetText("layout print");
    desk.click(dynamic_cast<TControl*>(f.FindComponent("OK")));
  });
  ASSERT_TRUE(dialog.Execute());
  EXPECT_EQ(dialog.FileName, "layout print.pdf");
  EXPECT_EQ(Printer()->outputPath, "layout print.pdf");
  desk.answerNextModal(
      [&](TForm& f) { desk.click(dynamic_cast<TControl*>(f.FindComponent("Cancel"))); });
  EXPECT_FALSE(dialog.Execute());
  Printer()->outputPath = Before;
}

TEST(TListBox, ASortedListPlacesAddedItemsAndKeepsTheSelectedItem)
{
  lumivox::test::Desk desk;
  auto* list = desk.place<TListBox>(10, 10, 100, 100);
  list->SetSorted(true);
  for (const char* S : {"10", "2", "b", "A"})
    list->Items()->Add(S);
  // Items are compared as text and not as numbers, which puts "10" before "2".
  EXPECT_EQ(list->Items()->Text(), "10\r\n2\r\nA\r\nb\r\n");
  list->SetItemIndex(2); // "A"
  // "0" sorts to the front and pushes "A" from index 2 to 3; deleting it brings "A" back to 2. The
  // selection has to follow the item and not the number, and it becomes -1 when the item itself is
  // deleted.
  list->Items()->Add("0");
  EXPECT_EQ(list->Items()->Get(list->ItemIndex()), "A");
  list->Items()->Delete(0);
  EXPECT_EQ(list->Items()->Get(list->ItemIndex()), "A");
  list->Items()->Delete(list->ItemIndex());
  EXPECT_EQ(list->ItemIndex(), -1);
  // Three items are left, so 2 is the last of them. The property and the list box message must
  // agree on it.
  list->SetTopIndex(2);
  EXPECT_EQ(list->TopIndex(), 2);
  EXPECT_EQ(list->Perform(LB_GETTOPINDEX, 0, 0), 2);
}

} // namespace

namespace {

TEST(TButton, EnterAndEscInAFieldPressTheDialogsDefaultAndCancelButtons)
{
  struct Case {
    const char* what;
    WORD key;
    TModalResult result;
  };
  const Case cases[] = {{"Enter", VK_RETURN, mrOk}, {"Esc", VK_ESCAPE, mrCancel}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    lumivox::test::Desk desk;
    auto* dialog = new TForm(&desk.app());
    dialog->SetBounds(100, 100, 300, 200);
    auto* edit = new TEdit(dialog);
    edit->SetParent(dialog);
    edit->SetBounds(10, 10, 100, 22);
    auto* ok = new TButton(dialog);
    ok->SetParent(dialog);
    ok->SetBounds(10, 50, 75, 25);
    ok->ModalResult = mrOk;
    ok->Default = true;
    auto* cancel = new TButton(dialog);
    cancel->SetParent(dialog);
    cancel->SetBounds(100, 50, 75, 25);
    cancel->ModalResult = mrCancel;
    cancel->Cancel = true;
    // The focus starts in the edit, so the key reaches a field and not a button, and the dialog
    // has to pass it on to the button marked Default or Cancel.
    dialog->SetActiveControl(edit);
    desk.answerNextModal([&](TForm&) { desk.key(c.key); });
    EXPECT_EQ(dialog->ShowModal(), c.result);
  }
}

} // namespace

namespace {

TEST(TMemo, TabTypesATabOnlyWhereTheMemoWantsTabs)
{
  lumivox::test::Desk desk;
  auto* memo = desk.place<TMemo>(10, 10, 200, 100);
  auto* next = desk.place<TEdit>(10, 120, 100, 22);
  next->TabOrder = 1;
  memo->SetFocus();
  desk.key(VK_TAB);
  EXPECT_TRUE(next->Focused());
  // Together with the focus check this shows that Tab moved on without also leaving a character
  // behind.
  EXPECT_EQ(memo->Text(), "");
  memo->WantTabs = true;
  // The first Tab took the focus to the edit, so the memo must get it back before the second one.
  memo->SetFocus();
  desk.key(VK_TAB);
  EXPECT_TRUE(memo->Focused());
  EXPECT_EQ(memo->Text(), "\t");
}

} // namespace
