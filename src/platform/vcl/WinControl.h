#pragma once
#include "platform/vcl/Control.h"

#include <vector>

// A control with a window of its own: it holds child controls, can take the
// keyboard focus, and gets keys. Freeing it frees its children first (last
// child first), whoever owns them.
class TWinControl : public TControl {
public:
  explicit TWinControl(TComponent* AOwner);
  ~TWinControl() override;

  // ---- Children -------------------------------------------------------------

  int ControlCount() const { return static_cast<int>(FControls.size()); }
  TControl* Controls(int Index) const { return FControls.at(static_cast<std::size_t>(Index)); }
  // SetParent calls these; code calls SetParent.
  void InsertControl(TControl* AControl);
  void RemoveControl(TControl* AControl);
  bool ContainsControl(const TControl* AControl) const;
  // The visible children, bottom to top: graphic controls in child order, then
  // windowed controls in child order. Painting walks this; hit tests walk it
  // backwards.
  std::vector<TControl*> paintOrder() const;
  // The topmost visible child whose bounds hold the client point (disabled
  // ones skipped unless allowed); null when none.
  TControl* ControlAtPos(TPoint Pos, bool AllowDisabled, bool AllowWinControls = true) const;
  // Lays out the aligned children again in the client area.
  void Realign();

  HWND Handle() const { return FHandle; }
  bool HandleAllocated() const { return true; }

  bool DoubleBuffered = false; // stored; a picture never shows half painted anyway

  // Not transparent: it erases its bounds with its Color before painting.
  bool coversBounds() const override { return !Transparent && Color() != clNone; }

  // ---- Focus ----------------------------------------------------------------

  bool TabStop = false;
  int TabOrder = 0;
  // Showing and enabled up to the form.
  virtual bool CanFocus() const;
  bool Focused() const;
  // Makes this the form's active control; a control that cannot take the
  // focus is left as it is.
  virtual void SetFocus();
  // The control after (or before) CurControl in tab order among those below
  // this one that can take the focus (and are tab stops when asked); it wraps
  // round. Null when there is no other.
  TWinControl* FindNextControl(TWinControl* CurControl, bool GoForward, bool CheckTabStop) const;
  void SelectNext(TWinControl* CurControl, bool GoForward, bool CheckTabStop);

  // ---- Events ---------------------------------------------------------------

  TNotifyEvent OnEnter; // the control got the focus within its form
  TNotifyEvent OnExit;
  TKeyEvent OnKeyDown;
  TKeyEvent OnKeyUp;
  TKeyPressEvent OnKeyPress;

  void BringToFront() override;
  void SendToBack() override;

protected:
  // Keys: a form with KeyPreview sees them first; a key set to 0 goes no
  // further. Tab, Enter and Esc left alone by both go to the form as a dialog
  // key (CM_DIALOGKEY) unless the control says it wants them (WM_GETDLGCODE).
  void Dispatch(TMessage& Message) override;
  virtual void KeyDown(WORD& Key, TShiftState Shift);
  virtual void KeyUp(WORD& Key, TShiftState Shift);
  virtual void KeyPress(char& Key);
  virtual void DoEnter();
  virtual void DoExit();
  // With AutoSize on, the client area is fitted to the visible children.
  void AdjustSize() override;
  void clientResized(int OldClientWidth, int OldClientHeight) override;

  friend class TControl;
  friend class TForm;

private:
  void moveChild(TControl* AControl, bool ToFront);
  void alignChildren();
  void anchorChildren(int OldClientWidth, int OldClientHeight);
  void childChanged();
  bool keyFromForm(UINT Msg, WPARAM& Key);
  bool dialogKey(WORD Key);

  std::vector<TControl*> FControls;
  HWND FHandle = nullptr;
  bool FAligning = false;
  bool FAdjusting = false;
};

// The form a control lies on (the control itself for a form); null when it
// is on none.
TForm* GetParentForm(const TControl* Control);
// The windowed control of a handle; null when it names none that lives.
TWinControl* FindControl(HWND Handle);
