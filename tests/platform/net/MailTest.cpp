/*
 * Exercises POP3 sessions and SMTP sends against server processes on the loopback interface,
 * checking what comes back, which kind of error is reported and whether timers keep firing
 * meanwhile. A fixture starts a script through startServer and builds the account from the port of
 * the running process, so the server has to be up before a URL can be made. Script arguments
 * choose the delays and faults. Tests about waiting read the tick count or hook onTick, while
 * tests about delivery read the stored mail back from disk.
 */
#include "platform/net/Mail.h"
#include "LoopFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace lumivox::test {

namespace {

using net::ErrorKind;

const char* const kUser = "alice";
const char* const kPassword = "s3cret";

// A file that cannot be opened gives an empty string rather than an error, since nothing is then
// put into S.
std::string readFile(const fs::path& File)
{
  std::ifstream In(File, std::ios::binary);
  std::stringstream S;
  S << In.rdbuf();
  return S.str();
}

// The messages in a Maildir's new/ and cur/.
std::vector<std::string> maildir(const fs::path& Dir)
{
  std::vector<std::string> Messages;
  for (const char* Sub : {"new", "cur"}) {
    // With an error code, a folder that does not exist counts as an empty one instead of throwing.
    // The SMTP tests rely on this when they expect no delivery at all.
    std::error_code Ec;
    for (const auto& E : fs::directory_iterator(Dir / Sub, Ec))
      Messages.push_back(readFile(E.path()));
  }
  // The order of a directory listing is unspecified, so the messages are sorted by their content,
  // not by file name.
  std::sort(Messages.begin(), Messages.end());
  return Messages;
}

std::string pop3Url(const ServerProcess& Server)
{
  return "pop3://127.0.0.1:" + std::to_string(Server.port());
}

// ---- POP3 on dovecot --------------------------------------------------------------

const std::string kFirst = "From: a@example.org\r\nSubject: one\r\n\r\nFirst.\r\n";
const std::string kSecond =
    "From: b@example.org\r\nSubject: two\r\n\r\n.a line that starts with a dot\r\nSecond.\r\n";

// A dovecot with two messages waiting for one user. The mail is laid out on disk before the server
// starts, so the first session already finds it.
class Dovecot : public LoopFixture {
protected:
  void SetUp() override
  {
    const fs::path Dir = folder / "dovecot";
    fs::create_directories(Dir / "mail/Maildir/new");
    // Named so that the server numbers them in this order.
    std::ofstream(Dir / "mail/Maildir/new/1000000001.M1P1.test", std::ios::binary) << kFirst;
    // The temporary stream is closed at the end of its statement, so both files are complete
    // before the server starts.
    std::ofstream(Dir / "mail/Maildir/new/1000000002.M2P1.test", std::ios::binary) << kSecond;
    m_server = startServer("dovecot.py",
                           {"--dir", Dir.string(), "--user", kUser, "--password", kPassword});
    // startServer records a failure but lets the code go on. This fatal check keeps the test body
    // from running without a server.
    ASSERT_TRUE(m_server->started());
  }
  // Usable only after SetUp, as the URL needs the port of the running server.
  net::MailServer account(const char* password = kPassword) const
  {
    return {.url = pop3Url(*m_server), .user = kUser, .password = password};
  }

private:
  // As a member of the derived class it is destroyed before the base's folder, where the server's
  // port and log files lie, but after the sessions local to a test body.
  std::unique_ptr<ServerProcess> m_server;
};

TEST_F(Dovecot, ASessionListsFetchesAndDeletes)
{
  {
    // The block ends this session before the next one opens, so the second login sees the mailbox
    // as quit() left it.
    net::Pop3Session S(account(), {.timeoutMs = 5000});
    std::vector<net::Pop3Entry> List;
    const net::Error Listed = S.list(List);
    ASSERT_TRUE(Listed.ok()) << Listed.message;
    ASSERT_EQ(List.size(), 2u);
    EXPECT_EQ(List[0].number, 1);
    EXPECT_EQ(List[0].size, static_cast<std::int64_t>(kFirst.size()));
    // The listed size is that of the stored message, without the extra dot that its dotted line
    // gets on the wire.
    EXPECT_EQ(List[1].size, static_cast<std::int64_t>(kSecond.size()));

    std::string Message;
    net::Error E = S.retr(2, Message);
    ASSERT_TRUE(E.ok()) << E.message;
    // The dot the server doubled on the way is single again.
    EXPECT_EQ(Message, kSecond);
    E = S.retr(1, Message);
    ASSERT_TRUE(E.ok()) << E.message;
    EXPECT_EQ(Message, kFirst);

    E = S.dele(1);
    ASSERT_TRUE(E.ok()) << E.message;
    E = S.quit();
    ASSERT_TRUE(E.ok()) << E.message;
  }
  net::Pop3Session Again(account(), {.timeoutMs = 5000});
  std::vector<net::Pop3Entry> List;
  ASSERT_TRUE(Again.list(List).ok());
  ASSERT_EQ(List.size(), 1u);
  std::string Message;
  // Numbers are given anew in each session: with message 1 deleted, the former number 2 is now
  // number 1.
  ASSERT_TRUE(Again.retr(1, Message).ok());
  EXPECT_EQ(Message, kSecond);
}

TEST_F(Dovecot, ADeletionWithoutQuitIsNotMade)
{
  {
    net::Pop3Session S(account(), {.timeoutMs = 5000});
    ASSERT_TRUE(S.dele(1).ok());
    // The session object goes without quit(): the server must keep the mail.
  }
  net::Pop3Session Again(account(), {.timeoutMs = 5000});
  std::vector<net::Pop3Entry> List;
  ASSERT_TRUE(Again.list(List).ok());
  // POP3 only marks a message on DELE and removes it after QUIT, so a lost connection must cost no
  // mail.
  EXPECT_EQ(List.size(), 2u);
}

TEST_F(Dovecot, TheUniqueIdsStayTheSameInTheNextSession)
{
  std::vector<net::Pop3Uid> First;
  {
    net::Pop3Session S(account(), {.timeoutMs = 5000});
    const net::Error E = S.uidl(First);
    ASSERT_TRUE(E.ok()) << E.message;
    ASSERT_EQ(First.size(), 2u);
    EXPECT_EQ(First[0].number, 1);
    EXPECT_EQ(First[1].number, 2);
    EXPECT_NE(First[0].uid, First[1].uid);
    // The session goes on after them.
    ASSERT_TRUE(S.dele(1).ok());
    ASSERT_TRUE(S.quit().ok());
  }
  net::Pop3Session Again(account(), {.timeoutMs = 5000});
  std::vector<net::Pop3Uid> Second;
  ASSERT_TRUE(Again.uidl(Second).ok());
  ASSERT_EQ(Second.size(), 1u);
  EXPECT_EQ(Second[0].number, 1);
  // The remaining message has moved from number 2 to number 1 but kept its id. Only the id can
  // therefore tell a client which mail it has already seen.
  EXPECT_EQ(Second[0].uid, First[1].uid);
}

TEST_F(Dovecot, AWrongPasswordIsRefusedAndNotRepeated)
{
  net::Pop3Session S(account("wrong-password"), {.timeoutMs = 5000});
  std::vector<net::Pop3Entry> List;
  const net::Error E = S.list(List);
  EXPECT_EQ(E.kind, ErrorKind::LoginDenied) << E.message;
  // The error text must not give away the password that was tried.
  EXPECT_EQ(E.message.find("wrong-password"), std::string::npos);
  EXPECT_TRUE(List.empty());
  // The session is over: no second login is tried behind the user's back.
  EXPECT_EQ(S.list(List).kind, ErrorKind::Failed);
}

// ---- POP3 faults a real server does not make ----------------------------------------

class Pop3Fake : public LoopFixture {
protected:
  // If the server does not start, the account is empty and the test fails in its session; the
  // reason has been recorded by startServer.
  net::MailServer start(std::vector<std::string> args)
  {
    m_server = startServer("pop3fake.py", std::move(args));
    if (!m_server->started())
      return {};
    return {.url = pop3Url(*m_server), .user = kUser, .password = kPassword};
  }

private:
  std::unique_ptr<ServerProcess> m_server;
};

TEST_F(Pop3Fake, AFetchFinishesWhileTheTimersTick)
{
  net::Pop3Session S(start({"--greeting-delay", "0.3"}), {.timeoutMs = 5000});
  std::string Message;
  const net::Error E = S.retr(1, Message);
  ASSERT_TRUE(E.ok()) << E.message;
  EXPECT_EQ(Message, "From: a@example.org\r\nSubject: one\r\n\r\nFirst.\r\n");
  // A wait of 300 ms has room for about 30 ticks of 10 ms. Asking for 10 leaves slack for a busy
  // machine, yet a loop that stood still would not reach it.
  EXPECT_GE(ticks, 10);
  EXPECT_TRUE(S.quit().ok());
}

TEST_F(Pop3Fake, ACommandFromAHandlerWhileOneRunsIsRefused)
{
  net::Pop3Session S(start({"--greeting-delay", "0.3"}), {.timeoutMs = 5000});
  net::Error Inner;
  // The third tick comes after about 30 ms, while retr still waits for the greeting held back for
  // 300 ms. The dele is thus a nested call on a busy session, and it must fail without harming the
  // outer fetch.
  onTick = [&] {
    if (ticks == 3)
      Inner = S.dele(1);
  };
  std::string Message;
  const net::Error Outer = S.retr(1, Message);
  EXPECT_TRUE(Outer.ok()) << Outer.message;
  EXPECT_NE(Message.find("First."), std::string::npos);
  EXPECT_EQ(Inner.kind, ErrorKind::Failed);
}

TEST_F(Pop3Fake, AGreetingThatNeverComesEndsAtTheDeadline)
{
  net::Pop3Session S(start({"--greeting-delay", "30"}), {.timeoutMs = 500});
  const auto Start = std::chrono::steady_clock::now();
  std::vector<net::Pop3Entry> List;
  EXPECT_EQ(S.list(List).kind, ErrorKind::TimedOut);
  // The bound is loose against the 500 ms deadline but far below the 30 s the server would take,
  // so only the deadline can have ended the wait.
  EXPECT_LT(msSince(Start), 3000);
  EXPECT_GE(ticks, 15);
}

TEST_F(Pop3Fake, ARefusedDeletionSaysWhyAndEndsTheSession)
{
  net::Pop3Session S(start({"--fault", "dele"}), {.timeoutMs = 5000});
  const net::Error E = S.dele(1);
  // The refusal comes as a protocol error with the server's own words in the message. After it
  // even message 2, which was not involved, can no longer be fetched.
  EXPECT_EQ(E.kind, ErrorKind::Protocol);
  EXPECT_NE(E.message.find("-ERR permission denied"), std::string::npos) << E.message;
  std::string Message;
  EXPECT_EQ(S.retr(2, Message).kind, ErrorKind::Failed);
}

TEST_F(Pop3Fake, AServerWithoutUniqueIdsRefusesThemAndTheSessionEnds)
{
  net::Pop3Session S(start({}), {.timeoutMs = 5000});
  std::vector<net::Pop3Uid> Ids;
  // UIDL is optional in POP3, so a client has to expect servers that reject it. The list must then
  // stay empty.
  EXPECT_EQ(S.uidl(Ids).kind, ErrorKind::Protocol);
  EXPECT_TRUE(Ids.empty());
  EXPECT_TRUE(S.ended());
}

TEST_F(Pop3Fake, AMessageWithADottedLineComesBackAsItWas)
{
  net::Pop3Session S(start({}), {.timeoutMs = 5000});
  std::string Message;
  const net::Error E = S.retr(2, Message);
  ASSERT_TRUE(E.ok()) << E.message;
  EXPECT_EQ(Message, "From: b@example.org\r\nSubject: two\r\n\r\n.dotted line\r\nSecond.\r\n");
}

TEST_F(Pop3Fake, AConnectionDroppedInAFetchIsAFailureAndEndsTheSession)
{
  net::Pop3Session S(start({"--fault", "drop-retr"}), {.timeoutMs = 5000});
  std::string Message;
  const net::Error E = S.retr(1, Message);
  // Only a failure with some text is asked for, not a particular kind. The list afterwards must
  // fail as well, which it would not if the session quietly connected again.
  EXPECT_FALSE(E.ok());
  EXPECT_FALSE(E.message.empty());
  std::vector<net::Pop3Entry> List;
  EXPECT_FALSE(S.list(List).ok());
}

TEST_F(Pop3Fake, AnOverlongReplyEndsAtTheCap)
{
  net::Pop3Session S(start({"--fault", "long-line"}), {.timeoutMs = 5000, .maxBytes = 64 * 1024});
  std::vector<net::Pop3Entry> List;
  const net::Error E = S.list(List);
  EXPECT_FALSE(E.ok());
  // Either kind is accepted, as long as the reply is cut off and no half-read list is handed out.
  EXPECT_TRUE(E.kind == ErrorKind::TooLarge || E.kind == ErrorKind::Protocol) << E.message;
  EXPECT_TRUE(List.empty());
}

TEST_F(LoopFixture, APop3ServerThatIsNotThereIsRefused)
{
  net::Pop3Session S({.url = "pop3://127.0.0.1:" + std::to_string(closedPort()),
                      .user = kUser,
                      .password = kPassword},
                     {.timeoutMs = 3000});
  std::vector<net::Pop3Entry> List;
  // This relies on the port staying free between closedPort() and the connection; a program taking
  // it in that moment would change the result.
  EXPECT_EQ(S.list(List).kind, ErrorKind::Refused);
}

// ---- SMTP on aiosmtpd ------------------------------------------------------------------

class Smtp : public LoopFixture {
protected:
  // The server is always given kPassword, while the client logs in with the password passed here.
  // Another value therefore makes the login fail.
  net::SmtpSend mail(std::vector<std::string> args, const char* password = kPassword)
  {
    std::vector<std::string> Argv = {
        "--maildir", (folder / "sink").string(), "--user", kUser, "--password", kPassword};
    Argv.insert(Argv.end(), args.begin(), args.end());
    // A second call in the same test starts a new server and then drops the old one, but both
    // deliver to the same sink folder. Mail from an earlier call stays there until the test
    // removes it.
    m_server = startServer("smtpserver.py", Argv);
    net::SmtpSend M;
    if (!m_server->started())
      return M;
    M.server = {.url = "smtp://127.0.0.1:" + std::to_string(m_server->port()),
                .user = kUser,
                .password = password};
    M.from = "alice@example.org";
    M.recipients = {"bob@example.org", "carol@example.org"};
    M.message = "From: alice@example.org\r\nTo: bob@example.org\r\nSubject: Hello\r\n\r\n"
                "Line one.\r\n.A line that starts with a dot.\r\n";
    return M;
  }
  std::vector<std::string> delivered() const { return maildir(folder / "sink"); }

private:
  std::unique_ptr<ServerProcess> m_server;
};

TEST_F(Smtp, ASendFinishesWhileTheTimersTick)
{
  const net::SmtpSend M = mail({"--delay", "0.3"});
  net::Transfer T({.timeoutMs = 5000});
  const net::Error E = net::send(T, M);
  ASSERT_TRUE(E.ok()) << E.message;
  EXPECT_GE(ticks, 10);
  const auto Got = delivered();
  // Two recipients still make one stored message, as both are served by a single transaction.
  ASSERT_EQ(Got.size(), 1u);
  // The message arrives as it was written, its leading dot single.
  EXPECT_NE(Got[0].find("Subject: Hello"), std::string::npos);
  EXPECT_NE(Got[0].find("\n.A line that starts with a dot."), std::string::npos);
  EXPECT_EQ(Got[0].find("\n..A line"), std::string::npos);
}

TEST_F(Smtp, EveryFailureIsReportedAndNoneAsSuccess)
{
  struct Case {
    std::vector<std::string> args;
    const char* password;
    ErrorKind kind;
    const char* inMessage; // nullptr: not checked
  };
  const Case Cases[] = {
      {{}, "not-the-password", ErrorKind::LoginDenied, nullptr},
      {{"--fault", "rcpt"}, kPassword, ErrorKind::Protocol, "550"},
      {{"--fault", "data"}, kPassword, ErrorKind::Protocol, "554"},
      {{"--fault", "drop"}, kPassword, ErrorKind::Protocol, nullptr},
  };
  for (const Case& C : Cases) {
    // The trace names the case: no arguments stand for the wrong password, otherwise the second
    // one is the fault, such as "rcpt".
    SCOPED_TRACE(C.args.empty() ? std::string("wrong password") : C.args[1]);
    const net::SmtpSend M = mail(C.args, C.password);
    net::Transfer T({.timeoutMs = 5000});
    const net::Error E = net::send(T, M);
    EXPECT_EQ(E.kind, C.kind) << E.message;
    if (C.inMessage) {
      EXPECT_NE(E.message.find(C.inMessage), std::string::npos) << E.message;
    }
    EXPECT_EQ(E.message.find(C.password), std::string::npos) << E.message;
    // No case may leave mail behind, so the shared sink needs no clearing between the rounds.
    EXPECT_TRUE(delivered().empty());
  }
}

// libcurl waits for these answers inside calls of its own; the loop must not
// wait with it.
TEST_F(Smtp, TheTimersTickWhileTheServerTakesItsTimeOverTheMessageAndTheGoodbye)
{
  struct Case {
    const char* option;
  };
  for (const Case C : {Case{"--data-delay"}, Case{"--quit-delay"}}) {
    SCOPED_TRACE(C.option);
    const net::SmtpSend M = mail({C.option, "1.5"});
    auto Last = std::chrono::steady_clock::now();
    std::int64_t LongestGap = 0;
    // Each tick measures the time since the one before, so a single long stall between ticks shows
    // up, which a plain count could hide.
    onTick = [&] {
      LongestGap = std::max(LongestGap, msSince(Last));
      Last = std::chrono::steady_clock::now();
    };
    const auto Start = std::chrono::steady_clock::now();
    {
      net::Transfer T({.timeoutMs = 5000});
      const net::Error E = net::send(T, M);
      EXPECT_TRUE(E.ok()) << E.message;
    } // the goodbye is said here
    // Measured after the block because the quit delay is spent while T is destroyed, whereas the
    // data delay falls inside send(). Of the 1500 ms, 100 are allowed as slack.
    EXPECT_GE(msSince(Start), 1400);
    EXPECT_LT(LongestGap, 500);
    EXPECT_EQ(delivered().size(), 1u);
    // The handler refers to Last and LongestGap of this round, so it has to go before they do.
    onTick = nullptr;
    // Without this the second round would find two messages instead of one.
    std::filesystem::remove_all(folder / "sink");
  }
}

TEST_F(Smtp, AGoodbyeThatIsNeverAnsweredEndsAtTheDeadline)
{
  const net::SmtpSend M = mail({"--quit-delay", "60"});
  const auto Start = std::chrono::steady_clock::now();
  {
    net::Transfer T({.timeoutMs = 1500});
    const net::Error E = net::send(T, M);
    // The server had already accepted the message, so an unanswered goodbye does not turn the send
    // into a failure.
    EXPECT_TRUE(E.ok()) << E.message;
  }
  EXPECT_LT(msSince(Start), 3000);
  EXPECT_EQ(delivered().size(), 1u);
}

TEST_F(Smtp, AnAnswerToTheMessageThatNeverComesEndsAtTheDeadline)
{
  const net::SmtpSend M = mail({"--fault", "slow-data"});
  const auto Start = std::chrono::steady_clock::now();
  {
    // A goodbye waited for with a further 1500 ms would bring the total to at least 3000 ms and
    // break the bound below.
    net::Transfer T({.timeoutMs = 1500});
    const net::Error E = net::send(T, M);
    EXPECT_EQ(E.kind, ErrorKind::TimedOut) << E.message;
  }
  // Gone too: no goodbye waited for at the end.
  EXPECT_LT(msSince(Start), 3000);
}

TEST_F(Smtp, AMessageOverTheCapIsNotSent)
{
  net::SmtpSend M = mail({});
  M.message.append(100 * 1024, 'x');
  net::Transfer T({.timeoutMs = 5000, .maxBytes = 64 * 1024});
  // The cap holds for outgoing mail too: 102400 added bytes are over the 65536 allowed, and
  // nothing may reach the server's sink.
  EXPECT_EQ(net::send(T, M).kind, ErrorKind::TooLarge);
  EXPECT_TRUE(delivered().empty());
}

} // namespace

} // namespace lumivox::test
