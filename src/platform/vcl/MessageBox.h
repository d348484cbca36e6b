#pragma once
#include "platform/vcl/Strings.h"

#include <functional>

// Plain message boxes, by the Windows flag and answer numbers the callers use.
// How a box shows is up to the installed presenter: the programs show a modal
// dialog, tests install one that records the box and answers from a script.
constexpr int MB_OK = 0x0;
constexpr int MB_OKCANCEL = 0x1;
constexpr int MB_YESNOCANCEL = 0x3;
constexpr int MB_YESNO = 0x4;
constexpr int MB_ICONERROR = 0x10;
constexpr int MB_ICONQUESTION = 0x20;
constexpr int MB_ICONWARNING = 0x30;
constexpr int MB_ICONINFORMATION = 0x40;

constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

namespace lumivox {

using MessageBoxPresenter =
    std::function<int(const WideString& text, const WideString& caption, int flags)>;

// Installs a presenter and returns the one it replaces. With none installed a
// box is written to standard error and answered with its first button.
MessageBoxPresenter setMessageBoxPresenter(MessageBoxPresenter presenter);

} // namespace lumivox

int MessageBoxW(const WideString& Text, const WideString& Caption, int Flags);
// 8-bit texts are in the ANSI code page in force.
int MessageBoxA(const AnsiString& Text, const AnsiString& Caption, int Flags);
void ShowMessage(const AnsiString& Text);
