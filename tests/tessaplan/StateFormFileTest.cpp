/*
 * Drives the editor's Save (Button3) and Load (Button4) through simulated clicks and checks the
 * file on disk, the program in memory and the controls on screen. Layouts to load are mostly
 * written straight from a Tprogram, so a load can be judged without first trusting the editor's
 * own save. Dialogs are modal, so the answers to the file dialog and message boxes are queued
 * before the click that opens them. The Modified mark ties the tests together: a successful save
 * or load clears it, a failed or cancelled save keeps it, and a load asks first while it is set.
 */
#include "EditorDesk.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

using lumivox::test::EditorDesk;
using lumivox::test::TempDir;
using lumivox::test::utf8;

namespace {

// A layout of two states, 1 (the start state) and 7, written to Path.
void writeLayout(const std::filesystem::path& Path, Tpredictor Predictor = ptAMB6BUTTONS)
{
  Tprogram P;
  P.StartState = 1;
  P.Predictor = Predictor;
  P.Language = English;
  P.Mode = mEXPERIMENT;
  for (int Index : {1, 7}) {
    Tstate& S = P.States[Index];
    for (int K = 0; K < 12; ++K)
      S[K] = Tqwbutton();
    S.Title = Index == 1 ? u"Start" : u"Seven from the file";
    P.Layouts[Index] = wsALLBUTTONS;
  }
  // The character q and the border width 4 are there to be recognised on screen after a load.
  P.States[1][0].Buttontype = bCHAR;
  P.States[1][0].Parameter = u"q";
  P.States[1].BorderWidth = 4;
  P.SaveProgram(lumivox::fromUtf8(Path.string()));
}

} // namespace

TEST(TStateForm, SavingWritesTheTitleInTheBoxAndClearsModified)
{
  TempDir dir;
  EditorDesk e;
  // Typing starts at caret position 0, so "My " lands in front of the default "Untitled" and the
  // saved title is "My Untitled".
  e.typeInto(e.form->StateTitle, "My ");
  ASSERT_TRUE(e.program().Modified);
  e.answerFile(dir / "first.qwl");
  e.click(e.form->Button3);
  ASSERT_TRUE(std::filesystem::exists(dir / "first.qwl"));
  EXPECT_FALSE(e.program().Modified);
  Tprogram Read;
  Read.LoadProgram((dir / "first.qwl").string());
  EXPECT_EQ(Read.States.at(0).Title, u"My Untitled");

  // A cancelled save leaves the mark.
  e.typeInto(e.form->StateTitle, "x");
  // An empty path makes the queued answer cancel the dialog.
  e.answerFile({});
  e.click(e.form->Button3);
  EXPECT_TRUE(e.program().Modified);
}

TEST(TStateForm, SavingOverAnotherFileAsksFirstAndOverTheOpenedOneDoesNot)
{
  TempDir dir;
  writeLayout(dir / "opened.qwl");
  dir.write("other.qwl", "theirs");
  EditorDesk e;
  e.answerFile(dir / "opened.qwl");
  e.click(e.form->Button4);

  // Another file: No chooses again, and a cancel then leaves it as it was.
  e.desk.answerNextBox(IDNO);
  // Both answers must be queued before the single click, because answering No reopens the file
  // dialog within that click: the first answer picks other.qwl, the second cancels.
  e.answerFile(dir / "other.qwl");
  e.answerFile({});
  e.click(e.form->Button3);
  ASSERT_EQ(e.desk.boxes().size(), 1u);
  EXPECT_EQ(e.desk.boxes()[0].text, "other.qwl already exists.\nDo you want to replace it?");
  EXPECT_EQ(dir.read("other.qwl"), "theirs");

  // Yes replaces it.
  e.desk.answerNextBox(IDYES);
  e.answerFile(dir / "other.qwl");
  e.click(e.form->Button3);
  EXPECT_NE(dir.read("other.qwl"), "theirs");

  // The file that was opened is saved over without a question.
  const std::size_t Asked = e.desk.boxes().size();
  // The last save went to other.qwl, yet the opened file keeps its exemption from the question.
  // Boxes accumulate on the desk, so the count is compared with the one taken before.
  e.answerFile(dir / "opened.qwl");
  e.click(e.form->Button3);
  EXPECT_EQ(e.desk.boxes().size(), Asked);
  EXPECT_FALSE(e.program().Modified);
}

