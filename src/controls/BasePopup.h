#pragma once
#include "platform/vcl/Form.h"

// A base for modal popups shown centred over a form: Show builds an empty
// window (Setup, where a derived popup adds its content), holds it on the
// screen, shows it modally and frees it again. J or Y answers mrOk, Escape or
// N mrCancel, on key down, or on key up with ClickOnRelease.
class TBasePopup : public TComponent {
public:
  explicit TBasePopup(TComponent* AOwner);

  bool Cancel() const { return FCancel; } // the last showing ended with mrCancel
  bool CenterMouse = false;               // pointer to the popup's centre when shown
  TColor ColorForeground = clBlack;
  TColor ColorBackground = clBtnFace;
  bool ClickOnRelease = false;

  // Shows the popup modally over Form (the screen when null); the result is
  // the window's modal result.
  TModalResult Show(TForm* Form);

  virtual void Setup();
  virtual void MyOnKeyDown(TObject* Sender, WORD& Key, TShiftState Shift);
  virtual void MyOnKeyUp(TObject* Sender, WORD& Key, TShiftState Shift);

  // The popup window while it is shown (null otherwise) and the form under it.
  TForm* popup() const { return FPopup; }
  TForm* form() const { return FForm; }

private:
  void answer(WORD Key);
  TForm* FPopup = nullptr;
  TForm* FForm = nullptr;
  bool FCancel = false;
};

namespace lumivox {
// Left and top that centre a window of the given size over Over (the screen
// when null), then hold it on the screen.
TPoint centredOnScreen(const TForm* Over, int Width, int Height);
} // namespace lumivox
