/*
 * Fetches mail from servers on loopback and compares three things: what the user is told, what
 * lies in the inbox and what is left on the server. The fixture's FetchContext carries the account
 * and callbacks that write into the fixture's fields. A server has to be started first, since that
 * sets the context's port; a relay may then be put in front and takes the port over. After that a
 * test calls DownloadAllMail or FetchFromWindow, or shows the fetching window. The inbox is
 * reached by relative paths, so the current folder must be the test's own.
 */
#include "qw5/mail/MailFetching.h"

#include "qw5/DownloadMailsForm.h"
#include "qw5/Translation.h"

#include "ServerProcess.h"
#include "TickingApplication.h"
#include "platform/net/Mail.h"
#include "qw5/mail/MailMessage.h"
#include "qw5/mail/MailSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>

namespace fs = std::filesystem;

namespace lumivox::test {

namespace {

const char* const kUser = "alice";
const char* const kPassword = "s3cret-Pa55";

// The body goes in as it is, so callers end it with their own line break. The empty line before it
// closes the headers.
std::string mail(const std::string& Subject, const std::string& Body)
{
  return "From: a@example.org\r\nTo: alice@example.org\r\nSubject: " + Subject + "\r\n\r\n" + Body;
}

// The ticking application with dovecot on loopback holding the messages the
// test puts there.
class MailFetching : public TickingApplication {
protected:
  // The callbacks hold the fixture's address, so the copies of the context that some tests make
  // still report into these same fields.
  MailFetching()
  {
    context.Settings.Pop3ServerName = "127.0.0.1";
    context.Settings.Pop3ServerUser = kUser;
    context.Settings.Pop3ServerPassword = kPassword;
    context.ShowMessage = [this](const AnsiString& M) { shown.push_back(M); };
    context.SetStatus = [](const AnsiString&) {};
    // Picks the English text whatever the interface language is, which lets the tests compare with
    // fixed strings.
    context.Pick = [](const AnsiString&, const AnsiString& English, const AnsiString&) {
      return English;
    };
    context.SetBarMax = [this](int Max) { barMax = Max; };
    context.StepBar = [this] { ++barSteps; };
  }

