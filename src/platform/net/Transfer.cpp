#include "platform/net/Transfer.h"

#include "platform/net/TransferImpl.h"
#include "platform/os/Clock.h"
#include "platform/vcl/Application.h"

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace lumivox::net {

namespace {

// A round waits on the sockets at most this long, so the loop turns at least
// fifty times a second.
constexpr int kRoundMs = 20;

void initOnce()
{
  static std::once_flag Once;
  std::call_once(Once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

size_t onBody(char* Data, size_t Size, size_t Count, void* User)
{
  auto& I = *static_cast<Transfer::Impl*>(User);
  const size_t N = Size * Count;
  if (!I.body)
    return N;
  if (static_cast<std::int64_t>(I.body->size() + N) > I.cap) {
    I.overCap = true;
    return 0; // curl ends the transfer with a write error
  }
  try {
    I.body->append(Data, N);
  } catch (...) {
    I.callbackFailed = true;
    return 0;
  }
  return N;
}

size_t onHeader(char* Data, size_t Size, size_t Count, void* User)
{
  auto& I = *static_cast<Transfer::Impl*>(User);
  const size_t N = Size * Count;
  try {
    std::string Line(Data, N);
    while (!Line.empty() && (Line.back() == '\n' || Line.back() == '\r'))
      Line.pop_back();
    if (Line.empty())
      return N;
    // HTTP: the status line. Mail: the first refusal (what follows it is
    // the goodbye), else the last reply.
    if (Line.rfind("HTTP/", 0) == 0) {
      I.lastReply = Line.substr(0, 512);
    } else if (!I.refused && I.lastReply.rfind("HTTP/", 0) != 0) {
      I.lastReply = Line.substr(0, 512);
      I.refused = Line.rfind("-ERR", 0) == 0 || Line[0] == '4' || Line[0] == '5';
    }
  } catch (...) {
    I.callbackFailed = true;
    return 0;
  }
  return N;
}

// libcurl's thread: says stop once stop() was called, also while libcurl
// waits inside a call of its own (an SMTP server's answer to the end of a
// message, a goodbye).
int onProgress(void* User, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
  return static_cast<Transfer::Impl*>(User)->stopped.load() == ErrorKind::None ? 0 : 1;
}

// Runs Work on a thread of its own while this thread keeps the message loop
// turning, at least fifty rounds a second. Check is asked after each round
// whether to end the work early (ErrorKind::None: go on); handlers run in the
// loop may call cancel(). libcurl never waits on this thread, so the timers,
// the dwell and the scan go on however long a server takes.
template <class W, class C> void runAside(Transfer::Impl& I, W Work, C Check)
{
  std::mutex Lock;
  std::condition_variable Done;
  bool Finished = false;
  std::thread Worker([&] {
    try {
      Work();
    } catch (...) {
      I.callbackFailed = true;
    }
    std::lock_guard<std::mutex> G(Lock);
    Finished = true;
    Done.notify_one();
  });
  for (;;) {
    {
      std::unique_lock<std::mutex> G(Lock);
      if (Done.wait_for(G, std::chrono::milliseconds(kRoundMs), [&] { return Finished; }))
        break;
    }
    ErrorKind Why = ErrorKind::None;
    try {
      if (::Application)
        ::Application->ProcessMessages();
      Why = Check();
    } catch (...) {
      Why = ErrorKind::Failed;
    }
    if (Why != ErrorKind::None)
      I.stop(Why);
  }
  Worker.join();
}

// The connection's socket, known from its opening to its closing.
int onSocketOpened(void* User, curl_socket_t Socket, curlsocktype Purpose)
{
  if (Purpose == CURLSOCKTYPE_IPCXN) {
    auto& I = *static_cast<Transfer::Impl*>(User);
    std::lock_guard<std::mutex> G(I.socketLock);
    I.socket = Socket;
  }
  return CURL_SOCKOPT_OK;
}

int onSocketClosing(void* User, curl_socket_t Socket)
{
  auto& I = *static_cast<Transfer::Impl*>(User);
  std::lock_guard<std::mutex> G(I.socketLock);
  if (I.socket == Socket)
    I.socket = CURL_SOCKET_BAD;
  return ::close(Socket);
}

size_t onRead(char* Buffer, size_t Size, size_t Count, void* User)
{
  auto& I = *static_cast<Transfer::Impl*>(User);
  if (!I.sending)
    return 0;
  const size_t N = std::min(Size * Count, I.sending->size() - I.sent);
  std::copy_n(I.sending->data() + I.sent, N, Buffer);
  I.sent += N;
  return N;
}

// Names under .invalid never resolve; they are refused here so that no query
// for one leaves the machine.
bool invalidHost(const std::string& Url)
{
  CURLU* U = curl_url();
  if (!U)
    return false;
  bool Invalid = false;
  char* Host = nullptr;
  if (curl_url_set(U, CURLUPART_URL, Url.c_str(), 0) == CURLUE_OK &&
      curl_url_get(U, CURLUPART_HOST, &Host, 0) == CURLUE_OK) {
    std::string H(Host);
    std::transform(H.begin(), H.end(), H.begin(), [](unsigned char C) { return std::tolower(C); });
    while (!H.empty() && H.back() == '.')
      H.pop_back();
    Invalid = H == "invalid" || (H.size() > 8 && H.ends_with(".invalid"));
  }
  curl_free(Host);
  curl_url_cleanup(U);
  return Invalid;
}

Error fromCurl(CURLcode Code, const Transfer::Impl& I)
{
  const std::string Detail = I.errorText[0] ? std::string(I.errorText) : curl_easy_strerror(Code);
  const std::string Reply = I.lastReply.empty() ? Detail : "The server answered: " + I.lastReply;
  switch (Code) {
  case CURLE_OK:
    return {};
  case CURLE_COULDNT_CONNECT:
    return {ErrorKind::Refused, "The connection was refused: " + Detail};
  case CURLE_OPERATION_TIMEDOUT:
    return {ErrorKind::TimedOut, "The server did not answer in time."};
  case CURLE_FILESIZE_EXCEEDED:
    return {ErrorKind::TooLarge, "The reply is larger than allowed."};
  case CURLE_COULDNT_RESOLVE_HOST:
  case CURLE_COULDNT_RESOLVE_PROXY:
    return {ErrorKind::NameNotResolved, "The server's name was not found: " + Detail};
  case CURLE_TOO_MANY_REDIRECTS:
    return {ErrorKind::TooManyRedirects, "The address redirects too often: " + Detail};
  case CURLE_LOGIN_DENIED:
    return {ErrorKind::LoginDenied, "The server refused the login. " + Reply};
  case CURLE_SSL_CONNECT_ERROR:
  case CURLE_PEER_FAILED_VERIFICATION:
  case CURLE_SSL_CERTPROBLEM:
  case CURLE_SSL_CIPHER:
  case CURLE_SSL_CACERT_BADFILE:
  case CURLE_SSL_ISSUER_ERROR:
  case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
  case CURLE_SSL_INVALIDCERTSTATUS:
  case CURLE_USE_SSL_FAILED:
    return {ErrorKind::TlsFailed, "The secure connection failed: " + Detail};
  case CURLE_URL_MALFORMAT:
  case CURLE_UNSUPPORTED_PROTOCOL:
  case CURLE_OUT_OF_MEMORY:
    return {ErrorKind::Failed, Detail};
  default:
    return {ErrorKind::Protocol, Reply};
  }
}

} // namespace

Transfer::Impl::Impl()
{
  initOnce();
  multi = curl_multi_init();
  easy = curl_easy_init();
}

curl_socket_t Transfer::Impl::liveSocket() const
{
  // libcurl keeps a connection the server has closed until it next uses it;
  // an end of stream waiting on it says so now.
  char Byte = 0;
  if (socket == CURL_SOCKET_BAD || ::recv(socket, &Byte, 1, MSG_PEEK | MSG_DONTWAIT) == 0)
    return CURL_SOCKET_BAD;
  return socket;
}

void Transfer::Impl::stop(ErrorKind Why)
{
  ErrorKind None = ErrorKind::None;
  if (!stopped.compare_exchange_strong(None, Why))
    return;
  {
    // libcurl would say goodbye to a server that is not answering and wait
    // for its reply: the cut connection ends that at once.
    std::lock_guard<std::mutex> G(socketLock);
    if (socket != CURL_SOCKET_BAD)
      ::shutdown(socket, SHUT_RDWR);
  }
  if (multi)
    curl_multi_wakeup(multi);
}

void Transfer::Impl::close()
{
  // The cleanup closes the connections the transfers left open (a mail
  // session says goodbye there when it has not yet).
  if (easy)
    curl_easy_cleanup(easy);
  easy = nullptr;
  if (multi)
    curl_multi_cleanup(multi);
  multi = nullptr;
}

Transfer::Impl::~Impl()
{
  close();
  for (curl_slist* L : lists)
    curl_slist_free_all(L);
}

void Transfer::Impl::reset(const Limits& limits)
{
  for (curl_slist* L : lists)
    curl_slist_free_all(L);
  lists.clear();
  url.clear();
  sending = nullptr;
  sent = 0;
  curl_easy_reset(easy);
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorText);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, onBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
  curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, onHeader);
  curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
  curl_easy_setopt(easy, CURLOPT_SOCKOPTFUNCTION, onSocketOpened);
  curl_easy_setopt(easy, CURLOPT_SOCKOPTDATA, this);
  curl_easy_setopt(easy, CURLOPT_CLOSESOCKETFUNCTION, onSocketClosing);
  curl_easy_setopt(easy, CURLOPT_CLOSESOCKETDATA, this);
  curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, onProgress);
  curl_easy_setopt(easy, CURLOPT_XFERINFODATA, this);
  const long Timeout = std::max(1, limits.timeoutMs);
  // The deadline is ours, on our clock; libcurl's own stays a second behind
  // as a guard in real time.
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, Timeout + 1000);
  const long Connect =
      limits.connectTimeoutMs > 0 ? std::min<long>(limits.connectTimeoutMs, Timeout) : Timeout;
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, Connect);
  curl_easy_setopt(easy, CURLOPT_SERVER_RESPONSE_TIMEOUT, (Timeout + 999) / 1000);
  curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBytes));
  cap = limits.maxBytes;
}

