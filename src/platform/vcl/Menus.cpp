/*
 * Keeps menus as trees of items and shows one level of such a tree as a popup window with a
 * control per visible item. A menu creates the window for its root or for one top item; a submenu
 * gets a window of its own, linked to the one that opened it. Mouse and keyboard both end in
 * hover, which moves the highlight, and choose, which opens a submenu or closes the chain and runs
 * the command. Rows are built once, in the window's constructor, and refer to the items directly,
 * so the items must outlive the window.
 */
#include "platform/vcl/Menus.h"

#include "platform/vcl/Canvas.h"
#include "platform/vcl/Keys.h"
#include "platform/vcl/MenuWindow.h"
#include "platform/vcl/StdCtrls.h"

#include <algorithm>
#include <cctype>

AnsiString StripHotkey(const AnsiString& Text)
{
  return lumivox::stripAccel(Text);
}

// ---- TMenuItem ----------------------------------------------------------------------

TMenuItem::TMenuItem(TComponent* AOwner) : TComponent(AOwner) {}

// Children are taken off the list and lose their parent before they are freed; otherwise each
// one's destructor would call Remove on the list being emptied here.
TMenuItem::~TMenuItem()
{
  while (!FItems.empty()) {
    TMenuItem* Last = FItems.back();
    FItems.pop_back();
    Last->FParent = nullptr;
    Last->Free();
  }
  if (FParent)
    FParent->Remove(this);
}

void TMenuItem::Add(TMenuItem* Item)
{
  Insert(Count(), Item);
}

void TMenuItem::Insert(int Index, TMenuItem* Item)
{
  if (!Item || Item == this)
    return;
  // The item leaves its old parent before the index is clamped, since that may be this same item.
  // Moving A to 3 in A, B, C leaves two items, so 3 becomes 2 and the order is B, C, A.
  if (Item->FParent)
    Item->FParent->Remove(Item);
  Index = std::clamp(Index, 0, Count());
  FItems.insert(FItems.begin() + Index, Item);
  Item->FParent = this;
}

// Only detaches the item; it is not freed. A bad index, negative ones included, throws from at()
// before anything changes.
void TMenuItem::Delete(int Index)
{
  TMenuItem* Item = FItems.at(std::size_t(Index));
  FItems.erase(FItems.begin() + Index);
  Item->FParent = nullptr;
}

void TMenuItem::Remove(TMenuItem* Item)
{
  const int I = IndexOf(Item);
  if (I >= 0)
    Delete(I);
}

void TMenuItem::Clear()
{
  while (!FItems.empty())
    FItems.back()->Free(); // each leaves this list as it goes
}

int TMenuItem::IndexOf(const TMenuItem* Item) const
{
  const auto It = std::find(FItems.begin(), FItems.end(), Item);
  return It == FItems.end() ? -1 : static_cast<int>(It - FItems.begin());
}

// Looks at direct children only and gives the first match; accelerator marks and case do not
// count, so "open" finds "&Open".
TMenuItem* TMenuItem::Find(const AnsiString& ACaption) const
{
  const AnsiString Want = StripHotkey(ACaption);
  for (TMenuItem* I : FItems)
    if (SameText(StripHotkey(I->Caption), Want))
      return I;
  return nullptr;
}

void TMenuItem::Click()
{
  // Runs from a copy, so the handler may replace OnClick or free this item while it is running.
  if (const auto Handler = OnClick)
    Handler(this);
}

// ---- Menus --------------------------------------------------------------------------

TMenu::TMenu(TComponent* AOwner) : TComponent(AOwner), FItems(new TMenuItem(this)) {}

TMainMenu::TMainMenu(TComponent* AOwner) : TMenu(AOwner) {}

TMainMenu::~TMainMenu() = default;

void TMainMenu::popupItem(int Index, TPoint ScreenPos)
{
  TMenuItem* Top = Items()->Items(Index);
  if (m_window)
    m_window->Release();
  m_window = new lumivox::MenuWindow(this, *Top);
  m_window->popupAt(ScreenPos);
}

TPopupMenu::TPopupMenu(TComponent* AOwner) : TMenu(AOwner) {}

TPopupMenu::~TPopupMenu() = default;

void TPopupMenu::Popup(int X, int Y)
{
  // Runs before the window is built, so items the handler adds, hides or renames appear correctly
  // in the rows.
  if (const auto Handler = OnPopup)
    Handler(this);
  // The old window may be running the handler that opens the menu again: it
  // goes at the end of the round.
  if (m_window) {
    m_window->closePopup(false);
    m_window->Release();
  }
  m_window = new lumivox::MenuWindow(this, *Items());
  int Left = X;
  // X is the right edge or the middle of the window here: with X 300 and a width of 100, Left
  // becomes 200 or 250.
  if (Alignment == paRight)
    Left = X - m_window->Width();
  else if (Alignment == paCenter)
    Left = X - m_window->Width() / 2;
  m_window->popupAt(TPoint{Left, Y});
}

