/*
 * Opens a popup menu with two submenus and a plain command, then chooses or dismisses items by
 * pointer and by key. The fixture's handlers append to a list what ran, so a test sees both a
 * wrong command and a command run twice. window() gives the open menu, or null once it has closed,
 * and submenu() leads on to the level below.
 */
#include "Desk.h"
#include "platform/vcl/Keys.h"
#include "platform/vcl/MenuWindow.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/Mouse.h"
#include "platform/vcl/StdCtrls.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A menu like the layout editor's cell menu: two submenus of positions and a
// plain command.
struct CellMenu {
  lumivox::test::Desk desk{800, 600};
  TPopupMenu* menu = new TPopupMenu(&desk.form());
  TMenuItem* copyTo = new TMenuItem(&desk.form());
  TMenuItem* swapWith = new TMenuItem(&desk.form());
  TMenuItem* clear = new TMenuItem(&desk.form());
  std::vector<std::string> ran;
  // Starts true, so the check for false can pass only if a handler ran and found the menu closed.
  bool menuOpenInHandler = true;

  CellMenu()
  {
    copyTo->Caption = "&Copy to...";
    swapWith->Caption = "&Swap with...";
    clear->Caption = "C&lear button";
    for (TMenuItem* Parent : {copyTo, swapWith})
      for (const char* Name : {"A1", "A2", "A3"}) {
        auto* Item = new TMenuItem(&desk.form());
        Item->Caption = Name;
        // Parent and Name are captured by value because the loop variables are gone when the
        // handler runs. Name points to a string literal, which lasts for the whole program.
        Item->OnClick = [this, Parent, Name](TObject*) {
          ran.push_back(Parent->Caption + " " + Name);
          menuOpenInHandler = menu->window() != nullptr;
        };
        Parent->Add(Item);
      }
    clear->OnClick = [this](TObject*) { ran.push_back("clear"); };
    menu->Items()->Add(copyTo);
    menu->Items()->Add(swapWith);
    menu->Items()->Add(clear);
    desk.round();
  }
};

TEST(TPopupMenu, OpensAtThePointerAndAnItemOfASubmenuRunsItsHandlerOnce)
{
  CellMenu m;
  m.desk.moveTo(300, 200);
  const TPoint At = Mouse->CursorPos();
  m.menu->Popup(At.X, At.Y);
  lumivox::MenuWindow* Window = m.menu->window();
  ASSERT_NE(Window, nullptr);
  EXPECT_EQ(Window->Left(), 300);
  EXPECT_EQ(Window->Top(), 200);
  // Resting on "Swap with..." opens its submenu beside it.
  m.desk.moveTo(Window->row(m.swapWith));
  ASSERT_NE(Window->submenu(), nullptr);
  EXPECT_EQ(&Window->submenu()->parentItem(), m.swapWith);
  // Items counts from 0, so this is the second position, "A2".
  m.desk.click(Window->submenu()->row(m.swapWith->Items(1)));
  EXPECT_EQ(m.ran, std::vector<std::string>{"&Swap with... A2"});
  EXPECT_FALSE(m.menuOpenInHandler); // the menu closed before the command ran
  EXPECT_EQ(m.menu->window(), nullptr);
}

TEST(TPopupMenu, ClosingWithoutAChoiceRunsNoHandler)
{
  struct Case {
    const char* what;
    void (*close)(CellMenu&);
  };
  const Case cases[] = {
      {"Esc", [](CellMenu& m) { m.desk.key(VK_ESCAPE); }},
      {"a click elsewhere", [](CellMenu& m) { m.desk.click(700, 500); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CellMenu m;
    m.menu->Popup(100, 100);
    ASSERT_NE(m.menu->window(), nullptr);
    c.close(m);
    EXPECT_EQ(m.menu->window(), nullptr);
    EXPECT_TRUE(m.ran.empty());
  }
}

TEST(TPopupMenu, ARightClickHandlerOpensTheMenuAndAPlainItemIsChosenWithTheKeys)
{
  CellMenu m;
  auto* Cell = m.desk.place<TLabel>(50, 50, 120, 120);
  Cell->SetAutoSize(false);
  // The menu opens during the press, so the release of the button arrives while it is already
  // showing.
  Cell->OnMouseDown = [&](TObject*, TMouseButton Button, TShiftState, int, int) {
    if (Button == mbRight) {
      const TPoint P = Mouse->CursorPos();
      m.menu->Popup(P.X, P.Y);
    }
  };
  m.desk.rightClick(Cell);
  ASSERT_NE(m.menu->window(), nullptr);
  EXPECT_TRUE(m.ran.empty()); // the release of the right button chose nothing
  // No row is selected at first: the three presses go to "Copy to...", "Swap with..." and then
  // "Clear button".
  m.desk.key(VK_DOWN);
  m.desk.key(VK_DOWN);
  m.desk.key(VK_DOWN);
  m.desk.key(VK_RETURN);
  EXPECT_EQ(m.ran, std::vector<std::string>{"clear"});
}

TEST(TPopupMenu, AnAcceleratorLetterOpensItsSubmenuAndChoosesItsCommand)
{
  CellMenu m;
  m.menu->Popup(100, 100);
  m.desk.key('S'); // "&Swap with..." opens its submenu
  ASSERT_NE(m.menu->window()->submenu(), nullptr);
  m.desk.key(VK_ESCAPE); // closes the submenu only
  ASSERT_NE(m.menu->window(), nullptr);
  // With the submenu closed, the letter is matched against the top menu again, and a plain command
  // runs at once.
  m.desk.key('L'); // "C&lear button"
  EXPECT_EQ(m.ran, std::vector<std::string>{"clear"});
  EXPECT_EQ(m.menu->window(), nullptr);
}

} // namespace
