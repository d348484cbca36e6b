/*
 * Sends mail over loopback to a test SMTP server and checks what arrives, what the user is told
 * and which copies stay on disk. The tests enter at three depths: direct calls such as
 * SendOutMsgDirect, the modal sending window, and SendOutgoingMail with its callbacks replaced by
 * recording lambdas. They share the fixture's settings, into which startSmtp writes the port of
 * the newest server, so a test resets settings before it starts a server and alters them only
 * afterwards. The servers of one test file their mail in the same sink folder, so delivered()
 * counts over the whole test and not for one server.
 */
#include "qw5/mail/MailSending.h"

#include "ServerProcess.h"
#include "TickingApplication.h"
#include "platform/os/CodePage.h"
#include "qw5/SendMailForm.h"
#include "qw5/Translation.h"
#include "qw5/mail/MailMessage.h"
#include "qw5/mail/MailSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <arpa/inet.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <netinet/in.h>
#include <sstream>
#include <sys/socket.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace lumivox::test {

namespace {

using qw5::MailSettings;

const char* const kUser = "alice";
// The wrong password in the failure rows ends in the same characters, so one search of the error
// text finds either of them.
const char* const kPassword = "s3cret-Pa55";

// Binary mode keeps the line ends as they are, because the result is compared exactly with
// toInternetMessage(). A file that cannot be opened gives an empty string.
std::string readAll(const fs::path& File)
{
  std::ifstream In(File, std::ios::binary);
  std::stringstream S;
  S << In.rdbuf();
  return S.str();
}

// Gives a port on which nothing listens: the system picks a free one for the bind, its number is
// read back, and the socket is closed without ever listening, so a connection to it is refused.
int closedPort()
{
  const int S = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in A{};
  A.sin_family = AF_INET;
  A.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // getsockname reads this as the size of the buffer and writes back the size used, so it must be
  // set before the call.
  socklen_t Len = sizeof A;
  ::bind(S, reinterpret_cast<sockaddr*>(&A), sizeof A);
  ::getsockname(S, reinterpret_cast<sockaddr*>(&A), &Len);
  ::close(S);
  // The port is held in network byte order, while the settings take a plain number.
  return ntohs(A.sin_port);
}

// Complete settings with a login, from which the test rows take one thing away or change it.
// SMTPserverport is not set here; startSmtp fills it in.
MailSettings configured()
{
  MailSettings S;
  S.SMTPusername = kUser;
  S.SMTPpassword = kPassword;
  S.SMTPservername = "127.0.0.1";
  S.SMTPauthenticationtype = 1;
  S.Pop3ServerName = "127.0.0.1";
  S.Pop3ServerUser = kUser;
  S.Pop3ServerPassword = kPassword;
  S.ReplyToName = "Alice";
  S.ReplyToMail = "alice@example.org";
  return S;
}

// A dial-up whose answers the test chooses, counting its calls.
struct FakeDialUp {
  AnsiString answer; // empty: connected
  int dials = 0;
  int hangUps = 0;
  // The name given to the latest dial; it stays empty as long as nothing is dialled.
  AnsiString entry;
  // Both lambdas hold a pointer to this object, so it has to outlive any use of the table.
  qw5::DialUp table()
  {
    return {[this](const AnsiString& Entry) {
              ++dials;
              entry = Entry;
              return answer;
            },
            [this] { ++hangUps; }};
  }
};

// The ticking application with aiosmtpd on loopback.
class MailSending : public TickingApplication {
protected:
  // Starts the SMTP server; the settings point at it.
  void startSmtp(std::vector<std::string> Args = {})
  {
    // The new process is started before the assignment below destroys the old one. A name of its
    // own, smtp-0 then smtp-1, keeps the new server's port from being read out of the old server's
    // file.
    const std::string Name = "smtp-" + std::to_string(m_servers++);
    std::vector<std::string> Argv = {systemPython(),
                                     "-B",
                                     std::string(LUMIVOX_SOURCE_DIR) +
                                         "/tests/platform/net/fixtures/smtpserver.py",
                                     "--port-file",
                                     (folder / (Name + ".port")).string(),
                                     "--maildir",
                                     (folder / "sink").string(),
                                     "--user",
                                     kUser,
                                     "--password",
                                     kPassword};
    Argv.insert(Argv.end(), Args.begin(), Args.end());
    m_server =
        std::make_unique<ServerProcess>(Argv, folder / (Name + ".port"), folder / (Name + ".log"));
    // A failed ASSERT leaves only this helper: the port in settings stays as it was and the test
    // that called goes on.
    ASSERT_TRUE(m_server->started()) << m_server->failure();
    settings.SMTPserverport = m_server->port();
  }

