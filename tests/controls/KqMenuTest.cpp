/*
 * Checks the menu that is picked from by key, mouse or a scanning switch, and the popup base with
 * its placing on the screen. A showing is modal, so a test first queues a script with the desk;
 * the script runs while the window is open, sends input or sets ModalResult, and the showing then
 * returns that result. Selected, Cancel and the event counts are read afterwards.
 */
#include "controls/KqMenu.h"

#include "controls/BasePopup.h"
#include "platform/os/Files.h"
#include "platform/vcl/Grids.h"
#include "platform/vcl/Keys.h"
#include "platform/vcl/Mouse.h"
#include "support/Desk.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {

using lumivox::test::Desk;

// Holds a desk, a menu and counters for its two events. The handlers capture this, so the object
// has to stay where it was built.
struct MenuDesk {
  Desk desk;
  TKqMenu menu{nullptr};
  int selects = 0;
  int steps = 0;

  explicit MenuDesk(int items)
  {
    // The items are single letters from 'a' on, so the twelfth item is "l" and a cell text shows
    // at once which item it belongs to.
    for (int i = 0; i < items; ++i)
      menu.Items()->Add(AnsiString(1, static_cast<char>('a' + i)));
    menu.OnMenuSelect = [this](TObject*) { ++selects; };
    menu.OnChangeState = [this](TObject*) { ++steps; };
  }
  // Shows the menu over the desk form with a script that answers it.
  TModalResult show(std::function<void(TForm&)> Script)
  {
    // The script must be queued before the menu is shown, because show does not return until
    // something has closed the window.
    desk.answerNextModal(std::move(Script));
    return menu.show(&desk.form());
  }
};

} // namespace

TEST(TKqMenu, ItemsAreNumberedOneToNineThenZeroThenPlainNumbers)
{
  MenuDesk d(12);
  std::vector<AnsiString> cells;
  d.show([&](TForm& f) {
    for (int r = 0; r < d.menu.grid()->RowCount(); ++r)
      cells.push_back(d.menu.grid()->Cells(0, r));
    // Reading the cells closes nothing, so the script ends the showing itself.
    f.ModalResult = mrCancel;
  });
  // The tenth item is marked 0 to match the key that picks it. From the eleventh on the plain
  // number appears, which no single digit key can reach.
  const std::vector<AnsiString> expected = {"1 - a", "2 - b", "3 - c", "4 - d", "5 - e",  "6 - f",
                                            "7 - g", "8 - h", "9 - i", "0 - j", "11 - k", "12 - l"};
  EXPECT_EQ(cells, expected);
}

