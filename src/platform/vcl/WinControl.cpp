/*
 * Runs the windowed controls: a table of handles, each parent's children, their layout, the focus
 * and the key messages. FControls is shared by most of this; among children of one kind its order
 * is back to front, so painting runs forward and hit testing backward. A change of children leads
 * through childChanged to alignment and AutoSize, while FAligning, FAdjusting and csDestroying
 * keep the layout from running inside itself or on a dying control. A key passes through Dispatch
 * to the form's preview, then to the control's own handler, and a key still unused may go to the
 * form as a dialog key.
 */
#include "platform/vcl/WinControl.h"

#include "platform/vcl/Application.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/Keys.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>

namespace {

// Handles are numbers handed out once; a handle kept after its control died
// finds nothing instead of a newer control at the same address.
std::unordered_map<HWND, TWinControl*>& handles()
{
  // Built on first use, so a control created during static initialisation still finds the table.
  static std::unordered_map<HWND, TWinControl*> Map;
  return Map;
}
std::uintptr_t g_nextHandle = 0x10000;

} // namespace

TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner)
{
  // Moved on before use, so the first handle is 0x10004; the counter never goes back when a
  // control dies.
  g_nextHandle += 4;
  FHandle = reinterpret_cast<HWND>(g_nextHandle);
  handles()[FHandle] = this;
}

TWinControl::~TWinControl()
{
  // Set first, so that childChanged, which RemoveControl calls for each child below, does no
  // layout here.
  FComponentState << csDestroying;
  // Children go before their parent, whoever owns them, last child first.
  while (!FControls.empty()) {
    TControl* Child = FControls.back();
    // Taking the child out before freeing it shortens the list on each pass and leaves the child
    // without a parent while it is destroyed.
    RemoveControl(Child);
    Child->Free();
  }
  handles().erase(FHandle);
}

TWinControl* FindControl(HWND Handle)
{
  auto It = handles().find(Handle);
  return It == handles().end() ? nullptr : It->second;
}

// Climbs to the topmost parent, which counts only if it is a form, so a form placed inside another
// form yields the outer one. Null gives null.
TForm* GetParentForm(const TControl* Control)
{
  while (Control && Control->Parent())
    Control = Control->Parent();
  return const_cast<TForm*>(dynamic_cast<const TForm*>(Control));
}

// ---- Children -----------------------------------------------------------------

void TWinControl::InsertControl(TControl* AControl)
{
  if (AControl->FParent == this)
    return;
  FControls.push_back(AControl);
  AControl->FParent = this;
  childChanged();
}

void TWinControl::RemoveControl(TControl* AControl)
{
  auto It = std::find(FControls.begin(), FControls.end(), AControl);
  if (It == FControls.end())
    return;
  FControls.erase(It);
  AControl->FParent = nullptr;
  if (TForm* Form = GetParentForm(this)) {
    TWinControl* Active = Form->FActiveControl;
    // Walks up from the active control, so the form lets go of it both when AControl is that
    // control and when it merely contains it. AControl's own parent is already cleared, but the
    // links below it still lead up to it.
    for (const TControl* C = Active; C; C = C->Parent())
      if (C == AControl) {
        Form->FActiveControl = nullptr;
        break;
      }
  }
  childChanged();
}

bool TWinControl::ContainsControl(const TControl* AControl) const
{
  for (const TControl* C = AControl; C; C = C->Parent())
    if (C == this)
      return true;
  return false;
}

std::vector<TControl*> TWinControl::paintOrder() const
{
  // Two passes put each visible windowed child above the plain ones: with plain A, windowed B and
  // plain C in the list, the order is A, C, B.
  std::vector<TControl*> Order;
  Order.reserve(FControls.size());
  for (TControl* C : FControls)
    if (C->Visible() && !dynamic_cast<TWinControl*>(C))
      Order.push_back(C);
  for (TControl* C : FControls)
    if (C->Visible() && dynamic_cast<TWinControl*>(C))
      Order.push_back(C);
  return Order;
}

TControl* TWinControl::ControlAtPos(TPoint Pos, bool AllowDisabled, bool AllowWinControls) const
{
  const std::vector<TControl*> Order = paintOrder();
  // Backward through the paint order, so the topmost match wins. A control that is skipped lets
  // the one beneath it be found.
  for (auto It = Order.rbegin(); It != Order.rend(); ++It) {
    TControl* C = *It;
    if (!AllowDisabled && !C->Enabled())
      continue;
    if (!AllowWinControls && dynamic_cast<TWinControl*>(C))
      continue;
    if (C->BoundsRect().Contains(Pos))
      return C;
  }
  return nullptr;
}

