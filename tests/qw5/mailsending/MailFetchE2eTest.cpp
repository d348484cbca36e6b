// Qw5 with real mail servers: fetching from dovecot by dwell with the real
// pointer (the fetching window comes and goes by itself and the inbox shows
// the mail, also when the connection breaks on the way), and the statistics
// mail to aiosmtpd as the program closes.
#include "E2eLayouts.h"
#include "Qw5E2e.h"
#include "ServerProcess.h"
#include "layout/LayoutRecords.h"
#include "platform/os/CodePage.h"

#include <fstream>
#include <string>
#include <vector>

using namespace lumivox::e2e;

namespace {

// State 0 fetches the mail; state 1 shows the inbox over the top row.
void writeFetchLayout(const E2eSession& S)
{
  Tprogram P;
  P.Language = English;
  // The inbox layout belongs to state 1 alone, so the inbox comes on the screen only when the
  // program leaves state 0.
  P.Layouts[0] = wsEDITOR;
  P.Layouts[1] = wsMAILLIST;
  P.States[0].ColorScheme.Buttoncolor = 0xF0E6DC;
  // The one cell here that is given an event: a dwell on it starts the fetch.
  P.States[0][1] = eventCell(eFETCHMAILS, u"Fetch mail", 1, 0);
  P.States[1].ColorScheme.Buttoncolor = 0xC0FFC0;
  P.SaveProgram(lumivox::fromUtf8((S.data() / "layouts" / "Fetch.qwl").string()));
}

// Alice's account, a short dwell and the fetch layout.
void prepareFetch(E2eSession& S)
{
  useShortDwell(S);
  // This is the file writeFetchLayout saves under the data folder, written with a Windows
  // separator. The two names have to be changed together.
  S.setSetting("Path", "DefaultLayout", "layouts\\Fetch.qwl");
  S.setSetting("Mail", "Pop3ServerName", "127.0.0.1");
  // User and password must match those dovecotFor gives the server, or the login is refused.
  S.setSetting("Mail", "Pop3ServerUser", "alice");
  S.setSetting("Mail", "Pop3ServerPassword", "s3cret-Pa55");
  writeFetchLayout(S);
}

// Count messages waiting in a mailbox for the test's dovecot; its folder.
std::filesystem::path waitingMail(E2eSession& S, int Count)
{
  const auto Dir = S.runtime() / "dovecot";
  std::filesystem::create_directories(Dir / "mail/Maildir/new");
  // The number in front of the name grows with I, 1000000001 and then 1000000002, and the tests
  // count on message 1 being the first on the server.
  for (int I = 1; I <= Count; ++I)
    std::ofstream(Dir / "mail/Maildir/new" / ("100000000" + std::to_string(I) + ".M1P1.test"),
                  std::ios::binary)
        << "From: friend" << I << "@example.org\r\nSubject: Message " << I
        << "\r\nDate: Mon, 06 Jan 2020 08:00:00 +0000\r\n\r\nHello\r\n";
  return Dir;
}

// The port file named here must be the same path that the tests hand to ServerProcess, and Dir the
// folder that waitingMail filled.
std::vector<std::string> dovecotFor(E2eSession& S, const std::filesystem::path& Dir)
{
  return {lumivox::test::systemPython(),
          "-B",
          std::string(LUMIVOX_SOURCE_DIR) + "/tests/platform/net/fixtures/dovecot.py",
          "--port-file",
          (S.runtime() / "dovecot.port").string(),
          "--dir",
          Dir.string(),
          "--user",
          "alice",
          "--password",
          "s3cret-Pa55"};
}

} // namespace

