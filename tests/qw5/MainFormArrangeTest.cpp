/*
 * Drives a real main window through its window kinds and checks what the arrangement leaves
 * behind: the cells of the twelve buttons, the bounds, visibility and focus of the working areas,
 * and the colours, fonts, dwell times and rendered pixels. A test describes a state, stores it
 * with a window kind in the global states and layouts, and lets ChangeState carry both to the
 * form; the assertions then read the form's controls or a rendered picture of the desk. Because
 * those two maps outlive a test, they are emptied before they are filled. Settings such as colours
 * or the minimum font size are made before the state is shown, since showing it is what applies
 * them.
 */
#include "qw5/QwUnit.h"

#include "GridTestSupport.h"
#include "controls/IntIniFileItem.h"
#include "controls/KqEdit.h"
#include "controls/KqEditField.h"
#include "controls/KqLabel.h"
#include "controls/YNform.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/TntStdCtrls.h"
#include "qw5/CaptionFitting.h"
#include "qw5/mail/MailListView.h"

#include <functional>
#include <vector>

using lumivox::test::allBut;
using lumivox::test::Desk;
using lumivox::test::Grid;
using lumivox::test::plainState;
using lumivox::test::shownButtons;

namespace {

using Pick = std::function<TControl*(TMainForm&)>;

// Every working area the arrangement shows or hides.
std::vector<TControl*> workingAreas(TMainForm& m)
{
  // The visibility check walks this list, so an area missing from it could be wrongly shown at
  // some kind without a test failing. Add a new working area here as well as to the expectations
  // of the kinds that show it.
  return {m.Editor,       m.ConfigWindow, m.InputCaption,
          m.Input,        m.ShowFile,     m.FileList,
          m.MailList,     m.Addressbook,  m.DestinationAddresses,
          m.From,         m.To,           m.CC,
          m.BCC,          m.Subject,      m.Browser,
          m.PDFBrowser,   m.MusicList,    m.MP3ListWin,
          m.MP3InfoWin,   m.VideoPanel,   m.DasherPanel,
          m.RestoreLabel, m.StopLabel,    m.Scrollbg};
}

// Puts one state and one kind under the same key, 4, and changes to it. Callers may use it
// repeatedly on one form to go from kind to kind, and without a state of their own they get the
// plain one.
void showKind(TMainForm& m, Twindowstate Kind, Tstate State = plainState())
{
  // Both maps are global, so entries from an earlier call or an earlier test would otherwise still
  // be there beside key 4.
  states.clear();
  layouts.clear();
  states[4] = State;
  layouts[4] = Kind;
  m.ChangeState(4, -1);
}

} // namespace

