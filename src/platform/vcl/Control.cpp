/*
 * Implements the behaviour controls share: placement, look, invalidation and pointer events. A
 * change of look stores the new value, sends a CM_ message through Perform and Dispatch, and then
 * invalidates, so overrides already read the new state. Invalidate only reports an area to the
 * parent form; painting happens later, or at once through Update. Colour and font changes run down
 * the tree to the children that follow their parent. Mouse messages go from Dispatch through
 * handleMouse to the virtual methods, which call the event handlers.
 */
#include "platform/vcl/Control.h"

#include "platform/vcl/Application.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/WinControl.h"

#include <algorithm>

TControl::TControl(TComponent* AOwner) : TComponent(AOwner) {}

TControl::~TControl()
{
  // From here on Invalidate returns without doing anything, so the vacated area is reported to the
  // form directly, while FParent still leads to it.
  FComponentState << csDestroying;
  if (FParent) {
    // Where it stood shows what lies under it at the next repaint.
    if (TForm* Form = GetParentForm(this))
      Form->invalidateArea(boundsOnForm(*Form));
    FParent->RemoveControl(this);
  }
  if (Application)
    Application->componentGone(this);
}

// ---- Placement ----------------------------------------------------------------

void TControl::SetParent(TWinControl* AParent)
{
  if (AParent == FParent)
    return;
  // The old place is invalidated before removal, because the form is found through the parent
  // chain.
  if (FParent) {
    Invalidate();
    FParent->RemoveControl(this);
  }
  if (AParent) {
    AParent->InsertControl(this);
    // Colour and font can only be taken over once the control is inserted, since both are read
    // through FParent.
    if (FParentColor)
      parentColorChanged();
    if (FParentFont)
      parentFontChanged();
    Invalidate();
  }
}

// The order matters: the old area is invalidated, the fields change, the children are laid out
// through clientResized, the parent is told, and the new area is invalidated. Resize comes last,
// so OnResize sees the finished layout and nothing here touches the control after a handler that
// may free it. A pure move skips clientResized and Resize.
void TControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
  AWidth = std::max(0, AWidth);
  AHeight = std::max(0, AHeight);
  if (ALeft == FLeft && ATop == FTop && AWidth == FWidth && AHeight == FHeight)
    return;
  const bool Sized = AWidth != FWidth || AHeight != FHeight;
  // Both are computed from FWidth and FHeight, so they must be read before those change.
  const int OldClientWidth = ClientWidth();
  const int OldClientHeight = ClientHeight();
  Invalidate();
  FLeft = ALeft;
  FTop = ATop;
  FWidth = AWidth;
  FHeight = AHeight;
  if (Sized)
    clientResized(OldClientWidth, OldClientHeight);
  boundsChanged();
  Invalidate();
  // Code that sets a size reads the new layout in OnResize at once; a form
  // still being built has no layout to read.
  if (Sized && !FComponentState.Contains(csDestroying) && !FComponentState.Contains(csLoading))
    Resize();
}

// Insets wider than the control give 0, not a negative size: width 100 with insets of 4 and 4
// gives 92, width 6 gives 0.
int TControl::ClientWidth() const
{
  const TRect I = clientInsets();
  return std::max(0, FWidth - I.Left - I.Right);
}

int TControl::ClientHeight() const
{
  const TRect I = clientInsets();
  return std::max(0, FHeight - I.Top - I.Bottom);
}

void TControl::SetClientWidth(int Value)
{
  const TRect I = clientInsets();
  SetWidth(Value + I.Left + I.Right);
}

void TControl::SetClientHeight(int Value)
{
  const TRect I = clientInsets();
  SetHeight(Value + I.Top + I.Bottom);
}

// Adds up the offsets recursively to the outermost parent. A form at (100, 50) with insets of 4
// left and 24 top yields (104, 74); a child without insets at (10, 20) in it yields (114, 94).
TPoint TControl::ClientOrigin() const
{
  const TRect I = clientInsets();
  TPoint P{FLeft + I.Left, FTop + I.Top};
  if (FParent) {
    const TPoint O = FParent->ClientOrigin();
    P.X += O.X;
    P.Y += O.Y;
  }
  return P;
}

TPoint TControl::ClientToScreen(TPoint P) const
{
  const TPoint O = ClientOrigin();
  return TPoint{P.X + O.X, P.Y + O.Y};
}

TPoint TControl::ScreenToClient(TPoint P) const
{
  const TPoint O = ClientOrigin();
  return TPoint{P.X - O.X, P.Y - O.Y};
}

void TControl::SetAlign(TAlign Value)
{
  if (Value == FAlign)
    return;
  FAlign = Value;
  boundsChanged();
}

void TControl::BringToFront()
{
  if (FParent)
    FParent->moveChild(this, true);
}

void TControl::SendToBack()
{
  if (FParent)
    FParent->moveChild(this, false);
}

void TControl::boundsChanged()
{
  if (FParent)
    FParent->childChanged();
  if (Application)
    Application->pointerMayHaveChanged();
}

// ---- Look ---------------------------------------------------------------------