TEST(TKqMenu, NumberAndFunctionKeysPickTheFirstTenItems)
{
  struct Case {
    const char* what;
    WORD key;
    int selected;
  };
  const Case cases[] = {{"1", '1', 1},    {"9", '9', 9},    {"0 is the tenth", '0', 10},
                        {"F1", VK_F1, 1}, {"F9", VK_F9, 9}, {"F10 is the tenth", VK_F10, 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MenuDesk d(12);
    // Twelve items are present, so the tenth exists for 0 and F10, and Selected counts from 1: key
    // '9' gives 9, not the row index 8.
    const TModalResult r = d.show([&](TForm&) { d.desk.key(c.key); });
    EXPECT_EQ(r, mrOk);
    EXPECT_EQ(d.menu.Selected(), c.selected);
    EXPECT_FALSE(d.menu.Cancel());
    EXPECT_EQ(d.selects, 1);
  }
}

TEST(TKqMenu, ANumberBeyondTheItemsLeavesTheMenuOpen)
{
  MenuDesk d(5);
  // Starts at a value that is neither mrNone nor mrOk, so the check below also proves that the
  // script ran.
  TModalResult afterSeven = -1;
  const TModalResult r = d.show([&](TForm& f) {
    d.desk.key('7');
    afterSeven = f.ModalResult;
    // The '2' shows that the menu still takes input after the refused '7', and it ends the
    // showing.
    d.desk.key('2');
  });
  EXPECT_EQ(afterSeven, mrNone);
  EXPECT_EQ(r, mrOk);
  EXPECT_EQ(d.menu.Selected(), 2);
}

TEST(TKqMenu, ItemsPastTenArePickedOnTheCurrentRowOrWithTheMouse)
{
  {
    MenuDesk d(12);
    d.show([&](TForm&) {
      // Rows count from 0 and Selected from 1, so row 10 is item 11.
      d.menu.grid()->SetRow(10);
      d.desk.key(VK_RETURN);
    });
    EXPECT_EQ(d.menu.Selected(), 11);
  }
  {
    MenuDesk d(12);
    d.show([&](TForm&) {
      d.menu.grid()->SetRow(11);
      d.desk.key(VK_SPACE);
    });
    EXPECT_EQ(d.menu.Selected(), 12);
  }
  {
    MenuDesk d(12);
    d.show([&](TForm&) {
      TStringGrid* g = d.menu.grid();
      const TRect cell = g->CellRect(0, 11);
      // CellRect is relative to the grid while the click takes screen coordinates. The 3 pixels
      // move the point off the cell's edge to its inside.
      const TPoint at = g->ClientToScreen(TPoint{cell.Left + 3, cell.Top + 3});
      d.desk.click(at.X, at.Y);
    });
    EXPECT_EQ(d.menu.Selected(), 12);
  }
}

TEST(TKqMenu, EscapeAndTheCloseBoxCancelAndStillReport)
{
  {
    MenuDesk d(3);
    EXPECT_EQ(d.show([&](TForm&) { d.desk.key(VK_ESCAPE); }), mrCancel);
    EXPECT_TRUE(d.menu.Cancel());
    EXPECT_EQ(d.menu.Selected(), 0);
    // OnMenuSelect fires on cancelling too, so a handler has to ask Cancel before it uses
    // Selected, which is 0 here.
    EXPECT_EQ(d.selects, 1);
  }
  {
    MenuDesk d(3);
    EXPECT_EQ(d.show([&](TForm& f) { d.desk.closeBox(f); }), mrCancel);
    EXPECT_TRUE(d.menu.Cancel());
    EXPECT_EQ(d.selects, 1);
  }
}

TEST(TKqMenu, TheScanMovesOneRowPerPauseAndWraps)
{
  MenuDesk d(3);
  d.menu.Scanning = true;
  d.menu.UserKey = VK_F12;
  std::vector<int> rows;
  d.show([&](TForm&) {
    rows.push_back(d.menu.grid()->Row());
    // One millisecond short of the 1500 ms pause: the row must still be 0. The first turn of the
    // loop adds the missing millisecond, the later ones a whole pause each.
    d.desk.advance(1499);
    rows.push_back(d.menu.grid()->Row());
    for (int i = 0; i < 3; ++i) {
      d.desk.advance(i == 0 ? 1 : 1500);
      rows.push_back(d.menu.grid()->Row());
    }
    d.desk.key(VK_F12);
  });
  // The two zeros are the readings at 0 and 1499 ms. Then come rows 1 and 2 and the wrap to 0,
  // which makes three steps; the switch therefore picks item 1.
  EXPECT_EQ(rows, (std::vector<int>{0, 0, 1, 2, 0}));
  EXPECT_EQ(d.steps, 3);
  EXPECT_EQ(d.menu.Selected(), 1);
}

TEST(TKqMenu, WithClickOnReleaseTheSwitchPicksWhenReleased)
{
  MenuDesk d(3);
  d.menu.Scanning = true;
  d.menu.ClickOnRelease = true;
  d.menu.UserKey = VK_F12;
  TModalResult afterPress = -1;
  d.show([&](TForm& f) {
    // One pause moves the scan to row 1, so the switch picks item 2. The result is read between
    // press and release to show that the press alone leaves the menu open.
    d.desk.advance(1500);
    d.desk.keyDown(VK_F12);
    afterPress = f.ModalResult;
    d.desk.keyUp(VK_F12);
  });
  EXPECT_EQ(afterPress, mrNone);
  EXPECT_EQ(d.menu.Selected(), 2);
}

TEST(TKqMenu, WithClickOnReleaseOnlyTheLeftButtonPicksWhenPressed)
{
  MenuDesk d(3);
  d.menu.Scanning = true;
  d.menu.ClickOnRelease = true;
  TModalResult afterRightPress = -1;
  d.show([&](TForm& f) {
    // The pointer has to be over the grid before the button goes down, so that the press and
    // release reach the menu.
    d.desk.moveTo(d.menu.grid());
    d.desk.press(mbRight);
    afterRightPress = f.ModalResult;
    d.desk.release(mbRight);
  });
  EXPECT_EQ(afterRightPress, mrNone);
  // The press left the menu open and the release made a pick. Which row it picks is left open
  // here.
  EXPECT_GE(d.menu.Selected(), 1);
}

// Loads a menu file by showing the menu. The first token becomes the caption and the following
// ones the items, up to a # or the end of the file. Without any token before that point the old
// caption and items stay.
TEST(TKqMenu, TheMenuFileGivesCaptionAndItemsAtEveryShowing)
{
  struct Case {
    const char* what;
    std::string bytes;
    AnsiString caption;
    std::vector<AnsiString> items;
  };
  const Case cases[] = {
      {"tokens on any mix of lines",
       "Layouts Alpha\n\tBeta\r\n#\nGamma\n",
       "Layouts",
       {"Alpha", "Beta"}},
      {"a file without # ends at its end", "Layouts Alpha Beta", "Layouts", {"Alpha", "Beta"}},
      {"a file opening with # changes nothing", "# Alpha", "Old", {"x"}},
      {"an empty file changes nothing", "", "Old", {"x"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    lumivox::test::TempDir dir;
    lumivox::test::CurrentDir cd(dir.path());
    dir.write("menu.txt", c.bytes);
    MenuDesk d(0);
    d.menu.Caption = "Old";
    // The old item shows both outcomes: a file with tokens replaces it rather than adding to it,
    // and a file without them leaves it.
    d.menu.Items()->Add("x");
    d.menu.Path = dir.path().string();
    d.menu.File = "menu.txt";
    AnsiString title;
    AnsiString first;
    // Caption and first cell are taken while the window is open, to show that the file was read
    // before the form was filled.
    d.show([&](TForm& f) {
      title = f.Caption();
      first = d.menu.grid()->Cells(0, 0);
      f.ModalResult = mrCancel;
    });
    EXPECT_EQ(d.menu.Caption, c.caption);
    EXPECT_EQ(title, c.caption);
    std::vector<AnsiString> items;
    for (int i = 0; i < d.menu.Items()->Count(); ++i)
      items.push_back(d.menu.Items()->Get(i));
    EXPECT_EQ(items, c.items);
    EXPECT_EQ(first, "1 - " + c.items[0]);
  }
}

TEST(TKqMenu, AMissingMenuFileIsLoggedAndTheItemsStay)
{
  lumivox::test::TempDir dir;
  // The error log is looked for in this folder afterwards, so the current folder is moved here to
  // keep the log out of the working folder of the test run.
  lumivox::test::CurrentDir cd(dir.path());
  TKqMenu menu(nullptr);
  menu.Items()->Add("x");
  menu.Path = dir.path().string();
  menu.File = "none.txt";
  EXPECT_FALSE(menu.load());
  EXPECT_EQ(menu.Items()->Count(), 1);
  std::string log;
  ASSERT_TRUE(lumivox::readFile(dir / "Errorlog.txt", log));
  EXPECT_NE(log.find("TKqMenu::load - unable to open"), std::string::npos);
}

// ---- The popup base ------------------------------------------------------------------

TEST(TBasePopup, AnswerKeysCloseItOnPressOrOnRelease)
{
  struct Case {
    const char* what;
    bool onRelease;
    WORD key;
    TModalResult result;
  };
  const Case cases[] = {{"J", false, 'J', mrOk},           {"Y", false, 'Y', mrOk},
                        {"N", false, 'N', mrCancel},       {"Escape", false, VK_ESCAPE, mrCancel},
                        {"Y on release", true, 'Y', mrOk}, {"N on release", true, 'N', mrCancel}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Desk desk;
    TBasePopup popup(nullptr);
    popup.ClickOnRelease = c.onRelease;
    TModalResult afterDown = -1;
    desk.answerNextModal([&](TForm& f) {
      desk.keyDown(c.key);
      afterDown = f.ModalResult;
      desk.keyUp(c.key);
    });
    EXPECT_EQ(popup.Show(&desk.form()), c.result);
    // With ClickOnRelease the key going down must leave the result at mrNone, and only the key
    // coming up closes the popup. Otherwise the answer is already there on the press.
    EXPECT_EQ(afterDown, c.onRelease ? mrNone : c.result);
    EXPECT_EQ(popup.Cancel(), c.result == mrCancel);
  }
}

TEST(TBasePopup, APopupIsCentredOverItsFormAndHeldOnTheScreen)
{
  Desk desk(1024, 768);
  TForm* over = new TForm(&desk.app());
  // The form's centre is at (1000, 650) and its right edge at 1100, beyond the screen. The popup
  // is pushed back until its right and bottom edges touch 1024 and 768, and the pointer goes to
  // the centre of that final place.
  over->SetBounds(900, 600, 200, 100); // near the right and bottom edges
  over->Loaded();
  TBasePopup popup(nullptr);
  popup.CenterMouse = true;
  TRect shown;
  TPoint pointer;
  desk.answerNextModal([&](TForm& f) {
    shown = f.BoundsRect();
    pointer = Mouse->CursorPos();
    f.ModalResult = mrOk;
  });
  popup.Show(over);
  EXPECT_EQ(shown.Right, 1024);
  EXPECT_EQ(shown.Bottom, 768);
  EXPECT_EQ(pointer.X, (shown.Left + shown.Right) / 2);
  EXPECT_EQ(pointer.Y, (shown.Top + shown.Bottom) / 2);
  EXPECT_EQ(popup.popup(), nullptr); // freed after the showing
}

TEST(TBasePopup, CentringKeepsTheWindowInsideTheScreen)
{
  Desk desk(1000, 800);
  struct Case {
    TRect over;
    int width;
    int height;
    TPoint at;
  };
  // The first case is plain centring: (1000 - 200) / 2 = 400 and (800 - 100) / 2 = 350. The second
  // would be negative and is held at 0, 0. The third would start at 850, 700 and is held at 1000 -
  // 300 = 700 and 800 - 200 = 600.
  const Case cases[] = {
      {Rect(0, 0, 1000, 800), 200, 100, TPoint{400, 350}},
      {Rect(-300, -300, -100, -200), 200, 100, TPoint{0, 0}},
      {Rect(900, 700, 1100, 900), 300, 200, TPoint{700, 600}},
  };
  for (const Case& c : cases) {
    TForm* over = new TForm(&desk.app());
    over->SetBounds(c.over.Left, c.over.Top, c.over.Width(), c.over.Height());
    const TPoint at = lumivox::centredOnScreen(over, c.width, c.height);
    EXPECT_EQ(at.X, c.at.X);
    EXPECT_EQ(at.Y, c.at.Y);
  }
}