  // Reads both message folders of the maildir. Folder order is not defined, so the messages are
  // sorted by their text to give a stable result.
  std::vector<std::string> delivered() const
  {
    std::vector<std::string> Messages;
    for (const char* Sub : {"new", "cur"}) {
      // With an error code a folder that does not exist yet counts as empty instead of throwing,
      // which is the case when nothing was delivered.
      std::error_code Ec;
      for (const auto& E : fs::directory_iterator(folder / "sink" / Sub, Ec))
        Messages.push_back(readAll(E.path()));
    }
    std::sort(Messages.begin(), Messages.end());
    return Messages;
  }

  // One recipient of each kind, so that a test can tell the visible addresses from the blind one.
  static TIdMessage letter()
  {
    TIdMessage M;
    M.From = {"Alice", "alice@example.org"};
    M.Recipients.Add({"Bob", "bob@example.org"});
    M.CCList.Add({"", "carol@example.org"});
    M.BCCList.Add({"", "dave@example.org"});
    M.Subject = "Hello";
    M.Date = 1700000000;
    // In SMTP a dot alone on a line ends the message, so a sender doubles a leading dot and the
    // receiver drops it again. The second line shows whether that round trip leaves the text
    // unchanged.
    M.Body.SetText("Line one.\r\n.A line that starts with a dot.\r\nLast line.\r\n");
    return M;
  }

  // Keeps its changes from row to row within a test, so the tables that alter it differently start
  // each row from configured().
  MailSettings settings = configured();

private:
  std::unique_ptr<ServerProcess> m_server;
  int m_servers = 0;
};

TEST(MailSettingsTest, MailIsConfiguredOnlyWithAServerTheLoginItNeedsAndThePop3Account)
{
  // Each row changes its own copy of the complete settings, so the row's change alone decides the
  // result.
  struct Case {
    const char* name;
    void (*change)(MailSettings&);
    bool configured;
  };
  const Case Cases[] = {
      {"complete", [](MailSettings&) {}, true},
      {"all empty, as the defaults", [](MailSettings& S) { S = MailSettings(); }, false},
      {"no server", [](MailSettings& S) { S.SMTPservername = ""; }, false},
      {"server of blanks and controls", [](MailSettings& S) { S.SMTPservername = " \t\r\n"; },
       false},
      {"login without user", [](MailSettings& S) { S.SMTPusername = "  "; }, false},
      {"login without password", [](MailSettings& S) { S.SMTPpassword = "\t"; }, false},
      {"no login: no user or password needed",
       [](MailSettings& S) {
         S.SMTPauthenticationtype = 0;
         S.SMTPusername = S.SMTPpassword = "";
       },
       true},
      {"another kind wants them too",
       [](MailSettings& S) {
         // Of the kinds tried here only 0 does without a login; 2 with an empty password is as
         // unconfigured as 1 is.
         S.SMTPauthenticationtype = 2;
         S.SMTPpassword = "";
       },
       false},
      {"no POP3 server", [](MailSettings& S) { S.Pop3ServerName = " "; }, false},
      {"no POP3 user", [](MailSettings& S) { S.Pop3ServerUser = ""; }, false},
      {"no POP3 password", [](MailSettings& S) { S.Pop3ServerPassword = ""; }, false},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.name);
    MailSettings S = configured();
    C.change(S);
    EXPECT_EQ(qw5::IsMailConfigured(S), C.configured);
  }
}

TEST_F(MailSending, ASendArrivesAsWrittenToEveryRecipientWhileTheTimersTick)
{
  // The delay holds the send open long enough for the timers to run. A send that blocked the
  // message loop would leave the tick count below ten.
  startSmtp({"--delay", "0.3"});
  const TIdMessage M = letter();
  qw5::DialUp Dial = qw5::noDialUp();
  net::Transfer T;
  net::Error E;
  ASSERT_TRUE(qw5::SendOutMsgDirect(T, M, settings, Dial, &E)) << E.message;
  EXPECT_GE(ticks, 10);
  const auto Got = delivered();
  ASSERT_EQ(Got.size(), 1u);
  // Three recipients, yet one file, since the mail is handed over once. Its text must match byte
  // for byte.
  EXPECT_EQ(Got[0], M.toInternetMessage());
  EXPECT_EQ(Got[0].find("dave@"), std::string::npos); // a blind copy stays blind
}