TEST(TMainForm, EachWindowKindCoversItsCellsWithItsWorkingArea)
{
  // Button k stands in column k % 4 and row k / 4, so these six are the two left columns over
  // three rows: 9, for instance, is column 1 of row 2. The array holds true for the buttons that
  // remain shown.
  const std::array<bool, 12> columnsAB = allBut({0, 1, 4, 5, 8, 9});
  const std::array<bool, 12> columnsABC = allBut({0, 1, 2, 4, 5, 6, 8, 9, 10});
  const Pick editor = [](TMainForm& m) { return m.Editor; };
  const Pick config = [](TMainForm& m) { return m.ConfigWindow; };
  const Pick input = [](TMainForm& m) { return m.Input; };
  const Pick browser = [](TMainForm& m) { return m.Browser; };
  const Pick fileList = [](TMainForm& m) { return m.FileList; };
  const Pick musicList = [](TMainForm& m) { return m.MusicList; };
  const Pick showFile = [](TMainForm& m) { return m.ShowFile; };
  struct Case {
    Twindowstate kind;
    // Compared as a whole with what the form shows, so a button left visible under the area fails
    // just as a missing one does.
    std::array<bool, 12> buttons;
    Pick area;    // the area placed by the kind, null for none
    TRect bounds; // Left, Top, Right, Bottom; a -1 is not checked
    // Together with area this is the complete set of visible working areas; whatever else
    // workingAreas lists must be hidden.
    std::vector<Pick> alsoShown;
    Pick focus; // null: the active control is not checked
  };
  // Client area 803 x 601: cells of 200 x 200.
  const Case cases[] = {
      {wsEDITOR, allBut({0}), editor, {1, 1, 200, 200}, {}, editor},
      {wsEDITOR2, allBut({0, 1}), editor, {1, 1, 400, 200}, {}, editor},
      {wsCONFIG, allBut({0, 1}), config, {1, 1, 400, 200}, {}, config},
      {wsINPUT,
       allBut({0, 1}),
       input,
       {0, -1, 399, -1},
       {[](TMainForm& m) { return m.InputCaption; }},
       input},
      {wsFILELIST, columnsAB, fileList, {0, 0, 401, 399}, {showFile}, fileList},
      {wsMAILLIST,
       allBut({0, 1, 2, 3}),
       [](TMainForm& m) { return m.MailList; },
       {0, 0, 803, 199},
       {},
       [](TMainForm& m) { return m.MailList; }},
      {wsSHOWMAIL,
       columnsAB,
       showFile,
       {0, -1, 401, 601},
       {[](TMainForm& m) { return m.From; }, [](TMainForm& m) { return m.To; },
        [](TMainForm& m) { return m.CC; }, [](TMainForm& m) { return m.BCC; },
        [](TMainForm& m) { return m.Subject; }},
       nullptr},
      {wsSHOWOUTGOINGMAIL,
       columnsAB,
       showFile,
       {0, -1, 401, 601},
       {[](TMainForm& m) { return m.To; }, [](TMainForm& m) { return m.CC; },
        [](TMainForm& m) { return m.BCC; }, [](TMainForm& m) { return m.Subject; }},
       nullptr},
      {wsSHOWADDRESSBOOK,
       columnsAB,
       [](TMainForm& m) { return m.Addressbook; },
       {0, -1, 399, 601},
       {[](TMainForm& m) { return m.InputCaption; }},
       [](TMainForm& m) { return m.Addressbook; }},
      {wsSHOWENTEREDADDRESSES,
       columnsAB,
       [](TMainForm& m) { return m.DestinationAddresses; },
       {0, -1, 399, 601},
       {[](TMainForm& m) { return m.InputCaption; }},
       [](TMainForm& m) { return m.DestinationAddresses; }},
      {wsALLBUTTONS, allBut({}), nullptr, {}, {}, nullptr},
      {wsPROBEDITOR, allBut({0, 1}), editor, {1, 1, 400, 200}, {}, editor},
      {wsPROBINPUT,
       allBut({0, 1}),
       input,
       {0, -1, 399, -1},
       {[](TMainForm& m) { return m.InputCaption; }},
       input},
      {wsBROWSER, columnsAB, browser, {0, 0, 400, 601}, {}, browser},
      {wsSHOWFILELISTWITHOUTDATA, allBut({0, 1, 4, 5}), fileList, {0, 0, 401, 399}, {}, fileList},
      {wsPDFREADER,
       columnsABC,
       [](TMainForm& m) { return m.PDFBrowser; },
       {0, 0, 599, 599},
       {},
       [](TMainForm& m) { return m.PDFBrowser; }},
      {wsLISTEDITOR,
       allBut({0, 1, 2, 3}),
       musicList,
       {0, 0, 601, 199},
       {[](TMainForm& m) { return m.MP3ListWin; }},
       musicList},
      {wsMOVIE,
       allBut({0, 1, 2, 3, 4, 5, 6, 7}),
       [](TMainForm& m) { return m.VideoPanel; },
       {0, 0, 800, 399},
       {},
       nullptr},
      {wsMUSICLIST, allBut({0, 1, 2}), musicList, {0, 0, 601, 199}, {}, musicList},
      {wsMUSIC,
       allBut({0, 1}),
       [](TMainForm& m) { return m.MP3InfoWin; },
       {0, 0, 399, 199},
       {},
       [](TMainForm& m) { return m.MP3InfoWin; }},
      {wsWEBEDITOR, allBut({0, 1, 4, 5}), browser, {0, 0, 400, 400}, {}, browser},
      {wsMINIMIZE,
       allBut({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}),
       [](TMainForm& m) { return m.RestoreLabel; },
       {0, 0, -1, -1},
       {},
       nullptr},
      {wsDASHER,
       columnsAB,
       [](TMainForm& m) { return m.DasherPanel; },
       {0, 0, 398, 599},
       {},
       nullptr},
      {wsCONFIGSCROLL,
       allBut({0, 1, 9, 10}),
       config,
       {1, 1, 400, 200},
       {[](TMainForm& m) { return m.Scrollbg; }},
       config},
      {wsWEBBROWSER, columnsABC, browser, {0, 0, 600, 600}, {}, browser},
      {wsWEBBROWSER1, allBut({0, 1, 2, 4, 5, 6}), browser, {0, 0, 600, 400}, {}, browser},
      {wsCHINESE, allBut({0, 1}), editor, {1, 1, 400, 200}, {}, editor},
  };
  // The folders, desk and form are built anew for each kind, so nothing shown or focused by the
  // kind before can make a case pass. The folders are declared first and therefore destroyed last,
  // after the form and the desk.
  for (const Case& c : cases) {
    SCOPED_TRACE(lumivox::toUtf8(WindowStateToString(c.kind)));
    lumivox::test::ProgramFolders folders;
    Desk desk;
    Grid g(desk);
    TMainForm& m = *g.form;
    showKind(m, c.kind);
    EXPECT_EQ(CurrentWindowType, c.kind);
    EXPECT_EQ(shownButtons(m), c.buttons);
    // Hidden buttons are measured too: a kind may hide a button but must leave its cell alone.
    // With 200 x 200 cells, button 11 runs from (600, 400) to (800, 600), which leaves 3 pixels at
    // the right and 1 at the bottom of the client area unused.
    for (int k = 0; k < 12; ++k)
      EXPECT_EQ(m.UCLabel[k]->BoundsRect(), Bounds((k % 4) * 200, (k / 4) * 200, 200, 200));

    std::vector<TControl*> shown;
    // A kind without an area, wsALLBUTTONS, leaves the list empty, and the loop further down then
    // requires every working area to be hidden.
    if (c.area) {
      TControl* area = c.area(m);
      shown.push_back(area);
      const TRect r = area->BoundsRect();
      const int want[4] = {c.bounds.Left, c.bounds.Top, c.bounds.Right, c.bounds.Bottom};
      const int got[4] = {r.Left, r.Top, r.Right, r.Bottom};
      for (int i = 0; i < 4; ++i) {
        // For wsINPUT only Left 0 and Right 399 are compared; its vertical edges, both -1 in the
        // table, are left open. An edge that really belongs at -1 could not be expressed this way.
        if (want[i] != -1) {
          EXPECT_EQ(got[i], want[i]) << "edge " << i << " of " << area->Name;
        }
      }
    }
    for (const Pick& p : c.alsoShown)
      shown.push_back(p(m));
    // Works in both directions: an area that should be visible and is not fails, and so does one
    // that shows up without being expected.
    for (TControl* area : workingAreas(m)) {
      const bool expected = std::find(shown.begin(), shown.end(), area) != shown.end();
      EXPECT_EQ(area->Visible(), expected) << area->Name;
    }
    if (c.focus) {
      EXPECT_EQ(m.ActiveControl(), c.focus(m));
    }
  }
}

