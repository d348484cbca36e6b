/*
 * Implements the closed field of a combo box and the popup list under it. The popup is built on
 * the first opening and reused afterwards; its list box holds no items and asks the combo box for
 * their number and drawing. A choice from the list or the keys goes through chooseItem, which
 * stores the index and then runs Click and Select, while SetItemIndex changes the index silently.
 * Handlers may free the control, so the code that continues after them checks a life token first.
 */
#include "platform/vcl/StdCtrls.h"

#include "platform/vcl/Application.h"
#include "platform/vcl/Canvas.h"
#include "platform/vcl/Keys.h"
#include "platform/vcl/PopupForm.h"
#include "platform/vcl/StdCtrlsDraw.h"

#include <algorithm>
#include <utility>

// =====================================================================================
// Combo boxes
// =====================================================================================

// The open list of a combo box: a list box in a popup below the field.
class TCustomComboBox::DropList : public lumivox::PopupForm {
public:
  // Owned by the combo box: a drop-down of a modal dialog takes input with it.
  DropList(TCustomComboBox& Combo) : PopupForm(&Combo), m_combo(Combo)
  {
    m_list = new List(this, Combo);
    m_list->SetParent(this);
    m_list->SetAlign(alClient);
    // The index and the combo box are taken into locals before the popup closes, so nothing after
    // closePopup reads the popup's own members. The list is gone from the screen by the time the
    // choice raises its events.
    m_list->OnClick = [this](TObject*) {
      const int I = m_list->ItemIndex();
      TCustomComboBox& C = m_combo;
      closePopup(false);
      C.chooseItem(I);
    };
  }
  // Shows at least one row, even for an empty list, and at most DropDownCount: 20 items with a
  // count of 8 and rows of 16 pixels give a height of 132. The font is set first because the row
  // height follows from it by default. Marking the current item raises no OnClick, so opening
  // chooses nothing.
  void open()
  {
    const int N = std::max(1, std::min(m_combo.itemCount(), m_combo.DropDownCount));
    m_list->SetFont(m_combo.Font());
    SetBounds(0, 0, m_combo.Width(), N * m_list->ItemHeight() + 4);
    m_list->Invalidate();
    m_list->SetItemIndex(m_combo.ItemIndex());
    popupAt(m_combo.ClientToScreen(TPoint{0, m_combo.Height()}));
    m_list->SetFocus();
  }
  TCustomListBox& list() { return *m_list; }

private:
  class List : public TCustomListBox {
  public:
    List(TComponent* AOwner, TCustomComboBox& Combo) : TCustomListBox(AOwner), m_combo(Combo) {}
    int itemCount() const override { return m_combo.itemCount(); }

  protected:
    void drawItemText(TCanvas& Canvas, int Index, const TRect& R) override
    {
      m_combo.drawItemText(Canvas, Index, R);
    }
    void KeyDown(WORD& Key, TShiftState Shift) override
    {
      // Enter goes through the same OnClick as a mouse choice. On the item that is already current
      // it just closes the list, since chooseItem ignores an unchanged index.
      if (Key == VK_RETURN) {
        Key = 0;
        Click();
        return;
      }
      TCustomListBox::KeyDown(Key, Shift);
    }

  private:
    TCustomComboBox& m_combo;
  };
  TCustomComboBox& m_combo;
  List* m_list;
};

TCustomComboBox::TCustomComboBox(TComponent* AOwner) : TWinControl(AOwner)
{
  TabStop = true;
  SetBounds(0, 0, 145, 21);
  SetColor(clWindow);
  SetParentColor(false); // a field keeps its own face whatever its parent shows
}

// The popup refers back to this object, so it goes first, while the combo box's own members still
// exist. It is null if the list was never opened.
TCustomComboBox::~TCustomComboBox()
{
  if (m_drop)
    m_drop->Free();
}

void TCustomComboBox::SetItemIndex(int Value)
{
  // An index outside the list means no choice: with 5 items, both 5 and -3 become -1. Doing this
  // before the comparison spares a repaint when nothing was chosen already.
  if (Value < 0 || Value >= itemCount())
    Value = -1;
  if (Value == FItemIndex)
    return;
  FItemIndex = Value; // from code: no OnChange
  Invalidate();
}

// Unlike SetItemIndex, an index out of range is ignored here and does not clear the choice.
void TCustomComboBox::chooseItem(int Index)
{
  if (Index < 0 || Index >= itemCount() || Index == FItemIndex)
    return;
  FItemIndex = Index;
  Invalidate();
  // The Click handler may free the combo box; the token then has expired and Select is not called
  // on a dead object.
  const auto Life = lifeToken();
  Click();
  if (!Life.expired())
    Select();
}

void TCustomComboBox::Dispatch(TMessage& Message)
{
  // A combo box clicks when an item is chosen, not on the release.
  if (Message.Msg == WM_LBUTTONUP) {
    // With a press that is never set and no choice to run, the helper only passes the release on
    // to MouseUp.
    bool Pressed = false;
    lumivox::takeLeftRelease(
        *this, Message, Pressed, nullptr,
        [this](TShiftState Shift, int X, int Y) { MouseUp(mbLeft, Shift, X, Y); });
    return;
  }
  TWinControl::Dispatch(Message);
}

void TCustomComboBox::Change()
{
  // The handler is copied before the call, so it stays intact even if it assigns OnChange anew or
  // frees the control.
  if (const auto Handler = OnChange)
    Handler(this);
}

void TCustomComboBox::Select()
{
  if (const auto Handler = OnSelect)
    Handler(this);
  else
    Change();
}

bool TCustomComboBox::DroppedDown() const
{
  // A closed popup is kept for reuse, so its existence alone does not mean the list is open.
  return m_drop && m_drop->Visible();
}