void TControl::SetVisible(bool Value)
{
  if (Value == FVisible)
    return;
  if (!Value)
    Invalidate();
  FVisible = Value;
  Perform(CM_VISIBLECHANGED, Value ? 1 : 0, 0);
  boundsChanged();
  Invalidate();
}

// The recursion ends at the control without a parent, which must be a form on the screen; a
// control that was never given a parent is therefore not showing.
bool TControl::Showing() const
{
  if (!FVisible)
    return false;
  if (FParent)
    return FParent->Showing();
  const auto* Form = dynamic_cast<const TForm*>(this);
  return Form && Form->onScreen();
}

void TControl::SetEnabled(bool Value)
{
  if (Value == FEnabled)
    return;
  FEnabled = Value;
  Perform(CM_ENABLEDCHANGED, 0, 0);
  Invalidate();
  if (Application)
    Application->pointerMayHaveChanged();
}

void TControl::SetColor(TColor Value)
{
  if (Value == FColor)
    return;
  FParentColor = false;
  applyColor(Value, CM_COLORCHANGED);
}

// Switching this off keeps the current colour. Switching it on without a parent only sets the
// flag; SetParent applies the colour later.
void TControl::SetParentColor(bool Value)
{
  if (Value == FParentColor)
    return;
  FParentColor = Value;
  if (Value && FParent)
    parentColorChanged();
}

// Leaves FParentColor set, unlike SetColor, so the control goes on following. An equal colour ends
// the descent here, as nothing changes for the children below.
void TControl::parentColorChanged()
{
  if (!FParent || FParent->FColor == FColor)
    return;
  applyColor(FParent->FColor, CM_PARENTCOLORCHANGED);
}

// A colour set here or taken from the parent passes on to the children that
// follow this control's colour.
void TControl::applyColor(TColor Value, UINT Msg)
{
  // Must be stored before the loop below, because each child reads its parent's FColor.
  FColor = Value;
  Perform(Msg, 0, 0);
  Invalidate();
  if (auto* W = dynamic_cast<TWinControl*>(this))
    for (TControl* C : W->FControls)
      if (C->FParentColor)
        C->parentColorChanged();
}

void TControl::SetFont(const TFont& Value)
{
  // Cleared before the comparison, so setting the font it already has still detaches the control
  // from its parent's font.
  FParentFont = false;
  if (Value == FFont)
    return;
  applyFont(Value, CM_FONTCHANGED);
}

void TControl::SetParentFont(bool Value)
{
  if (Value == FParentFont)
    return;
  FParentFont = Value;
  if (Value && FParent)
    parentFontChanged();
}

void TControl::parentFontChanged()
{
  if (!FParent || FParent->FFont == FFont)
    return;
  applyFont(FParent->FFont, CM_PARENTFONTCHANGED);
}

// As applyColor, for the font; an auto-sized control fits the new font.
void TControl::applyFont(const TFont& Value, UINT Msg)
{
  FFont = Value;
  Perform(Msg, 0, 0);
  Invalidate();
  if (FAutoSize)
    AdjustSize();
  if (auto* W = dynamic_cast<TWinControl*>(this))
    for (TControl* C : W->FControls)
      if (C->FParentFont)
        C->parentFontChanged();
}

void TControl::SetText(const AnsiString& Value)
{
  if (Value == FText)
    return;
  FText = Value;
  Perform(CM_TEXTCHANGED, 0, 0);
  Invalidate();
  if (FAutoSize)
    AdjustSize();
}

void TControl::SetAutoSize(bool Value)
{
  if (Value == FAutoSize)
    return;
  FAutoSize = Value;
  if (Value)
    AdjustSize();
}

void TControl::Invalidate()
{
  if (FComponentState.Contains(csDestroying))
    return;
  TForm* Form = GetParentForm(this);
  if (!Form)
    return;
  // A form, having no area within a parent, is marked for painting as a whole.
  if (Form == this || !FParent) {
    Form->setNeedsPaint(true);
    return;
  }
  // Where the control lies now; a move or a hide invalidates before and
  // after, so both places are painted.
  Form->invalidateArea(boundsOnForm(*Form));
}

// Subtracting the two screen origins cancels the form's own position: a control at (5, 6) in a
// panel at (10, 20) on the form gives (15, 26) wherever the form stands, if the panel has no
// insets.
TRect TControl::boundsOnForm(const TForm& Form) const
{
  const TPoint Parent = FParent ? FParent->ClientOrigin() : TPoint{};
  const TPoint Client = Form.ClientOrigin();
  return Bounds(Parent.X - Client.X + FLeft, Parent.Y - Client.Y + FTop, FWidth, FHeight);
}

void TControl::invalidatePart(const TRect& R)
{
  if (FComponentState.Contains(csDestroying))
    return;
  TForm* Form = GetParentForm(this);
  if (!Form)
    return;
  const TPoint Origin = ClientOrigin();
  const TPoint Client = Form->ClientOrigin();
  // Clipped so that a part reaching past the client does not dirty its neighbours: in a client 100
  // wide, a part from 90 to 120 becomes 90 to 100.
  const TRect Part = IntersectRect(R, Rect(0, 0, ClientWidth(), ClientHeight()));
  if (!Part.IsEmpty())
    Form->invalidateArea(OffsetRect(Part, Origin.X - Client.X, Origin.Y - Client.Y));
}