// Uses a single form for several kinds in a row, so the order of the blocks matters: each group of
// checks reads the places left by the showKind or ArrangeLayout call just before it.
TEST(TMainForm, TheWorkingAreasKeepTheirPlacesAtEveryKind)
{
  lumivox::test::ProgramFolders folders;
  Desk desk;
  Grid g(desk);
  TMainForm& m = *g.form;
  showKind(m, wsCONFIGSCROLL);
  // 0.3 of a row is short of 60 pixels in the stored double.
  EXPECT_EQ(m.TrackBar1->Top(), 59);
  // With Left at 10 the bar ends at 390, which leaves the same 10 pixels free on the right of the
  // two cells, 400 wide, that it lies across.
  EXPECT_EQ(m.TrackBar1->Left(), 10);
  EXPECT_EQ(m.TrackBar1->Width(), 380);
  // This rectangle spans x 200 to 599 and y 400 to 599, the cells of buttons 9 and 10, which are
  // the two buttons this kind hides outside the configuration area.
  EXPECT_EQ(m.Scrollbg->BoundsRect(), Bounds(200, 400, 399, 199));
  // The mail rows end at the middle of the window and follow each other.
  showKind(m, wsSHOWMAIL);
  // The rows run From, To, Subject, CC, BCC, with one free pixel between neighbours and two before
  // the text. The expectations are chained through the measured heights, so they hold for whatever
  // height a row's font gives it.
  EXPECT_EQ(m.From->Top(), 0);
  EXPECT_EQ(m.To->Top(), m.From->Top() + m.From->Height() + 1);
  EXPECT_EQ(m.Subject->Top(), m.To->Top() + m.To->Height() + 1);
  EXPECT_EQ(m.CC->Top(), m.Subject->Top() + m.Subject->Height() + 1);
  EXPECT_EQ(m.BCC->Top(), m.CC->Top() + m.CC->Height() + 1);
  EXPECT_EQ(m.ShowFile->Top(), m.BCC->Top() + m.BCC->Height() + 2);
  // The rows may start at different places, but they share one right edge, 401, the same as that
  // of the text below them.
  for (TControl* field : std::initializer_list<TControl*>{m.From, m.To, m.CC, m.BCC, m.Subject})
    EXPECT_EQ(field->Left() + field->Width(), 401);
  showKind(m, wsSHOWOUTGOINGMAIL);
  // An outgoing mail has no sender row, so the recipient moves up to the top instead of leaving a
  // gap where From stood.
  EXPECT_EQ(m.To->Top(), 0);
  // The candidate label stands on C1 at 1.2 times its font, truncated.
  m.UCLabel[2]->SetFontSize(10);
  // The arrangement is run directly, because no change of state is wanted here. The expected size
  // is worked out from the button's font as it is after this call, so the check also holds if the
  // arrangement changes the 10 set above.
  m.ArrangeLayout();
  EXPECT_EQ(m.LabelCandidate->BoundsRect(), m.UCLabel[2]->BoundsRect());
  EXPECT_EQ(m.LabelCandidate->Font().Size(),
            lumivox::truncatedProduct(m.UCLabel[2]->Font().Size(), 1.2));
  // List columns fill their lists.
  EXPECT_EQ(m.FileList->Columns()->Items(0)->Width + m.FileList->Columns()->Items(1)->Width,
            m.FileList->ClientWidth() - 1);
  // The lists are hidden at the kind shown last, so these widths must be right before a list comes
  // into view. A width of 0 keeps the third column of the music list out of sight.
  EXPECT_EQ(m.MusicList->Columns()->Items(2)->Width, 0);
  EXPECT_EQ(m.MP3ListWin->Columns()->Items(0)->Width, 195);
  EXPECT_EQ(m.Addressbook->Columns()->Items(0)->Width, m.Addressbook->ClientWidth() - 1);
}

