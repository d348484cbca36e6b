#pragma once
#include "platform/vcl/Windows.h"

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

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
//
// A watcher thread waits on the sockets and, when one has something, hands
// poll() to the owner's thread through the waker; the thread touches nothing
// else. It ends when the link goes (or stopWatching is called).
class EyeTrackerLink {
public:
  using Receiver = std::function<void(HWND Tracker, UINT Msg, WPARAM WParam, LPARAM LParam)>;
  // Called on the watcher thread: runs the work on the owner's thread soon
  // (the program hands it to its message loop's inbox).
  using Waker = std::function<void(std::function<void()> Work)>;

  // Listens in the folder (the user's runtime folder in the program). Call
  // only while this process holds the single-instance lock: an old socket of
  // that name is removed first. Without a waker no thread watches, and the
  // owner calls poll() itself.
  EyeTrackerLink(const std::filesystem::path& Folder, Receiver OnMessage, Waker Wake = {});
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
  // Ends the watcher thread (before what its waker reaches goes away); the
  // owner may still call poll().
  void stopWatching();
  bool watching() const { return m_watcher.joinable(); }

private:
  struct Peer {
    int fd = -1;
    std::string pending;
  };
  HWND add(int Fd);
  void drop(HWND Handle);
  void watch();
  // The sockets the watcher waits on changed, or a poll is over: the watcher
  // takes the new set and waits again.
  void rearm(bool Polled);

  std::filesystem::path m_folder;
  Receiver m_onMessage;
  int m_listenFd = -1;
  std::string m_error;
  std::map<std::uintptr_t, Peer> m_peers;
  std::uintptr_t m_nextHandle = 1;

  // The watcher's side, shared under m_mutex.
  Waker m_waker;
  std::thread m_watcher;
  std::mutex m_mutex;
  std::condition_variable m_polled;
  std::vector<int> m_watched; // the sockets to wait on
  bool m_handedOver = false;  // a poll is due on the owner's thread
  bool m_stop = false;
  int m_wakeFd = -1; // an eventfd that ends the watcher's wait
  // Work handed over checks it: the link may be gone when the work runs.
  std::shared_ptr<int> m_alive = std::make_shared<int>(0);
  std::weak_ptr<int> m_aliveWeak = m_alive;
};

// Whether the peer of a connected local socket runs as this user.
bool peerIsSameUser(int Fd);

} // namespace lumivox
