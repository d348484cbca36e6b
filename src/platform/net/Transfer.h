#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace lumivox {
class Clock;
}

namespace lumivox::net {

// Why a transfer did not deliver. Every failure ends up as one of these; none
// is thrown.
enum class ErrorKind {
  None,
  Refused,          // nothing listens there
  TimedOut,         // the deadline passed
  TooLarge,         // the reply went over the size cap
  TlsFailed,        // handshake or certificate
  NameNotResolved,  // the host name is unknown
  TooManyRedirects, // a redirect loop, or a chain longer than allowed
  LoginDenied,      // the server refused the user name or password
  Protocol,         // the server answered with an error or broke off; message holds its reply
  HttpStatus,       // an HTTP reply of 400 or above; the response still holds it
  Cancelled,        // cancel() was called
  Failed            // anything else (bad address, out of memory, ...)
};

struct Error {
  ErrorKind kind = ErrorKind::None;
  std::string message; // for the user and the log; never holds a password
  bool ok() const { return kind == ErrorKind::None; }
};

// What bounds one transfer. The deadline runs on the clock the transfer was
// made with (the process clock by default, a test's manual clock); libcurl's
// own guard in real time ends it a second later at most.
struct Limits {
  int timeoutMs = 30000;
  std::int64_t maxBytes = 32 * 1024 * 1024;
  // How long the connection may take to open; 0 or more than timeoutMs:
  // timeoutMs. A server that is down is found out sooner than a slow one.
  int connectTimeoutMs = 0;
};

struct HttpRequest {
  std::string url;            // http:// or https:// only
  std::string method = "GET"; // "GET" or "POST"
  std::string body;           // POST only
  std::string contentType = "application/x-www-form-urlencoded";
  std::vector<std::string> headers; // "Name: value"
  int maxRedirects = 5;
};

struct HttpResponse {
  Error error;
  long status = 0;
  std::string contentType;
  std::string finalUrl; // after redirects
  std::string body;
};

// One transfer at a time, started from the GUI thread. libcurl works on a
// thread of its own while the calling thread keeps the message loop turning
// (timers, dwell, the scan go on) at least fifty rounds a second, also while
// a server takes its time over the end of a message or a goodbye; nothing of
// the GUI is touched off that thread. A handler run from the loop meanwhile
// may call cancel(), but must not free the Transfer. The connections it
// opened stay open for the next transfer on the same object (a mail session
// uses that), and close with it: the goodbye to a mail server is said there,
// within the limits' time.
class Transfer {
public:
  explicit Transfer(Limits limits = {});
  Transfer(Limits limits, Clock& clock);
  ~Transfer();
  Transfer(const Transfer&) = delete;
  Transfer& operator=(const Transfer&) = delete;

  const Limits& limits() const { return m_limits; }
  void setLimits(const Limits& limits) { m_limits = limits; }
  // Ends the running transfer with ErrorKind::Cancelled at its next round.
  void cancel() { m_cancelRequested = true; }
  bool running() const { return m_running; }

  HttpResponse http(const HttpRequest& request);

  // ---- For the protocol sessions built on it (Mail.h) --------------------------

  struct Impl;
  Impl& impl() { return *m_impl; }
  // Runs what impl() was set up for to its end. body gets what the server
  // sent, up to the cap.
  Error run(std::string& body);

private:
  Limits m_limits;
  Clock& m_clock;
  std::unique_ptr<Impl> m_impl;
  bool m_cancelRequested = false;
  bool m_running = false;
};

const char* toString(ErrorKind kind);

} // namespace lumivox::net
