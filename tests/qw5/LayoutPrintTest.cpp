#include "qw5/QwUnit.h"

#include "../platform/draw/RunProgram.h"
#include "PressTestSupport.h"
#include "platform/vcl/Assert.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Printers.h"
#include "platform/vcl/StdCtrls.h"

#include <filesystem>
#include <set>
#include <string>
#include <vector>

using lumivox::test::Desk;
using lumivox::test::Pressing;

namespace {

Tqwbutton going(int Next, int NextOnFail = -1)
{
  Tqwbutton b;
  b.Buttontype = bEVENT;
  b.NextState = Next;
  b.NextStateOnEventFail = NextOnFail;
  return b;
}

// States 0, 3, 4, 5 and 7: success and fail targets, a state that goes to
// itself, one with no targets, one going to a state the layout lacks.
struct TargetTable {
  TargetTable()
  {
    states.clear();
    states[0][0] = going(4);      // A1
    states[0][6] = going(-1, -1); // C2 stays
    states[0][11] = going(-1, 0); // D3 fails back to 0
    states[3][5] = going(3);      // B2 to itself
    states[4][2] = going(3, 0);   // C1
    states[5][1] = going(-1);     // B1 stays: no target
    states[7][9] = going(9);      // B3 to a state the layout lacks
  }
  ~TargetTable() { states.clear(); }
};

struct AssertionStop {
  AnsiString report;
};

// The whole page text of one page, as a reader copying it would get it.
std::string pageText(const std::string& Pdf, int Page)
{
  std::string Out;
  const std::string N = std::to_string(Page);
  EXPECT_EQ(lumivox::test::run({"pdftotext", "-f", N, "-l", N, Pdf, "-"},
                               lumivox::test::environment(), &Out),
            0);
  return Out;
}

int pageCount(const std::string& Pdf)
{
  std::string Info;
  EXPECT_EQ(lumivox::test::run({"pdfinfo", Pdf}, lumivox::test::environment(), &Info), 0);
  const auto At = Info.find("Pages:");
  return At == std::string::npos ? -1 : std::stoi(Info.substr(At + 6));
}

// Pixels of one page rendered at 30 ppi that are exactly this colour.
int pixelsOf(const std::string& Pdf, int Page, TColor Colour, const std::filesystem::path& Dir)
{
  const std::string N = std::to_string(Page);
  const std::string Prefix = (Dir / ("page" + N)).string();
  EXPECT_EQ(lumivox::test::run(
                {"pdftoppm", "-r", "30", "-png", "-singlefile", "-f", N, "-l", N, Pdf, Prefix},
                lumivox::test::environment()),
            0);
  const lumivox::Image Picture = lumivox::Image::loadPng(Prefix + ".png");
  int Count = 0;
  for (int y = 0; y < Picture.height(); ++y)
    for (int x = 0; x < Picture.width(); ++x)
      Count += Picture.at(x, y) == Colour;
  return Count;
}

Tstate colouredState(TColor Face)
{
  Tstate S;
  S.ColorScheme.Buttoncolor = Face;
  S.ColorScheme.Fontcolor = clBlack;
  for (int k = 0; k < 12; ++k)
    S[k].Buttontype = bSTATECHANGE;
  return S;
}

// The main window on a loaded layout of states 0 (red), 2 (blue) and 5
// (lime), all buttons; the printer's file goes back to what it was.
struct Printing : Pressing {
  explicit Printing(Desk& D) : Pressing(D), savedOutput(Printer()->outputPath)
  {
    Tprogram p;
    p.Language = English;
    p.States[0] = colouredState(clRed);
    p.States[0][0].NextState = 2;             // A1
    p.States[0][11].NextStateOnEventFail = 5; // D3
    p.States[2] = colouredState(clBlue);
    p.States[2][0].NextState = 5; // A1
    p.States[5] = colouredState(clLime);
    p.States[5][1].NextState = 0; // B1
    p.States[5][6].NextState = 5; // C2
    for (int s : {0, 2, 5})
      p.Layouts[s] = wsALLBUTTONS;
    p.StartState = 2;
    p.SaveProgram(u"small.qwl");
    EXPECT_TRUE(form->LoadLayout("small.qwl"));
    form->Show();
    desk.round();
  }
  ~Printing() { Printer()->outputPath = savedOutput; }

  // Ctrl+P, the print dialog answered with a file name (empty: Cancel).
  void ctrlP(const std::string& FileName)
  {
    desk.answerNextModal([this, FileName](TForm& f) {
      if (FileName.empty()) {
        desk.click(dynamic_cast<TControl*>(f.FindComponent("Cancel")));
        return;
      }
      dynamic_cast<TEdit*>(f.FindComponent("FileName"))->SetText(FileName);
      desk.click(dynamic_cast<TControl*>(f.FindComponent("OK")));
    });
    desk.key('P', TShiftState() << ssCtrl);
  }

  std::string savedOutput;
};

} // namespace

