#pragma once
#include "platform/net/Transfer.h"

#include <curl/curl.h>

#include <atomic>
#include <mutex>
#include <string>

namespace lumivox::net {

// The curl side of a Transfer, set up anew by each protocol before run().
struct Transfer::Impl {
  Impl();
  ~Impl();
  Impl(const Impl&) = delete;
  Impl& operator=(const Impl&) = delete;

  // Clears the last transfer's options and sets those every transfer has.
  void reset(const Limits& limits);
  void setUrl(const std::string& url);
  // A list the next run uses (headers, recipients); freed at the next reset.
  curl_slist* list(const std::vector<std::string>& items);
  // Bytes the next run sends (an upload).
  void upload(const std::string& bytes);
  // The connection of the running transfer, or CURL_SOCKET_BAD when the
  // server has closed it.
  curl_socket_t liveSocket() const;
  // Ends the running work at once: libcurl's callbacks say stop, the
  // connection is cut and the wait on it woken. Any thread may call it.
  void stop(ErrorKind why);
  // Closes the connections (a mail session's goodbye is said here).
  void close();

  CURLM* multi = nullptr;
  CURL* easy = nullptr;
  std::string url;
  std::vector<curl_slist*> lists;

  // Filled while running.
  std::string* body = nullptr;
  std::int64_t cap = 0;
  bool overCap = false;
  bool callbackFailed = false;
  std::string lastReply; // the server's refusal or last line (mail), status line (HTTP)
  bool refused = false;
  std::atomic<ErrorKind> stopped{ErrorKind::None}; // why the work was ended early
  std::mutex socketLock;                           // socket changes on libcurl's thread
  curl_socket_t socket = CURL_SOCKET_BAD;          // the connection's, while it is open
  curl_socket_t openSocket = CURL_SOCKET_BAD;      // what liveSocket() said as the run ended
  const std::string* sending = nullptr;
  std::size_t sent = 0;
  char errorText[CURL_ERROR_SIZE] = {};
};

} // namespace lumivox::net
