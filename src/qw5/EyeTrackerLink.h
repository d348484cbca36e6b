#pragma once
#include "platform/vcl/Windows.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace lumivox {

// The window messages between the main window and an outside eye-tracker
// program, carried over local sockets in the user's runtime folder. The main
// window listens on "Lumivox.sock"; a tracker listens on "<its title>.sock".
// Every connection is checked to come from the same user; any other is closed
// unread. A message is one frame of 24 bytes, little-endian: the message
// number (32 bits), 4 bytes of zero, wParam and lParam (64 bits each).
//
// A connection stands for the tracker's window: a hello's wParam is replaced
// by the connection's handle, so a tracker can only name itself, and a post to
// that handle goes back on the same connection.
class EyeTrackerLink {
public:
  using Receiver = std::function<void(HWND Tracker, UINT Msg, WPARAM WParam, LPARAM LParam)>;

  // Listens in the folder (the user's runtime folder in the program). Call
  // only while this process holds the single-instance lock: an old socket of
  // that name is removed first. The owner calls poll() from a timer.
  EyeTrackerLink(const std::filesystem::path& Folder, Receiver OnMessage);
  ~EyeTrackerLink();
  EyeTrackerLink(const EyeTrackerLink&) = delete;
  EyeTrackerLink& operator=(const EyeTrackerLink&) = delete;

  bool listening() const { return m_listenFd >= 0; }
  const std::string& error() const { return m_error; }
  std::filesystem::path socketPath() const { return m_folder / "Lumivox.sock"; }

  // Connects to the program whose window has that title; null when none
  // answers (or it is another user's).
  HWND FindWindow(const std::string& Title);
  // Sends one message to a tracker; false when the connection is gone.
  bool Post(HWND Tracker, UINT Msg, WPARAM WParam, LPARAM LParam);

  // Accepts new connections and hands every complete message to the receiver.
  void poll();

private:
  struct Peer {
    int fd = -1;
    std::string pending;
  };
  HWND add(int Fd);
  void drop(HWND Handle);

  std::filesystem::path m_folder;
  Receiver m_onMessage;
  int m_listenFd = -1;
  std::string m_error;
  std::map<std::uintptr_t, Peer> m_peers;
  std::uintptr_t m_nextHandle = 1;
};

// Whether the peer of a connected local socket runs as this user.
bool peerIsSameUser(int Fd);

} // namespace lumivox