  // Dovecot with these messages waiting, in this order.
  void startDovecot(const std::vector<std::string>& Messages)
  {
    const fs::path Dir = folder / "dovecot";
    fs::create_directories(Dir / "mail/Maildir/new");
    // The file names count up from 1000000001, which keeps the messages in the order of the
    // vector. A message is written just as given, so a test can also put in one that is malformed.
    for (std::size_t I = 0; I < Messages.size(); ++I)
      std::ofstream(Dir / "mail/Maildir/new" / ("100000000" + std::to_string(I + 1) + ".M1P1.test"),
                    std::ios::binary)
          << Messages[I];
    m_server = std::make_unique<ServerProcess>(
        std::vector<std::string>{systemPython(), "-B",
                                 std::string(LUMIVOX_SOURCE_DIR) +
                                     "/tests/platform/net/fixtures/dovecot.py",
                                 "--port-file", (folder / "dovecot.port").string(), "--dir",
                                 Dir.string(), "--user", kUser, "--password", kPassword},
        folder / "dovecot.port", folder / "dovecot.log");
    // ASSERT_TRUE returns from the function it stands in, so it needs a void function and could
    // not be used in the constructor.
    ASSERT_TRUE(m_server->started()) << m_server->failure();
    context.Pop3Port = m_server->port();
  }
  // The scripted server of faults (no unique ids), for its user.
  void startFake(const std::vector<std::string>& Args)
  {
    // The former server is dropped before the next one starts, since one test starts several in
    // turn.
    m_fake.reset();
    // Each start gets a port file of its own, fake1.port and then fake2.port, so the port of an
    // earlier server cannot be read by mistake.
    const fs::path Port = folder / ("fake" + std::to_string(++m_fakes) + ".port");
    std::vector<std::string> Argv{systemPython(), "-B",
                                  std::string(LUMIVOX_SOURCE_DIR) +
                                      "/tests/platform/net/fixtures/pop3fake.py",
                                  "--port-file", Port.string()};
    Argv.insert(Argv.end(), Args.begin(), Args.end());
    m_fake = std::make_unique<ServerProcess>(Argv, Port, folder / "fake.log");
    ASSERT_TRUE(m_fake->started()) << m_fake->failure();
    // This server knows another password than dovecot, so the one set by the constructor is
    // replaced for the rest of the test.
    context.Settings.Pop3ServerPassword = "s3cret";
    context.Pop3Port = m_fake->port();
  }
  // A relay in front of the server the context points at, which cuts the
  // first session that sends Command ("--cut") or refuses it ("--refuse").
  void relay(const std::string& What, const std::string& Command)
  {
    // The context's port is read here as the target and overwritten below. A server must therefore
    // have been started before, and starting one afterwards would bypass the relay.
    m_relay = std::make_unique<ServerProcess>(
        std::vector<std::string>{systemPython(), "-B",
                                 std::string(LUMIVOX_SOURCE_DIR) +
                                     "/tests/platform/net/fixtures/pop3cut.py",
                                 "--port-file", (folder / "relay.port").string(), "--target-port",
                                 std::to_string(context.Pop3Port), What, Command},
        folder / "relay.port", folder / "relay.log");
    ASSERT_TRUE(m_relay->started()) << m_relay->failure();
    context.Pop3Port = m_relay->port();
  }
  // Sorted, because the order in which a folder lists its files is not fixed. A message without a
  // Subject line does not appear here, though waitingOnServer counts it.
  std::vector<std::string> subjectsOnServer() const
  {
    std::vector<std::string> Subjects;
    for (const char* Sub : {"new", "cur"}) {
      // The error code makes a folder that is not there count as empty instead of throwing.
      std::error_code Ec;
      for (const auto& E : fs::directory_iterator(folder / "dovecot/mail/Maildir" / Sub, Ec)) {
        std::ifstream In(E.path(), std::ios::binary);
        std::string Line;
        while (std::getline(In, Line))
          if (Line.rfind("Subject: ", 0) == 0)
            Subjects.push_back(Line.substr(9, Line.find('\r') - 9));
      }
    }
    std::sort(Subjects.begin(), Subjects.end());
    return Subjects;
  }
  // Counts files without opening them, so it also sees messages that have no readable headers.
  int waitingOnServer() const
  {
    int Count = 0;
    for (const char* Sub : {"new", "cur"}) {
      std::error_code Ec;
      for ([[maybe_unused]] const auto& E :
           fs::directory_iterator(folder / "dovecot/mail/Maildir" / Sub, Ec))
        ++Count;
    }
    return Count;
  }
  AnsiString inboxSubject(int N) const
  {
    TIdMessage M;
    M.LoadFromFile("mail\\inbox\\" + std::to_string(N) + ".kqm");
    return M.Subject;
  }

