#pragma once
#include "platform/vcl/Controls.h"

#include <vector>

class TForm;

// The screen as the application sees it: its size (the backend's), the
// pointer shape in force, and the forms. One lives with the application.
class TScreen {
public:
  int Width() const;
  int Height() const;

  // While not crDefault, the pointer has this shape over every control.
  TCursor Cursor() const { return FCursor; }
  void SetCursor(TCursor Value) { FCursor = Value; }

  // The form that gets the keys; null when no form is active.
  TForm* ActiveForm() const { return FActiveForm; }
  // Forms in the order they were created.
  int FormCount() const { return static_cast<int>(FForms.size()); }
  TForm* Forms(int Index) const { return FForms.at(static_cast<std::size_t>(Index)); }

  // Forms on the screen, bottom to top: stay-on-top forms above the others,
  // running modal forms above all (the innermost on top), each with the forms
  // it owns just above it.
  std::vector<TForm*> zOrder() const;
  TForm* formAt(TPoint ScreenPos) const;

private:
  friend class TApplication;
  friend class TForm;
  void addForm(TForm* Form);
  void removeForm(TForm* Form);
  void raise(TForm* Form);
  void lower(TForm* Form);

  TCursor FCursor = crDefault;
  TForm* FActiveForm = nullptr;
  std::vector<TForm*> FForms;
  std::vector<TForm*> FStack; // bottom to top, every form
};

extern TScreen* Screen;

namespace lumivox {
// Whether Owner is among the owners of Component, however far up.
bool ownedBy(const TComponent* Component, const TComponent* Owner);
// Where a form with these outer bounds is shown on a screen of this size:
// moved the least that puts it wholly on the screen, and cut to the screen's
// size first when it is larger. A screen of no size leaves it alone.
TRect placedOnScreen(const TRect& Bounds, int ScreenWidth, int ScreenHeight);
} // namespace lumivox
