#include "qw5/EyeTrackerLink.h"

#include "platform/vcl/Messages.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

namespace lumivox {

namespace {

constexpr std::size_t FrameSize = 24;

bool fillAddress(const std::filesystem::path& Path, sockaddr_un& Address)
{
  std::memset(&Address, 0, sizeof Address);
  Address.sun_family = AF_UNIX;
  const std::string Text = Path.string();
  if (Text.size() >= sizeof Address.sun_path)
    return false;
  std::memcpy(Address.sun_path, Text.c_str(), Text.size() + 1);
  return true;
}

void putLe(std::string& Out, std::uint64_t V, int Bytes)
{
  for (int i = 0; i < Bytes; ++i)
    Out.push_back(static_cast<char>((V >> (8 * i)) & 0xFF));
}

std::uint64_t getLe(const std::string& In, std::size_t At, int Bytes)
{
  std::uint64_t V = 0;
  for (int i = 0; i < Bytes; ++i)
    V |=
        static_cast<std::uint64_t>(static_cast<unsigned char>(In[At + static_cast<std::size_t>(i)]))
        << (8 * i);
  return V;
}

} // namespace

bool peerIsSameUser(int Fd)
{
  ucred Credentials{};
  socklen_t Length = sizeof Credentials;
  if (getsockopt(Fd, SOL_SOCKET, SO_PEERCRED, &Credentials, &Length) != 0)
    return false;
  return Length == sizeof Credentials && Credentials.uid == getuid();
}

EyeTrackerLink::EyeTrackerLink(const std::filesystem::path& Folder, Receiver OnMessage, Waker Wake)
    : m_folder(Folder), m_onMessage(std::move(OnMessage)), m_waker(std::move(Wake))
{
  sockaddr_un Address{};
  if (!fillAddress(socketPath(), Address)) {
    m_error = "socket path too long: " + socketPath().string();
    return;
  }
  const int Fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (Fd < 0) {
    m_error = std::strerror(errno);
    return;
  }
  // The caller holds the single-instance lock, so a socket file left here
  // belongs to a run that is over.
  ::unlink(Address.sun_path);
  if (bind(Fd, reinterpret_cast<const sockaddr*>(&Address), sizeof Address) != 0 ||
      ::chmod(Address.sun_path, 0600) != 0 || listen(Fd, 4) != 0) {
    m_error = std::strerror(errno);
    ::close(Fd);
    return;
  }
  m_listenFd = Fd;
  if (m_waker) {
    m_wakeFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (m_wakeFd >= 0) {
      m_watched = {m_listenFd};
      m_watcher = std::thread([this] { watch(); });
    }
  }
}

EyeTrackerLink::~EyeTrackerLink()
{
  stopWatching();
  m_alive.reset();
  for (auto& [Handle, P] : m_peers)
    ::close(P.fd);
  if (m_listenFd >= 0) {
    ::close(m_listenFd);
    ::unlink(socketPath().c_str());
  }
}

HWND EyeTrackerLink::add(int Fd)
{
  const std::uintptr_t Handle = m_nextHandle++;
  m_peers[Handle].fd = Fd;
  rearm(false);
  return reinterpret_cast<HWND>(Handle);
}

void EyeTrackerLink::drop(HWND Handle)
{
  auto It = m_peers.find(reinterpret_cast<std::uintptr_t>(Handle));
  if (It == m_peers.end())
    return;
  ::close(It->second.fd);
  m_peers.erase(It);
  rearm(false);
}

void EyeTrackerLink::stopWatching()
{
  if (!m_watcher.joinable())
    return;
  {
    const std::lock_guard<std::mutex> Lock(m_mutex);
    m_stop = true;
  }
  m_polled.notify_all();
  const std::uint64_t One = 1;
  [[maybe_unused]] const ssize_t n = ::write(m_wakeFd, &One, sizeof One);
  m_watcher.join();
  ::close(m_wakeFd);
  m_wakeFd = -1;
}

void EyeTrackerLink::rearm(bool Polled)
{
  if (!m_watcher.joinable())
    return;
  std::vector<int> Fds;
  if (m_listenFd >= 0)
    Fds.push_back(m_listenFd);
  for (const auto& [Handle, P] : m_peers)
    Fds.push_back(P.fd);
  {
    const std::lock_guard<std::mutex> Lock(m_mutex);
    m_watched = std::move(Fds);
    if (Polled)
      m_handedOver = false;
  }
  if (Polled) {
    m_polled.notify_all();
  } else {
    // The watcher may be waiting on a socket just closed: it looks again.
    const std::uint64_t One = 1;
    [[maybe_unused]] const ssize_t n = ::write(m_wakeFd, &One, sizeof One);
  }
}

void EyeTrackerLink::watch()
{
  for (;;) {
    std::vector<pollfd> Fds;
    {
      std::unique_lock<std::mutex> Lock(m_mutex);
      // One hand-over at a time: what it has not read yet would wake us at once.
      m_polled.wait(Lock, [this] { return m_stop || !m_handedOver; });
      if (m_stop)
        return;
      for (int Fd : m_watched)
        Fds.push_back(pollfd{Fd, POLLIN, 0});
    }
    Fds.push_back(pollfd{m_wakeFd, POLLIN, 0});
    const int n = ::poll(Fds.data(), Fds.size(), -1);
    if (n < 0) {
      if (errno == EINTR)
        continue;
      return; // nothing sensible to wait on
    }
    if (Fds.back().revents) {
      std::uint64_t Count = 0;
      [[maybe_unused]] const ssize_t r = ::read(m_wakeFd, &Count, sizeof Count);
    }
    const bool Ready =
        std::any_of(Fds.begin(), Fds.end() - 1, [](const pollfd& P) { return P.revents != 0; });
    if (!Ready)
      continue; // woken to stop or to take a new set of sockets
    {
      const std::lock_guard<std::mutex> Lock(m_mutex);
      if (m_stop)
        return;
      m_handedOver = true;
    }
    m_waker([this, Alive = m_aliveWeak] {
      if (!Alive.expired())
        poll();
    });
  }
}

HWND EyeTrackerLink::FindWindow(const std::string& Title)
{
  sockaddr_un Address{};
  if (Title.find('/') != std::string::npos || !fillAddress(m_folder / (Title + ".sock"), Address))
    return nullptr;
  const int Fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (Fd < 0)
    return nullptr;
  if (connect(Fd, reinterpret_cast<const sockaddr*>(&Address), sizeof Address) != 0 ||
      !peerIsSameUser(Fd)) {
    ::close(Fd);
    return nullptr;
  }
  ::fcntl(Fd, F_SETFL, ::fcntl(Fd, F_GETFL) | O_NONBLOCK);
  return add(Fd);
}

bool EyeTrackerLink::Post(HWND Tracker, UINT Msg, WPARAM WParam, LPARAM LParam)
{
  auto It = m_peers.find(reinterpret_cast<std::uintptr_t>(Tracker));
  if (It == m_peers.end())
    return false;
  std::string Frame;
  putLe(Frame, Msg, 4);
  putLe(Frame, 0, 4);
  putLe(Frame, static_cast<std::uint64_t>(WParam), 8);
  putLe(Frame, static_cast<std::uint64_t>(LParam), 8);
  std::size_t Sent = 0;
  while (Sent < Frame.size()) {
    const ssize_t n = ::send(It->second.fd, Frame.data() + Sent, Frame.size() - Sent, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0) {
      drop(Tracker);
      return false; // a tracker that reads nothing is dropped, never waited for
    }
    Sent += static_cast<std::size_t>(n);
  }
  return true;
}

void EyeTrackerLink::poll()
{
  if (m_listenFd >= 0) {
    for (;;) {
      const int Fd = accept4(m_listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
      if (Fd < 0)
        break;
      if (!peerIsSameUser(Fd)) {
        ::close(Fd);
        continue;
      }
      add(Fd);
    }
  }
  std::vector<std::uintptr_t> Handles;
  for (const auto& [Handle, P] : m_peers)
    Handles.push_back(Handle);
  for (std::uintptr_t Handle : Handles) {
    auto It = m_peers.find(Handle);
    if (It == m_peers.end())
      continue;
    bool Closed = false;
    char Buffer[512];
    // A peer that never stops sending gets a share per poll, not the thread.
    for (int Reads = 0; Reads < 64; ++Reads) {
      const ssize_t n = ::recv(It->second.fd, Buffer, sizeof Buffer, 0);
      if (n > 0) {
        It->second.pending.append(Buffer, static_cast<std::size_t>(n));
        continue;
      }
      if (n < 0 && errno == EINTR)
        continue;
      Closed = n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK);
      break;
    }
    std::vector<std::string> Frames;
    std::string& Pending = It->second.pending;
    while (Pending.size() >= FrameSize) {
      Frames.push_back(Pending.substr(0, FrameSize));
      Pending.erase(0, FrameSize);
    }
    if (Closed)
      drop(reinterpret_cast<HWND>(Handle));
    for (const std::string& F : Frames) {
      const UINT Msg = static_cast<UINT>(getLe(F, 0, 4));
      WPARAM WParam = static_cast<WPARAM>(getLe(F, 8, 8));
      const LPARAM LParam = static_cast<LPARAM>(getLe(F, 16, 8));
      if (Msg == WM_APP + 223)
        WParam = Handle; // the tracker is the connection it speaks on
      if (m_onMessage)
        m_onMessage(reinterpret_cast<HWND>(Handle), Msg, WParam, LParam);
    }
  }
  rearm(true);
}

} // namespace lumivox