// Two buttons carry the same scheme of their own, but just one has the override switched on. That
// separates having colours from using them: button 4 must take its own, while button 5 must look
// like button 0.
TEST(TMainForm, TheButtonsTakeTheColoursOfTheirStateOrTheirOwn)
{
  lumivox::test::ProgramFolders folders;
  Desk desk;
  Grid g(desk);
  Tstate s = plainState();
  // The five colours differ from one another and from the five in the buttons' own scheme, so a
  // value applied to the wrong property, or taken from the wrong scheme, cannot go unnoticed.
  s.ColorScheme = {clBlue, clRed, clYellow, clGreen, clNavy};
  s.BorderWidth = 3;
  s[4].OverrideStateColors = true;
  s[4].ColorScheme = {clWhite, clLime, clAqua, clMaroon, clTeal};
  s[5].ColorScheme = {clWhite, clLime, clAqua, clMaroon, clTeal}; // not in force
  showKind(*g.form, wsALLBUTTONS, s);
  struct Case {
    int button;
    Tcolorscheme colours;
  } cases[] = {{0, s.ColorScheme}, {4, s[4].ColorScheme}, {5, s.ColorScheme}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    TUCLabelComponent* b = g.form->UCLabel[c.button];
    EXPECT_EQ(b->Font().Color, c.colours.Fontcolor);
    EXPECT_EQ(b->Color(), c.colours.Buttoncolor);
    EXPECT_EQ(b->HighlightColor, c.colours.Highlightcolor);
    EXPECT_EQ(b->BarColor, c.colours.Barcolor);
    EXPECT_EQ(b->BorderColor, c.colours.Bordercolor);
    // Expected for button 4 as well: its override replaces the five colours, while the border
    // width still comes from the state.
    EXPECT_EQ(b->BorderWidth, 3);
  }
}