  qw5::FetchContext context;
  std::vector<AnsiString> shown;
  // Minus one means that the callback was never called, which keeps it apart from the 0 an empty
  // server gives.
  int barMax = -1;
  int barSteps = 0;

private:
  std::unique_ptr<ServerProcess> m_server;
  std::unique_ptr<ServerProcess> m_fake;
  int m_fakes = 0;
  // Members are destroyed in reverse order, so the relay goes before the servers it passes
  // sessions on to.
  std::unique_ptr<ServerProcess> m_relay;
};

TEST_F(MailFetching, TheWaitingMailFollowsTheInboxInServerOrderAndLeavesTheServer)
{
  // The inbox holds messages up to number 3.
  fs::create_directories("mail/inbox");
  // Only number 3 is there, so new mail must start at 4: the highest number counts and not how
  // many messages there are.
  TIdMessage Old;
  Old.Subject = "old";
  qw5::SaveMessagePair(Old, "mail\\inbox\\3.kqm", "mail\\inbox\\3.bdy");
  // A line longer than any line limit does not stop the mail after it.
  const std::string Long(200000, 'x');
  startDovecot({mail("one", "First.\r\n"), mail("two", Long + "\r\n"), mail("three", "Last.\r\n")});
  qw5::DownloadAllMail(context);
  EXPECT_TRUE(shown.empty()) << shown.front();
  EXPECT_EQ(inboxSubject(4), "one");
  EXPECT_EQ(inboxSubject(5), "two");
  EXPECT_EQ(inboxSubject(6), "three");
  EXPECT_FALSE(fs::exists("mail/inbox/7.kqm"));
  EXPECT_EQ(waitingOnServer(), 0);
  // The maximum is the number of waiting messages, and the bar moves one step for each of them.
  EXPECT_EQ(barMax, 3);
  EXPECT_EQ(barSteps, 3);
}

TEST_F(MailFetching, TheStatusTextsFollowTheInterfaceLanguage)
{
  startDovecot({});
  struct Case {
    std::uint8_t language; // 0 Danish, 1 English, 2 Japanese
    std::vector<AnsiString> statuses;
  };
  const Case Cases[] = {
      {0, {"Henter post: opretter forbindelse...", "Henter post: Henter email..."}},
      {1, {"Fetching mail: Connecting...", "Fetching mail: Fetchign email..."}},
      {2, {"Fetching mail: Connecting...", "Fetching mail: Fetching email..."}},
  };
  // The text language is shared by the whole process, so it is put back at the end for the tests
  // that follow.
  const std::uint8_t Before = UILanguage;
  for (const Case& C : Cases) {
    SCOPED_TRACE(int(C.language));
    SetTextLanguage(C.language);
    std::vector<AnsiString> Statuses;
    qw5::FetchContext Told = context;
    // The real chooser takes the place of the fixture's, which would give English in every row.
    // The change is made on a copy, so the context itself stays as it was.
    Told.Pick = &PickText;
    Told.SetStatus = [&](const AnsiString& S) { Statuses.push_back(S); };
    qw5::DownloadAllMail(Told);
    EXPECT_EQ(Statuses, C.statuses);
  }
  SetTextLanguage(Before);
}

TEST_F(MailFetching, ADialledFetchTellsEachStepAndHangsUpAfter)
{
  startDovecot({mail("one", "First.\r\n")});
  context.Settings.UseDialup = true;
  context.Settings.DialupConnection = "Provider";
  AnsiString Dialled;
  int HangUps = 0;
  // An empty answer means that the line is up; any other text would be the reason why it is not.
  context.Dial = {[&](const AnsiString& Entry) {
                    Dialled = Entry;
                    return AnsiString();
                  },
                  [&] { ++HangUps; }};
  std::vector<AnsiString> Statuses;
  context.SetStatus = [&](const AnsiString& S) { Statuses.push_back(S); };
  // This entry point does the dialling around the fetch: one status before the usual two, and one
  // hang-up when it is done.
  qw5::FetchFromWindow(context);
  EXPECT_TRUE(shown.empty());
  EXPECT_EQ(Dialled, "Provider");
  EXPECT_EQ(HangUps, 1);
  const std::vector<AnsiString> Told = {"Fetching mail: Dialing...", "Fetching mail: Connecting...",
                                        "Fetching mail: Fetchign email..."};
  EXPECT_EQ(Statuses, Told);
  EXPECT_EQ(inboxSubject(1), "one");
}

TEST_F(MailFetching, AMessageThatCannotBeReadStaysOnTheServerAndTheRestComes)
{
  // The middle message is a lone line break, with neither headers nor text. It is told and left
  // where it is, and it uses no inbox number: the third message is stored as 2.
  startDovecot({mail("one", "First.\r\n"), "\r\n", mail("three", "Third.\r\n")});
  qw5::DownloadAllMail(context);
  EXPECT_EQ(shown, std::vector<AnsiString>{"Unable to fetch email - please try again later"});
  EXPECT_EQ(qw5::storedMessageFiles("mail\\inbox\\").size(), 2u);
  EXPECT_EQ(inboxSubject(1), "one");
  EXPECT_EQ(inboxSubject(2), "three");
  EXPECT_EQ(waitingOnServer(), 1);
}

TEST_F(MailFetching, AConnectionThatFailsFetchesNothingAndSaysSo)
{
  startDovecot({mail("one", "First.\r\n")});
  struct Case {
    const char* name;
    void (*change)(qw5::FetchContext&);
  };
  // Both rows must give the same text and leave the waiting message alone. A name of blanks counts
  // as a server that cannot be reached, unlike the empty name in the window test, which gets a
  // text of its own.
  const Case Cases[] = {
      {"wrong password", [](qw5::FetchContext& C) { C.Settings.Pop3ServerPassword = "wrong"; }},
      {"a server name of blanks", [](qw5::FetchContext& C) { C.Settings.Pop3ServerName = "  "; }},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.name);
    // Changes are made to a copy, so each row starts from the working account.
    qw5::FetchContext Changed = context;
    C.change(Changed);
    shown.clear();
    qw5::DownloadAllMail(Changed);
    EXPECT_EQ(shown,
              std::vector<AnsiString>{"Unable to connect to POP server - please try again later."});
    EXPECT_EQ(qw5::storedMessageFiles("mail\\inbox\\").size(), 0u);
    EXPECT_EQ(waitingOnServer(), 1);
  }
}

TEST_F(MailFetching, AStoreThatFailsKeepsThatMessageAndTheRestOnTheServer)
{
  startDovecot(
      {mail("one", "First.\r\n"), mail("two", "Second.\r\n"), mail("three", "Third.\r\n")});
  fs::create_directories("mail/inbox");
  // Message 2 cannot be written: its name is taken by a folder.
  fs::create_directories("mail/inbox/2.kqm");
  qw5::DownloadAllMail(context);
  // Unlike an unreadable message, a failed store ends the fetching. Message three is not tried, so
  // two messages stay on the server, and the folder's name is the only reason the second one
  // failed.
  EXPECT_EQ(shown, std::vector<AnsiString>{"Unable to save email to inbox folder - disk full?"});
  EXPECT_EQ(inboxSubject(1), "one");
  EXPECT_EQ(waitingOnServer(), 2);
}

TEST_F(MailFetching, ASessionLostMidwayIsTakenUpAgainWithoutFetchingTwice)
{
  startDovecot(
      {mail("one", "First.\r\n"), mail("two", "Second.\r\n"), mail("three", "Third.\r\n")});
  // A POP3 server carries out deletions only when the session ends properly with QUIT. The cut
  // therefore also undoes the deletion of message one, though it is already stored, and the new
  // session has to delete it again without fetching it.
  relay("--cut", "RETR 2");
  qw5::DownloadAllMail(context);
  // The retrieval that broke is told; that message stays for the next
  // fetch, the first is not fetched again and its deletion is made anew.
  EXPECT_EQ(shown,
            std::vector<AnsiString>{"Lost connection to POP server. Please try again later!"});
  EXPECT_EQ(qw5::storedMessageFiles("mail\\inbox\\").size(), 2u);
  EXPECT_EQ(inboxSubject(1), "one");
  EXPECT_EQ(inboxSubject(2), "three");
  EXPECT_EQ(subjectsOnServer(), std::vector<std::string>{"two"});

  // The next fetch brings it.
  shown.clear();
  // Message two is now alone on the server and so has number 1. The relay lets this session
  // through, and the message is stored after the two already there.
  qw5::DownloadAllMail(context);
  EXPECT_TRUE(shown.empty());
  EXPECT_EQ(inboxSubject(3), "two");
  EXPECT_TRUE(subjectsOnServer().empty());
}

TEST_F(MailFetching, ARefusedDeletionIsToldAndTheRestComes)
{
  startDovecot(
      {mail("one", "First.\r\n"), mail("two", "Second.\r\n"), mail("three", "Third.\r\n")});
  // Message one is stored before its deletion is refused, so it ends up both in the inbox and on
  // the server. That is the duplicate the text warns of, and it does not stop the other two.
  relay("--refuse", "DELE 1");
  qw5::DownloadAllMail(context);
  EXPECT_EQ(shown, std::vector<AnsiString>{"Unable to remove retrieved mail from POP server. This "
                                           "may cause duplicate mails at a later time"});
  EXPECT_EQ(inboxSubject(1), "one");
  EXPECT_EQ(inboxSubject(2), "two");
  EXPECT_EQ(inboxSubject(3), "three");
  EXPECT_EQ(subjectsOnServer(), std::vector<std::string>{"one"});
}

TEST_F(MailFetching, AServerWithoutUniqueIds)
{
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::vector<AnsiString> shown;
    std::vector<std::string> inbox; // subjects, in order
  };
  const Case Cases[] = {
      {"fetches all its mail", {}, {}, {"one", "two"}},
      // A lost session is not taken up: the first message could come twice.
      {"stops where the session broke",
       {"--fault", "drop-retr-2"},
       {"Lost connection to POP server. Please try again later!"},
       {"one"}},
      // The refusal ends the session, and with it the fetching.
      {"a refused deletion",
       {"--fault", "dele"},
       {"Unable to remove retrieved mail from POP server. This may cause duplicate mails at a "
        "later time",
        "Lost connection to POP server. Please try again later!"},
       {"one"}},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.name);
    // The store is emptied for each row, so that the numbering starts at 1 again and the rows do
    // not see each other's mail.
    fs::remove_all("mail");
    shown.clear();
    startFake(C.args);
    qw5::DownloadAllMail(context);
    EXPECT_EQ(shown, C.shown);
    std::vector<std::string> Inbox;
    // Reads messages 1 up to the number of files, which works because the fetch numbers them
    // without gaps in an emptied inbox.
    for (std::size_t N = 1; N <= qw5::storedMessageFiles("mail\\inbox\\").size(); ++N)
      Inbox.push_back(inboxSubject(int(N)));
    EXPECT_EQ(Inbox, C.inbox);
  }
}

