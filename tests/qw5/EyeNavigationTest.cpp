/*
 * Rests a simulated pointer on grid cells over the PDF page and records the key events the PDF
 * view receives. Navigating builds the page, start() switches navigation on with a dwell time and
 * a look every 100 ms, lookAt() moves the pointer, and desk.advance() lets the timers run. A zone
 * has to be found by a look before its dwell time counts, so the tests advance 100 ms after moving
 * the pointer. navi_log.txt in the work folder serves as a second record.
 */
#include "qw5/QwUnit.h"

#include "PressTestSupport.h"
#include "controls/IntIniFileItem.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Keys.h"
#include "platform/vcl/Timer.h"

#include <string>
#include <vector>

using lumivox::test::Desk;
using lumivox::test::Pressing;
using lumivox::test::stateButton;

namespace {

// The PDF page over the grid with eye navigation on; what reaches the PDF
// view is written down as "v26", "^26" (key down, key up, code in hex).
struct Navigating : Pressing {
  // The navigation values are globals and would carry over from an earlier test, so they start at
  // zero here. The key handlers capture this, so the object must stay in place while keys can
  // arrive.
  explicit Navigating(Desk& D, Twindowstate Kind = wsPDFREADER) : Pressing(D)
  {
    NaviPrevButton = 0;
    NaviDwellTicks = 0;
    for (int k = 0; k < 12; ++k)
      states[0][k] = stateButton(-1, u"Cell");
    layouts[0] = Kind;
    show();
    form->PDFBrowser->OnKeyDown = [this](TObject*, WORD& Key, TShiftState) { note('v', Key); };
    form->PDFBrowser->OnKeyUp = [this](TObject*, WORD& Key, TShiftState) { note('^', Key); };
  }
  void start(int Dwell)
  {
    form->DwellTime->SetValue(Dwell);
    form->EyeNavigateTimer->SetInterval(100);
    EXPECT_TRUE(form->PerformEvent(eEYECONTROLSTART, "", 0, -1));
    // From the middle cell, which is no zone: the first look is a change.
    lookAt(5);
    desk.advance(100);
  }
  // The pointer to the middle of cell k, whether its button shows or not.
  void lookAt(int k)
  {
    const TUCLabelComponent* B = form->UCLabel[static_cast<std::size_t>(k)];
    const TPoint P =
        form->ClientToScreen(Point(B->Left() + B->Width() / 2, B->Top() + B->Height() / 2));
    desk.moveTo(P.X, P.Y);
  }
  void note(char What, WORD Key)
  {
    char Text[8];
    // A WORD needs at most four hex digits, so letter, digits and terminator take six of the eight
    // bytes.
    std::snprintf(Text, sizeof Text, "%c%02X", What, Key);
    keys.push_back(Text);
  }
  int count(const std::string& Key) const
  {
    int n = 0;
    for (const std::string& K : keys)
      n += K == Key;
    return n;
  }
  std::vector<std::string> keys;
};

std::vector<std::string> times(std::vector<std::string> Once, int n)
{
  std::vector<std::string> All;
  for (int i = 0; i < n; ++i)
    All.insert(All.end(), Once.begin(), Once.end());
  return All;
}

} // namespace