TEST_F(MailSending, AFailedSendIsFalseAndNeverShowsThePassword)
{
  struct Case {
    const char* name;
    std::vector<std::string> args;
    void (*change)(MailSettings&);
  };
  const Case Cases[] = {
      {"wrong password", {}, [](MailSettings& S) { S.SMTPpassword = "not-it-Pa55"; }},
      {"no login offered to a server that wants one",
       {},
       [](MailSettings& S) { S.SMTPauthenticationtype = 0; }},
      {"recipient refused", {"--fault", "rcpt"}, [](MailSettings&) {}},
      {"message refused", {"--fault", "data"}, [](MailSettings&) {}},
      {"connection dropped", {"--fault", "drop"}, [](MailSettings&) {}},
      {"nothing listens", {}, [](MailSettings& S) { S.SMTPserverport = closedPort(); }},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.name);
    // The order matters: startSmtp overwrites the port, so the row that points at a closed port
    // must make its change after it, and the reset clears what the row before changed.
    settings = configured();
    startSmtp(C.args);
    C.change(settings);
    qw5::DialUp Dial = qw5::noDialUp();
    net::Transfer T;
    net::Error E;
    EXPECT_FALSE(qw5::SendOutMsgDirect(T, letter(), settings, Dial, &E));
    EXPECT_FALSE(E.ok());
    EXPECT_EQ(E.message.find("Pa55"), std::string::npos) << E.message;
  }
  // One check after the loop is enough, as the servers of all rows share the sink and a single
  // delivered mail would show here.
  EXPECT_TRUE(delivered().empty());
}

TEST_F(MailSending, DialUpComesFirstWhenAskedAndIsHungUpAfter)
{
  startSmtp();
  struct Case {
    const char* name;
    const char* entry;
    const char* answer;
    bool sent;
    int dials;
    int hangUps;
  };
  // A hang-up belongs only to a dial that connected: the busy line counts one dial and no hang-up.
  // A blank entry name is refused before the dial.
  const Case Cases[] = {
      {"no entry named: nothing is dialled or sent", " ", "", false, 0, 0},
      {"dialling fails", "Provider", "Line busy", false, 1, 0},
      {"dialled, sent, hung up", "Provider", "", true, 1, 1},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.name);
    settings.UseDialup = true;
    settings.DialupConnection = C.entry;
    FakeDialUp Fake;
    Fake.answer = C.answer;
    qw5::DialUp Dial = Fake.table();
    net::Transfer T;
    EXPECT_EQ(qw5::SendOutMsgDirect(T, letter(), settings, Dial), C.sent);
    EXPECT_EQ(Fake.dials, C.dials);
    EXPECT_EQ(Fake.hangUps, C.hangUps);
    // Without a dial Fake.entry is still empty and would not equal the blank name of the first
    // row.
    if (C.dials) {
      EXPECT_EQ(Fake.entry, C.entry);
    }
  }
  EXPECT_EQ(delivered().size(), 1u);
  // Without a dial-up service every dial fails.
  qw5::DialUp None = qw5::noDialUp();
  // The settings still ask for dial-up with the entry of the last row, so this send gets as far as
  // the missing service. The count below stays at the one mail sent by the third row.
  net::Transfer T;
  EXPECT_FALSE(qw5::SendOutMsgDirect(T, letter(), settings, None));
  EXPECT_EQ(delivered().size(), 1u);
}

TEST_F(MailSending, TheStatisticsFilesGoOnlyOnceTheServerTookThem)
{
  // The file ending in .1 holds the older lines, and the mail must carry them before the newer
  // ones.
  folder.write("_morestats.txt.1", "older line\r\n");
  folder.write("_morestats.txt", "newer line\r\n");
  const qw5::StatisticsMail Stats{"stats@example.org", "statistics@example.org"};
  qw5::DialUp Dial = qw5::noDialUp();

  // Not configured, then refused by the server: both files stay.
  {
    net::Transfer T;
    EXPECT_FALSE(qw5::SendStatisticsMail(T, Stats, MailSettings(), Dial));
  }
  startSmtp({"--fault", "data"});
  {
    net::Transfer T;
    EXPECT_FALSE(qw5::SendStatisticsMail(T, Stats, settings, Dial));
  }
  EXPECT_TRUE(fs::exists(folder / "_morestats.txt.1"));
  EXPECT_TRUE(fs::exists(folder / "_morestats.txt"));

  // Replaces the refusing server and moves the port in settings to one that accepts, so the same
  // two files can now go out.
  startSmtp();
  {
    net::Transfer T;
    EXPECT_TRUE(qw5::SendStatisticsMail(T, Stats, settings, Dial));
  }
  const auto Got = delivered();
  ASSERT_EQ(Got.size(), 1u);
  EXPECT_NE(Got[0].find("Subject: ** BRUGERSTATISTIK **"), std::string::npos) << Got[0];
  // find gives npos, the largest value, for a missing text, so the older line must be known to be
  // present before the positions are compared.
  const auto Older = Got[0].find("older line");
  ASSERT_NE(Older, std::string::npos);
  EXPECT_LT(Older, Got[0].find("newer line"));
  EXPECT_FALSE(fs::exists(folder / "_morestats.txt.1"));
  EXPECT_FALSE(fs::exists(folder / "_morestats.txt"));
}

