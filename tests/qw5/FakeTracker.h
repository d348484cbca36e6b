#pragma once
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>

namespace lumivox::test {

// The other end of the eye-tracker link: a socket that connects to the
// program or listens under the tracker's title, and speaks the link's frames.
class FakeTracker {
public:
  ~FakeTracker()
  {
    if (m_fd >= 0)
      ::close(m_fd);
    if (m_listen >= 0)
      ::close(m_listen);
  }

  bool connectTo(const std::filesystem::path& Path)
  {
    m_fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un A = address(Path);
    return ::connect(m_fd, reinterpret_cast<sockaddr*>(&A), sizeof A) == 0;
  }
  bool listenAt(const std::filesystem::path& Path)
  {
    m_listen = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un A = address(Path);
    return ::bind(m_listen, reinterpret_cast<sockaddr*>(&A), sizeof A) == 0 &&
           ::listen(m_listen, 1) == 0;
  }
  // Takes the program's connection (it is queued once the program connected).
  bool accept()
  {
    m_fd = ::accept4(m_listen, nullptr, nullptr, SOCK_NONBLOCK);
    return m_fd >= 0;
  }

  static std::string frame(std::uint32_t Msg, std::uint64_t WParam, std::uint64_t LParam = 0)
  {
    std::string F;
    auto put = [&F](std::uint64_t V, int Bytes) {
      for (int i = 0; i < Bytes; ++i)
        F.push_back(static_cast<char>((V >> (8 * i)) & 0xFF));
    };
    put(Msg, 4);
    put(0, 4);
    put(WParam, 8);
    put(LParam, 8);
    return F;
  }
  void sendRaw(const std::string& Bytes) { ::send(m_fd, Bytes.data(), Bytes.size(), MSG_NOSIGNAL); }
  void send(std::uint32_t Msg, std::uint64_t WParam = 0) { sendRaw(frame(Msg, WParam)); }

  // The next message number the program sent, if one is waiting.
  std::optional<std::uint32_t> receive()
  {
    char F[24];
    const ssize_t n = ::recv(m_fd, F, sizeof F, MSG_DONTWAIT);
    if (n != static_cast<ssize_t>(sizeof F))
      return std::nullopt;
    std::uint32_t Msg = 0;
    for (int i = 0; i < 4; ++i)
      Msg |= static_cast<std::uint32_t>(static_cast<unsigned char>(F[i])) << (8 * i);
    return Msg;
  }

private:
  static sockaddr_un address(const std::filesystem::path& Path)
  {
    sockaddr_un A{};
    A.sun_family = AF_UNIX;
    std::strncpy(A.sun_path, Path.c_str(), sizeof A.sun_path - 1);
    return A;
  }
  int m_fd = -1;
  int m_listen = -1;
};

} // namespace lumivox::test