// Ids that do not tell the messages apart are as good as none: a session
// lost midway is not taken up, or the message that broke it, sharing an id
// with one stored, would be deleted unfetched.
TEST_F(MailFetching, MessagesSharingAnIdAreNotTakenUp)
{
  // Both faults go in as one argument, joined by a comma.
  startFake({"--fault", "same-uids,drop-retr-2"});
  qw5::DownloadAllMail(context);
  EXPECT_EQ(shown,
            std::vector<AnsiString>{"Lost connection to POP server. Please try again later!"});
  ASSERT_EQ(qw5::storedMessageFiles("mail\\inbox\\").size(), 1u);
  EXPECT_EQ(inboxSubject(1), "one");

  // The second message is still on the server.
  net::Pop3Session Check({.url = "pop3://127.0.0.1:" + std::to_string(context.Pop3Port),
                          .user = kUser,
                          .password = "s3cret"},
                         {.timeoutMs = 10000, .connectTimeoutMs = 5000});
  std::vector<net::Pop3Entry> Left;
  ASSERT_TRUE(Check.list(Left).ok());
  // Both messages are left and not just the second, because the deletion of the first was lost
  // together with the session.
  EXPECT_EQ(Left.size(), 2u);
  Check.quit();
}

TEST_F(MailFetching, AnEmptyServerFetchesNothing)
{
  startDovecot({});
  qw5::DownloadAllMail(context);
  EXPECT_TRUE(shown.empty());
  // The maximum is set even when there is nothing to fetch; without the call it would still be -1.
  EXPECT_EQ(barMax, 0);
  EXPECT_TRUE(qw5::storedMessageFiles("mail\\inbox\\").empty());
}

