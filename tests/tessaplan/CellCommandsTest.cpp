/*
 * Drives the layout editor's twelve-cell grid with simulated clicks and checks the copy, swap and
 * clear commands of the cells' menu and the button dialog. A test usually writes a state straight
 * into the program, shows it, takes a copy, acts through CellDesk, then compares both the stored
 * buttons and the captions on screen with what that copy predicts. The stored state and the grid
 * are separate, so several tests change the state without showing it, to learn whether a command
 * draws the grid again. Answers to dialogs and boxes are queued before the click that opens them.
 */
#include "EditorDesk.h"
#include "platform/vcl/Keys.h"
#include "platform/vcl/MenuWindow.h"
#include "platform/vcl/Mouse.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

using lumivox::test::EditorDesk;
using lumivox::test::utf8;

namespace {

// A button whose every field differs from the default and from the other
// seeds' buttons, the byte no file holds included.
Tqwbutton sample(int Seed)
{
  const WideString Number = lumivox::ansiToWide(IntToStr(Seed));
  // The fields are derived from Seed so that a lost or mixed-up field shows in a comparison. Seed
  // 6, for example, gives Alignment 0, type bCHAR, idx 7, caption "Key 6", NextState 26,
  // NextStateOnEventFail 46, parameter "p6" and Intparameter 49. The offsets of one keep values
  // such as idx and Intparameter from being zero at seed 0.
  Tqwbutton B;
  B.Alignment = std::uint8_t(Seed % 2); // never the default 2
  B.CaptionGenerator = static_cast<Tcaptiongenerator>(1 + Seed % 3);
  B.Buttontype = Seed % 2 ? bWORD : bCHAR;
  B.idx = Seed + 1;
  B.Caption = u"Key " + Number;
  B.NextState = 20 + Seed;
  B.NextStateOnEventFail = 40 + Seed;
  B.Parameter = u"p" + Number;
  B.Intparameter = 7 * (Seed + 1);
  B.Accent = jaDOUBLESTROKE;
  B.Event = static_cast<Tevent>(1 + Seed);
  B.AddressList = static_cast<Taddresslist>(1 + Seed % 3);
  B.ColorScheme = {TColor(0x100 + Seed), TColor(0x200 + Seed), TColor(0x300 + Seed),
                   TColor(0x400 + Seed), TColor(0x500 + Seed)};
  B.OverrideStateColors = true;
  B.DwellFactor = 50 + Seed;
  return B;
}

// A state of twelve different buttons, titled and coloured.
Tstate sampleState(int Offset)
{
  Tstate S;
  // Cell K gets seed Offset + K, so states made with offsets at least 12 apart share no seed:
  // offset 0 uses 0 to 11, offset 30 uses 30 to 41.
  for (int K = 0; K < 12; ++K)
    S[K] = sample(Offset + K);
  S.Title = u"Sample";
  S.BorderWidth = 3;
  S.DwellFactor = 80;
  S.ColorScheme.Barcolor = TColor(0x123456);
  return S;
}

// The caption a cell shows both for a default button and for a position the state has no button
// for; the two can only be told apart by the state's keys.
const std::string deadCaption = "(this button does nothing at all)";

// The editor with the cells' menu driven as a user drives it.
struct CellDesk : EditorDesk {
  // State Index from a layout file, shown with every cell on screen, and
  // nothing changed yet.
  void showLoaded(int Index, const Tstate& State, Twindowstate Kind = wsALLBUTTONS)
  {
    program().States[Index] = State;
    program().Layouts[Index] = Kind;
    form->ShowState(Index);
    // Cleared last, after the writes and ShowState, so that a mark found later can only come from
    // the action under test.
    program().Modified = false;
  }