void Transfer::Impl::setUrl(const std::string& Url)
{
  url = Url;
  curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
}

curl_slist* Transfer::Impl::list(const std::vector<std::string>& Items)
{
  curl_slist* L = nullptr;
  for (const std::string& Item : Items) {
    curl_slist* Next = curl_slist_append(L, Item.c_str());
    if (!Next) {
      curl_slist_free_all(L);
      return nullptr;
    }
    L = Next;
  }
  if (L)
    lists.push_back(L);
  return L;
}

void Transfer::Impl::upload(const std::string& Bytes)
{
  sending = &Bytes;
  sent = 0;
  curl_easy_setopt(easy, CURLOPT_READFUNCTION, onRead);
  curl_easy_setopt(easy, CURLOPT_READDATA, this);
  curl_easy_setopt(easy, CURLOPT_UPLOAD, 1L);
  curl_easy_setopt(easy, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(Bytes.size()));
}

Transfer::Transfer(Limits limits) : Transfer(limits, processClock()) {}

Transfer::Transfer(Limits limits, Clock& clock)
    : m_limits(limits), m_clock(clock), m_impl(std::make_unique<Impl>())
{
}

Transfer::~Transfer()
{
  // A goodbye takes its answer from the server; the loop turns meanwhile, and
  // a server that does not answer is cut off at the deadline.
  Impl& I = *m_impl;
  if (!I.multi && !I.easy)
    return;
  I.stopped = ErrorKind::None;
  const std::int64_t Deadline = m_clock.nowMs() + std::max(1, m_limits.timeoutMs);
  runAside(
      I, [&] { I.close(); },
      [&] { return m_clock.nowMs() >= Deadline ? ErrorKind::TimedOut : ErrorKind::None; });
}

