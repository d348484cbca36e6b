/*
 * Runs real HTTP transfers against a small server started for the test. A transfer blocks its
 * caller but keeps the application's loop turning, so timers tick meanwhile, and their handlers
 * can cancel it or try to start another. The tests check the kind of error, the status and the
 * body of each reply, and bound the time taken. One test moves a manual clock to show which clock
 * the deadline follows.
 */
#include "Desk.h"
#include "LoopFixture.h"
#include "platform/net/Transfer.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace lumivox::test {

// Finds a port that refuses connections: binding to port 0 lets the system pick a free one,
// getsockname tells which, and closing the socket leaves nobody listening there.
int closedPort()
{
  const int S = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in A{};
  A.sin_family = AF_INET;
  A.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t Len = sizeof A;
  ::bind(S, reinterpret_cast<sockaddr*>(&A), sizeof A);
  ::getsockname(S, reinterpret_cast<sockaddr*>(&A), &Len);
  ::close(S);
  // The port is kept in network byte order and must be turned round before it goes into a URL.
  return ntohs(A.sin_port);
}

namespace {

using net::ErrorKind;

class Http : public LoopFixture {
protected:
  // Runs before each test, so each has its own server. A failed assertion here keeps the test body
  // from running.
  void SetUp() override
  {
    m_server = startServer("httpserver.py", {});
    ASSERT_TRUE(m_server->started());
  }
  std::string url(const std::string& path) const
  {
    return "http://127.0.0.1:" + std::to_string(m_server->port()) + path;
  }

private:
  std::unique_ptr<ServerProcess> m_server;
};

TEST_F(Http, AGetFinishesWhileTheTimersTick)
{
  net::Transfer T;
  const net::HttpResponse R = T.http({.url = url("/page?delay=0.3")});
  ASSERT_TRUE(R.error.ok()) << R.error.message;
  EXPECT_EQ(R.status, 200);
  EXPECT_EQ(R.contentType, "text/html; charset=utf-8");
  EXPECT_NE(R.body.find("Hello from the test server."), std::string::npos);
  // 300 ms of waiting at 10 ms a tick: the loop turned all along.
  EXPECT_GE(ticks, 10);
}

TEST_F(Http, EachReplyEndsAsItShould)
{
  struct Case {
    const char* path;
    std::int64_t cap;
    ErrorKind kind;
    long status;
    const char* contentType;
    std::size_t bodySize; // 0: not checked
  };
  // The size-less reply is 64 * 65536 bytes, 4 MiB: over the cap of 1 MiB and under that of 8 MiB,
  // so the same path fails once and passes once.
  const Case Cases[] = {
      {"/redirect", 1 << 20, ErrorKind::None, 200, "text/html; charset=utf-8", 0},
      {"/loop", 1 << 20, ErrorKind::TooManyRedirects, 302, nullptr, 0},
      {"/missing", 1 << 20, ErrorKind::HttpStatus, 404, "text/html; charset=utf-8", 0},
      {"/data.bin", 1 << 20, ErrorKind::None, 200, "application/octet-stream", 256},
      {"/big", 1 << 20, ErrorKind::TooLarge, 200, nullptr, 0},
      {"/big-unsized", 1 << 20, ErrorKind::TooLarge, 200, nullptr, 0},
      {"/big-unsized", 8 << 20, ErrorKind::None, 200, "text/plain", 64 * 65536},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(std::string(C.path) + " cap " + std::to_string(C.cap));
    net::Transfer T({.timeoutMs = 5000, .maxBytes = C.cap});
    const net::HttpResponse R = T.http({.url = url(C.path)});
    EXPECT_EQ(R.error.kind, C.kind) << R.error.message;
    EXPECT_EQ(R.status, C.status);
    // The message is empty exactly when the transfer succeeded, which callers may rely on.
    EXPECT_EQ(R.error.ok(), R.error.message.empty());
    // A null content type is not checked.
    if (C.contentType) {
      EXPECT_EQ(R.contentType, C.contentType);
    }
    if (C.bodySize) {
      EXPECT_EQ(R.body.size(), C.bodySize);
    }
    if (C.kind == ErrorKind::TooLarge) {
      // A reply that is too large may leave part of its body, but never more than the cap.
      EXPECT_LE(static_cast<std::int64_t>(R.body.size()), C.cap);
    }
  }
}

TEST_F(Http, ARedirectEndsOnThePageItNames)
{
  net::Transfer T;
  const net::HttpResponse R = T.http({.url = url("/redirect")});
  ASSERT_TRUE(R.error.ok()) << R.error.message;
  // The address reported is that of the page reached, not the one asked for.
  EXPECT_EQ(R.finalUrl, url("/page"));
  EXPECT_NE(R.body.find("Hello"), std::string::npos);
}

TEST_F(Http, ASecureAddressOnAPlainServerIsATlsFailure)
{
  net::Transfer T({.timeoutMs = 3000});
  std::string Url = url("/page");
  // Only the scheme changes. The port still belongs to the plain server, which cannot answer a TLS
  // handshake.
  Url.replace(0, 4, "https");
  const net::HttpResponse R = T.http({.url = Url});
  EXPECT_EQ(R.error.kind, ErrorKind::TlsFailed) << R.error.message;
  EXPECT_TRUE(R.body.empty());
}

TEST_F(LoopFixture, AServerWhoseCertificateIsNotTrustedIsATlsFailure)
{
  // Uses the bare loop fixture, since the other one would start a plain server that this test does
  // not need.
  const auto Server = startServer("httpserver.py", {"--tls", folder.path().string()});
  ASSERT_TRUE(Server->started());
  net::Transfer T({.timeoutMs = 3000});
  const net::HttpResponse R =
      T.http({.url = "https://127.0.0.1:" + std::to_string(Server->port()) + "/page"});
  EXPECT_EQ(R.error.kind, ErrorKind::TlsFailed) << R.error.message;
  EXPECT_TRUE(R.body.empty());
}

TEST_F(Http, APostSendsItsBody)
{
  net::Transfer T;
  const net::HttpResponse R =
      T.http({.url = url("/echo"), .method = "POST", .body = "a=1&b=%C3%A9"});
  ASSERT_TRUE(R.error.ok()) << R.error.message;
  // The echo gives the content type, a line break and the body. No type was set in the request, so
  // the first line shows the default for a POST.
  EXPECT_EQ(R.body, "application/x-www-form-urlencoded\na=1&b=%C3%A9");
}

TEST_F(Http, AServerThatNeverAnswersEndsAtTheDeadline)
{
  net::Transfer T({.timeoutMs = 500});
  const auto Start = std::chrono::steady_clock::now();
  const net::HttpResponse R = T.http({.url = url("/slow")});
  EXPECT_EQ(R.error.kind, ErrorKind::TimedOut) << R.error.message;
  // The lower bound leaves 50 ms of slack under the deadline of 500, and the upper one shows that
  // the server was not waited for.
  EXPECT_GE(msSince(Start), 450);
  EXPECT_LT(msSince(Start), 3000);
  // At 10 ms a tick, 500 ms could give about 50. Fifteen allow for a slow machine.
  EXPECT_GE(ticks, 15);
}

TEST_F(Http, ATimerHandlerCancelsTheRunningTransfer)
{
  net::Transfer T({.timeoutMs = 10000});
  // The handler runs inside the call to http below, on the same thread, because the transfer turns
  // the loop while it waits.
  onTick = [&] {
    if (ticks == 10)
      T.cancel();
  };
  const auto Start = std::chrono::steady_clock::now();
  const net::HttpResponse R = T.http({.url = url("/slow")});
  EXPECT_EQ(R.error.kind, ErrorKind::Cancelled) << R.error.message;
  EXPECT_LT(msSince(Start), 3000);
  // The same object takes the next transfer.
  onTick = nullptr;
  // The cancel must not stick to the object and end this transfer too.
  EXPECT_TRUE(T.http({.url = url("/page")}).error.ok());
}

TEST_F(Http, ANestedTransferOnTheSameObjectIsRefused)
{
  net::Transfer T;
  net::HttpResponse Inner;
  // The third tick comes while the outer transfer still waits for its reply, so this call enters
  // the same object a second time.
  onTick = [&] {
    if (ticks == 3)
      Inner = T.http({.url = url("/page")});
  };
  const net::HttpResponse Outer = T.http({.url = url("/page?delay=0.2")});
  // The refusal must leave the outer transfer as it was.
  EXPECT_TRUE(Outer.error.ok()) << Outer.error.message;
  EXPECT_EQ(Inner.error.kind, ErrorKind::Failed);
}

// The deadline runs on the application's clock: on a test's manual clock, a
// timer that moves it on ends the transfer long before the real guard would.
TEST(HttpOnAManualClock, TheDeadlineFollowsTheClock)
{
  // Starts the server by hand, since this test needs a desk with its own clock instead of the loop
  // fixture.
  TempDir Folder;
  const auto PortFile = Folder / "http.port";
  std::vector<std::string> Argv = fixture("httpserver.py");
  Argv.insert(Argv.end(), {"--port-file", PortFile.string()});
  ServerProcess Server(Argv, PortFile, Folder / "http.log");
  ASSERT_TRUE(Server.started()) << Server.failure();
  Desk D;
  auto* Timer = new TTimer(&D.app());
  Timer->SetInterval(10);
  int Ticks = 0;
  Timer->OnTimer = [&](TObject*) {
    ++Ticks;
    // Each tick moves the clock by 2000 ms, so five ticks use up the deadline of 10000. The bounds
    // of 4 and 6 below allow one either way.
    D.clock().advance(2000);
  };
  net::Transfer T({.timeoutMs = 10000}, D.clock());
  const auto Start = std::chrono::steady_clock::now();
  const net::HttpResponse R =
      T.http({.url = "http://127.0.0.1:" + std::to_string(Server.port()) + "/slow"});
  EXPECT_EQ(R.error.kind, ErrorKind::TimedOut) << R.error.message;
  EXPECT_GE(Ticks, 4);
  EXPECT_LE(Ticks, 6);
  // Real time stays under 5 seconds, half of what the deadline would take on a real clock.
  EXPECT_LT(LoopFixture::msSince(Start), 5000);
}

} // namespace