TEST(EyeNavigation, EachZoneSendsItsKeysTwiceAfterTheDwellTime)
{
  // Cells count from 0 along rows of four, so B2 is 5 and B3 is 9. A null log text means no line
  // is looked for.
  struct Case {
    const char* what;
    int cell;
    std::vector<std::string> once;
    const char* logged;
  } cases[] = {
      {"A1 goes back a page", 0, {"v10", "v25", "^25", "^10"}, "Send VK_SHIFT + VK_LEFT"},
      {"B1 goes up", 1, {"v26", "^26"}, "Send VK_UP"},
      {"C1 goes on a page", 2, {"v10", "v27", "^27", "^10"}, "Send VK_SHIFT + VK_RIGHT"},
      {"B3 goes down", 9, {"v28", "^28"}, "Send VK_DOWN"},
      {"B2 is no zone", 5, {}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Desk desk;
    Navigating p(desk);
    p.start(1000);
    p.lookAt(c.cell);
    desk.advance(100); // the look that finds the zone
    desk.advance(999);
    EXPECT_TRUE(p.keys.empty()) << "sent before the dwell time";
    // The dwell time is 1 ms short at this point. Another 200 ms passes it but stays well before
    // the next pair of strokes, which is due half a dwell, 500 ms, later.
    desk.advance(200);
    EXPECT_EQ(p.keys, times(c.once, 2));
    if (c.logged) {
      EXPECT_NE(p.folders.readWorkFile("navi_log.txt").find(std::string(c.logged) + "\r\n"),
                std::string::npos);
    }
  }
}

TEST(EyeNavigation, RestingOnUpSendsTwoEveryHalfDwellUntilThePointerLeaves)
{
  Desk desk;
  Navigating p(desk);
  p.start(1000);
  p.lookAt(1);
  desk.advance(100);
  desk.advance(1000);
  EXPECT_EQ(p.count("v26"), 2);
  desk.advance(500);
  EXPECT_EQ(p.count("v26"), 4);
  desk.advance(500);
  EXPECT_EQ(p.count("v26"), 6);
  p.lookAt(5);
  desk.advance(100);
  EXPECT_FALSE(p.form->EyeNaviDwellTimer->Enabled());
  // Long enough for four more repeats at 500 ms, so an unchanged count shows that leaving the zone
  // ended them.
  desk.advance(2000);
  EXPECT_EQ(p.count("v26"), 6);
  const std::string Log = p.folders.readWorkFile("navi_log.txt");
  EXPECT_NE(Log.find("Enter  UP  --> "), std::string::npos);
  EXPECT_NE(Log.find("Leave UP button "), std::string::npos);
}

TEST(EyeNavigation, AnActionDoesNotStartAgainWhileItsKeysAreGoing)
{
  // With a dwell of 100 ms the timer comes due every 50 ms, well inside the
  // 300 ms of waits between the keys of one Shift+Left action.
  Desk desk;
  Navigating p(desk);
  p.start(100);
  p.lookAt(0);
  desk.advance(100);
  desk.advance(1000);
  ASSERT_FALSE(p.keys.empty());
  const std::vector<std::string> Stroke = {"v10", "v25", "^25", "^10"};
  // The number of strokes is left open, because it depends on how the waits and the timer fall.
  // Only whole strokes in unbroken order pass: Shift down, Left down, Left up, Shift up.
  ASSERT_EQ(p.keys.size() % Stroke.size(), 0u);
  EXPECT_EQ(p.keys, times(Stroke, static_cast<int>(p.keys.size() / Stroke.size())))
      << "strokes interleaved: an action ran inside another";
}

TEST(EyeNavigation, WithThePdfViewHiddenNothingIsSent)
{
  Desk desk;
  Navigating p(desk, wsALLBUTTONS);
  ASSERT_FALSE(p.form->PDFBrowser->Visible());
  p.start(1000);
  p.lookAt(1);
  desk.advance(100);
  desk.advance(1500);
  EXPECT_TRUE(p.keys.empty());
  // The dwell did run out and the action was logged, but with no key name after "Send", as no key
  // went out.
  EXPECT_NE(p.folders.readWorkFile("navi_log.txt").find("\r\nSend \r\n"), std::string::npos);
}

TEST(EyeNavigation, TheStopEventEndsIt)
{
  Desk desk;
  Navigating p(desk);
  p.start(1000);
  p.lookAt(9);
  desk.advance(100);
  // The zone has been found by now, so the stop has to end a dwell that is already running.
  ASSERT_TRUE(p.form->PerformEvent(eEYECONTROLSTOP, "", 0, -1));
  desk.advance(3000);
  EXPECT_TRUE(p.keys.empty());
}
