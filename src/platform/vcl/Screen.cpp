#include "platform/vcl/Screen.h"

#include "platform/backend/Backend.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Form.h"

#include <algorithm>

TScreen* Screen = nullptr;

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
  // A modal form lies above the forms it blocks, stay-on-top ones too: the
  // user has to see what is asked.
  if (Application)
    for (TForm* F : Application->modalForms())
      if (F->onScreen()) {
        std::erase(Order, F);
        Order.push_back(F);
      }
  return Order;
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