TEST_F(MailFetching, TheFetchingWindowClosesItselfHoweverTheFetchEnds)
{
  startDovecot({mail("one", "First.\r\n"), mail("two", "Second.\r\n")});
  struct Case {
    const char* name;
    void (*change)(qw5::FetchContext&);
    std::vector<AnsiString> shown;
    int fetched; // in the inbox after the row
  };
  // The order matters, because all rows share one server and one inbox. The rows that fail come
  // first and must leave the inbox empty, and the last row fetches both messages.
  const Case Cases[] = {
      {"no POP3 server",
       [](qw5::FetchContext& C) { C.Settings.Pop3ServerName = ""; },
       {"You have not entered information about POP server in the setup program. Until this is "
        "done, it is impossible to fetch email"},
       0},
      {"no dial-up entry",
       [](qw5::FetchContext& C) {
         C.Settings.UseDialup = true;
         C.Settings.DialupConnection = "";
       },
       {"You have not selected a dialup connection in the setup program. Until this is done, it "
        "is impossible to connect to the Internet by dialup"},
       0},
      {"no dial-up service",
       [](qw5::FetchContext& C) {
         C.Settings.UseDialup = true;
         C.Settings.DialupConnection = "Provider";
       },
       {"Unable to establish connection to the Internet"},
       0},
      {"the login refused",
       [](qw5::FetchContext& C) { C.Settings.Pop3ServerPassword = "wrong"; },
       {"Unable to connect to POP server - please try again later."},
       0},
      {"fetched", [](qw5::FetchContext&) {}, {}, 2},
  };
  // One window serves all the rows, so this also checks that it can be shown again after each kind
  // of ending.
  auto* Form = new TDownloadMailsForm(nullptr);
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.name);
    // The whole context is assigned anew, which undoes what the row before changed.
    Form->Context = context;
    C.change(Form->Context);
    shown.clear();
    const int Before = ticks;
    // The result is mrOk even when the fetch failed. A caller learns of a failure only through the
    // message shown.
    EXPECT_EQ(Form->ShowModal(), mrOk);
    EXPECT_FALSE(Form->Visible());
    // The timer must be off once the window is closed, or it could start another fetch with no
    // window showing.
    EXPECT_FALSE(Form->Timer1->Enabled());
    EXPECT_GE(ticks - Before, 5); // the timers went on
    EXPECT_EQ(shown, C.shown);
    EXPECT_EQ(int(qw5::storedMessageFiles("mail\\inbox\\").size()), C.fetched);
  }
  // The window's own bar still holds the values of the last row: two messages and two steps.
  EXPECT_EQ(Form->BarPosition, 2);
  EXPECT_EQ(Form->BarMax, 2);
  Form->Free();
}