void TWinControl::moveChild(TControl* AControl, bool ToFront)
{
  auto It = std::find(FControls.begin(), FControls.end(), AControl);
  if (It == FControls.end())
    return;
  FControls.erase(It);
  if (ToFront)
    FControls.push_back(AControl);
  else
    FControls.insert(FControls.begin(), AControl);
  AControl->Invalidate();
  if (Application)
    Application->pointerMayHaveChanged();
}

void TWinControl::BringToFront()
{
  TControl::BringToFront();
}

void TWinControl::SendToBack()
{
  TControl::SendToBack();
}

void TWinControl::childChanged()
{
  if (FComponentState.Contains(csDestroying))
    return;
  alignChildren();
  if (AutoSize())
    AdjustSize();
  if (Application)
    Application->pointerMayHaveChanged();
}

void TWinControl::Realign()
{
  alignChildren();
}

void TWinControl::clientResized(int OldClientWidth, int OldClientHeight)
{
  // Anchoring moves only alNone children and alignment leaves those alone, so the two steps do not
  // compete for a control.
  anchorChildren(OldClientWidth, OldClientHeight);
  alignChildren();
}

void TWinControl::anchorChildren(int OldClientWidth, int OldClientHeight)
{
  // AdjustSize is fitting this control to its children, and moving them along would change the
  // extent it has just measured.
  if (FAdjusting)
    return;
  const int DX = ClientWidth() - OldClientWidth;
  const int DY = ClientHeight() - OldClientHeight;
  if (DX == 0 && DY == 0)
    return;
  // The loop runs on a copy, so a change to FControls during SetBounds does not upset it.
  const std::vector<TControl*> Children = FControls;
  for (TControl* C : Children) {
    if (C->Align() != alNone)
      continue;
    int L = C->Left(), T = C->Top(), W = C->Width(), H = C->Height();
    const TAnchors A = C->Anchors;
    // With the client 40 wider, a child anchored left and right grows by 40, one anchored right
    // only moves by 40, one anchored to neither side moves by 20, and one anchored left only
    // stays.
    if (A.Contains(akRight)) {
      if (A.Contains(akLeft))
        W += DX;
      else
        L += DX;
    } else if (!A.Contains(akLeft)) {
      L += DX / 2;
    }
    if (A.Contains(akBottom)) {
      if (A.Contains(akTop))
        H += DY;
      else
        T += DY;
    } else if (!A.Contains(akTop)) {
      T += DY / 2;
    }
    C->SetBounds(L, T, W, H);
  }
}

void TWinControl::alignChildren()
{
  if (FAligning || FComponentState.Contains(csDestroying))
    return;
  bool Any = false;
  for (TControl* C : FControls)
    Any = Any || (C->Align() != alNone && C->Align() != alCustom);
  if (!Any)
    return;
  FAligning = true;
  // R is the area not yet taken; each placed child except an alClient one cuts its strip off it.
  TRect R = ClientRect();
  auto place = [&](TAlign Kind) {
    std::vector<TControl*> Group;
    for (TControl* C : FControls)
      if (C->Visible() && C->Align() == Kind)
        Group.push_back(C);
    // Aligned controls keep the order of their positions, as they were placed.
    std::stable_sort(Group.begin(), Group.end(), [Kind](TControl* A, TControl* B) {
      switch (Kind) {
      case alTop:
        return A->Top() < B->Top();
      case alBottom:
        // The bottom and right groups fill inward from the far edge, so the child that reaches
        // furthest goes first.
        return A->Top() + A->Height() > B->Top() + B->Height();
      case alLeft:
        return A->Left() < B->Left();
      case alRight:
        return A->Left() + A->Width() > B->Left() + B->Width();
      default:
        return false;
      }
    });
    for (TControl* C : Group) {
      switch (Kind) {
      case alTop:
        C->SetBounds(R.Left, R.Top, R.Width(), C->Height());
        // Read again after SetBounds, so that R shrinks by the height the child really has.
        R.Top += C->Height();
        break;
      case alBottom:
        C->SetBounds(R.Left, R.Bottom - C->Height(), R.Width(), C->Height());
        R.Bottom -= C->Height();
        break;
      case alLeft:
        C->SetBounds(R.Left, R.Top, C->Width(), std::max(0, R.Height()));
        R.Left += C->Width();
        break;
      case alRight:
        C->SetBounds(R.Right - C->Width(), R.Top, C->Width(), std::max(0, R.Height()));
        R.Right -= C->Width();
        break;
      case alClient:
        // R is not reduced here, so several alClient children all get the same rectangle.
        C->SetBounds(R.Left, R.Top, std::max(0, R.Width()), std::max(0, R.Height()));
        break;
      default:
        break;
      }
    }
  };
  // The order settles the corners: top and bottom strips take the full width before left and right
  // share the remaining height. In a client of 200 by 100, a top child 20 high and a left child 30
  // wide leave alClient 170 by 80 at (30, 20).
  place(alTop);
  place(alBottom);
  place(alLeft);
  place(alRight);
  place(alClient);
  FAligning = false;
}

