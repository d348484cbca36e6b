/*
 * Forwards pointer calls to the Application object and gives a neutral answer while there is none.
 */
#include "platform/vcl/Mouse.h"

#include "platform/vcl/Application.h"
#include "platform/vcl/Windows.h"

TMouse* Mouse = nullptr;

TPoint TMouse::CursorPos() const
{
  return Application ? Application->cursorPos() : TPoint{};
}

void TMouse::SetCursorPos(TPoint Value)
{
  if (Application)
    Application->setCursorPos(Value);
}

bool GetCursorPos(TPoint* Point)
{
  if (!Point)
    return false;
  *Point = Application ? Application->cursorPos() : TPoint{};
  return true;
}

bool SetCursorPos(int X, int Y)
{
  if (!Application)
    return false;
  Application->setCursorPos(TPoint{X, Y});
  return true;
}

int ShowCursor(bool Show)
{
  // Without an Application the answer follows the Windows convention that a count below zero means
  // hidden.
  return Application ? Application->showCursor(Show) : (Show ? 0 : -1);
}
