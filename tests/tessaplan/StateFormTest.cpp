/*
 * Drives the state editor form the way a user would and compares what it shows with what the
 * program behind it stores. An EditorDesk gives access to the form, the program and the dialogs,
 * whose answers are queued before the click that opens them. The form works on one shown state at
 * a time, so the order of clicks decides which state a change reaches. Tests make their own desks,
 * some one per table row, so that Modified starts out false.
 */
#include "EditorDesk.h"
#include "TempDir.h"
#include "layout/LayoutValidation.h"

#include <gtest/gtest.h>

using lumivox::test::EditorDesk;
using lumivox::test::TempDir;
using lumivox::test::utf8;

namespace {

// Which of the twelve cells are visible, as a string of 0 and 1 by index.
std::string visibleCells(TStateForm* Form)
{
  // Position K in the string stands for cell K, so "011111111111" means that cell 0 alone is
  // hidden.
  std::string S;
  for (int K = 0; K < 12; ++K)
    S += Form->cell(K)->Visible() ? '1' : '0';
  return S;
}

// Trim takes off the blanks a masked box can leave around its digits. StrToInt throws on an empty
// or non-numeric rest, which fails the test instead of passing as some number.
int number(const TControl* Box)
{
  return StrToInt(Trim(Box->Text()));
}

} // namespace

TEST(TStateForm, StartsWithOneUntitledStateOfTwelveDeadButtons)
{
  EditorDesk e;
  TStateForm* f = e.form;
  ASSERT_EQ(e.program().States.size(), 1u);
  EXPECT_EQ(e.state(0).size(), 12u);
  EXPECT_EQ(e.state(0).Title, u"Untitled");
  // Layout kinds are kept under the state's number, apart from the state itself; at() throws for a
  // missing entry instead of adding one.
  EXPECT_EQ(e.program().Layouts.at(0), wsEDITOR);
  EXPECT_FALSE(e.program().Modified);
  EXPECT_EQ(f->CurrentState, 0);

  EXPECT_EQ(utf8(f->StateTitle->Text()), "Untitled");
  for (int K = 0; K < 12; ++K)
    EXPECT_EQ(utf8(f->cell(K)->Caption()), "(this button does nothing at all)") << K;
  EXPECT_EQ(f->Layout->ItemIndex(), 0);
  EXPECT_EQ(f->Layout->Items()->Get(0), "Show text editor(1*1)");
  EXPECT_EQ(visibleCells(f), "011111111111"); // A1 lies under the editor
  EXPECT_EQ(EditorDesk::items(f->StateIdx), std::vector<std::string>{"0"});
  EXPECT_EQ(EditorDesk::items(f->StartState), std::vector<std::string>{"0"});
  EXPECT_EQ(f->StateIdx->ItemIndex(), 0);
  EXPECT_EQ(f->StartState->ItemIndex(), 0);
  EXPECT_EQ(f->LanguageCode->Items()->Get(f->LanguageCode->ItemIndex()), "Danish");
  EXPECT_EQ(f->Predictor->Items()->Get(f->Predictor->ItemIndex()), "Normal (alphabetical)");
  EXPECT_FALSE(f->CheckBox1->Checked());
  EXPECT_EQ(number(f->MaskEdit1), 1);
  EXPECT_EQ(number(f->DwellFactor), 100);
  // A default-made scheme supplies the expected colours, so the test follows a change of the
  // defaults and pins just which shape shows which colour.
  Tcolorscheme Defaults;
  EXPECT_EQ(f->Shape1->Brush().Color, Defaults.Fontcolor);
  EXPECT_EQ(f->Shape2->Brush().Color, Defaults.Buttoncolor);
  EXPECT_EQ(f->Shape3->Brush().Color, Defaults.Highlightcolor);
  EXPECT_EQ(f->Shape4->Brush().Color, Defaults.Barcolor);
  EXPECT_EQ(f->Shape5->Brush().Color, Defaults.Bordercolor);
  EXPECT_EQ(f->cell(5)->Color(), clBtnHighlight);
  EXPECT_EQ(f->cell(7)->Tag, 7);
}