  // Null while no menu is open, which the tests use to tell that it closed or never came.
  lumivox::MenuWindow* menu() const { return form->ButtonPop->window(); }
  void rightClick(int K) { desk.rightClick(form->cell(K)); }
  // Rests on the submenu and clicks the position in it.
  void choose(TMenuItem* Submenu, const char* Position)
  {
    // A failed ASSERT leaves only this helper, not the test that called it; the later checks of
    // the test still run.
    ASSERT_NE(menu(), nullptr) << "the menu is not open";
    // The submenu opens because the pointer rests on its row, so it can be asked for only after
    // this move.
    desk.moveTo(menu()->row(Submenu));
    ASSERT_NE(menu()->submenu(), nullptr);
    // Position is the caption the user reads, such as "B1", not the item's component name.
    TMenuItem* Item = Submenu->Find(Position);
    ASSERT_NE(Item, nullptr) << Position;
    desk.click(menu()->submenu()->row(Item));
  }
  // From is a cell index, To a position name. Indexes run along the rows, four cells to a row:
  // (row - 1) * 4 + column, with A as 0. C2 is therefore 4 + 2 = 6, and D3 is 8 + 3 = 11.
  void copy(int From, const char* To)
  {
    rightClick(From);
    choose(form->Copyto1, To);
  }
  void swap(int A, const char* B)
  {
    rightClick(A);
    choose(form->Swapwith1, B);
  }
  void clear(int K, int Answer)
  {
    rightClick(K);
    // Queued before the click, since the box is shown and answered while the click is handled. If
    // the menu is not open the answer stays in the queue, and the desk reports that as a failure
    // too.
    desk.answerNextBox(Answer);
    ASSERT_NE(menu(), nullptr);
    desk.click(menu()->row(form->Clearbutton1));
  }
  // A left click on the cell, the dialog answered by the script.
  void edit(int K, std::function<void(TEditButtonForm&)> Script)
  {
    // The script gets the global EditButtonForm, for its typed controls, instead of the plain
    // TForm the desk hands over. It has to close the dialog itself, by a button, the close box or
    // ModalResult; a dialog left waiting fails the test. It must be queued first, because the
    // click does not return until the dialog has ended.
    desk.answerNextModal([Script](TForm&) { Script(*EditButtonForm); });
    desk.click(form->cell(K));
  }

  std::vector<std::string> captions() const
  {
    std::vector<std::string> Out;
    // Read from the cell controls, not from the state, so a stored change that was never drawn is
    // noticed. Hidden cells are included.
    for (int K = 0; K < 12; ++K)
      Out.push_back(utf8(form->cell(K)->Caption()));
    return Out;
  }
  std::set<int> keys(int State)
  {
    // Tells which buttons the state really holds. Looking a position up with operator[] would
    // create it and spoil the answer.
    std::set<int> Out;
    for (const auto& Entry : this->state(State))
      Out.insert(Entry.first);
    return Out;
  }
};

} // namespace

TEST(TStateForm, TheCellMenuOffersEveryPositionInBothSubmenus)
{
  CellDesk e;
  TMenuItem* Root = e.form->ButtonPop->Items();
  ASSERT_EQ(Root->Count(), 3);
  EXPECT_EQ(Root->Items(0), e.form->Copyto1);
  EXPECT_EQ(Root->Items(1), e.form->Swapwith1);
  EXPECT_EQ(Root->Items(2), e.form->Clearbutton1);
  EXPECT_EQ(e.form->Clearbutton1->Count(), 0);

  // The menu lists the positions column by column while cell indexes run row by row: its fourth
  // entry is B1, which is cell 1, not cell 3.
  const std::vector<std::string> Captions = {"A1", "A2", "A3", "B1", "B2", "B3",
                                             "C1", "C2", "C3", "D1", "D2", "D3"};
  // The component names are compared exactly, case included, so the lower-case "b31" has to stay
  // as it is. The swap names differ from these because both submenus belong to one form.
  const std::vector<std::string> CopyNames = {"A1",  "A21", "A31", "B11", "B21", "b31",
                                              "C11", "C21", "C31", "D11", "D21", "D31"};
  const std::vector<std::string> SwapNames = {"A11", "A22", "A32", "B12", "B22", "B32",
                                              "C12", "C22", "C32", "D12", "D22", "D32"};
  for (auto [Submenu, Names] :
       {std::pair{e.form->Copyto1, CopyNames}, std::pair{e.form->Swapwith1, SwapNames}}) {
    SCOPED_TRACE(Submenu->Caption);
    ASSERT_EQ(Submenu->Count(), 12);
    for (int I = 0; I < 12; ++I) {
      TMenuItem* Item = Submenu->Items(I);
      EXPECT_EQ(Item->Caption, Captions[std::size_t(I)]);
      EXPECT_EQ(Item->Name, Names[std::size_t(I)]);
      EXPECT_TRUE(Item->Enabled && Item->Visible && !Item->Checked) << Item->Caption;
      EXPECT_EQ(Item->ShortCut, 0);
    }
  }
}