TEST(TStateForm, AFailedSaveKeepsTheModifiedMark)
{
  TempDir dir;
  EditorDesk e;
  e.form->StateTitle->SetText(u"bad \u0001 title"); // no layout file can carry it
  e.answerFile(dir / "bad.qwl");
  e.click(e.form->Button3);
  ASSERT_FALSE(e.desk.boxes().empty());
  EXPECT_NE(e.desk.boxes().back().text.find("cannot be saved"), std::string::npos);
  EXPECT_TRUE(e.program().Modified);
  // The failure must not leave a partly written file behind either.
  EXPECT_FALSE(std::filesystem::exists(dir / "bad.qwl"));
}

TEST(TStateForm, LoadingShowsTheStartStateWithItsOwnTitle)
{
  TempDir dir;
  writeLayout(dir / "two.qwl");
  EditorDesk e;
  // State 7 exists in the file too, so a load that stayed on the current state, or wrote the
  // pending title into the new program, would be caught below.
  e.answerInput("7");
  e.click(e.form->Button1);
  e.form->StateTitle->SetText(u"typed for the old seven");
  // With the mark still set, the load would first ask about unsaved changes.
  e.program().Modified = false;

  e.answerFile(dir / "two.qwl");
  e.click(e.form->Button4);
  EXPECT_EQ(e.form->CurrentState, 1);
  EXPECT_EQ(utf8(e.form->StateTitle->Text()), "Start");
  EXPECT_EQ(e.state(7).Title, u"Seven from the file");
  // State 0 came with the fresh editor; its absence shows that a load replaces the states instead
  // of merging them.
  EXPECT_EQ(e.program().States.count(0), 0u);
  EXPECT_EQ(e.form->Predictor->ItemIndex(), ptAMB6BUTTONS);
  EXPECT_EQ(e.form->LanguageCode->ItemIndex(), English);
  EXPECT_TRUE(e.form->CheckBox1->Checked());
  EXPECT_EQ(Trim(e.form->MaskEdit1->Text()), "4");
  EXPECT_EQ(utf8(e.form->cell(0)->Caption()), "q\nStays in this state");
  EXPECT_TRUE(e.form->cell(0)->Visible()); // wsALLBUTTONS
  EXPECT_EQ(EditorDesk::items(e.form->StateIdx), (std::vector<std::string>{"1", "7"}));
  // Filling the controls from the file must not count as an edit.
  EXPECT_FALSE(e.program().Modified);
  EXPECT_EQ(e.form->LastFileName,
            std::filesystem::absolute(dir / "two.qwl").lexically_normal().string());
}

TEST(TStateForm, LoadingOverUnsavedChangesAsksFirst)
{
  TempDir dir;
  writeLayout(dir / "two.qwl");
  EditorDesk e;
  e.typeInto(e.form->StateTitle, "x");
  e.desk.answerNextBox(IDCANCEL);
  e.click(e.form->Button4);
  ASSERT_EQ(e.desk.boxes().size(), 1u);
  EXPECT_EQ(e.desk.boxes()[0].caption, "Unsaved changes");
  EXPECT_EQ(e.desk.boxes()[0].text, "The current layout has unsaved changes - do you really want "
                                    "to load without saving these changes?");
  // Still just the fresh editor's state 0; the file would have brought two states.
  EXPECT_EQ(e.program().States.size(), 1u);
  EXPECT_EQ(utf8(e.form->StateTitle->Text()), "xUntitled");
  EXPECT_TRUE(e.form->LastFileName.empty());

  e.answerFile(dir / "two.qwl");
  e.click(e.form->Button4); // OK this time
  EXPECT_EQ(e.program().StartState, 1);
  EXPECT_FALSE(e.program().Modified);
}

