#include "EditorDesk.h"
#include "TempDir.h"
#include "layout/LayoutValidation.h"

#include <gtest/gtest.h>

using lumivox::test::EditorDesk;
using lumivox::test::TempDir;
using lumivox::test::utf8;

// A user builds a small layout from scratch: a second state, a button that
// goes there, its colours; saves, loads it back and tests it.
TEST(Tessaplan, ANewLayoutIsBuiltSavedLoadedAndTested)
{
  TempDir dir;
  EditorDesk e;

  e.answerInput("1");
  e.click(e.form->Button1);
  e.typeInto(e.form->StateTitle, "Menu ");
  e.clickItem(e.form->StateIdx, 0);

  // Cell B1 of state 0 becomes a button that goes to state 1, edited in the
  // button dialog as a cell edit does it.
  Tqwbutton& Stored = e.state(0)[1];
  EditButtonForm->SetButton(Stored);
  e.desk.answerNextModal([&](TForm&) {
    TEditButtonForm* f = EditButtonForm;
    f->ButtonFunctionBox->chooseItem(bSTATECHANGE);
    f->Caption->SetText(u"To the menu");
    f->NextState->SetText("1");
    e.click(f->CheckBox1); // own colours
    e.answerColor(4, true);
    e.click(f->Button8);
    e.click(f->Button1);
  });
  ASSERT_EQ(EditButtonForm->ShowModal(), mrOk);
  EditButtonForm->GetButton(Stored);
  e.program().Modified = true;
  e.form->RefreshGrid();
  EXPECT_EQ(utf8(e.form->B1label->Caption()), "To the menu (performs goto to state 1)");

  TColor Bar = clNone;
  e.answerColor(30, true, &Bar);
  e.click(e.form->Button10);

  e.answerFile(dir / "menu.qwl");
  e.click(e.form->Button3);
  EXPECT_FALSE(e.program().Modified);

  // Load it again over a changed layout.
  e.clickItem(e.form->Layout, wsALLBUTTONS);
  e.answerFile(dir / "menu.qwl");
  e.click(e.form->Button4); // answers the unsaved-changes question with OK
  ASSERT_EQ(e.desk.boxes().size(), 1u);
  EXPECT_EQ(e.desk.boxes()[0].caption, "Unsaved changes");
  EXPECT_EQ(e.program().Layouts.at(0), wsEDITOR);
  EXPECT_EQ(e.state(1).Title, u"Menu Untitled");
  EXPECT_EQ(e.state(0)[1].Buttontype, bSTATECHANGE);
  EXPECT_EQ(e.state(0)[1].NextState, 1);
  EXPECT_TRUE(e.state(0)[1].OverrideStateColors);
  EXPECT_NE(e.state(0)[1].ColorScheme.Buttoncolor, Tcolorscheme().Buttoncolor);
  EXPECT_EQ(e.state(0).ColorScheme.Barcolor, Bar);
  EXPECT_EQ(e.form->Shape4->Brush().Color, Bar);

  e.click(e.form->Button6);
  EXPECT_EQ(e.desk.boxes().back().caption, "No errors found");
}
