#pragma once
#include "platform/vcl/Form.h"

namespace lumivox {

// A borderless window that floats above the others for a moment: a popup
// menu, the list of a combo box. It closes itself when another form becomes
// active (a click elsewhere) or on Esc; the popups it opens itself (a submenu)
// count as its own. Shown without a modal loop, so the code that opened it
// goes on at once and the choice arrives as an event later, as a click.
class PopupForm : public TForm {
public:
  explicit PopupForm(TComponent* AOwner);

  // Shows the popup with its top-left corner at the screen point, moved in so
  // that it stays on the screen.
  void popupAt(TPoint ScreenPos);
  // Closes this popup and the ones it opened; the chain's root closes too when
  // Whole is set.
  void closePopup(bool Whole);

  PopupForm* parentPopup = nullptr; // the popup that opened this one
  PopupForm* childPopup = nullptr;  // the popup this one opened
  std::function<void()> onClosed;

protected:
  void Deactivate() override;
  void KeyDown(WORD& Key, TShiftState Shift) override;

private:
  bool inChain(const TForm* Form) const;
};

} // namespace lumivox
