#pragma once
#include "platform/vcl/Component.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/Messages.h"

class TCanvas;
class TWinControl;
class TForm;

// A visible element: a place in its parent, a look, and the pointer. Every
// message reaches a control through Dispatch, so a subclass can take one
// (CM_MOUSEENTER, a mouse button) before the base raises its event.
//
// Painting: the renderer walks a form's controls bottom to top
// (TWinControl::paintOrder) and calls paintSelf with a canvas whose origin is
// the control's client (0, 0). Invalidate marks the control's bounds dirty
// on its form; the message loop repaints dirty forms once per round through
// lumivox::Compositor::painted, only where they are dirty. Whatever changes
// how a control looks invalidates it; a change of place or visibility
// invalidates before and after.
class TControl : public TComponent {
public:
  explicit TControl(TComponent* AOwner);
  ~TControl() override;

  // ---- Placement ------------------------------------------------------------

  TWinControl* Parent() const { return FParent; }
  // Also moves the control to the end of its new parent's child list.
  virtual void SetParent(TWinControl* AParent);

  int Left() const { return FLeft; }
  int Top() const { return FTop; }
  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  void SetLeft(int Value) { SetBounds(Value, FTop, FWidth, FHeight); }
  void SetTop(int Value) { SetBounds(FLeft, Value, FWidth, FHeight); }
  void SetWidth(int Value) { SetBounds(FLeft, FTop, Value, FHeight); }
  void SetHeight(int Value) { SetBounds(FLeft, FTop, FWidth, Value); }
  // A size change raises OnResize at once, inside the call, after the
  // children were aligned (not while the form is still being built).
  // Negative sizes count as 0.
  virtual void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);
  TRect BoundsRect() const { return Bounds(FLeft, FTop, FWidth, FHeight); }
  void SetBoundsRect(const TRect& R) { SetBounds(R.Left, R.Top, R.Width(), R.Height()); }

  // The client area: the whole control but for a form's frame and caption.
  TRect ClientRect() const { return Rect(0, 0, ClientWidth(), ClientHeight()); }
  int ClientWidth() const;
  int ClientHeight() const;
  void SetClientWidth(int Value);
  void SetClientHeight(int Value);
  // Screen position of the client (0, 0).
  TPoint ClientOrigin() const;
  TPoint ClientToScreen(TPoint P) const;
  TPoint ScreenToClient(TPoint P) const;

  TAlign Align() const { return FAlign; }
  void SetAlign(TAlign Value);
  // Which parent edges the control keeps its distance to when the parent's
  // client area changes size; read at that moment.
  TAnchors Anchors = TAnchors() << akLeft << akTop;

  // Z-order within the parent: windowed controls lie above graphic ones,
  // otherwise the later child lies above.
  virtual void BringToFront();
  virtual void SendToBack();

  // ---- Look -----------------------------------------------------------------

  bool Visible() const { return FVisible; }
  virtual void SetVisible(bool Value);
  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }
  // Visible itself, up through its parents, and on a form that is shown.
  bool Showing() const;

  bool Enabled() const { return FEnabled; }
  virtual void SetEnabled(bool Value);

  // Stored as given: system colours are resolved when drawn. Setting it
  // clears ParentColor; children with ParentColor follow.
  TColor Color() const { return FColor; }
  void SetColor(TColor Value);
  bool ParentColor() const { return FParentColor; }
  void SetParentColor(bool Value);

  // Setting the font clears ParentFont; children with ParentFont follow.
  const TFont& Font() const { return FFont; }
  void SetFont(const TFont& Value);
  // Changes some of the font's values in one step: ctl->changeFont([](TFont& F) { F.SetSize(12); })
  template <class Change> void changeFont(Change&& change)
  {
    TFont F = FFont;
    change(F);
    SetFont(F);
  }
  bool ParentFont() const { return FParentFont; }
  void SetParentFont(bool Value);

  // Caption and Text are one text. Setting a different text sends
  // CM_TEXTCHANGED and invalidates.
  AnsiString Caption() const { return GetText(); }
  void SetCaption(const AnsiString& Value) { SetText(Value); }
  virtual AnsiString GetText() const { return FText; }
  AnsiString Text() const { return GetText(); }
  virtual void SetText(const AnsiString& Value);

  bool AutoSize() const { return FAutoSize; }
  virtual void SetAutoSize(bool Value);

  TCursor Cursor = crDefault; // shape while the pointer is on the control
  AnsiString Hint;
  bool ShowHint = false;
  bool Transparent = false; // the parent shows through where nothing is painted
  // Paints every pixel of its bounds opaquely: its parent need not erase
  // what it covers first.
  virtual bool coversBounds() const { return false; }

  // Marks the control's form for the next repaint of the loop.
  void Invalidate();
  // Only this part of the client (client coordinates) looks different now.
  void invalidatePart(const TRect& R);
  // Its bounds in the client coordinates of that form (its own or an outer one).
  TRect boundsOnForm(const TForm& Form) const;
  // Paints the control's form now when something is pending (and no lock holds).
  void Update();
  void Repaint();
  void Refresh() { Repaint(); }

  // The renderer's entry: paints this control only (not its children).
  void paintSelf(TCanvas& Canvas) { Paint(Canvas); }

  // ---- Messages -------------------------------------------------------------

  // Delivers a message at once through Dispatch and returns its Result.
  LRESULT Perform(UINT Msg, WPARAM WParam, LPARAM LParam);

  // A mouse click, a completed dwell and a call from code all end here.
  virtual void Click();

  // ---- Events ---------------------------------------------------------------
  // A handler may free the control that raised it (or its form): the layer
  // calls a copy of the handler and touches the control no more.

  TNotifyEvent OnClick;
  TNotifyEvent OnDblClick;
  TMouseEvent OnMouseDown;
  TMouseEvent OnMouseUp;
  TMouseMoveEvent OnMouseMove;
  TNotifyEvent OnMouseEnter;
  TNotifyEvent OnMouseLeave;
  TNotifyEvent OnResize;