TEST(LayoutPrint, EachStateListsTheStatesThatReachItAscending)
{
  TargetTable table;
  struct Case {
    int state;
    const char* joined;
  } cases[] = {
      {0, "0, 4"},                   // D3's fail target counts, and 0 reaches itself
      {3, "3, 4"},                   // a button to its own state lists it
      {4, "0"},       {5, "<NONE>"}, // nobody goes there
      {9, "7"},                      // a target the layout lacks is still reached
      {-1, "<NONE>"},                // -1 stays: no button reaches "-1"
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    std::set<int> From;
    FindStatesPointingTo(c.state, From);
    AnsiString Text = "from: ";
    JoinStateSet(Text, From);
    EXPECT_EQ(Text, std::string("from: ") + c.joined);
  }
  EXPECT_EQ(states.size(), 5u) << "searching added a state";
}

TEST(LayoutPrint, EachStateDescribesItsTargetsInButtonOrder)
{
  TargetTable table;
  struct Case {
    int state;
    const char* described;
  } cases[] = {
      {0, "4 success button A1, 0 fail button D3"},
      {3, "3 success button B2"},
      {4, "3 success button C1, 0 fail button C1"},
      {5, ""}, // only a button that stays
      {7, "9 success button B3"},
      {8, ""}, // not in the layout
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    AnsiString Text = "State can reach: ";
    DescribeStateTargets(c.state, Text);
    EXPECT_EQ(Text, std::string("State can reach: ") + c.described);
  }
  EXPECT_EQ(states.count(8), 0u) << "describing added a state";
}

TEST(LayoutPrint, FindingIntoASetThatIsNotEmptyIsAProgrammingError)
{
  TargetTable table;
  const lumivox::AssertionHandler Previous =
      lumivox::setAssertionHandler([](const AnsiString& R) { throw AssertionStop{R}; });
  std::set<int> Full = {2};
  EXPECT_THROW(FindStatesPointingTo(0, Full), AssertionStop);
  lumivox::setAssertionHandler(Previous);
}

TEST(LayoutPrint, CtrlPPrintsAPagePerStateWithItsPictureAndItsLinks)
{
  Desk desk;
  Printing p(desk);
  ASSERT_EQ(CurrentStateId, 2);
  desk.answerNextBox(IDOK);
  p.ctrlP("small layout");

  ASSERT_EQ(desk.boxes().size(), 1u);
  EXPECT_EQ(desk.boxes()[0].text, "Done!");
  EXPECT_EQ(CurrentStateId, 5) << "the window shows the last state printed";
  EXPECT_EQ(p.form->WindowState(), wsMaximized);

  const std::string Pdf = (p.folders.work() / "small layout.pdf").string();
  ASSERT_TRUE(std::filesystem::exists(Pdf));
  EXPECT_EQ(pageCount(Pdf), 3);
  struct Page {
    const char* heading;
    const char* from;
    const char* reach;
    TColor face;
  } pages[] = {
      {"State 0", "State can be reached from states: 5",
       "State can reach: 2 success button A1, 5 fail button D3", clRed},
      {"State 2", "State can be reached from states: 0", "State can reach: 5 success button A1",
       clBlue},
      {"State 5", "State can be reached from states: 0, 2, 5",
       "State can reach: 0 success button B1, 5 success button C2", clLime},
  };
  const TColor Faces[] = {clRed, clBlue, clLime};
  for (int n = 1; n <= 3; ++n) {
    const Page& page = pages[n - 1];
    SCOPED_TRACE(page.heading);
    const std::string Text = pageText(Pdf, n);
    EXPECT_EQ(Text.rfind(page.heading, 0), 0u) << Text;
    EXPECT_NE(Text.find(page.from), std::string::npos) << Text;
    EXPECT_NE(Text.find(page.reach), std::string::npos) << Text;
    // The picture is the window in this page's state, not in another's.
    for (TColor Face : Faces) {
      const int Count = pixelsOf(Pdf, n, Face, p.folders.work());
      if (Face == page.face)
        EXPECT_GT(Count, 10000);
      else
        EXPECT_EQ(Count, 0);
    }
  }
}

TEST(LayoutPrint, ACancelledPrintDialogPrintsNothingAndSaysNothing)
{
  Desk desk;
  Printing p(desk);
  p.ctrlP("");
  EXPECT_TRUE(desk.boxes().empty());
  EXPECT_EQ(CurrentStateId, 2);
  EXPECT_NE(p.form->WindowState(), wsMaximized);
  EXPECT_FALSE(p.folders.workFileExists("Document.pdf"));
  EXPECT_FALSE(Printer()->Printing());
}

TEST(LayoutPrint, APdfThatCannotBeWrittenIsReportedNotDoneAndTheNextPrintWorks)
{
  Desk desk;
  Printing p(desk);
  desk.answerNextBox(IDOK);
  p.ctrlP("no such folder/layout");
  ASSERT_EQ(desk.boxes().size(), 1u);
  EXPECT_EQ(desk.boxes()[0].text.rfind("The layout was not printed.", 0), 0u)
      << desk.boxes()[0].text;
  EXPECT_NE(desk.boxes()[0].flags & MB_ICONERROR, 0);
  EXPECT_FALSE(Printer()->Printing()) << "the failed job still holds the printer";

  desk.answerNextBox(IDOK);
  p.ctrlP("layout");
  ASSERT_EQ(desk.boxes().size(), 2u);
  EXPECT_EQ(desk.boxes()[1].text, "Done!");
  EXPECT_EQ(pageCount((p.folders.work() / "layout.pdf").string()), 3);
}