void TWinControl::AdjustSize()
{
  if (!AutoSize() || FAdjusting || FComponentState.Contains(csDestroying))
    return;
  int Right = 0, Bottom = 0;
  bool Any = false;
  for (TControl* C : FControls) {
    // An aligned child takes its size from this control, so it cannot help to decide it.
    if (!C->Visible() || C->Align() != alNone)
      continue;
    Any = true;
    Right = std::max(Right, C->Left() + C->Width());
    Bottom = std::max(Bottom, C->Top() + C->Height());
  }
  // With nothing to measure the size stays, instead of shrinking to the insets.
  if (!Any)
    return;
  FAdjusting = true;
  const TRect I = clientInsets();
  // Child positions are client coordinates, so the insets are added: a rightmost edge at 90 with
  // insets of 2 on both sides gives a width of 94.
  SetBounds(Left(), Top(), Right + I.Left + I.Right, Bottom + I.Top + I.Bottom);
  FAdjusting = false;
}

// ---- Focus --------------------------------------------------------------------

bool TWinControl::CanFocus() const
{
  for (const TControl* C = this; C; C = C->Parent())
    if (!C->Visible() || !C->Enabled())
      return false;
  const TForm* Form = GetParentForm(this);
  return Form && Form->onScreen();
}

bool TWinControl::Focused() const
{
  const TForm* Form = GetParentForm(this);
  if (!Form || !Form->Active())
    return false;
  // A form itself has the focus only while none of its controls is active.
  return Form == this ? Form->ActiveControl() == nullptr : Form->ActiveControl() == this;
}

void TWinControl::SetFocus()
{
  if (!CanFocus())
    return;
  TForm* Form = GetParentForm(this);
  if (Form != this)
    Form->SetActiveControl(this);
  // When the form is not accepting input, the new active control is only remembered and the form
  // is not activated.
  if (Application && !Form->Active() && Application->acceptsInput(Form))
    Application->activate(Form);
}

void TWinControl::DoEnter()
{
  // The copy stays valid if the handler reassigns OnEnter or frees this control.
  if (const auto Handler = OnEnter)
    Handler(this);
}

void TWinControl::DoExit()
{
  if (const auto Handler = OnExit)
    Handler(this);
}

// ---- Keys ---------------------------------------------------------------------

bool TWinControl::keyFromForm(UINT Msg, WPARAM& Key)
{
  // Lets the form see the key first when KeyPreview is on. True means that the form's handler set
  // the key to 0; a key it changed goes on to the control through Key.
  TForm* Form = GetParentForm(this);
  if (!Form || Form == this || !Form->KeyPreview)
    return false;
  TWinControl* F = Form;
  const TShiftState Shift = Application ? Application->shiftState() : TShiftState();
  if (Msg == WM_CHAR) {
    char C = static_cast<char>(Key);
    F->KeyPress(C);
    // Goes through unsigned char so that a code such as 0xE4 stays 0xE4 where char is signed,
    // instead of being sign-extended.
    Key = static_cast<unsigned char>(C);
  } else {
    WORD K = static_cast<WORD>(Key);
    if (Msg == WM_KEYDOWN || Msg == WM_SYSKEYDOWN)
      F->KeyDown(K, Shift);
    else
      F->KeyUp(K, Shift);
    Key = K;
  }
  return Key == 0;
}

