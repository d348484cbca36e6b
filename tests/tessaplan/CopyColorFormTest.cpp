#include "EditorDesk.h"

#include <gtest/gtest.h>

using lumivox::test::EditorDesk;

namespace {

const Tcolorscheme warm{clRed, clMaroon, clYellow, clOlive, clPurple};

// Two states: 0 with warm colours, a cool button B2 and no button C3, and
// state 5 on screen with the default colours.
void twoStates(EditorDesk& e)
{
  e.state(0).ColorScheme = warm;
  e.state(0)[5].ColorScheme = Tcolorscheme{clBlue, clNavy, clAqua, clTeal, clLime};
  e.state(0).erase(9);
  e.answerInput("5");
  e.click(e.form->Button1);
  e.program().Modified = false;
}

} // namespace

TEST(TCopyColorForm, OkGivesTheCurrentStateTheChosenStatesColours)
{
  EditorDesk e;
  twoStates(e);
  e.desk.answerNextModal([&](TForm& F) {
    EXPECT_EQ(CopyColorForm->StateIdx->ItemIndex(), 0); // the first state
    EXPECT_FALSE(CopyColorForm->Button->Visible());
    EditorDesk::button(F, "Button1")->Click();
  });
  e.click(e.form->Button12);
  EXPECT_EQ(e.state(5).ColorScheme, warm);
  EXPECT_EQ(e.form->Shape1->Brush().Color, clRed);
  EXPECT_TRUE(e.program().Modified);
}

TEST(TCopyColorForm, AButtonsColoursComeFromTheChosenCell)
{
  EditorDesk e;
  twoStates(e);
  e.desk.answerNextModal([&](TForm& F) {
    CopyColorForm->RadioGroup1->SetItemIndex(1);
    EXPECT_TRUE(CopyColorForm->Button->Visible());
    e.clickItem(CopyColorForm->Button, 5); // B2
    EditorDesk::button(F, "Button1")->Click();
  });
  e.click(e.form->Button12);
  EXPECT_EQ(e.state(5).ColorScheme, (Tcolorscheme{clBlue, clNavy, clAqua, clTeal, clLime}));

  // A cell the state lacks gives fresh colours and stays missing.
  e.desk.answerNextModal([&](TForm& F) {
    EXPECT_EQ(CopyColorForm->RadioGroup1->ItemIndex(), 1); // the choice stays
    EXPECT_EQ(CopyColorForm->Button->ItemIndex(), 0);      // A1 again
    e.clickItem(CopyColorForm->Button, 9);
    EditorDesk::button(F, "Button1")->Click();
  });
  e.click(e.form->Button12);
  EXPECT_EQ(e.state(5).ColorScheme, Tcolorscheme());
  EXPECT_EQ(e.state(0).count(9), 0u);
}

TEST(TCopyColorForm, CancelChangesNothing)
{
  EditorDesk e;
  twoStates(e);
  e.desk.answerNextModal([](TForm& F) { EditorDesk::button(F, "Button2")->Click(); });
  e.click(e.form->Button12);
  EXPECT_EQ(e.state(5).ColorScheme, Tcolorscheme());
  EXPECT_FALSE(e.program().Modified);
}