// ---- The sending window and event 29 ---------------------------------------------------

class SendWindow : public MailSending {
protected:
  SendWindow()
  {
    // Made without an owner, so the destructor has to free it.
    form = new TSendMailForm(nullptr);
    message = letter();
    // Context points at the member message, so a change to it reaches the form. The callbacks
    // record instead of showing, and the last one picks the English text of the three.
    form->Context = {
        &message,
        settings,
        qw5::noDialUp(),
        [this](const AnsiString& M) { shown.push_back(M); },
        [this](const AnsiString& S) { statuses.push_back(S); },
        [](const AnsiString&, const AnsiString& English, const AnsiString&) { return English; }};
  }
  ~SendWindow() override { form->Free(); }

  // Shows the window as event 29 does; it closes itself.
  void send()
  {
    // Handed over again at each send, because startSmtp and the tests change the settings after
    // the constructor has run.
    form->Context.Settings = settings;
    ticksAtStart = ticks;
    // ShowModal returns once the window has closed itself. The result is mrOk after a failed send
    // too; SendSucceeded is what tells the two apart.
    EXPECT_EQ(form->ShowModal(), mrOk);
    EXPECT_FALSE(form->Visible());
  }
  int stored(const char* Folder) const
  {
    return int(qw5::storedMessageFiles(AnsiString("mail\\") + Folder + "\\").size());
  }

  TSendMailForm* form = nullptr;
  TIdMessage message;
  std::vector<AnsiString> shown;
  std::vector<AnsiString> statuses;
  int ticksAtStart = 0;
};

TEST_F(SendWindow, ASendThatSucceedsKeepsASentCopyAndClosesWithoutAWord)
{
  startSmtp({"--delay", "0.3"});
  send();
  EXPECT_TRUE(form->SendSucceeded);
  EXPECT_TRUE(shown.empty());
  EXPECT_EQ(stored("sentmail"), 1);
  EXPECT_EQ(stored("draft"), 0);
  ASSERT_EQ(delivered().size(), 1u);
  // The sender comes from the settings.
  EXPECT_NE(delivered()[0].find("From: Alice <alice@example.org>"), std::string::npos);
  EXPECT_GE(ticks - ticksAtStart, 10);
  // The whole list is compared, so the order counts and a dialling step must not appear when
  // dial-up is off.
  const std::vector<AnsiString> Statuses = {"Sending mail: Sending mail now...",
                                            "Sending mail: Disconnecting..."};
  EXPECT_EQ(statuses, Statuses);
}

TEST_F(SendWindow, ADialledSendTellsEachStepAndHangsUpAfter)
{
  startSmtp();
  settings.UseDialup = true;
  settings.DialupConnection = "Provider";
  FakeDialUp Fake;
  // Takes the place of the missing dial-up service that the fixture's constructor put in.
  form->Context.Dial = Fake.table();
  send();
  EXPECT_TRUE(form->SendSucceeded);
  EXPECT_TRUE(shown.empty());
  EXPECT_EQ(Fake.entry, "Provider");
  EXPECT_EQ(Fake.hangUps, 1);
  const std::vector<AnsiString> Statuses = {"Sending mail: dialing...",
                                            "Sending mail: Sending mail now...",
                                            "Sending mail: Disconnecting..."};
  EXPECT_EQ(statuses, Statuses);
  EXPECT_EQ(delivered().size(), 1u);
}