TEST(TStateForm, OnlyARightClickOnACellOpensTheMenuAndRemembersTheCell)
{
  {
    SCOPED_TRACE("right button on C2");
    CellDesk e;
    e.rightClick(6);
    ASSERT_NE(e.menu(), nullptr);
    EXPECT_EQ(e.form->PopupCell, 6);
    // The menu's top left corner must lie exactly at the pointer, which the right click left on
    // the cell.
    const TPoint Pointer = Mouse->CursorPos();
    EXPECT_EQ(e.menu()->Left(), Pointer.X);
    EXPECT_EQ(e.menu()->Top(), Pointer.Y);
    EXPECT_EQ(e.desk.modalsShown(), 0);
  }
  {
    SCOPED_TRACE("left button on C2");
    CellDesk e;
    // A value other than the clicked cell's, so that a left click which wrongly remembered cell 6
    // would be seen.
    e.form->PopupCell = 3;
    e.edit(6, [](TEditButtonForm& f) { f.Button2->Click(); });
    EXPECT_EQ(e.desk.modalsShown(), 1);
    EXPECT_EQ(e.menu(), nullptr);
    EXPECT_EQ(e.form->PopupCell, 3);
  }
  {
    SCOPED_TRACE("middle button on C2");
    CellDesk e;
    e.form->PopupCell = 3;
    e.desk.click(e.form->cell(6), mbMiddle);
    EXPECT_EQ(e.menu(), nullptr);
    EXPECT_EQ(e.desk.modalsShown(), 0);
    EXPECT_EQ(e.form->PopupCell, 3);
  }
}