TEST(Qw5FetchMail, TheMailOfTheServerReachesTheInboxByDwell)
{
  LUMIVOX_E2E_NEEDS_XVFB();
  E2eSession S;
  prepareFetch(S);
  const auto Dir = waitingMail(S, 2);
  lumivox::test::ServerProcess Server(dovecotFor(S, Dir), S.runtime() / "dovecot.port",
                                      S.runtime() / "dovecot.log");
  ASSERT_TRUE(Server.started()) << Server.failure();

  Qw5Run Q(S);
  // prepareFetch sets no POP3 port, so the port of the test's server reaches the program through
  // its environment.
  ASSERT_TRUE(Q.start({{"LUMIVOX_POP3_PORT", std::to_string(Server.port())}})) << S.programOutput();
  // The colour before anything happens. The inbox covers this cell when it opens, so a clear
  // change from this value is the sign the test waits for.
  const Rgb Start = Q.fill({0, 1});
  // The pointer is first put beside the window, level with the cell, and rests there for a moment.
  // The dwell then starts with a real entry into the cell, wherever the pointer was before.
  S.movePointer(Q.client().right() + 60, Q.cell({1, 0}).midY());
  std::this_thread::sleep_for(150ms);
  Q.pointAt({1, 0});
  // The window closes by itself and the inbox takes the top row.
  ASSERT_TRUE(S.waitScreen(
      [&](const Screen& Now) {
        // A channel difference of up to 4 still counts as the same colour, so slight differences
        // in drawing do not pass for the inbox.
        return !near(Q.fill(Now, {0, 1}), Start, 4);
      },
      15s))
      << "the inbox did not open: " << S.shot("no-inbox");
  ASSERT_TRUE(S.waitStill(Q.client(), 5s, 300ms));
  S.shot("inbox-after-fetch");
  const auto Inbox = S.data() / "mail" / "inbox";
  // The inbox began without messages, so the numbers start at 1.
  EXPECT_TRUE(std::filesystem::exists(Inbox / "1.kqm"));
  EXPECT_TRUE(std::filesystem::exists(Inbox / "2.kqm"));
  EXPECT_TRUE(std::filesystem::is_empty(Dir / "mail/Maildir/new"));
  EXPECT_TRUE(S.running());
}

TEST(Qw5FetchMail, AConnectionLostMidwayIsToldAndTheRestStillComes)
{
  LUMIVOX_E2E_NEEDS_XVFB();
  E2eSession S;
  prepareFetch(S);
  // Three messages, so that one comes before the cut, one is hit by it and one is left to show
  // that the fetching went on.
  const auto Dir = waitingMail(S, 3);
  lumivox::test::ServerProcess Server(dovecotFor(S, Dir), S.runtime() / "dovecot.port",
                                      S.runtime() / "dovecot.log");
  ASSERT_TRUE(Server.started()) << Server.failure();
  // The connection breaks as the second message is asked for.
  lumivox::test::ServerProcess Relay(
      {lumivox::test::systemPython(), "-B",
       std::string(LUMIVOX_SOURCE_DIR) + "/tests/platform/net/fixtures/pop3cut.py", "--port-file",
       (S.runtime() / "relay.port").string(), "--target-port", std::to_string(Server.port()),
       "--cut", "RETR 2"},
      S.runtime() / "relay.port", S.runtime() / "relay.log");
  ASSERT_TRUE(Relay.started()) << Relay.failure();

  Qw5Run Q(S);
  // The program gets the relay's port and not dovecot's. The relay passes the session on to
  // dovecot until the chosen command comes.
  ASSERT_TRUE(Q.start({{"LUMIVOX_POP3_PORT", std::to_string(Relay.port())}})) << S.programOutput();
  const Rgb Start = Q.fill({0, 1});
  Q.enter({1, 0});
  ASSERT_TRUE(S.waitScreen([&](const Screen& Now) { return Q.dialogUp(Now); }, 15s))
      << "the lost connection was not told: " << S.shot("no-message");
  ASSERT_TRUE(S.waitStill(Q.client(), 5s, 300ms));
  S.shot("connection-lost");
  // Answered by dwell, the fetching goes on and the inbox opens.
  const lumivox::e2e::Rect Answer = gazeDialogPlace().Answer;
  // The dialog stays up until it is answered, and the pointer resting on its answer field is
  // enough: no click is sent.
  S.movePointer(Answer.midX(), Answer.midY());
  ASSERT_TRUE(S.waitScreen(
      [&](const Screen& Now) {
        // Both conditions are needed. While the dialog is up, the colour of this cell is no sure
        // sign of the inbox.
        return !Q.dialogUp(Now) && !near(Q.fill(Now, {0, 1}), Start, 4);
      },
      15s))
      << "the inbox did not open: " << S.shot("no-inbox");
  ASSERT_TRUE(S.waitStill(Q.client(), 5s, 300ms));
  S.shot("inbox-after-lost-connection");
  const auto Inbox = S.data() / "mail" / "inbox";
  // Gives the subject of stored message N, or an empty string when the file or the header is
  // missing. "Subject: " is 9 characters long, so in "Subject: Message 1\r" the return stands at
  // 18 and 18 - 9 = 9 characters are taken.
  const auto subject = [&](int N) {
    std::ifstream In(Inbox / (std::to_string(N) + ".kqm"), std::ios::binary);
    std::string Line;
    while (std::getline(In, Line))
      if (Line.rfind("Subject: ", 0) == 0)
        return Line.substr(9, Line.find('\r') - 9);
    return std::string();
  };
  EXPECT_EQ(subject(1), "Message 1");
  // Numbers in the inbox follow the order of storing and not the server's numbering. The third
  // message therefore becomes 2.kqm, and there is no 3.kqm.
  EXPECT_EQ(subject(2), "Message 3");
  EXPECT_FALSE(std::filesystem::exists(Inbox / "3.kqm"));
  // The one that broke the connection waits for the next fetch.
  int Waiting = 0;
  // A Maildir server moves a message from new to cur once a session has seen it, so a message left
  // behind may be in either folder.
  for (const char* Sub : {"new", "cur"})
    for ([[maybe_unused]] const auto& E :
         std::filesystem::directory_iterator(Dir / "mail/Maildir" / Sub))
      ++Waiting;
  EXPECT_EQ(Waiting, 1);
  EXPECT_TRUE(S.running());
}