TEST_F(SendWindow, EveryFailureClosesTheWindowAndKeepsTheMailAsADraft)
{
  struct Case {
    const char* name;
    std::vector<std::string> args;
    void (*change)(MailSettings&);
    std::vector<AnsiString> shown;
    // Counts up over the rows. A refused mail and a refused login each leave a copy, giving 1 and
    // then 2; the three rows that never reach a server add none, so it stays at 2.
    int sent; // copies in the sent-mail folder after the row
  };
  // The question arrives through the ShowMessage callback, which only records it and gives no
  // answer back; the draft is kept all the same.
  const AnsiString Draft = "do you want to save it as draft?";
  const Case Cases[] = {
      {"the server refuses the mail", {"--fault", "data"}, [](MailSettings&) {}, {Draft}, 1},
      {"the server refuses the login",
       {},
       [](MailSettings& S) { S.SMTPpassword = "wrong"; },
       {Draft},
       2},
      {"nothing listens", {}, [](MailSettings& S) { S.SMTPserverport = closedPort(); }, {Draft}, 2},
      {"no dial-up entry named",
       {},
       [](MailSettings& S) {
         S.UseDialup = true;
         S.DialupConnection = "";
       },
       {"You have not selected a dialup connection in the setup program. Until this is done, it "
        "is impossible to connect to the Internet by dialup",
        Draft},
       2},
      {"no dial-up service",
       {},
       [](MailSettings& S) {
         S.UseDialup = true;
         S.DialupConnection = "Provider";
       },
       {"Unable to establish connection to the Internet", Draft},
       2},
  };
  // Each row adds one draft, so the five rows end at 5, and the send that works afterwards must
  // leave it there.
  int Drafts = 0;
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.name);
    settings = configured();
    startSmtp(C.args);
    C.change(settings);
    shown.clear();
    send();
    EXPECT_FALSE(form->SendSucceeded);
    EXPECT_EQ(shown, C.shown);
    EXPECT_EQ(stored("sentmail"), C.sent);
    EXPECT_EQ(stored("draft"), ++Drafts);
  }
  EXPECT_TRUE(delivered().empty());
  // The next send that works shows nothing and keeps no draft.
  settings = configured();
  // Started after the reset, which also turns off the dial-up left on by the last row.
  startSmtp();
  shown.clear();
  send();
  EXPECT_TRUE(shown.empty());
  EXPECT_EQ(stored("draft"), Drafts);
  EXPECT_EQ(delivered().size(), 1u);
}

TEST_F(SendWindow, AGazeDialogDuringTheSendDoesNotSendAgain)
{
  startSmtp();
  // The sent-mail folder cannot be made: its message comes while the window
  // is up, and the window is activated again when the message goes.
  fs::create_directories(folder / "mail");
  // A plain file under the folder's name makes creating the folder fail.
  folder.write("mail/sentmail", "not a folder");
  // Opens a true modal dialog in place of the recorder, so that the sending window loses and
  // regains activation while its send is under way.
  form->Context.ShowMessage = [this](const AnsiString& M) {
    shown.push_back(M);
    if (shown.size() > 3)
      return; // sending over and over: enough to show it
    auto* Dialog = new TForm(nullptr);
    Dialog->Loaded();
    // Owned by the dialog and freed with it. After 50 ms it sets ModalResult, which ends the inner
    // ShowModal without a user.
    auto* Close = new TTimer(Dialog);
    Close->SetInterval(50);
    Close->OnTimer = [Dialog](TObject*) { Dialog->ModalResult = mrOk; };
    Dialog->ShowModal();
    Dialog->Free();
  };
  send();
  // A second send on activation would add a second message here and a second mail below. The text
  // is Danish although the fixture's callback picks English.
  EXPECT_EQ(shown, std::vector<AnsiString>{"PROBLEM: Kan ikke oprette folder til Email"});
  EXPECT_EQ(delivered().size(), 1u);
}

