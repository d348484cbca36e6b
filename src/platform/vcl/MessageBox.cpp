/*
 * Sends every box through one process-wide presenter: the 8-bit calls widen their text and end in
 * MessageBoxW, which asks the presenter or, with none installed, answers by itself.
 */
#include "platform/vcl/MessageBox.h"

#include "platform/os/CodePage.h"

#include <cstdio>
#include <utility>

namespace lumivox {
namespace {
MessageBoxPresenter g_presenter;
}

MessageBoxPresenter setMessageBoxPresenter(MessageBoxPresenter presenter)
{
  return std::exchange(g_presenter, std::move(presenter));
}

} // namespace lumivox

int MessageBoxW(const WideString& Text, const WideString& Caption, int Flags)
{
  if (lumivox::g_presenter)
    return lumivox::g_presenter(Text, Caption, Flags);
  std::fprintf(stderr, "[%s] %s\n", lumivox::toUtf8(Caption).c_str(),
               lumivox::toUtf8(Text).c_str());
  // The low four bits choose the button set, so icon flags drop out: MB_YESNO | MB_ICONQUESTION is
  // 0x24, masked to 0x4, and answers IDYES.
  switch (Flags & 0xF) {
  case MB_YESNO:
  case MB_YESNOCANCEL:
    return IDYES;
  default:
    return IDOK;
  }
}

int MessageBoxA(const AnsiString& Text, const AnsiString& Caption, int Flags)
{
  return MessageBoxW(lumivox::ansiToWide(Text), lumivox::ansiToWide(Caption), Flags);
}

void ShowMessage(const AnsiString& Text)
{
  MessageBoxA(Text, "Lumivox 5", MB_OK);
}