void TCustomComboBox::SetDroppedDown(bool Value)
{
  if (Value == DroppedDown())
    return;
  // m_drop cannot be null here: the check above lets false through only while the list is open.
  if (!Value) {
    m_drop->closePopup(false);
    return;
  }
  // Runs before the popup is sized, so a handler can fill the items and open() counts them.
  if (const auto Handler = OnDropDown)
    Handler(this);
  if (!m_drop) {
    m_drop = new DropList(*this);
    m_drop->onClosed = [this] {
      // A press on the field itself closes the list; it must not open it again.
      if (Application && Application->shiftState().Contains(ssLeft) &&
          ClientRect().Contains(ScreenToClient(Application->cursorPos())))
        m_closedByPress = true;
      if (const auto Handler = OnCloseUp)
        Handler(this);
    };
  }
  static_cast<DropList*>(m_drop)->open();
}

void TCustomComboBox::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
  const auto Life = lifeToken();
  // The press that closed the list finds the flag set, clears it and opens nothing; the next press
  // opens the list again.
  if (Button == mbLeft && !std::exchange(m_closedByPress, false))
    SetDroppedDown(!DroppedDown());
  if (!Life.expired())
    TWinControl::MouseDown(Button, Shift, X, Y);
}

// A handled key is cleared even when the list is empty or the choice stays the same; other keys
// return with Key untouched. With nothing chosen (-1), both Up and Down lead to item 0.
void TCustomComboBox::KeyDown(WORD& Key, TShiftState Shift)
{
  TWinControl::KeyDown(Key, Shift);
  const int N = itemCount();
  switch (Key) {
  case VK_UP:
    if (N > 0)
      chooseItem(std::max(0, FItemIndex - 1));
    break;
  case VK_DOWN:
    if (Shift.Contains(ssAlt))
      SetDroppedDown(true);
    else if (N > 0)
      chooseItem(std::min(N - 1, FItemIndex + 1));
    break;
  case VK_HOME:
    if (N > 0)
      chooseItem(0);
    break;
  case VK_END:
    if (N > 0)
      chooseItem(N - 1);
    break;
  case VK_F4:
    SetDroppedDown(!DroppedDown());
    break;
  default:
    return;
  }
  Key = 0;
}

void TCustomComboBox::itemsChanged()
{
  // The index keeps its number and is dropped only when it falls past the end: with item 4 of 5
  // chosen, removing one item gives -1.
  if (FItemIndex >= itemCount())
    FItemIndex = -1;
  Invalidate();
  if (m_drop)
    static_cast<DropList*>(m_drop)->list().Invalidate();
}

void TCustomComboBox::Paint(TCanvas& Canvas)
{
  const TRect Client = ClientRect();
  lumivox::paintFace(Canvas, Client, Enabled() ? Color() : clBtnFace);
  lumivox::drawBevel(Canvas, Client, false, 2);
  // In a narrow field the button takes at most half the width, which leaves room for the text.
  const int BW = std::min(lumivox::kScrollBarWidth, Client.Width() / 2);
  const TRect Btn = Rect(Client.Right - 2 - BW, 2, Client.Right - 2, Client.Bottom - 2);
  lumivox::paintFace(Canvas, Btn, clBtnFace);
  lumivox::drawBevel(Canvas, Btn, !DroppedDown(), 2);
  // The arrow: a small triangle pointing down.
  const int CX = (Btn.Left + Btn.Right) / 2;
  const int CY = (Btn.Top + Btn.Bottom) / 2 - 1;
  // Four rows, 7, 5, 3 and 1 pixels wide, each centred on CX.
  for (int i = 0; i < 4; ++i)
    lumivox::paintFace(Canvas, Rect(CX - 3 + i, CY + i, CX + 4 - i, CY + i + 1),
                       Enabled() ? clBtnText : clGrayText);
  const TRect T = Rect(4, 2, Btn.Left - 1, Client.Bottom - 2);
  Canvas.Font = Font();
  if (!Enabled())
    Canvas.Font.Color = clGrayText;
  // While the list is open it shows the highlight itself, so the field does not.
  if (Focused() && !DroppedDown()) {
    lumivox::paintFace(Canvas, Rect(T.Left - 1, T.Top + 1, T.Right, T.Bottom - 1), clHighlight);
    Canvas.Font.Color = clHighlightText;
  }
  Canvas.Brush.Style = bsClear;
  if (FItemIndex >= 0)
    drawItemText(Canvas, FItemIndex, T);
  else if (!Caption().empty()) {
    TRect R = T;
    Canvas.drawText(Caption(), R, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  }
}

TComboBox::TComboBox(TComponent* AOwner) : TCustomComboBox(AOwner)
{
  FItems.changed = [this] { itemsChanged(); };
}

AnsiString TComboBox::GetText() const
{
  if (ItemIndex() >= 0)
    return FItems.Get(ItemIndex());
  return Style == csDropDownList ? AnsiString() : FEditText;
}

void TComboBox::SetText(const AnsiString& Value)
{
  // The first item that matches regardless of case is chosen, and GetText then returns the item's
  // own spelling: setting "RED" where the item is "Red" reads back "Red".
  int Found = -1;
  for (int i = 0; i < FItems.Count(); ++i)
    if (SameText(FItems.Get(i), Value)) {
      Found = i;
      break;
    }
  FEditText = Style == csDropDownList ? AnsiString() : Value;
  SetItemIndex(Found);
  // Needed even after SetItemIndex, which returns without a repaint when the index stays the same,
  // as when one unlisted text replaces another.
  Invalidate();
}

void TComboBox::drawItemText(TCanvas& Canvas, int Index, const TRect& R)
{
  TRect T = R;
  Canvas.drawText(FItems.Get(Index), T, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}