TEST(TStateForm, DescribesEachButtonByItsType)
{
  EditorDesk e;
  // Next and Fail default to -1, which the form describes as staying in this state.
  auto button = [](Tbuttontype Type, const char16_t* Caption, const char16_t* Parameter = u"",
                   int Next = -1, int Fail = -1) {
    Tqwbutton B;
    B.Buttontype = Type;
    B.Caption = Caption;
    B.Parameter = Parameter;
    B.NextState = Next;
    B.NextStateOnEventFail = Fail;
    return B;
  };
  Tqwbutton Mlw = button(bMLW, u"");
  Mlw.idx = 3;
  Tqwbutton Accent = button(bJAPACCENT, u"Ten");
  Accent.Accent = jaDOUBLESTROKE;
  struct Case {
    const char* what;
    Tqwbutton button;
    std::u16string text;
  };
  // An event keeps an empty caption as an empty first line, while a letter falls back to its
  // parameter and a space to "* SPACE *". Among negative numbers -1 means staying; -7 is described
  // as a state to go to.
  const Case cases[] = {
      {"event", button(bEVENT, u"Open", u"", 3, -1),
       u"Open\nPerforms an event\nNext state on completion: 3\nStays in this state on failure"},
      {"event that fails on", button(bEVENT, u"", u"", -1, 12),
       u"\nPerforms an event\nStays in this state\nNext state on failure: 12"},
      {"state change without caption", button(bSTATECHANGE, u"", u"", 5),
       u"(performs goto to state 5)"},
      {"state change with caption", button(bSTATECHANGE, u"Menu", u"", 5),
       u"Menu (performs goto to state 5)"},
      {"letter without caption", button(bCHAR, u"", u"a"), u"a\nStays in this state"},
      {"letter with caption", button(bCHAR, u"A", u"a", 2),
       u"A (enters letter 'a')\nNext state on completion: 2"},
      {"word", button(bWORD, u"Hi", u"hello"), u"Hi (enters word 'hello')\nStays in this state"},
      {"japanese letter", button(bJAPCHAR, u"", u"\u3042"), u"\u3042\nStays in this state"},
      {"space", button(bSPACE, u""), u"* SPACE *\nStays in this state"},
      {"space with caption", button(bSPACE, u"Gap"), u"Gap (enters space)\nStays in this state"},
      {"backspace", button(bBACKSPACE, u""), u"* BACKSPACE *\nStays in this state"},
      {"newline", button(bNEWLINE, u"", u"", -7), u"* NEWLINE *\nNext state on completion: -7"},
      {"prediction", Mlw, u"Most likely word #3\nStays in this state"},
      {"accent", Accent, u"Ten (adds japanese accent '\u00DE')\nStays in this state"},
      {"dead with caption", button(bDEAD, u"x"), u"x (this button does nothing at all)"},
      {"chinese", button(bCHINESE, u"Zi", u"zi"), u"Zi ( zi)\nStays in this state"},
      {"end of input", button(bENDINPUTSTRINGOK, u"OK", u"", 4), u"OK"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Cell 3 is used again for each row, so a caption that was added to instead of replaced would
    // fail from the second row on.
    e.form->ShowButton(c.button, e.form->cell(3));
    EXPECT_EQ(utf8(e.form->cell(3)->Caption()), utf8(c.text));
  }
  EXPECT_FALSE(e.program().Modified); // describing changes nothing
}

TEST(TStateForm, ALayoutKindHidesTheCellsItsWorkingAreaCovers)
{
  struct Case {
    int kind;
    const char* visible;
  };
  // Split in fours, wsFILELIST reads 0011 0011 0011: the same two cells of each group lie under
  // the working area.
  const Case cases[] = {
      {wsALLBUTTONS, "111111111111"}, {wsMINIMIZE, "000000000000"},
      {wsPROBEDITOR, "001110001000"}, {wsFILELIST, "001100110011"},
      {wsMAILLIST, "000011111111"},   {wsCONFIGSCROLL, "001111111001"},
      {wsPDFREADER, "000100010001"},  {wsMOVIE, "000000001111"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    EditorDesk e;
    // The kind serves both as list position and as stored value, so the items must keep the order
    // of the ws constants.
    e.clickItem(e.form->Layout, c.kind);
    EXPECT_EQ(visibleCells(e.form), c.visible);
    EXPECT_EQ(e.program().Layouts.at(0), c.kind);
    EXPECT_TRUE(e.program().Modified);
    EXPECT_EQ(e.state(0).size(), 12u); // hidden cells keep their buttons
  }
}

TEST(TStateForm, ATypedTitleGoesToItsStateWhenAnotherStateIsShown)
{
  EditorDesk e;
  e.answerInput("4");
  e.click(e.form->Button1);
  ASSERT_EQ(e.form->CurrentState, 4);
  // Typing keeps the text that is there; without this line the title would come out as
  // "LettersUntitled".
  e.form->StateTitle->SetText(u"");
  e.typeInto(e.form->StateTitle, "Letters");
  EXPECT_EQ(e.state(4).Title, u"Untitled"); // taken lazily
  // Position 0 is state 0, as states are listed in ascending order. The form has to store the
  // box's text in state 4 before it fills the box anew, or state 4 would get the title of state 0.
  e.clickItem(e.form->StateIdx, 0);
  EXPECT_EQ(e.form->CurrentState, 0);
  EXPECT_EQ(e.state(4).Title, u"Letters");
  EXPECT_EQ(utf8(e.form->StateTitle->Text()), "Untitled");
  // A wide title survives the box.
  e.form->StateTitle->SetText(u"\u00C6bler \u65E5\u672C");
  e.clickItem(e.form->StateIdx, 1);
  EXPECT_EQ(e.state(0).Title, u"\u00C6bler \u65E5\u672C");
}

TEST(TStateForm, TheNewStateCommandShowsOrCreatesTheStateAsked)
{
  EditorDesk e;
  // An empty answer creates nothing and raises no box, unlike "x1" further down.
  e.answerInput("");
  e.click(e.form->Button1);
  EXPECT_EQ(e.program().States.size(), 1u);
  EXPECT_FALSE(e.program().Modified);

  e.answerInput("-3");
  e.click(e.form->Button1);
  ASSERT_EQ(e.program().States.count(-3), 1u);
  EXPECT_EQ(e.state(-3).size(), 12u);
  EXPECT_EQ(e.state(-3).Title, u"Untitled");
  EXPECT_EQ(e.program().Layouts.at(-3), wsEDITOR);
  // -3 sorts before 0, so the new state stands at position 0. The extra parentheses keep the comma
  // in the braces from splitting the macro's arguments.
  EXPECT_EQ(EditorDesk::items(e.form->StateIdx), (std::vector<std::string>{"-3", "0"}));
  EXPECT_EQ(e.form->StateIdx->ItemIndex(), 0);
  EXPECT_TRUE(e.program().Modified);

  // Creating -3 set the flag; it is cleared so that the next check speaks for showing state 0
  // alone.
  e.program().Modified = false;
  e.answerInput("0");
  e.click(e.form->Button1);
  EXPECT_EQ(e.form->CurrentState, 0);
  EXPECT_FALSE(e.program().Modified); // only shown

  e.answerInput("x1");
  e.click(e.form->Button1);
  // This is the first box of the test, so the earlier answers raised none.
  ASSERT_EQ(e.desk.boxes().size(), 1u);
  EXPECT_EQ(e.desk.boxes()[0].text, "'x1' is not a valid integer value.");
  EXPECT_EQ(e.program().States.size(), 2u);
}

TEST(TStateForm, CopyingAStateTakesItsButtonsColoursAndNumbersButNotItsLayoutKind)
{
  EditorDesk e;
  Tstate& Source = e.state(0);
  Source[2].Buttontype = bSPACE;
  Source.ColorScheme.Barcolor = clRed;
  Source.BorderWidth = 7;
  Source.DwellFactor = 150;
  // Gives the source a kind other than the wsEDITOR of a new state, so that a copied kind would
  // show in Layouts.at(8).
  e.clickItem(e.form->Layout, wsALLBUTTONS);
  // This title is in the box only, since titles are stored lazily; the copy must store it in state
  // 0 before it reads that state.
  e.form->StateTitle->SetText(u"Source");

  e.answerInput("8");
  e.click(e.form->Button5);
  ASSERT_EQ(e.form->CurrentState, 8);
  EXPECT_EQ(e.state(8)[2].Buttontype, bSPACE);
  EXPECT_EQ(e.state(8).ColorScheme.Barcolor, clRed);
  EXPECT_EQ(e.state(8).BorderWidth, 7);
  EXPECT_EQ(e.state(8).DwellFactor, 150);
  EXPECT_EQ(e.state(8).Title, u"Source"); // the title the user saw
  EXPECT_EQ(e.state(0).Title, u"Source");
  EXPECT_EQ(e.program().Layouts.at(8), wsEDITOR);
  EXPECT_EQ(e.form->Layout->ItemIndex(), wsEDITOR);

  // Over an existing state: Cancel leaves it, OK replaces all but its kind.
  e.clickItem(e.form->Layout, wsMAILLIST);
  // A copy starts from the state shown, so state 0 has to be shown again. The wsMAILLIST just
  // chosen went to state 8.
  e.clickItem(e.form->StateIdx, 0);
  // The box still shows 7 while the program holds 3, so the 3 found in state 8 later must come
  // from the stored state.
  e.state(0).BorderWidth = 3;
  // Holds for one box; the second question below gets the desk's default answer, OK.
  e.desk.answerNextBox(IDCANCEL);
  e.answerInput("8");
  e.click(e.form->Button5);
  EXPECT_EQ(e.state(8).BorderWidth, 7);
  EXPECT_EQ(e.form->CurrentState, 0);
  e.answerInput("8");
  e.click(e.form->Button5);
  // One question for each of the two copies onto state 8; the copy that created it asked nothing.
  ASSERT_EQ(e.desk.boxes().size(), 2u);
  EXPECT_EQ(e.desk.boxes()[1].caption, "State exists!");
  EXPECT_EQ(e.desk.boxes()[1].text,
            "The destination state is already defined - do you want to overwrite it?");
  EXPECT_EQ(e.state(8).BorderWidth, 3);
  EXPECT_EQ(e.program().Layouts.at(8), wsMAILLIST);

  // Onto itself: unchanged, shown again.
  Tstate Before = e.state(8);
  e.answerInput("8");
  e.click(e.form->Button5);
  // Compares the whole state, so a copy that cleared its target before reading its source would be
  // caught.
  EXPECT_EQ(e.state(8), Before);
  EXPECT_EQ(e.form->CurrentState, 8);
}

TEST(TStateForm, DeletingKeepsOneStateAndMovesTheStartState)
{
  EditorDesk e;
  e.click(e.form->Button2);
  ASSERT_EQ(e.desk.boxes().size(), 1u);
  EXPECT_EQ(e.desk.boxes()[0].caption, "Delete error");
  EXPECT_EQ(e.desk.boxes()[0].text,
            "Can't delete state - there must be at least one state in program!");
  EXPECT_EQ(e.program().States.size(), 1u);
  EXPECT_FALSE(e.program().Modified);

  // Creates states 2 and 5 beside 0; the last one made, 5, is then the one shown.
  for (const char* Index : {"2", "5"}) {
    e.answerInput(Index);
    e.click(e.form->Button1);
  }
  // State 2 is not shown, so its title can be set directly; for the shown state, the text in the
  // box would replace it later.
  e.state(2).Title = u"Two";
  e.clickItem(e.form->StateIdx, 0); // state 0, the start state
  // Deleting must drop this unsaved title: if it were stored after the form had moved on to state
  // 2, it would replace "Two".
  e.form->StateTitle->SetText(u"typed, then deleted");
  e.program().Modified = false;
  e.desk.answerNextBox(IDCANCEL);
  e.click(e.form->Button2);
  EXPECT_EQ(e.program().States.size(), 3u);
  e.click(e.form->Button2);
  EXPECT_EQ(e.desk.boxes().back().text, "Do you really want to delete this state?");
  EXPECT_EQ(e.program().States.size(), 2u);
  EXPECT_EQ(e.program().Layouts.count(0), 0u);
  // Of the states left, 2 and 5, the lower one becomes the start state, and the form shows it too.
  EXPECT_EQ(e.program().StartState, 2);
  EXPECT_EQ(e.form->CurrentState, 2);
  EXPECT_EQ(utf8(e.form->StateTitle->Text()), "Two");
  EXPECT_EQ(e.state(2).Title, u"Two");
  EXPECT_EQ(e.form->StartState->ItemIndex(), 0);
  EXPECT_TRUE(e.program().Modified);
}

TEST(TStateForm, TheErrorTestShowsTheCheckOfTheStoredLayout)
{
  EditorDesk e;
  e.click(e.form->Button6);
  ASSERT_EQ(e.desk.boxes().size(), 1u);
  EXPECT_EQ(e.desk.boxes()[0].caption, "No errors found");
  EXPECT_EQ(e.desk.boxes()[0].text, "No errors found");

  e.state(0)[3].NextState = 9;
  AnsiString Report;
  // The expected text comes from ValidateProgram itself, so its wording can change without
  // breaking this test. State 9 does not exist, which is the error to report.
  ASSERT_FALSE(ValidateProgram(e.program(), Report));
  e.click(e.form->Button6);
  ASSERT_EQ(e.desk.boxes().size(), 2u);
  EXPECT_EQ(e.desk.boxes()[1].caption, "Found errors");
  EXPECT_EQ(e.desk.boxes()[1].text, Report);
  EXPECT_FALSE(e.program().Modified);
}

TEST(TStateForm, LayoutSettingsAreStoredFromTheUsersChoices)
{
  EditorDesk e;
  e.answerInput("3");
  e.click(e.form->Button1);
  // Item 1 of the list {0, 3}: the form has to turn position 1 into state number 3.
  e.clickItem(e.form->StartState, 1);
  EXPECT_EQ(e.program().StartState, 3);
  EXPECT_EQ(e.form->CurrentState, 3);

  e.clickItem(e.form->Predictor, 2);
  EXPECT_EQ(e.program().Predictor, ptAMB2BUTTONS);
  e.click(e.form->CheckBox1);
  EXPECT_EQ(e.program().Mode, mEXPERIMENT);

  struct Charset {
    int item;
    int charset;
  };
  // English has to come last, because the final check expects it to be selected still.
  for (Charset c : {Charset{Japanese, SHIFTJIS_CHARSET}, Charset{ChineseNew, GB2312_CHARSET},
                    Charset{English, DEFAULT_CHARSET}}) {
    SCOPED_TRACE(c.item);
    e.clickItem(e.form->LanguageCode, c.item);
    EXPECT_EQ(e.program().Language, c.item);
    EXPECT_EQ(e.form->StateTitle->Font().Charset, c.charset);
    EXPECT_EQ(e.form->cell(11)->Font().Charset, c.charset);
    // The button dialog is a separate, global form, so its fonts do not follow from those of this
    // form and are checked on their own.
    EXPECT_EQ(EditButtonForm->Caption->Font().Charset, c.charset);
    EXPECT_EQ(EditButtonForm->Parameter->Font().Charset, c.charset);
    EXPECT_EQ(EditButtonForm->idx->Font().Charset, c.charset);
  }
  // Showing a state selects the language but keeps the fonts.
  e.clickItem(e.form->StateIdx, 0);
  EXPECT_EQ(e.form->LanguageCode->ItemIndex(), English);
}

TEST(TStateForm, BorderWidthAndDwellFactorAreReadWithoutTheMasksBlanks)
{
  EditorDesk e;
  // Typing replaces the 1 already in the masked box, so the result is 5 and not 51.
  e.typeInto(e.form->MaskEdit1, "5");
  EXPECT_EQ(e.state(0).BorderWidth, 5);
  e.form->MaskEdit1->SetText("");
  EXPECT_EQ(e.state(0).BorderWidth, 0);

  // The box starts with 100. Emptied first, it takes the two typed digits and keeps one blank,
  // which EditText shows as an underscore.
  e.form->DwellFactor->SetText("");
  e.typeInto(e.form->DwellFactor, "75"); // shown "75_"
  EXPECT_EQ(e.form->DwellFactor->EditText(), "75_");
  EXPECT_EQ(e.state(0).DwellFactor, 75);

  // A blank between two digits is no number: the value stays.
  EXPECT_THROW(e.form->DwellFactor->SetText("1 5"), EConvertError);
  EXPECT_EQ(e.state(0).DwellFactor, 75);
}

TEST(TStateForm, ShowingAStateNeverRewritesWhatItsBoxesCannotShow)
{
  EditorDesk e;
  e.state(0).BorderWidth = 150; // from a file; the box holds two digits
  e.state(0).DwellFactor = 1200;
  // Setting a box's text stores its number, as the test above relies on. Showing a state must not
  // let that happen, or 150 would come back cut to two digits.
  e.form->ShowState(0);
  EXPECT_EQ(e.state(0).BorderWidth, 150);
  EXPECT_EQ(e.state(0).DwellFactor, 1200);
  e.form->RefreshGrid();
  EXPECT_EQ(e.state(0).BorderWidth, 150);
  EXPECT_FALSE(e.program().Modified);
}

TEST(TStateForm, NoChoiceInAListStoresNoValueOutsideItsRange)
{
  EditorDesk e;
  // Neither value is the default, so a handler that fell back to a default would be noticed.
  e.program().Language = German;
  e.program().Predictor = ptAMB6BUTTONS;
  // Takes the selection away without a click; the handlers are then called directly and find
  // position -1, which must not be stored.
  for (TListBox* List : {e.form->Layout, e.form->LanguageCode, e.form->Predictor})
    List->SetItemIndex(-1);
  e.form->LayoutClick(e.form->Layout);
  e.form->LanguageCodeClick(e.form->LanguageCode);
  e.form->PredictorClick(e.form->Predictor);
  EXPECT_EQ(e.program().Layouts.at(0), wsEDITOR);
  EXPECT_EQ(e.program().Language, German);
  EXPECT_EQ(e.program().Predictor, ptAMB6BUTTONS);
  EXPECT_FALSE(e.program().Modified);
}

TEST(TStateForm, EveryChangeTheUserMakesMarksTheLayoutModified)
{
  struct Case {
    const char* what;
    std::function<void(EditorDesk&)> act;
  };
  const Case cases[] = {
      {"title typed", [](EditorDesk& e) { e.typeInto(e.form->StateTitle, "x"); }},
      {"layout kind", [](EditorDesk& e) { e.clickItem(e.form->Layout, wsINPUT); }},
      {"language", [](EditorDesk& e) { e.clickItem(e.form->LanguageCode, Italian); }},
      {"predictor", [](EditorDesk& e) { e.clickItem(e.form->Predictor, ptAMB6BUTTONS); }},
      {"mode", [](EditorDesk& e) { e.click(e.form->CheckBox1); }},
      {"border width", [](EditorDesk& e) { e.typeInto(e.form->MaskEdit1, "4"); }},
      {"dwell factor", [](EditorDesk& e) { e.typeInto(e.form->DwellFactor, "2"); }},
      {"font colour",
       [](EditorDesk& e) {
         e.answerColor(5, true);
         e.click(e.form->Button7);
       }},
      {"new state",
       [](EditorDesk& e) {
         e.answerInput("6");
         e.click(e.form->Button1);
       }},
      {"copied state",
       [](EditorDesk& e) {
         e.answerInput("6");
         e.click(e.form->Button5);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EditorDesk e;
    c.act(e);
    EXPECT_TRUE(e.program().Modified);
    // Closing now asks; Cancel keeps the window.
    e.desk.answerNextBox(IDCANCEL);
    e.form->Close();
    // back() needs at least one box, so a missing question ends the test here.
    ASSERT_FALSE(e.desk.boxes().empty());
    EXPECT_EQ(e.desk.boxes().back().caption, "Unsaved changes");
    EXPECT_EQ(
        e.desk.boxes().back().text,
        "The current layout has unsaved changes - do you really want to close without saving?");
    EXPECT_FALSE(e.desk.app().Terminated());
  }
}

TEST(TStateForm, LookingAroundMarksNothingAndClosesWithoutAQuestion)
{
  EditorDesk e;
  e.answerInput("2");
  e.click(e.form->Button1);
  e.program().Modified = false;
  e.clickItem(e.form->StateIdx, 0);
  e.clickItem(e.form->StateIdx, 1);
  e.clickItem(e.form->Layout, wsEDITOR); // the kind it has
  e.answerColor(0, false);
  e.click(e.form->Button8); // colour dialog cancelled
  e.click(e.form->Button6); // error test
  EXPECT_FALSE(e.program().Modified);
  // The error test has already shown a box, so the count is taken before closing and compared
  // after it.
  std::size_t Boxes = e.desk.boxes().size();
  e.form->Close();
  EXPECT_EQ(e.desk.boxes().size(), Boxes);
  EXPECT_TRUE(e.desk.app().Terminated());
}

TEST(TStateForm, AStateColourComesFromTheColourDialog)
{
  EditorDesk e;
  TColor Chosen = clNone;
  // Chosen receives the colour the dialog hands over, so the test need not know which one belongs
  // to 9.
  e.answerColor(9, true, &Chosen);
  e.click(e.form->Button10);
  EXPECT_EQ(e.state(0).ColorScheme.Barcolor, Chosen);
  EXPECT_EQ(e.form->Shape4->Brush().Color, Chosen);
  EXPECT_EQ(e.form->Shape1->Brush().Color, Tcolorscheme().Fontcolor);
  EXPECT_EQ(e.form->cell(1)->Color(), clBtnHighlight); // cells keep their face

  // Cancel has to keep the colour chosen before, not go back to the default.
  e.answerColor(3, false);
  e.click(e.form->Button10);
  EXPECT_EQ(e.state(0).ColorScheme.Barcolor, Chosen);
}
