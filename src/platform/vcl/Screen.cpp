/*
 * Keeps the registered forms and their stacking order, and works out from them what lies on the
 * screen. FStack runs from bottom to top: raise moves a form to its end and lower to its start.
 * zOrder filters and regroups that stack for stay-on-top and modal forms, and formAt searches the
 * result from the top down.
 */
#include "platform/vcl/Screen.h"

#include "platform/backend/Backend.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Form.h"

#include <algorithm>

TScreen* Screen = nullptr;

namespace lumivox {

bool ownedBy(const TComponent* Component, const TComponent* Owner)
{
  // The walk begins at the owner, so a component does not count as owned by itself.
  for (const TComponent* C = Component ? Component->Owner() : nullptr; C; C = C->Owner())
    if (C == Owner)
      return true;
  return false;
}

TRect placedOnScreen(const TRect& Bounds, int ScreenWidth, int ScreenHeight)
{
  if (ScreenWidth <= 0 || ScreenHeight <= 0)
    return Bounds;
  // The size is cut to the screen first, so the upper limits below cannot be negative, as
  // std::clamp requires. On a screen 800 wide, a form 300 wide at Left 700 moves to 500.
  const int Width = std::min(Bounds.Width(), ScreenWidth);
  const int Height = std::min(Bounds.Height(), ScreenHeight);
  const int Left = std::clamp(Bounds.Left, 0, ScreenWidth - Width);
  const int Top = std::clamp(Bounds.Top, 0, ScreenHeight - Height);
  return ::Bounds(Left, Top, Width, Height);
}

} // namespace lumivox

int TScreen::Width() const
{
  return Application ? Application->backend().screenWidth() : 0;
}

int TScreen::Height() const
{
  return Application ? Application->backend().screenHeight() : 0;
}

std::vector<TForm*> TScreen::zOrder() const
{
  std::vector<TForm*> Order;
  for (TForm* F : FStack)
    if (F->onScreen() && F->FormStyle != fsStayOnTop)
      Order.push_back(F);
  for (TForm* F : FStack)
    if (F->onScreen() && F->FormStyle == fsStayOnTop)
      Order.push_back(F);
  if (!Application || Application->modalForms().empty())
    return Order;
  // A modal form lies above the forms it blocks, stay-on-top ones too (the
  // user has to see what is asked), and the windows it owns (the list of a
  // combo box on it) lie above it.
  const std::vector<TForm*>& Modal = Application->modalForms();
  auto isModal = [&](const TForm* F) {
    return std::find(Modal.begin(), Modal.end(), F) != Modal.end();
  };
  // Forms that are neither modal nor owned by a modal one come first, in the order found so far;
  // each modal form then follows with the windows it owns.
  std::vector<TForm*> Base;
  for (TForm* F : Order)
    if (!isModal(F) && !std::any_of(Modal.begin(), Modal.end(),
                                    [F](const TForm* M) { return lumivox::ownedBy(F, M); }))
      Base.push_back(F);
  for (TForm* M : Modal) {
    if (!M->onScreen())
      continue;
    Base.push_back(M);
    // A window can be owned by several modal forms through the owner chain; the search in Base
    // keeps it from being listed twice.
    for (TForm* F : Order)
      if (!isModal(F) && lumivox::ownedBy(F, M) &&
          std::find(Base.begin(), Base.end(), F) == Base.end())
        Base.push_back(F);
  }
  return Base;
}

TForm* TScreen::formAt(TPoint ScreenPos) const
{
  const std::vector<TForm*> Order = zOrder();
  for (auto It = Order.rbegin(); It != Order.rend(); ++It)
    if ((*It)->BoundsRect().Contains(ScreenPos))
      return *It;
  return nullptr;
}

void TScreen::addForm(TForm* Form)
{
  FForms.push_back(Form);
  FStack.push_back(Form);
}

void TScreen::removeForm(TForm* Form)
{
  std::erase(FForms, Form);
  std::erase(FStack, Form);
  if (FActiveForm == Form)
    FActiveForm = nullptr;
}

void TScreen::raise(TForm* Form)
{
  std::erase(FStack, Form);
  FStack.push_back(Form);
}

void TScreen::lower(TForm* Form)
{
  std::erase(FStack, Form);
  FStack.insert(FStack.begin(), Form);
}