TEST(TStateForm, CopyToMakesThePositionAFullCopyOfTheRightClickedCell)
{
  struct Case {
    const char* what;
    int from;
    const char* to;
    int toIndex;
  };
  const Case cases[] = {
      {"A1 to D3", 0, "D3", 11},
      {"C2 to B1", 6, "B1", 1},
      {"B3 to A2", 9, "A2", 4},
      {"A2 onto itself", 4, "A2", 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CellDesk e;
    e.program().States[9] = sampleState(30); // another state
    e.showLoaded(2, sampleState(0));
    // A full copy of the program taken before the command; the expected result is built from it
    // and never from the state being tested.
    const Tprogram Before = e.program();
    const std::vector<std::string> Shown = e.captions();

    e.copy(c.from, c.to);

    Tstate Expected = Before.States.at(2);
    // For "A1 to D3" position 11 becomes sample(0), "Key 0", and the other eleven stay. For "A2
    // onto itself" nothing differs, yet the layout must still be marked as modified.
    Expected[c.toIndex] = Before.States.at(2).at(c.from);
    EXPECT_EQ(e.state(2), Expected);
    EXPECT_EQ(e.state(9), Before.States.at(9));
    EXPECT_EQ(e.program().Layouts, Before.Layouts);
    EXPECT_TRUE(e.program().Modified);
    std::vector<std::string> ExpectedShown = Shown;
    // A cell's caption depends on its button and not on its position, so the shown text moves
    // along with the copy.
    ExpectedShown[std::size_t(c.toIndex)] = Shown[std::size_t(c.from)];
    EXPECT_EQ(e.captions(), ExpectedShown);
    EXPECT_EQ(e.form->CurrentState, 2);
    EXPECT_EQ(e.form->PopupCell, c.from);
  }
}

TEST(TStateForm, SwapWithExchangesTheTwoButtonsAndASecondSwapRestoresThem)
{
  struct Case {
    const char* what;
    int a;
    const char* b;
    int bIndex;
  };
  const Case cases[] = {
      {"A2 with B1", 4, "B1", 1},
      {"D3 with A1", 11, "A1", 0},
      {"B3 with itself", 9, "B3", 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CellDesk e;
    e.program().States[9] = sampleState(30);
    e.showLoaded(2, sampleState(0));
    const Tprogram Before = e.program();
    const std::vector<std::string> Shown = e.captions();

    e.swap(c.a, c.b);

    Tstate Expected = Before.States.at(2);
    // "A2 with B1" exchanges cells 4 and 1, so "Key 4" and "Key 1" change places. With B3 on both
    // sides the state stays equal.
    std::swap(Expected[c.a], Expected[c.bIndex]);
    EXPECT_EQ(e.state(2), Expected);
    EXPECT_EQ(e.state(9), Before.States.at(9));
    EXPECT_TRUE(e.program().Modified);
    std::vector<std::string> ExpectedShown = Shown;
    std::swap(ExpectedShown[std::size_t(c.a)], ExpectedShown[std::size_t(c.bIndex)]);
    EXPECT_EQ(e.captions(), ExpectedShown);

    // Cleared so that the second swap has to set the mark itself, even though it brings the layout
    // back to what was loaded.
    e.program().Modified = false;
    e.swap(c.a, c.b);
    EXPECT_EQ(e.state(2), Before.States.at(2));
    EXPECT_EQ(e.captions(), Shown);
    EXPECT_TRUE(e.program().Modified);
  }
}

TEST(TStateForm, ACopiedButtonOwnsItsTextsWhenOneOfThemIsEditedLater)
{
  CellDesk e;
  e.showLoaded(0, sampleState(0));
  const Tqwbutton Source = e.state(0).at(5);
  e.copy(5, "D1");
  ASSERT_EQ(e.state(0).at(3), Source);

  // D1 is cell 3, the copy just made from cell 5. If the two shared their text, the new caption
  // and parameter would turn up in the source as well.
  e.edit(3, [](TEditButtonForm& f) {
    f.Caption->SetText(u"Edited");
    f.Parameter->SetText(u"zz");
    f.Button1->Click();
  });
  EXPECT_EQ(e.state(0).at(3).Caption, u"Edited");
  EXPECT_EQ(e.state(0).at(3).Parameter, u"zz");
  EXPECT_EQ(e.state(0).at(5), Source);
}

TEST(TStateForm, CellCommandsCreateOnlyTheMissingButtonsTheyReach)
{
  // A state from a file that holds only two buttons.
  Tstate Sparse;
  // Only B1 and B2 exist. The commands must add the positions they touch, source included, and no
  // others: copying from the missing D1 to B1 leaves the keys 1, 3 and 5, with 1 and 3 both
  // default buttons.
  Sparse[1] = sample(1);
  Sparse[5] = sample(5);
  struct Case {
    const char* what;
    std::function<void(CellDesk&)> act;
    std::set<int> keys;
    std::map<int, Tqwbutton> buttons;
  };
  const Case cases[] = {
      {"copy from a missing button",
       [](CellDesk& e) { e.copy(3, "B1"); },
       {1, 3, 5},
       {{1, Tqwbutton()}, {3, Tqwbutton()}, {5, sample(5)}}},
      {"copy onto a missing button",
       [](CellDesk& e) { e.copy(1, "D2"); },
       {1, 5, 7},
       {{1, sample(1)}, {5, sample(5)}, {7, sample(1)}}},
      {"swap with a missing button",
       [](CellDesk& e) { e.swap(5, "C3"); },
       {1, 5, 10},
       {{1, sample(1)}, {5, Tqwbutton()}, {10, sample(5)}}},
      {"copy of a missing button onto itself",
       [](CellDesk& e) { e.copy(6, "C2"); },
       {1, 5, 6},
       {{1, sample(1)}, {5, sample(5)}, {6, Tqwbutton()}}},
      {"swap of a missing button with itself",
       [](CellDesk& e) { e.swap(6, "C2"); },
       {1, 5, 6},
       {{1, sample(1)}, {5, sample(5)}, {6, Tqwbutton()}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CellDesk e;
    e.showLoaded(4, Sparse);
    c.act(e);
    // The whole key set is compared because the loop over c.buttons would not notice an extra
    // button.
    EXPECT_EQ(e.keys(4), c.keys);
    for (const auto& [K, Button] : c.buttons)
      EXPECT_EQ(e.state(4).at(K), Button) << K;
    // The grid shows what the state holds, and dead buttons where it has none.
    for (int K = 0; K < 12; ++K) {
      auto Found = c.buttons.find(K);
      // A position without a button and one holding a default button look the same on the grid.
      if (Found == c.buttons.end() || Found->second == Tqwbutton())
        EXPECT_EQ(utf8(e.form->cell(K)->Caption()), deadCaption) << K;
      else
        EXPECT_NE(utf8(e.form->cell(K)->Caption()), deadCaption) << K;
    }
    EXPECT_TRUE(e.program().Modified);
  }
}

TEST(TStateForm, ACellCommandShowsTheStateAgainButNotItsTitleOrWhichCellsAreVisible)
{
  CellDesk e;
  e.showLoaded(2, sampleState(0), wsEDITOR); // A1 lies under the editor
  ASSERT_FALSE(e.form->cell(0)->Visible());
  e.typeInto(e.form->StateTitle, "Typed ");
  // Serves as a probe: Shape1 turns red only if the command shows the state's colours again.
  e.state(2).ColorScheme.Fontcolor = clRed; // changed behind the screen's back
  // Kept so that the equality with B1's caption below is known to come from the copy, not to have
  // held before.
  const std::string HiddenBefore = utf8(e.form->cell(0)->Caption());

  e.copy(1, "A1");

  EXPECT_FALSE(e.form->cell(0)->Visible());
  EXPECT_EQ(utf8(e.form->cell(0)->Caption()), utf8(e.form->cell(1)->Caption()));
  EXPECT_NE(utf8(e.form->cell(0)->Caption()), HiddenBefore);
  EXPECT_EQ(e.state(2).at(0), sample(1));
  EXPECT_EQ(e.form->Shape1->Brush().Color, clRed);
  EXPECT_EQ(e.form->Shape4->Brush().Color, TColor(0x123456));
  // The typed text stays in the box but is not stored: the command neither reloads the title from
  // the state nor saves it there.
  EXPECT_EQ(utf8(e.form->StateTitle->Text()), "Typed Sample");
  EXPECT_EQ(e.state(2).Title, u"Sample");

  // The copy shows once a layout kind leaves the cell on screen.
  e.clickItem(e.form->Layout, wsALLBUTTONS);
  EXPECT_TRUE(e.form->cell(0)->Visible());
  EXPECT_EQ(utf8(e.form->cell(0)->Caption()), utf8(e.form->cell(1)->Caption()));
}

TEST(TStateForm, ACellCommandRewritesThePerStateBoxesWithoutChangingTheLayout)
{
  struct Case {
    const char* what;
    std::function<void(CellDesk&)> before;
    std::function<void(CellDesk&)> check;
  };
  const Case cases[] = {
      {"experiment mode ticked",
       [](CellDesk& e) {
         // Ticking the box may itself mark the layout, so the mark is cleared again before the
         // swap.
         e.click(e.form->CheckBox1);
         e.program().Modified = false;
       },
       [](CellDesk& e) {
         EXPECT_TRUE(e.form->CheckBox1->Checked());
         EXPECT_EQ(e.program().Mode, mEXPERIMENT);
       }},
      {"border width box emptied",
       [](CellDesk& e) {
         e.form->MaskEdit1->SetText("");
         ASSERT_EQ(e.state(2).BorderWidth, 0);
       },
       [](CellDesk& e) {
         EXPECT_EQ(Trim(e.form->MaskEdit1->Text()), "0");
         EXPECT_EQ(e.state(2).BorderWidth, 0);
       }},
      {"border width wider than the box",
       [](CellDesk& e) {
         // Three digits do not fit in the box, which shows only "15". Rewriting the box must not
         // feed that shortened number back into the state, so 150 has to survive.
         e.state(2).BorderWidth = 150;
         e.form->ShowState(2);
       },
       [](CellDesk& e) {
         EXPECT_EQ(Trim(e.form->MaskEdit1->Text()), "15");
         EXPECT_EQ(e.state(2).BorderWidth, 150);
       }},
      {"no layout kind stored for the state",
       [](CellDesk& e) {
         e.clickItem(e.form->Layout, wsMAILLIST);
         // With no entry for the state, the command must store wsEDITOR and select its item, but
         // leave the cells' visibility alone. The screen then still shows the mail list's
         // arrangement, with A1 hidden and A2 visible.
         e.program().Layouts.erase(2);
       },
       [](CellDesk& e) {
         EXPECT_EQ(e.program().Layouts.at(2), wsEDITOR);
         EXPECT_EQ(e.form->Layout->ItemIndex(), 0);
         EXPECT_EQ(e.form->Layout->Items()->Get(0), "Show text editor(1*1)");
         EXPECT_FALSE(e.form->cell(0)->Visible()); // as the mail list left them
         EXPECT_TRUE(e.form->cell(4)->Visible());
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CellDesk e;
    e.showLoaded(2, sampleState(0));
    c.before(e);
    // Cells 5 and 9 change places, so sample(9) in cell 5 proves below that the command really
    // ran.
    e.swap(5, "B3");
    c.check(e);
    EXPECT_EQ(e.state(2).at(5), sample(9));
  }
}

TEST(TStateForm, ClosingTheCellMenuWithoutAChoiceChangesNothing)
{
  CellDesk e;
  e.showLoaded(0, sampleState(0));
  const Tprogram Before = e.program();
  e.rightClick(7);
  ASSERT_NE(e.menu(), nullptr);
  e.desk.key(VK_ESCAPE);
  EXPECT_EQ(e.menu(), nullptr);
  EXPECT_EQ(e.program().States, Before.States);
  EXPECT_FALSE(e.program().Modified);
  // The right click already set PopupCell; closing the menu does not take it back.
  EXPECT_EQ(e.form->PopupCell, 7);
  EXPECT_TRUE(e.desk.boxes().empty());
}

TEST(TStateForm, ClearAsksAndResetsTheRightClickedCellOnlyOnYes)
{
  CellDesk e;
  e.showLoaded(0, sampleState(0));
  // Copied before cell 2 is altered, which is why the comparison further down leaves out cell 2 as
  // well as the cleared cell 9.
  const Tstate Before = e.state(0);
  e.state(0)[2].Caption = u"Behind"; // not on screen until the grid is shown again
  e.clear(9, IDNO);
  ASSERT_EQ(e.desk.boxes().size(), 1u);
  EXPECT_EQ(e.desk.boxes()[0].text, "Do you want to reset this button?");
  EXPECT_EQ(e.desk.boxes()[0].caption, "Clear button");
  EXPECT_EQ(e.desk.boxes()[0].flags, MB_ICONQUESTION | MB_YESNO);
  EXPECT_EQ(e.state(0).at(9), Before.at(9));
  EXPECT_FALSE(e.program().Modified);
  // After No the grid is not drawn again, so the caption written behind its back stays unseen;
  // after Yes it must appear.
  EXPECT_EQ(utf8(e.form->cell(2)->Caption()).find("Behind"), std::string::npos);

  e.clear(9, IDYES);
  EXPECT_EQ(e.state(0).at(9), Tqwbutton()); // every field, the reserved byte too
  // sample(9) has Alignment 9 % 2 = 1, so a reset that skipped this field would leave 1 here.
  EXPECT_EQ(e.state(0).at(9).Alignment, 2);
  EXPECT_EQ(utf8(e.form->cell(9)->Caption()), deadCaption);
  EXPECT_NE(utf8(e.form->cell(2)->Caption()).find("Behind"), std::string::npos);
  EXPECT_TRUE(e.program().Modified);
  for (int K : {0, 1, 3, 4, 5, 6, 7, 8, 10, 11})
    EXPECT_EQ(e.state(0).at(K), Before.at(K)) << K;

  e.program().Modified = false;
  e.clear(9, IDYES); // already a default button: still a change of the layout
  EXPECT_TRUE(e.program().Modified);

  // A cell the state lacks gains the default button.
  e.state(0).erase(11);
  e.clear(11, IDYES);
  EXPECT_EQ(e.state(0).at(11), Tqwbutton());
}

TEST(TStateForm, DoneInTheButtonDialogStoresTheWholeButtonAndMarksTheLayout)
{
  CellDesk e;
  e.showLoaded(0, sampleState(0));
  // This is sample(6): type bCHAR, parameter "p6", NextState 26. Only the caption, the next state
  // and the event may differ after Done.
  const Tqwbutton Before = e.state(0).at(6);
  e.edit(6, [&](TEditButtonForm& f) {
    EXPECT_EQ(f.Caption->Text(), Before.Caption); // filled from the stored button
    EXPECT_EQ(f.NextState->Text(), IntToStr(Before.NextState));
    f.Caption->SetText(u"Hello");
    f.NextState->SetText("3");
    f.Button1->Click();
  });
  Tqwbutton Expected = Before;
  Expected.Caption = u"Hello";
  Expected.NextState = 3;
  Expected.Event = eINVALID; // what the dialog gives a button of a type without an event
  EXPECT_EQ(e.state(0).at(6), Expected); // the byte the dialog does not show is kept
  EXPECT_TRUE(e.program().Modified);
  // The grid text is put together from the new caption, the untouched parameter and the new next
  // state.
  EXPECT_EQ(utf8(e.form->cell(6)->Caption()),
            "Hello (enters letter 'p6')\nNext state on completion: 3");
}

TEST(TStateForm, LeavingTheButtonDialogOtherwiseKeepsTheButtonButShowsTheStateAgain)
{
  struct Case {
    const char* what;
    std::function<void(CellDesk&, TEditButtonForm&)> close;
    // Is the expected mark, and also tells the Done case apart, which needs the dialog's fields
    // put back first.
    bool modified;
  };
  const Case cases[] = {
      {"Undo (reverse changes)", [](CellDesk&, TEditButtonForm& f) { f.Button2->Click(); }, false},
      {"the close box", [](CellDesk& e, TEditButtonForm& f) { e.desk.closeBox(f); }, false},
      {"Done (OK) with nothing changed", [](CellDesk&, TEditButtonForm& f) { f.Button1->Click(); },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CellDesk e;
    Tstate Sparse;
    Sparse[1] = sample(1);
    Sparse[5] = sample(5);
    e.showLoaded(0, Sparse);
    e.state(0)[1].Caption = u"Behind"; // not on screen until the grid is shown again
    e.edit(8, [&](TEditButtonForm& f) {
      f.Caption->SetText(u"typed, then dropped");
      if (c.modified)
        f.SetButton(Tqwbutton()); // back to what it showed
      c.close(e, f);
    });
    // The cell's button is in the layout once the dialog opened on it.
    EXPECT_EQ(e.keys(0), (std::set<int>{1, 5, 8}));
    Tqwbutton Expected;
    if (c.modified)
      Expected.Event = eINVALID; // read back from the dialog
    EXPECT_EQ(e.state(0).at(8), Expected);
    EXPECT_EQ(e.program().Modified, c.modified);
    // The state is shown again however the dialog was left, even when nothing was stored.
    EXPECT_NE(utf8(e.form->cell(1)->Caption()).find("Behind"), std::string::npos);
  }
}

TEST(TStateForm, TheButtonDialogsLabelsNameTheCellBeingEdited)
{
  CellDesk e;
  e.showLoaded(0, sampleState(0));
  // Each state has its own seeds, so a caption also identifies the state: cell 11 of state 7 is
  // "Key 23", cell 6 of state -3 is "Key 30".
  e.program().States[7] = sampleState(12);
  e.program().States[-3] = sampleState(24);
  struct Case {
    int state;
    int cell;
    const char* stateLabel;
    const char* buttonLabel;
  };
  const Case cases[] = {
      {7, 11, "State: 7", "Button: D3"},
      {0, 0, "State: 0", "Button: A1"},
      {-3, 6, "State: -3", "Button: C2"},
      {0, 4, "State: 0", "Button: A2"},
  };
  // One desk serves every case, so labels left over from the previous dialog would be caught.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.buttonLabel);
    e.program().Layouts[c.state] = wsALLBUTTONS;
    e.form->ShowState(c.state);
    std::string StateLabel, ButtonLabel;
    WideString Caption;
    e.edit(c.cell, [&](TEditButtonForm& f) {
      // Copied out while the dialog is open, and compared once it has closed.
      StateLabel = f.StateLabel->Caption();
      ButtonLabel = f.ButtonLabel->Caption();
      Caption = f.Caption->Text();
      f.Button2->Click();
    });
    EXPECT_EQ(StateLabel, c.stateLabel);
    EXPECT_EQ(ButtonLabel, c.buttonLabel);
    EXPECT_EQ(Caption, e.state(c.state).at(c.cell).Caption);
  }
}

TEST(TStateForm, ANumberThatDoesNotReadOnDoneLeavesTheButtonAndTheMarkAsTheyWere)
{
  CellDesk e;
  e.showLoaded(0, sampleState(0));
  const Tstate Before = e.state(0);
  const std::vector<std::string> Shown = e.captions();
  // The dialog itself refuses Done on such a number; this one is closed as
  // if it had not.
  e.edit(5, [](TEditButtonForm& f) {
    f.Caption->SetText(u"half");
    f.NextState->SetText("4x");
    // Set directly instead of clicking Button1, which gets past the dialog's own check and leaves
    // the unreadable number to the editor.
    f.ModalResult = mrOk;
  });
  // The caption "half" could be read, but it must not be stored on its own: one bad number rejects
  // the whole edit.
  EXPECT_EQ(e.state(0), Before);
  EXPECT_FALSE(e.program().Modified);
  EXPECT_EQ(e.captions(), Shown);
  ASSERT_EQ(e.desk.boxes().size(), 1u);
  EXPECT_NE(e.desk.boxes()[0].text.find("'4x' is not a valid integer value"), std::string::npos);
  // The editor goes on: the next edit works.
  e.edit(5, [](TEditButtonForm& f) {
    f.NextState->SetText("4");
    f.Button1->Click();
  });
  EXPECT_EQ(e.state(0).at(5).NextState, 4);
  EXPECT_TRUE(e.program().Modified);
}

TEST(TStateForm, AfterAnyCellCommandClosingTheEditorAsksFirst)
{
  struct Case {
    const char* what;
    std::function<void(CellDesk&)> act;
  };
  const Case cases[] = {
      {"copy", [](CellDesk& e) { e.copy(2, "C2"); }},
      {"copy onto itself", [](CellDesk& e) { e.copy(2, "C1"); }},
      {"swap", [](CellDesk& e) { e.swap(2, "D3"); }},
      {"clear", [](CellDesk& e) { e.clear(2, IDYES); }},
      {"edit", [](CellDesk& e) { e.edit(2, [](TEditButtonForm& f) { f.Button1->Click(); }); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CellDesk e;
    c.act(e);
    // Queued after the command, because "clear" shows a box of its own and would otherwise take
    // this answer.
    e.desk.answerNextBox(IDCANCEL);
    e.form->Close();
    ASSERT_FALSE(e.desk.boxes().empty());
    // The last box is the one from closing; in the "clear" case the command's question comes
    // before it.
    EXPECT_EQ(e.desk.boxes().back().caption, "Unsaved changes");
    // Cancel must keep the program running.
    EXPECT_FALSE(e.desk.app().Terminated());
  }
}