protected:
  // Every message passes here. The base raises the pointer events; an
  // override that takes a message and returns stops it there.
  virtual void Dispatch(TMessage& Message);
  // Paints the control's own face; the default paints nothing.
  virtual void Paint(TCanvas& Canvas);

  virtual void DblClick();
  virtual void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
  virtual void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);
  virtual void MouseMove(TShiftState Shift, int X, int Y);
  virtual void MouseEnter();
  virtual void MouseLeave();
  virtual void Resize();
  // Fits the control to its content while AutoSize is on; called when the
  // content changes.
  virtual void AdjustSize() {}
  // Thickness of the frame around the client area (left, top, right, bottom).
  virtual TRect clientInsets() const { return TRect{}; }
  // The client area changed size (old size given); windowed controls move
  // their anchored and aligned children here.
  virtual void clientResized(int /*OldClientWidth*/, int /*OldClientHeight*/) {}
  // The control's bounds or visibility changed in its parent: the parent
  // realigns and refits, and the pointer tracker looks again.
  void boundsChanged();

  friend class TWinControl;
  friend class TForm;
  friend class TApplication;

private:
  void handleMouse(TMessage& Message);
  void parentColorChanged();
  void parentFontChanged();
  void applyColor(TColor Value, UINT Msg);
  void applyFont(const TFont& Value, UINT Msg);

  TWinControl* FParent = nullptr;
  int FLeft = 0;
  int FTop = 0;
  int FWidth = 0;
  int FHeight = 0;
  TAlign FAlign = alNone;
  bool FVisible = true;
  bool FEnabled = true;
  TColor FColor = clWindow;
  bool FParentColor = true;
  TFont FFont;
  bool FParentFont = true;
  AnsiString FText;
  bool FAutoSize = false;
  bool FClicked = false; // left button went down here; a release inside clicks
};

// A control without a window of its own, painted by its parent.
class TGraphicControl : public TControl {
public:
  explicit TGraphicControl(TComponent* AOwner) : TControl(AOwner) {}
};