lumivox::MenuWindow* TPopupMenu::window() const
{
  // A closed window can still exist until it is replaced, so a hidden one is reported as none.
  return m_window && m_window->Visible() ? m_window : nullptr;
}

// ---- The menu window ------------------------------------------------------------------

namespace lumivox {

namespace {
constexpr int kMarkWidth = 20;  // room for the tick
constexpr int kArrowWidth = 16; // room for the submenu arrow
} // namespace

class MenuWindow::Row : public TGraphicControl {
public:
  Row(MenuWindow& Window, TMenuItem& Item)
      : TGraphicControl(&Window), m_window(Window), m_item(Item)
  {
  }
  TMenuItem& item() { return m_item; }
  bool hot = false;

  void Click() override
  {
    if (!m_item.IsLine() && m_item.Enabled)
      m_window.choose(&m_item);
  }

protected:
  void MouseEnter() override
  {
    TGraphicControl::MouseEnter();
    m_window.hover(&m_item);
  }
  void Paint(TCanvas& Canvas) override
  {
    const TRect R = ClientRect();
    Canvas.Brush.Style = bsSolid;
    Canvas.Brush.Color = hot && !m_item.IsLine() ? clHighlight : clMenu;
    Canvas.FillRect(R);
    if (m_item.IsLine()) {
      // A dark line with a light one under it; in a separator row 8 high they lie at 3 and 4.
      const int Y = R.Height() / 2 - 1;
      Canvas.Brush.Color = clBtnShadow;
      Canvas.FillRect(Rect(2, Y, R.Right - 2, Y + 1));
      Canvas.Brush.Color = clBtnHighlight;
      Canvas.FillRect(Rect(2, Y + 1, R.Right - 2, Y + 2));
      return;
    }
    Canvas.Font = Font();
    Canvas.Font.Color = !m_item.Enabled ? clGrayText : hot ? clHighlightText : clMenuText;
    Canvas.Brush.Style = bsClear;
    TRect T = Rect(kMarkWidth, 0, R.Right - kArrowWidth, R.Bottom);
    Canvas.drawText(m_item.Caption, T, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    const TColor Ink = Canvas.Font.Color;
    if (m_item.Checked) {
      Canvas.Brush.Style = bsSolid;
      Canvas.Brush.Color = Ink;
      const int CY = R.Height() / 2;
      Canvas.FillRect(Rect(7, CY - 3, 13, CY + 3));
    }
    if (m_item.Count() > 0) {
      Canvas.Brush.Style = bsSolid;
      Canvas.Brush.Color = Ink;
      const int CX = R.Right - kArrowWidth / 2 - 2;
      const int CY = R.Height() / 2;
      // Four columns, each one pixel wide and 7, 5, 3 and 1 high, form a triangle pointing right.
      for (int i = 0; i < 4; ++i)
        Canvas.FillRect(Rect(CX + i, CY - 3 + i, CX + i + 1, CY + 4 - i));
    }
  }

private:
  MenuWindow& m_window;
  TMenuItem& m_item;
};

MenuWindow::MenuWindow(TComponent* AOwner, TMenuItem& Parent) : PopupForm(AOwner), m_parent(Parent)
{
  TCanvas M;
  M.Font = Font();
  const int LineH = M.TextHeight(AnsiString("Wg"));
  int W = 80;
  // The widest visible caption has to be known before the rows are placed, as all of them get the
  // same width.
  for (int i = 0; i < Parent.Count(); ++i)
    if (TMenuItem* I = Parent.Items(i); I->Visible)
      W = std::max(W, kMarkWidth + M.TextWidth(StripHotkey(I->Caption)) + kArrowWidth + 8);
  int Y = 2;
  for (int i = 0; i < Parent.Count(); ++i) {
    TMenuItem* I = Parent.Items(i);
    if (!I->Visible)
      continue;
    auto* R = new Row(*this, *I);
    R->SetParent(this);
    const int H = I->IsLine() ? 8 : LineH + 6;
    R->SetBounds(2, Y, W, H);
    Y += H;
    m_rows.push_back(R);
  }
  SetBounds(0, 0, W + 4, Y + 2);
}

TControl* MenuWindow::row(const TMenuItem* Item) const
{
  for (Row* R : m_rows)
    if (&R->item() == Item)
      return R;
  return nullptr;
}

void MenuWindow::hover(TMenuItem* Item, bool OpenSubmenu)
{
  // Returning early keeps an open submenu and avoids repainting while the highlight stays on the
  // same item.
  if (Item == m_hot)
    return;
  m_hot = Item;
  for (Row* R : m_rows) {
    R->hot = &R->item() == Item;
    R->Invalidate();
  }
  // The submenu stays open while its own parent item is highlighted; moving to another item, or to
  // none, closes it.
  if (childPopup && (!Item || &submenu()->parentItem() != Item))
    childPopup->closePopup(false);
  if (OpenSubmenu && Item && Item->Enabled && Item->Count() > 0 && !childPopup)
    openSubmenu(Item);
}

void MenuWindow::openSubmenu(TMenuItem* Item)
{
  const TControl* R = row(Item);
  if (!R)
    return;
  auto* Sub = new MenuWindow(this, *Item);
  // Both links are set before the window is shown: choose climbs parentPopup to find the root, and
  // hover uses childPopup to see what is open.
  Sub->parentPopup = this;
  childPopup = Sub;
  // A closed submenu goes at the end of the round; its rows may be running.
  Sub->onClosed = [Sub] { Sub->Release(); };
  // Rows start 2 below a window's top, so moving up by 2 lines the first submenu row up with this
  // one.
  Sub->popupAt(ClientToScreen(TPoint{R->Left() + R->Width(), R->Top() - 2}));
}

void MenuWindow::choose(TMenuItem* Item)
{
  // An item with children is never clicked; choosing it just opens its submenu unless one is
  // already open.
  if (Item->Count() > 0) {
    if (!childPopup)
      openSubmenu(Item);
    return;
  }
  // The menu closes before the command runs, as the user sees it.
  MenuWindow* Root = this;
  while (Root->parentPopup)
    Root = static_cast<MenuWindow*>(Root->parentPopup);
  Root->closePopup(false);
  // Comes last because the command may destroy the menu; nothing here is used after it.
  Item->Click();
}

void MenuWindow::KeyDown(WORD& Key, TShiftState Shift)
{
  PopupForm::KeyDown(Key, Shift);
  if (Key == 0 || m_rows.empty())
    return;
  // Separators are left out, but disabled items can still be highlighted; Enter and accelerators
  // check Enabled themselves.
  std::vector<TMenuItem*> Usable;
  for (Row* R : m_rows)
    if (!R->item().IsLine())
      Usable.push_back(&R->item());
  if (Usable.empty())
    return;
  const auto At = std::find(Usable.begin(), Usable.end(), m_hot);
  const int I = At == Usable.end() ? -1 : static_cast<int>(At - Usable.begin());
  const int N = static_cast<int>(Usable.size());
  switch (Key) {
  case VK_DOWN:
    hover(Usable[std::size_t((I + 1) % N)], false);
    break;
  case VK_UP:
    hover(Usable[std::size_t((I <= 0 ? N : I) - 1)], false);
    break;
  case VK_RIGHT:
    if (m_hot && m_hot->Count() > 0 && !childPopup)
      openSubmenu(m_hot);
    break;
  case VK_LEFT:
    if (parentPopup)
      closePopup(false);
    break;
  case VK_RETURN:
    if (m_hot && m_hot->Enabled) {
      // Cleared before choose, since the command may destroy this window.
      Key = 0;
      choose(m_hot);
      return;
    }
    break;
  default: {
    // A letter or digit chooses the item it is the accelerator of ("&Copy to...": C).
    const bool Alnum = (Key >= 'A' && Key <= 'Z') || (Key >= '0' && Key <= '9');
    if (!Alnum)
      return;
    for (TMenuItem* Item : Usable) {
      const AnsiString& C = Item->Caption;
      for (std::size_t i = 0; i + 1 < C.size(); ++i) {
        if (C[i] != '&')
          continue;
        // "&&" stands for a plain ampersand, so both characters are skipped and the search goes
        // on. The first single "&" decides for the item; if its letter does not match, the next
        // item is tried.
        if (C[i + 1] == '&') {
          ++i;
          continue;
        }
        if (std::toupper(static_cast<unsigned char>(C[i + 1])) == Key && Item->Enabled) {
          Key = 0;
          // Highlighting first closes another item's submenu, which would otherwise keep choose
          // from opening this one.
          hover(Item, false);
          choose(Item);
          return;
        }
        break;
      }
    }
    return;
  }
  }
  // Reached by the navigation keys even when they had no effect, so they count as handled; other
  // unmatched keys return above with Key unchanged.
  Key = 0;
}

} // namespace lumivox