TEST(Qw5StatisticsMail, TheStatisticsGoOutAsTheProgramClosesAndOnlyThenLeave)
{
  LUMIVOX_E2E_NEEDS_XVFB();
  E2eSession S;
  useShortDwell(S);
  const auto Sink = S.runtime() / "sink";
  lumivox::test::ServerProcess Server(
      {lumivox::test::systemPython(), "-B",
       std::string(LUMIVOX_SOURCE_DIR) + "/tests/platform/net/fixtures/smtpserver.py",
       "--port-file", (S.runtime() / "smtp.port").string(), "--maildir", Sink.string(), "--user",
       "alice", "--password", "s3cret-Pa55"},
      S.runtime() / "smtp.port", S.runtime() / "smtp.log");
  ASSERT_TRUE(Server.started()) << Server.failure();
  // The SMTP port is an ordinary setting, unlike the POP3 port in the tests above. The POP3
  // account is filled in as well, though no POP3 server runs in this test.
  for (const auto& [Key, Value] : std::vector<std::pair<std::string, std::string>>{
           {"SMTPusername", "alice"},
           {"SMTPpassword", "s3cret-Pa55"},
           {"SMTPservername", "127.0.0.1"},
           {"SMTPserverport", std::to_string(Server.port())},
           {"SMTPauthenticationtype", "1"},
           {"Pop3ServerName", "127.0.0.1"},
           {"Pop3ServerUser", "alice"},
           {"Pop3ServerPassword", "s3cret-Pa55"}})
    S.setSetting("Mail", Key, Value);
  std::ofstream(S.data() / "MailStats.ini", std::ios::binary)
      << "[Main]\r\nMailStats=1\r\nMailStatsFrom=lumivox@example.org\r\n"
         "MailStatsRecipient=statistics@example.org\r\n";
  // Stands for statistics left from an earlier run. Its line has to turn up in the mail, and the
  // file has to be gone afterwards.
  std::ofstream(S.data() / "_morestats.txt.1", std::ios::binary) << "a line of the last run\r\n";

  Qw5Run Q(S);
  ASSERT_TRUE(Q.start()) << S.programOutput();
  // Beside the window, so that no cell is dwelt on while the program closes.
  S.movePointer(Q.client().right() + 100, Q.client().midY());
  S.closeRequest();
  // The mail goes out before the process ends, so the wait has to cover a whole SMTP session as
  // well as the closing.
  const std::optional<int> Code = S.waitExit(30s);
  ASSERT_TRUE(Code.has_value()) << "the close did not finish: " << S.shot("still-open");
  EXPECT_EQ(*Code, 0) << S.programOutput();

  std::vector<std::string> Mails;
  // With an error code a missing folder gives an empty loop and not an exception, so the size
  // check below fails with the program's output at hand.
  std::error_code Ec;
  for (const auto& E : std::filesystem::directory_iterator(Sink / "new", Ec)) {
    std::ifstream In(E.path(), std::ios::binary);
    Mails.emplace_back(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>());
  }
  ASSERT_EQ(Mails.size(), 1u) << S.programOutput();
  EXPECT_NE(Mails[0].find("** BRUGERSTATISTIK **"), std::string::npos);
  EXPECT_NE(Mails[0].find("a line of the last run"), std::string::npos);
  // The front part of the password is enough to search for: neither the whole nor a shortened form
  // of it may be in the mail.
  EXPECT_EQ(Mails[0].find("s3cret"), std::string::npos);
  // Neither the numbered file nor the current one may remain once the mail has arrived, or the
  // same lines could be sent again.
  EXPECT_FALSE(std::filesystem::exists(S.data() / "_morestats.txt.1"));
  EXPECT_FALSE(std::filesystem::exists(S.data() / "_morestats.txt"));
}