// The factors are percentages of the current dwell time. The state's 80 turns 750 ms into 600, and
// the 120 of button 5 turns it into 900. A button's factor replaces the state's: applied on top of
// it, the result would be 720.
TEST(TMainForm, DwellTimesFollowTheStateOrTheButtonWhileDwellIsOn)
{
  lumivox::test::ProgramFolders folders;
  Desk desk;
  Grid g(desk);
  TMainForm& m = *g.form;
  Tstate s = plainState();
  s.DwellFactor = 80;
  s[5].DwellFactor = 120;
  m.CurrentDwell = 750;
  m.SetDwell(true, 750);
  showKind(m, wsALLBUTTONS, s);
  for (int k = 0; k < 12; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(m.UCLabel[k]->EyePauseToClick, k == 5 ? 900 : 600);
  }
  // The stop label belongs to no state, so it gets the plain 750 ms without a factor.
  EXPECT_EQ(m.StopLabel->EyePauseToClick, 750);

  // Dwell off: the buttons' times stay as they are.
  m.CurrentDwell = 0;
  // A value that no factor used here yields from 750, so a rewrite by the arrangement would show.
  // With CurrentDwell at 0 a calculated time would be 0.
  m.UCLabel[0]->EyePauseToClick = 1234;
  m.ArrangeLayout();
  EXPECT_EQ(m.UCLabel[0]->EyePauseToClick, 1234);
}

// The fitting has two results: a common size for the grid, and a smaller one for a button whose
// caption does not fit at that size. The user's minimum lifts the common size, but it cannot
// enlarge a caption beyond what its own cell holds.
TEST(TMainForm, TheGridSharesOneCaptionSizeUnlessAButtonNeedsLess)
{
  struct Case {
    const char* what;
    int minimum; // UserDefineMinFontSize
    bool longCaption;
  } cases[] = {
      {"blank captions, no minimum", 0, false},
      {"blank captions, minimum 14", 14, false},
      {"one long caption, no minimum", 0, true},
      {"one long caption, minimum 12", 12, true},
      {"one long caption, minimum below zero", -3, true},
  };
  const WideString longText =
      u"A caption of many words that wants a small font to fit its cell of the grid, "
      u"far smaller than the others need, so that it shrinks well below them all, "
      u"and then some more words again, and again, until the cell is full of them, "
      u"every one of them small enough to be read from close by only";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    lumivox::test::ProgramFolders folders;
    Desk desk;
    Grid g(desk);
    TMainForm& m = *g.form;
    m.UserDefineMinFontSize->SetValue(c.minimum);
    Tstate s = plainState();
    // The other captions are short, so button 6 is the one that limits the grid.
    for (auto& [k, b] : s)
      b.Caption = c.longCaption ? WideString(u"Go") : WideString();
    if (c.longCaption)
      s[6].Caption = longText;
    showKind(m, wsALLBUTTONS, s);
    // Blank captions put no limit on the size, so the buttons get 72 with or without a minimum: 14
    // is a lower bound and changes nothing here.
    if (!c.longCaption) {
      for (TUCLabelComponent* b : m.UCLabel) {
        EXPECT_EQ(b->Font().Size(), 72);
        EXPECT_EQ(b->ZoomToFontsize, 10);
      }
      continue;
    }
    // The fitted size is measured rather than written down, because it depends on the fonts at
    // hand. It has to be below 12, or the minimum of 12 would not lift the common size and that
    // case would prove nothing.
    const int own = FitFontSize(*m.UCLabel[6]);
    ASSERT_LT(own, 12);
    // With a minimum of 12 the others stand at 12 and button 6 at its own smaller size. With 0 or
    // -3 the maximum is the fitted size itself, and the twelve are alike.
    const int common = std::max(own, c.minimum);
    for (int k = 0; k < 12; ++k) {
      SCOPED_TRACE(k);
      EXPECT_EQ(m.UCLabel[k]->Font().Size(), k == 6 ? own : common);
      // The zoom size follows the common size but is held between 2 and 10, also for button 6: a
      // common size of 12 gives 10.
      EXPECT_EQ(m.UCLabel[k]->ZoomToFontsize, std::max(2, std::min(common, 10)));
    }
  }
}