Error Transfer::run(std::string& Body)
{
  Impl& I = *m_impl;
  Body.clear();
  if (m_running)
    return {ErrorKind::Failed, "Another transfer is running on this connection."};
  if (!I.multi || !I.easy)
    return {ErrorKind::Failed, "The transfer could not be set up."};
  if (invalidHost(I.url))
    return {ErrorKind::NameNotResolved, "The server's name was not found: the name is invalid."};

  m_running = true;
  m_cancelRequested = false;
  I.body = &Body;
  I.overCap = false;
  I.callbackFailed = false;
  I.lastReply.clear();
  I.refused = false;
  I.errorText[0] = '\0';
  I.stopped = ErrorKind::None;
  I.openSocket = CURL_SOCKET_BAD;

  ErrorKind Own = ErrorKind::None;
  CURLcode Code = CURLE_OK;
  if (curl_multi_add_handle(I.multi, I.easy) != CURLM_OK) {
    Own = ErrorKind::Failed;
  } else {
    const std::int64_t Deadline = m_clock.nowMs() + std::max(1, m_limits.timeoutMs);
    bool Done = false;
    runAside(
        I,
        [&] {
          while (!Done && I.stopped.load() == ErrorKind::None) {
            int Running = 0;
            curl_multi_perform(I.multi, &Running);
            int Queued = 0;
            while (CURLMsg* M = curl_multi_info_read(I.multi, &Queued)) {
              if (M->msg == CURLMSG_DONE && M->easy_handle == I.easy) {
                Code = M->data.result;
                Done = true;
              }
            }
            if (!Done)
              curl_multi_poll(I.multi, nullptr, 0, kRoundMs, nullptr);
          }
        },
        [&] {
          if (m_cancelRequested)
            return ErrorKind::Cancelled;
          return m_clock.nowMs() >= Deadline ? ErrorKind::TimedOut : ErrorKind::None;
        });
    if (!Done || Code == CURLE_ABORTED_BY_CALLBACK)
      Own = I.stopped.load() != ErrorKind::None ? I.stopped.load() : ErrorKind::Failed;
    // Whether the server still holds the connection as the transfer ends.
    I.openSocket = I.liveSocket();
    curl_multi_remove_handle(I.multi, I.easy);
  }
  I.body = nullptr;
  m_running = false;

  switch (Own) {
  case ErrorKind::None:
    break;
  case ErrorKind::Cancelled:
    return {Own, "The transfer was cancelled."};
  case ErrorKind::TimedOut:
    return {Own, "The server did not answer in time."};
  default:
    return {Own, "The transfer failed."};
  }
  if (I.overCap)
    return {ErrorKind::TooLarge, "The reply is larger than allowed."};
  if (I.callbackFailed)
    return {ErrorKind::Failed, "The reply could not be kept."};
  return fromCurl(Code, I);
}