TEST_F(MailFetching, AGazeDialogDuringTheFetchDoesNotFetchAgain)
{
  startDovecot({mail("one", "First.\r\n")});
  auto* Form = new TDownloadMailsForm(nullptr);
  Form->Context = context;
  // The refused login is there only to bring up a message while the fetch is still running.
  Form->Context.Settings.Pop3ServerPassword = "wrong";
  int Fetches = 0;
  // A modal dialog runs a message loop of its own, so timers go on firing inside it. If the
  // window's timer were still on, it would start a second fetch within the first, which would open
  // the next dialog, and so on.
  Form->Context.ShowMessage = [&](const AnsiString&) {
    if (++Fetches > 3)
      return; // fetching over and over: enough to show it
    auto* Dialog = new TForm(nullptr);
    Dialog->Loaded();
    auto* Close = new TTimer(Dialog);
    // Closes the dialog after 50 ms, time in which a timer left running in the window could fire.
    // The dialog owns this timer, which goes away with it.
    Close->SetInterval(50);
    Close->OnTimer = [Dialog](TObject*) { Dialog->ModalResult = mrOk; };
    Dialog->ShowModal();
    Dialog->Free();
  };
  EXPECT_EQ(Form->ShowModal(), mrOk);
  // Each fetch with the wrong password shows one message, so the number of messages is the number
  // of fetches.
  EXPECT_EQ(Fetches, 1);
  Form->Free();
}

} // namespace

} // namespace lumivox::test