TEST(TStateForm, AFailedLoadKeepsTheLayoutOnScreenAndTheLastGoodFileName)
{
  TempDir dir;
  writeLayout(dir / "good.qwl");
  std::filesystem::path Bad = dir.write("bad.qwl", "<LumiLayout><STATES><STATE");
  EditorDesk e;
  e.answerFile(dir / "good.qwl");
  e.click(e.form->Button4);
  const AnsiString Good = e.form->LastFileName;
  e.form->StateTitle->SetText(u"typed before the failure");
  // A copy by value, taken before the failing load, so changes to the live program cannot reach
  // it.
  Tprogram Before = e.program();

  e.answerFile(Bad);
  e.click(e.form->Button4);
  ASSERT_FALSE(e.desk.boxes().empty()); // the error is shown
  EXPECT_TRUE(e.program().sameLayout(Before));
  EXPECT_EQ(e.form->LastFileName, Good);
  EXPECT_EQ(e.form->CurrentState, 1);
  EXPECT_EQ(utf8(e.form->StateTitle->Text()), "typed before the failure");
  // The box still belongs to the state on screen.
  e.clickItem(e.form->StateIdx, 1);
  // The list holds 1 and 7, so item 1 is state 7. Leaving state 1 is what stores the box's text in
  // it.
  EXPECT_EQ(e.state(1).Title, u"typed before the failure");
}

TEST(TStateForm, ALoadedStartStateWithoutItsStateShowsAnEmptyOne)
{
  TempDir dir;
  Tprogram P;
  // The start state is 3, but only state 0 is given cells.
  P.StartState = 3;
  for (int K = 0; K < 12; ++K)
    P.States[0][K] = Tqwbutton();
  P.Layouts[0] = wsEDITOR;
  P.SaveProgram(lumivox::fromUtf8((dir / "nostart.qwl").string()));

  EditorDesk e;
  e.answerFile(dir / "nostart.qwl");
  e.click(e.form->Button4);
  ASSERT_EQ(e.program().States.count(3), 1u);
  // The load adds the state without any cells, and the screen shows a missing cell as a dead
  // button.
  EXPECT_TRUE(e.state(3).empty());
  EXPECT_EQ(utf8(e.form->cell(6)->Caption()), "(this button does nothing at all)");
  e.click(e.form->Button6);
  ASSERT_FALSE(e.desk.boxes().empty());
  EXPECT_EQ(e.desk.boxes().back().caption, "Found errors");
}

TEST(TStateForm, ASaveProposesTheLastLoadedFileWhileItExists)
{
  TempDir dir;
  writeLayout(dir / "loaded.qwl");
  EditorDesk e;
  e.answerFile(dir / "loaded.qwl");
  e.click(e.form->Button4);
  e.answerFile(dir / "other.qwl");
  e.click(e.form->Button3);
  std::string Proposed;
  // Reads the proposed name before cancelling. The save to other.qwl in between must not have
  // replaced the loaded file as the proposal.
  e.desk.answerNextModal([&](TForm& F) {
    Proposed = EditorDesk::edit(F, "FileName")->Text();
    F.ModalResult = mrCancel;
  });
  e.click(e.form->Button3);
  EXPECT_NE(Proposed.find("loaded.qwl"), std::string::npos) << Proposed;
}

TEST(TStateForm, ALayoutMadeSavedAndReopenedSavesTheSameBytes)
{
  TempDir dir;
  {
    // The inner scope ends the first editor before the second is built, as both use the same
    // global form pointers. What the second shows can then only come from the file.
    EditorDesk e;
    e.answerInput("12");
    e.click(e.form->Button1);
    e.form->StateTitle->SetText(u"Twelve \u00E6\u00F8\u00E5 \u65E5");
    e.clickItem(e.form->Layout, wsMAILLIST);
    e.typeInto(e.form->MaskEdit1, "3");
    // The 8 typed at the start overwrites one digit of the masked text, which gives the 800
    // checked at the end.
    e.typeInto(e.form->DwellFactor, "8");
    e.answerColor(20, true);
    e.click(e.form->Button9);
    e.clickItem(e.form->LanguageCode, Japanese);
    e.clickItem(e.form->Predictor, ptAMB2BUTTONS);
    e.click(e.form->CheckBox1);
    // The states are 0 and 12, so item 1 makes 12 the start state.
    e.clickItem(e.form->StartState, 1);
    e.state(12)[4].Buttontype = bWORD;
    e.state(12)[4].Parameter = u"\u65E5\u672C";
    e.answerFile(dir / "a.qwl");
    e.click(e.form->Button3);
  }
  EditorDesk again;
  again.answerFile(dir / "a.qwl");
  again.click(again.form->Button4);
  again.answerFile(dir / "b.qwl");
  again.click(again.form->Button3);
  EXPECT_EQ(dir.read("a.qwl"), dir.read("b.qwl"));
  // Equal bytes alone would miss a value lost in the first save, since it would be absent from
  // both files.
  EXPECT_EQ(again.state(12).DwellFactor, 800);
}