void TWinControl::Dispatch(TMessage& Message)
{
  switch (Message.Msg) {
  case WM_KEYDOWN:
  case WM_SYSKEYDOWN:
  case WM_KEYUP:
  case WM_SYSKEYUP: {
    WPARAM K = Message.WParam;
    // Either handler may free this control. Once the token has expired no member may be touched;
    // Message belongs to the caller and can still be written.
    const auto Life = lifeToken();
    if (keyFromForm(Message.Msg, K) || Life.expired()) {
      Message.WParam = 0;
      return;
    }
    WORD Key = static_cast<WORD>(K);
    const TShiftState Shift = Application ? Application->shiftState() : TShiftState();
    if (Message.Msg == WM_KEYDOWN || Message.Msg == WM_SYSKEYDOWN)
      KeyDown(Key, Shift);
    else
      KeyUp(Key, Shift);
    if (Life.expired())
      return;
    // Only a WM_KEYDOWN that the handler left nonzero is offered as a dialog key.
    if (Key != 0 && Message.Msg == WM_KEYDOWN && dialogKey(Key)) {
      Key = 0;
      Message.Result = 1; // taken by the form: its character is not typed
    }
    Message.WParam = Key;
    return;
  }
  case WM_CHAR: {
    WPARAM K = Message.WParam;
    const auto Life = lifeToken();
    if (keyFromForm(Message.Msg, K) || Life.expired()) {
      Message.WParam = 0;
      return;
    }
    char C = static_cast<char>(K);
    // C is a local, so nothing of this control is used after the handler, which may have freed it.
    KeyPress(C);
    Message.WParam = static_cast<unsigned char>(C);
    return;
  }
  default:
    TControl::Dispatch(Message);
  }
}

bool TWinControl::dialogKey(WORD Key)
{
  LRESULT Wanted = 0;
  switch (Key) {
  case VK_TAB:
    Wanted = DLGC_WANTTAB;
    break;
  case VK_RETURN:
  case VK_ESCAPE:
    Wanted = DLGC_WANTALLKEYS;
    break;
  default:
    return false;
  }
  // A control that asks for the key keeps it, and the form is not told.
  if (Perform(WM_GETDLGCODE, 0, 0) & Wanted)
    return false;
  TForm* Form = GetParentForm(this);
  return Form && Form->Perform(CM_DIALOGKEY, Key, 0) != 0;
}

namespace {

// The windowed controls below Parent in tab order: each parent's children by
// TabOrder (then child order), each followed by its own.
void tabOrderList(const TWinControl& Parent, std::vector<TWinControl*>& List)
{
  std::vector<TWinControl*> Children;
  for (int I = 0; I < Parent.ControlCount(); ++I)
    if (auto* W = dynamic_cast<TWinControl*>(Parent.Controls(I)))
      Children.push_back(W);
  std::stable_sort(
      Children.begin(), Children.end(),
      [](const TWinControl* A, const TWinControl* B) { return A->TabOrder < B->TabOrder; });
  for (TWinControl* W : Children) {
    List.push_back(W);
    tabOrderList(*W, List);
  }
}

} // namespace

TWinControl* TWinControl::FindNextControl(TWinControl* CurControl, bool GoForward,
                                          bool CheckTabStop) const
{
  std::vector<TWinControl*> List;
  tabOrderList(*this, List);
  std::erase_if(List, [&](TWinControl* W) {
    // CurControl stays listed even when it cannot take the focus, since its place is where the
    // search starts.
    return W != CurControl && (!W->CanFocus() || (CheckTabStop && !W->TabStop));
  });
  if (List.empty())
    return nullptr;
  const auto N = static_cast<std::ptrdiff_t>(List.size());
  const auto It = std::find(List.begin(), List.end(), CurControl);
  // A CurControl that is null or not below this control starts the search at one end.
  if (It == List.end())
    return GoForward ? List.front() : List.back();
  const std::ptrdiff_t I = It - List.begin();
  // Adding N - 1 steps back without going below zero: among 4 controls, back from 0 gives 3 % 4 =
  // 3, and forward from 3 gives 4 % 4 = 0.
  TWinControl* Next = List[static_cast<std::size_t>((I + (GoForward ? 1 : N - 1)) % N)];
  return Next == CurControl ? nullptr : Next;
}

void TWinControl::SelectNext(TWinControl* CurControl, bool GoForward, bool CheckTabStop)
{
  if (TWinControl* Next = FindNextControl(CurControl, GoForward, CheckTabStop))
    Next->SetFocus();
}

void TWinControl::KeyDown(WORD& Key, TShiftState Shift)
{
  // The handler may set Key to 0, which keeps Dispatch from trying it as a dialog key.
  if (const auto Handler = OnKeyDown)
    Handler(this, Key, Shift);
}

void TWinControl::KeyUp(WORD& Key, TShiftState Shift)
{
  if (const auto Handler = OnKeyUp)
    Handler(this, Key, Shift);
}

void TWinControl::KeyPress(char& Key)
{
  if (const auto Handler = OnKeyPress)
    Handler(this, Key);
}
