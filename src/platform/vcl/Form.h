#pragma once
#include "platform/vcl/WinControl.h"

#include <vector>

enum TCloseAction { caNone, caHide, caFree, caMinimize };
enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
enum TBorderIcon { biSystemMenu, biMinimize, biMaximize, biHelp };
using TBorderIcons = Set<TBorderIcon>;
enum TFormStyle { fsNormal, fsMDIChild, fsMDIForm, fsStayOnTop };
enum TWindowState { wsNormal, wsMinimized, wsMaximized };
enum TPosition {
  poDesigned,
  poDefault,
  poDefaultPosOnly,
  poDefaultSizeOnly,
  poScreenCenter,
  poDesktopCenter,
  poMainFormCenter,
  poOwnerFormCenter
};

using TCloseEvent = std::function<void(TObject* Sender, TCloseAction& Action)>;
using TCloseQueryEvent = std::function<void(TObject* Sender, bool& CanClose)>;

// A top-level window. Left and Top are screen pixels; the client area lies
// inside the frame and caption that BorderStyle gives. A form built in code
// ends its constructor with Loaded(), which loads its components and raises
// OnCreate; until then the form is loading and raises no OnResize. Free a form with Free() (or let
// its owner do it), so that OnDestroy runs while the whole form still exists.
class TForm : public TWinControl {
public:
  explicit TForm(TComponent* AOwner);
  ~TForm() override;
  void BeforeDestruction() override;
  void Loaded() override;

  // ---- Window ---------------------------------------------------------------

  TFormBorderStyle BorderStyle() const { return FBorderStyle; }
  // Keeps the outer bounds; the client area changes.
  void SetBorderStyle(TFormBorderStyle Value);
  TBorderIcons BorderIcons = TBorderIcons() << biSystemMenu << biMinimize << biMaximize;
  TFormStyle FormStyle = fsNormal; // fsStayOnTop keeps it above normal forms
  // Maximised covers the screen; minimised keeps Visible but takes the form
  // off the screen; normal gives back the bounds it had.
  TWindowState WindowState() const { return FWindowState; }
  void SetWindowState(TWindowState Value);
  // Applied each time the form is shown; then a form reaching off the screen
  // is moved onto it, and one larger than the screen is cut to its size.
  TPosition Position = poDesigned;
  bool KeyPreview = false; // the form sees keys before its controls
  // A modal loop ends once this is set (0 again when OnCloseQuery refuses).
  TModalResult ModalResult = mrNone;

  TWinControl* ActiveControl() const { return FActiveControl; }
  // Raises OnExit of the old control and OnEnter of the new one.
  void SetActiveControl(TWinControl* Control);
  // The form is the application's active form.
  bool Active() const;
  bool Modal() const { return FModal; }
  // The form is on the screen: visible and not minimised.
  bool onScreen() const { return Visible() && FWindowState != wsMinimized && !Parent(); }

  // ---- Showing and closing --------------------------------------------------

  void SetVisible(bool Value) override;
  // Shows, brings to the front and activates.
  void Show();
  void Hide() { SetVisible(false); }
  // A modal form gets ModalResult mrCancel. Otherwise OnCloseQuery may veto;
  // OnClose picks the action (caHide by default); closing the main form ends
  // the application.
  void Close();
  bool CloseQuery();
  // Shows the form and runs rounds of the message loop until ModalResult is
  // set; the other forms take no pointer or key input meanwhile, timers keep
  // running. Returns the result; the form is hidden again. Hiding the form
  // while it runs ends it with mrCancel.
  TModalResult ShowModal();
  // Frees the form at the end of the round, once no handler is running.
  void Release();
  void BringToFront() override;
  void SendToBack() override;

  // What the loop repaints next: the whole client once marked so (the form's
  // own changes, anything that cannot say where it shows), else only the
  // parts of the client its controls invalidated. The loop clears both when
  // it paints.
  bool needsPaint() const { return FNeedsPaint || !FDirtyAreas.empty(); }
  void setNeedsPaint(bool Value)
  {
    FNeedsPaint = Value;
    FDirtyAreas.clear();
  }
  bool wholeNeedsPaint() const { return FNeedsPaint; }
  // R in client coordinates; overlapping parts merge into one.
  void invalidateArea(const TRect& R);
  const std::vector<TRect>& dirtyAreas() const { return FDirtyAreas; }

  // ---- Events ---------------------------------------------------------------

  TNotifyEvent OnCreate;
  TNotifyEvent OnShow;
  TNotifyEvent OnHide;
  TNotifyEvent OnActivate; // at every activation
  TNotifyEvent OnDeactivate;
  TNotifyEvent OnDestroy;
  TNotifyEvent OnPaint;
  TCloseEvent OnClose;
  TCloseQueryEvent OnCloseQuery;

protected:
  // Dialog keys: Tab and Shift+Tab move the focus along the tab stops; Enter
  // and Esc are offered to the form's controls.
  void Dispatch(TMessage& Message) override;
  TRect clientInsets() const override;
  void Paint(TCanvas& Canvas) override;
  virtual void Activate();
  virtual void Deactivate();
  virtual void DoShow();
  virtual void DoHide();
  virtual void DoClose(TCloseAction& Action);

  friend class TApplication;
  friend class TScreen;
  friend class TWinControl;

private:
  void applyPosition();
  void keepOnScreen();
  void closeModal();

  TFormBorderStyle FBorderStyle = bsSizeable;
  TWindowState FWindowState = wsNormal;
  TRect FNormalBounds;
  bool FMaximizedBeforeMinimize = false;
  TWinControl* FActiveControl = nullptr;
  bool FModal = false;
  bool FCreated = false;   // OnCreate ran
  bool FDestroyed = false; // OnDestroy ran
  bool FNeedsPaint = true;
  std::vector<TRect> FDirtyAreas;
};
