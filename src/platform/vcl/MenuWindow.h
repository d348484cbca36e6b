#pragma once
#include "platform/vcl/Menus.h"
#include "platform/vcl/PopupForm.h"

#include <vector>

namespace lumivox {

// The window of an open menu: one row per visible item of a parent item.
// Each row is a control of its own, so a test clicks an item as a user does
// (desk.click(window->row(item))). Entering a row with a submenu opens the
// submenu's window beside it; choosing a command closes every window of the
// menu and then raises the item's click.
class MenuWindow : public PopupForm {
public:
  MenuWindow(TComponent* AOwner, TMenuItem& Parent);

  TMenuItem& parentItem() { return m_parent; }
  // The row of an item shown here (null when the item is not shown here).
  TControl* row(const TMenuItem* Item) const;
  // The open submenu window, if any.
  MenuWindow* submenu() const { return static_cast<MenuWindow*>(childPopup); }

  // Highlights the item; the pointer resting on it also opens its submenu.
  void hover(TMenuItem* Item, bool OpenSubmenu = true);
  void choose(TMenuItem* Item);

protected:
  void KeyDown(WORD& Key, TShiftState Shift) override;

private:
  class Row;
  void openSubmenu(TMenuItem* Item);
  TMenuItem& m_parent;
  std::vector<Row*> m_rows;
  TMenuItem* m_hot = nullptr;
};

} // namespace lumivox
