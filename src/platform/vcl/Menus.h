#pragma once
#include "platform/vcl/Component.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/Windows.h"

#include <vector>

class TMenuItem;
namespace lumivox {
class MenuWindow;
}

using TShortCut = WORD;

// One entry of a menu: a command, a submenu (when it has items of its own) or
// a separator (caption "-"). Items hang under their parent item; an item
// frees the items under it when it goes, and leaves its parent.
class TMenuItem : public TComponent {
public:
  explicit TMenuItem(TComponent* AOwner);
  ~TMenuItem() override;

  AnsiString Caption; // "&x" underlines x; "-" makes a separator
  bool Enabled = true;
  bool Visible = true;
  bool Checked = false;
  bool RadioItem = false;
  int GroupIndex = 0;
  TShortCut ShortCut = 0;
  TNotifyEvent OnClick;

  int Count() const { return static_cast<int>(FItems.size()); }
  TMenuItem* Items(int Index) const { return FItems.at(std::size_t(Index)); }
  TMenuItem* Parent() const { return FParent; }
  void Add(TMenuItem* Item);
  void Insert(int Index, TMenuItem* Item);
  void Delete(int Index);
  void Remove(TMenuItem* Item);
  void Clear();
  int IndexOf(const TMenuItem* Item) const;
  // The first item under this one with that caption (accelerator marks ignored).
  TMenuItem* Find(const AnsiString& ACaption) const;
  bool IsLine() const { return Caption == "-"; }

  // What choosing the item does: raises OnClick (the menu has closed by then).
  virtual void Click();

private:
  std::vector<TMenuItem*> FItems;
  TMenuItem* FParent = nullptr;
};

// A tree of menu items under one root item.
class TMenu : public TComponent {
public:
  explicit TMenu(TComponent* AOwner);
  TMenuItem* Items() const { return FItems; }

private:
  TMenuItem* FItems; // owned by this menu
};

// A form's menu bar, as a model: its top items and their submenus. The layer
// draws no bar on the form; popupItem opens a top item's submenu where the
// bar would show it.
class TMainMenu : public TMenu {
public:
  explicit TMainMenu(TComponent* AOwner);
  ~TMainMenu() override;
  void popupItem(int Index, TPoint ScreenPos);
  lumivox::MenuWindow* window() const { return m_window; }

private:
  lumivox::MenuWindow* m_window = nullptr;
};

enum TPopupAlignment { paLeft, paRight, paCenter };

// A menu that opens at a point of the screen. Popup shows it and returns at
// once; the user's choice (a click on a row, or Enter) closes the menu and
// then raises the item's OnClick. A click elsewhere or Esc closes it with no
// handler run. Resting on an item with a submenu opens the submenu beside it.
class TPopupMenu : public TMenu {
public:
  explicit TPopupMenu(TComponent* AOwner);
  ~TPopupMenu() override;

  TPopupAlignment Alignment = paLeft;
  bool AutoPopup = true;
  TComponent* PopupComponent = nullptr;
  TNotifyEvent OnPopup;

  void Popup(int X, int Y);
  // The menu's window while it is open (null when closed): tests and the
  // scan mode find the rows of the items there.
  lumivox::MenuWindow* window() const;

private:
  lumivox::MenuWindow* m_window = nullptr;
};

// Strips "&" marks ("&&" stays one "&"), as a menu shows the caption.
AnsiString StripHotkey(const AnsiString& Text);