// Visibility flags and bounds do not tell which control lies on top, so this test looks at the
// rendered picture. Areas and buttons have different colours, and one pixel is enough to say which
// of them is seen at a point.
TEST(TMainForm, TheWorkingAreaIsSeenWhereItsKindPutsItAndTheButtonsElsewhere)
{
  struct Case {
    Twindowstate kind;
    TPoint covered; // a point of the working area
    TPoint button;  // a point of a shown button
  } cases[] = {
      {wsEDITOR2, {300, 100}, {500, 100}},
      {wsINPUT, {300, 0}, {500, 100}}, // y is set below the caption
      {wsFILELIST, {300, 300}, {500, 300}},
      {wsWEBBROWSER, {500, 500}, {700, 500}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(lumivox::toUtf8(WindowStateToString(c.kind)));
    lumivox::test::ProgramFolders folders;
    Desk desk;
    Grid g(desk);
    TMainForm& m = *g.form;
    m.Browser->SetColor(clLime);
    // The browser gets a colour of its own, so at wsWEBBROWSER another area lying over it would be
    // noticed.
    for (TControl* area : workingAreas(m))
      if (area != m.Browser)
        area->SetColor(clAqua);
    showKind(m, c.kind);
    m.Show();
    desk.round();
    TPoint covered = c.covered;
    // The table cannot know how high the caption above the line is, so the point is moved to the
    // middle of the input line once the layout has placed it.
    if (c.kind == wsINPUT)
      covered.Y = m.Input->Top() + m.Input->Height() / 2;
    // The table's points are relative to the client area, while the picture is of the whole desk,
    // so the window's origin is added to them.
    const TPoint origin = m.ClientToScreen(Point(0, 0));
    const lumivox::Image shot = desk.render();
    const TColor want = c.kind == wsWEBBROWSER ? clLime : clAqua;
    EXPECT_EQ(shot.at(origin.X + covered.X, origin.Y + covered.Y), ColorToRGB(want));
    // The shift by 60 leaves the cell's centre but stays inside the cell: (500, 100) becomes (560,
    // 160), still within button 2, which ends at 600 and 200.
    EXPECT_EQ(shot.at(origin.X + c.button.X + 60, origin.Y + c.button.Y + 60), ColorToRGB(clRed));
    // Columns A and B of the top row are the working area's in every case.
    EXPECT_NE(shot.at(origin.X + 20, origin.Y + 20), ColorToRGB(clRed));
  }
}

TEST(TMainForm, AFileListGetsItsFirstItemSelectedAndPreviewedAndAnEmptyOneIsLeftAlone)
{
  lumivox::test::ProgramFolders folders;
  Desk desk;
  Grid g(desk);
  TMainForm& m = *g.form;
  // Indices in the order the list reports them as selected. Deselections are dropped, since they
  // start no preview.
  std::vector<int> previewed;
  m.FileList->OnSelectItem = [&](TObject*, TListItem* item, bool selected) {
    if (selected)
      previewed.push_back(m.FileList->Items()->IndexOf(item));
  };
  showKind(m, wsFILELIST);
  EXPECT_TRUE(previewed.empty());
  EXPECT_EQ(m.FileList->Selected(), nullptr);
  m.FileList->Items()->Add()->SetCaption("a.txt");
  m.FileList->Items()->Add()->SetCaption("b.txt");
  showKind(m, wsFILELIST);
  EXPECT_EQ(m.FileList->ItemIndex(), 0);
  // The last preview alone is checked here; how many selection events led up to it is left open.
  ASSERT_FALSE(previewed.empty());
  EXPECT_EQ(previewed.back(), 0);
  // A selection already there stays, and is previewed again.
  m.FileList->SetItemIndex(1);
  // Setting the index may itself report a selection. Emptying the record leaves just what the next
  // showing causes, which must be exactly one preview, of item 1.
  previewed.clear();
  showKind(m, wsFILELIST);
  EXPECT_EQ(m.FileList->ItemIndex(), 1);
  EXPECT_EQ(previewed, std::vector<int>{1});
}

// ButtonAt takes the column first and then the row, both from 0, so the index is row * 4 + column:
// (3, 2) gives 11 and (0, 1) gives 4. An index outside 0 to 11 has to throw rather than return
// null or a neighbour.
TEST(TMainForm, ButtonsAreFoundByIndexAndCellAndNoOtherIndexIsOne)
{
  lumivox::test::ProgramFolders folders;
  Desk desk;
  Grid g(desk);
  TMainForm& m = *g.form;
  EXPECT_EQ(m.ButtonByIndex(0), m.UCLabel[0]);
  EXPECT_EQ(m.ButtonAt(3, 0), m.UCLabel[3]);
  EXPECT_EQ(m.ButtonAt(0, 1), m.UCLabel[4]);
  EXPECT_EQ(m.ButtonAt(3, 2), m.UCLabel[11]);
  EXPECT_ANY_THROW(m.ButtonByIndex(12));
  EXPECT_ANY_THROW(m.ButtonByIndex(-1));
}

TEST(TMainForm, TheButtonUnderThePointerShowsItsHighlightInEveryControlType)
{
  struct Case {
    const char* what;
    bool dwell;
  } cases[] = {{"click control", false}, {"dwell control", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    lumivox::test::ProgramFolders folders;
    Desk desk;
    Grid g(desk);
    TMainForm& m = *g.form;
    Tstate first = plainState(clRed);
    first.ColorScheme.Highlightcolor = clYellow;
    Tstate second = plainState(clBlue);
    second.ColorScheme.Highlightcolor = clLime;
    states.clear();
    layouts.clear();
    states[0] = first;
    states[1] = second;
    layouts[0] = wsALLBUTTONS;
    layouts[1] = wsALLBUTTONS;
    // The dwell of 5000 ms is far longer than the 1200 ms the pointer rests after a move, so no
    // press is completed before the pictures are taken.
    m.CurrentDwell = c.dwell ? 5000 : 0;
    m.SetDwell(c.dwell, m.CurrentDwell);
    m.Show();
    m.ChangeState(0, -1);
    desk.round();
    const TPoint origin = m.ClientToScreen(Point(0, 0));
    // A point of cell k clear of its caption and border, and of the bar two
    // steps into a dwell.
    auto at = [&](const lumivox::Image& shot, int k) {
      // For button 6, column 2 of row 1, this is the point (414, 214) of the client area.
      return shot.at(origin.X + (k % 4) * 200 + 14, origin.Y + (k / 4) * 200 + 14);
    };
    auto moveTo = [&](int k) {
      desk.moveTo(m.UCLabel[static_cast<std::size_t>(k)]);
      desk.advance(1200);
    };
    moveTo(6);
    lumivox::Image shot = desk.render();
    EXPECT_EQ(at(shot, 6), ColorToRGB(clYellow));
    // These are the neighbours of button 6 above, to the left, to the right and below; a highlight
    // that spills over or stays behind would show there first.
    for (int k : {2, 5, 7, 10})
      EXPECT_EQ(at(shot, k), ColorToRGB(clRed)) << k;
    // The next state under the resting pointer: its own highlight, and its
    // own face once the pointer has gone.
    m.ChangeState(1, -1);
    // The pointer is not moved between the change and this picture, so the highlight has to be
    // renewed by the change of state itself, without a mouse message to prompt it.
    desk.round();
    shot = desk.render();
    EXPECT_EQ(at(shot, 6), ColorToRGB(clLime));
    EXPECT_EQ(at(shot, 5), ColorToRGB(clBlue));
    moveTo(5);
    shot = desk.render();
    EXPECT_EQ(at(shot, 6), ColorToRGB(clBlue));
    EXPECT_EQ(at(shot, 5), ColorToRGB(clLime));
  }
}