// No server needed: nothing listens, the name does not exist, the scheme is not ours.
TEST_F(LoopFixture, ConnectionsThatCannotBeMadeSaySo)
{
  struct Case {
    std::string url;
    ErrorKind kind;
  };
  // The top-level name invalid is reserved and never resolves. The third case is the same kind of
  // name in capitals with a closing dot, and the last two fail without a connection.
  const Case Cases[] = {
      {"http://127.0.0.1:" + std::to_string(closedPort()) + "/", ErrorKind::Refused},
      {"http://no-such-host.invalid/", ErrorKind::NameNotResolved},
      {"http://INVALID./", ErrorKind::NameNotResolved},
      {"file:///etc/passwd", ErrorKind::Failed},
      {"not a url", ErrorKind::Failed},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.url);
    net::Transfer T({.timeoutMs = 3000});
    const auto Start = std::chrono::steady_clock::now();
    const net::HttpResponse R = T.http({.url = C.url});
    EXPECT_EQ(R.error.kind, C.kind) << R.error.message;
    EXPECT_FALSE(R.error.message.empty());
    EXPECT_TRUE(R.body.empty());
    // Less than the timeout of 3000 ms, so each failure is found as such and does not just run
    // into the deadline.
    EXPECT_LT(msSince(Start), 2000);
  }
}

} // namespace lumivox::test
