#pragma once
#include "platform/vcl/Graphics.h"
#include "platform/vcl/Strings.h"

#include <cstdint>
#include <functional>

// The Windows scalar types and window functions that the system's code calls
// by name. A window handle names one of our windowed controls (or the
// desktop); handles are never reused within a run, so a handle kept after its
// control died names nothing.
struct HWND__;
using HWND = HWND__*;
using UINT = unsigned int;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using BYTE = std::uint8_t;
using BOOL = int;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;

constexpr WORD LOWORD(std::uintptr_t V)
{
  return static_cast<WORD>(V & 0xFFFF);
}
constexpr WORD HIWORD(std::uintptr_t V)
{
  return static_cast<WORD>((V >> 16) & 0xFFFF);
}
constexpr LPARAM MAKELPARAM(int Low, int High)
{
  return static_cast<LPARAM>(static_cast<std::int32_t>((static_cast<std::uint32_t>(Low) & 0xFFFF) |
                                                       (static_cast<std::uint32_t>(High) << 16)));
}

// Queues a message for the window; it is delivered, in order, in the next
// round of the message loop. False when the handle names no live window and no
// forwarder for outside windows is installed.
bool PostMessage(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
// Delivers at once and returns the result; 0 for a handle that names nothing.
LRESULT SendMessage(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);

// Holds every repaint while a window is locked; only one window can be locked
// at a time (false when another lock holds). Null releases the lock, and what
// was invalidated meanwhile is painted in the next round.
bool LockWindowUpdate(HWND hWndLock);
HWND GetDesktopWindow();

// The pointer, in screen pixels. Setting it counts as a move: the controls
// under it get their leave and enter notifications at the end of the round.
bool GetCursorPos(TPoint* Point);
bool SetCursorPos(int X, int Y);
// The active form's window (null when no form is active); our own windows only.
HWND GetForegroundWindow();
HWND GetActiveWindow();
// Raises the form of the window and makes it active; false for a hidden one.
bool SetForegroundWindow(HWND hWnd);
// The class name of the window's control ("TMainForm"), cut to MaxCount - 1
// characters and closed by a 0; returns its length, 0 for no window.
int GetClassNameA(HWND hWnd, char* ClassName, int MaxCount);

// The show counter of the pointer: the pointer is shown while it is 0 or more.
// Returns the counter after the change.
int ShowCursor(bool Show);

namespace lumivox {

// The windows of outside programs, reached through the os layer: what the
// window functions above do with a handle that is not ours. A missing
// function makes them fail for such handles. Returns what it replaces.
struct ForeignWindows {
  std::function<bool(HWND, UINT, WPARAM, LPARAM)> post;
  std::function<bool(HWND)> setForeground;
  std::function<AnsiString(HWND)> className;
};
ForeignWindows setForeignWindows(ForeignWindows windows);

} // namespace lumivox