HttpResponse Transfer::http(const HttpRequest& Request)
{
  HttpResponse Response;
  if (m_running) {
    Response.error = {ErrorKind::Failed, "Another transfer is running on this connection."};
    return Response;
  }
  Impl& I = *m_impl;
  I.reset(m_limits);
  I.setUrl(Request.url);
  curl_easy_setopt(I.easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(I.easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(I.easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(I.easy, CURLOPT_MAXREDIRS, static_cast<long>(std::max(0, Request.maxRedirects)));
  std::vector<std::string> Headers = Request.headers;
  if (Request.method == "POST") {
    curl_easy_setopt(I.easy, CURLOPT_POSTFIELDSIZE_LARGE,
                     static_cast<curl_off_t>(Request.body.size()));
    curl_easy_setopt(I.easy, CURLOPT_COPYPOSTFIELDS, Request.body.c_str());
    Headers.push_back("Content-Type: " + Request.contentType);
  } else if (Request.method != "GET") {
    Response.error = {ErrorKind::Failed, "Unknown request method: " + Request.method};
    return Response;
  }
  if (!Headers.empty())
    curl_easy_setopt(I.easy, CURLOPT_HTTPHEADER, I.list(Headers));

  Response.error = run(Response.body);
  long Status = 0;
  curl_easy_getinfo(I.easy, CURLINFO_RESPONSE_CODE, &Status);
  Response.status = Status;
  char* Type = nullptr;
  if (curl_easy_getinfo(I.easy, CURLINFO_CONTENT_TYPE, &Type) == CURLE_OK && Type)
    Response.contentType = Type;
  char* Final = nullptr;
  if (curl_easy_getinfo(I.easy, CURLINFO_EFFECTIVE_URL, &Final) == CURLE_OK && Final)
    Response.finalUrl = Final;
  if (Response.error.ok() && Status >= 400)
    Response.error = {ErrorKind::HttpStatus, "The server answered " + I.lastReply};
  return Response;
}

const char* toString(ErrorKind Kind)
{
  switch (Kind) {
  case ErrorKind::None:
    return "none";
  case ErrorKind::Refused:
    return "refused";
  case ErrorKind::TimedOut:
    return "timed out";
  case ErrorKind::TooLarge:
    return "too large";
  case ErrorKind::TlsFailed:
    return "TLS failed";
  case ErrorKind::NameNotResolved:
    return "name not resolved";
  case ErrorKind::TooManyRedirects:
    return "too many redirects";
  case ErrorKind::LoginDenied:
    return "login denied";
  case ErrorKind::Protocol:
    return "protocol error";
  case ErrorKind::HttpStatus:
    return "HTTP error status";
  case ErrorKind::Cancelled:
    return "cancelled";
  case ErrorKind::Failed:
    return "failed";
  }
  return "?";
}

} // namespace lumivox::net