void TControl::Update()
{
  TForm* Form = GetParentForm(this);
  if (Form && Form->needsPaint() && Application)
    Application->paintNow(*Form);
}

void TControl::Repaint()
{
  Invalidate();
  Update();
}

void TControl::Paint(TCanvas&) {}

// ---- Messages -----------------------------------------------------------------

LRESULT TControl::Perform(UINT Msg, WPARAM WParam, LPARAM LParam)
{
  TMessage Message;
  Message.Msg = Msg;
  Message.WParam = WParam;
  Message.LParam = LParam;
  Dispatch(Message);
  return Message.Result;
}

// Messages not listed, such as CM_TEXTCHANGED, do nothing here and leave Result as it was; they
// exist for overrides.
void TControl::Dispatch(TMessage& Message)
{
  switch (Message.Msg) {
  case CM_MOUSEENTER:
    MouseEnter();
    break;
  case CM_MOUSELEAVE:
    MouseLeave();
    break;
  case WM_MOUSEMOVE:
  case WM_LBUTTONDOWN:
  case WM_LBUTTONUP:
  case WM_LBUTTONDBLCLK:
  case WM_RBUTTONDOWN:
  case WM_RBUTTONUP:
  case WM_RBUTTONDBLCLK:
  case WM_MBUTTONDOWN:
  case WM_MBUTTONUP:
  case WM_MBUTTONDBLCLK:
    handleMouse(Message);
    break;
  default:
    break;
  }
}

void TControl::handleMouse(TMessage& Message)
{
  const TShiftState Shift = TShiftState::fromBits(static_cast<std::uint32_t>(Message.WParam));
  const int X = GET_X_LPARAM(Message.LParam);
  const int Y = GET_Y_LPARAM(Message.LParam);
  TShiftState Double = Shift;
  Double << ssDouble;
  switch (Message.Msg) {
  case WM_MOUSEMOVE:
    MouseMove(Shift, X, Y);
    break;
  case WM_LBUTTONDOWN:
    FClicked = true;
    MouseDown(mbLeft, Shift, X, Y);
    break;
  case WM_LBUTTONDBLCLK: {
    // The release that follows a double click must not raise another Click.
    FClicked = false;
    // The OnDblClick handler may free the control; the token tells whether it still exists before
    // MouseDown is called on it.
    const auto Life = lifeToken();
    DblClick();
    if (!Life.expired())
      MouseDown(mbLeft, Double, X, Y);
    break;
  }
  case WM_LBUTTONUP: {
    // A click is a press and a release on the same control; the release
    // comes here because the pressed control holds the pointer capture.
    const bool Click = FClicked && ClientRect().Contains(TPoint{X, Y});
    // Reset before the handler runs, since the control may be gone afterwards. OnClick thus comes
    // before OnMouseUp, and the latter is skipped if the click freed the control.
    FClicked = false;
    const auto Life = lifeToken();
    if (Click)
      this->Click();
    if (!Life.expired())
      MouseUp(mbLeft, Shift, X, Y);
    break;
  }
  case WM_RBUTTONDOWN:
    MouseDown(mbRight, Shift, X, Y);
    break;
  case WM_RBUTTONDBLCLK:
    MouseDown(mbRight, Double, X, Y);
    break;
  case WM_RBUTTONUP:
    MouseUp(mbRight, Shift, X, Y);
    break;
  case WM_MBUTTONDOWN:
    MouseDown(mbMiddle, Shift, X, Y);
    break;
  case WM_MBUTTONDBLCLK:
    MouseDown(mbMiddle, Double, X, Y);
    break;
  case WM_MBUTTONUP:
    MouseUp(mbMiddle, Shift, X, Y);
    break;
  default:
    break;
  }
}

void TControl::Click()
{
  // The local copy keeps the handler alive while it runs, even if it reassigns OnClick or frees
  // the control; an unset event is skipped. The methods below do the same.
  if (const auto Handler = OnClick)
    Handler(this);
}

void TControl::DblClick()
{
  if (const auto Handler = OnDblClick)
    Handler(this);
}

void TControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
  if (const auto Handler = OnMouseDown)
    Handler(this, Button, Shift, X, Y);
}

void TControl::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
  if (const auto Handler = OnMouseUp)
    Handler(this, Button, Shift, X, Y);
}

void TControl::MouseMove(TShiftState Shift, int X, int Y)
{
  if (const auto Handler = OnMouseMove)
    Handler(this, Shift, X, Y);
}

void TControl::MouseEnter()
{
  if (const auto Handler = OnMouseEnter)
    Handler(this);
}

void TControl::MouseLeave()
{
  if (const auto Handler = OnMouseLeave)
    Handler(this);
}

void TControl::Resize()
{
  if (const auto Handler = OnResize)
    Handler(this);
}
