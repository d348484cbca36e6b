#include "../readers/FuzzFile.h"
#include "qw5/EyeTrackerLink.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <memory>

// What an eye-tracker program sends over its socket: any bytes, cut into
// frames, each handed on whole; what is left over waits for the rest.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size)
{
  static std::size_t Messages = 0;
  static const auto Link = std::make_unique<lumivox::EyeTrackerLink>(
      fuzzFolder(), [](HWND, UINT, WPARAM, LPARAM) { ++Messages; });
  if (!Link->listening())
    __builtin_trap();
  const int Fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un Address{};
  Address.sun_family = AF_UNIX;
  const std::string Path = Link->socketPath().string();
  std::memcpy(Address.sun_path, Path.c_str(), Path.size() + 1);
  if (::connect(Fd, reinterpret_cast<sockaddr*>(&Address), sizeof Address) != 0)
    __builtin_trap();
  const std::size_t Before = Messages;
  std::size_t Sent = 0;
  while (Sent < Size) {
    const ssize_t N = ::send(Fd, Data + Sent, Size - Sent, MSG_NOSIGNAL);
    if (N <= 0)
      break;
    Sent += static_cast<std::size_t>(N);
    Link->poll();
  }
  ::close(Fd);
  Link->poll();
  Link->poll();
  if (Messages - Before > Size / 24)
    __builtin_trap(); // no message without its whole frame
  return 0;
}