TEST_F(MailSending, Event29RefusesAnUnconfiguredMailOrOneWithoutARecipient)
{
  std::vector<WideString> Shown;
  std::vector<WideString> Asked;
  bool Answer = false;
  int Windows = 0;
  int Cleared = 0;
  // Stands in for the program around the event. Both message callbacks write to Shown, the narrow
  // text widened first, and the sending window is only counted, so no server is needed.
  qw5::SendingContext C{
      [this] { return settings; },
      [](int, const WideString& Default) { return Default; },
      [&](const WideString& M) { Shown.push_back(M); },
      [&](const WideString& Q) {
        Asked.push_back(Q);
        return Answer;
      },
      [&](const AnsiString& M) { Shown.push_back(ansiToWide(M)); },
      [](const AnsiString&, const AnsiString& English, const AnsiString&) { return English; },
      [&] { ++Windows; },
      [&] { ++Cleared; }};
  auto drafts = [] { return int(qw5::storedMessageFiles("mail\\draft\\").size()); };
  TIdMessage M = letter();
  // Kept to show that a refused send leaves the mail itself untouched, whether or not it is saved.
  const std::string Before = M.toInternetMessage();

  settings.Pop3ServerPassword = "";
  // No comes before yes: the drafts are counted over the whole test, so the other order would
  // leave a draft behind when the row expects 0.
  for (bool Yes : {false, true}) {
    SCOPED_TRACE(Yes ? "kept as a draft" : "not kept");
    Shown.clear();
    Asked.clear();
    Answer = Yes;
    EXPECT_FALSE(qw5::SendOutgoingMail(C, M));
    EXPECT_EQ(Shown,
              std::vector<WideString>{
                  u"Email not configured. Please run setup program and set Internet option"});
    EXPECT_EQ(Asked, std::vector<WideString>{u"Do you want to save as draft?"});
    EXPECT_EQ(drafts(), Yes ? 1 : 0);
    EXPECT_EQ(M.toInternetMessage(), Before);
  }

  settings = configured();
  Shown.clear();
  M.Recipients.Clear(); // copies alone are no recipient
  EXPECT_FALSE(qw5::SendOutgoingMail(C, M));
  EXPECT_EQ(Shown, std::vector<WideString>{u"You have not entered a recipient for this email."});
  // Covers the three refusals so far: none may open the window or clear anything.
  EXPECT_EQ(Windows, 0);
  EXPECT_EQ(Cleared, 0);

  // A new letter, because the recipients of the last one were cleared.
  M = letter();
  // The window callback returns nothing, so true here means that the window was shown and not that
  // a mail arrived.
  EXPECT_TRUE(qw5::SendOutgoingMail(C, M));
  EXPECT_EQ(Windows, 1);
  EXPECT_EQ(Cleared, 1);
}

TEST_F(MailSending, ACopyThatCannotBeSavedIsToldInTheInterfaceLanguage)
{
  // A hex escape runs on until a character that is no hex digit; here g and the blank end them. A
  // letter from a to f right after one would be read as part of it.
  const AnsiString SentDanish = "Der opstod en fejl under fors\xf8get p\xe5 at gemme en Email i "
                                "mappen sendt post - er der plads nok ledig p\xe5 harddisken?";
  const AnsiString DraftDanish = "Der opstod en fejl under fors\xf8get p\xe5 at gemme en Email i "
                                 "mappen kladder - er der plads nok ledig p\xe5 harddisken?";
  const AnsiString Sent = "Unable to save email in sent mail folder - disk full?";
  const AnsiString Draft = "Unable to save email in draft mail folder - disk full?";
  struct Case {
    // Japanese has no text of its own for these messages and gets the English one.
    std::uint8_t language; // 0 Danish, 1 English, 2 Japanese
    const char* folder;
    AnsiString told;
  };
  const Case Cases[] = {
      {0, "sentmail", SentDanish}, {1, "sentmail", Sent}, {2, "sentmail", Sent},
      {0, "draft", DraftDanish},   {1, "draft", Draft},   {2, "draft", Draft},
  };
  // The interface language is global, so it is put back at the end for the tests that follow. The
  // checks in the loop are EXPECTs, which do not leave the test before that.
  const std::uint8_t Before = UILanguage;
  const TIdMessage M = letter();
  for (const Case& C : Cases) {
    SCOPED_TRACE(std::string(C.folder) + " in language " + std::to_string(C.language));
    SetTextLanguage(C.language);
    // The next message's name is taken by a folder.
    fs::create_directories(folder / "mail" / C.folder / "1.kqm");
    std::vector<AnsiString> Told;
    const qw5::TellUser Tell = [&](const AnsiString& T) { Told.push_back(T); };
    // PickText chooses by the language just set, unlike the fixed English callbacks of the tests
    // above.
    const bool Saved = std::string(C.folder) == "draft" ? qw5::SaveDraftMail(M, Tell, &PickText)
                                                        : qw5::SaveSentMail(M, Tell, &PickText);
    EXPECT_FALSE(Saved);
    EXPECT_EQ(Told, std::vector<AnsiString>{C.told});
  }
  SetTextLanguage(Before);
}

} // namespace

} // namespace lumivox::test
