// Qw5 sending mail with the real pointer: the letter typed, the mail fetched
// from dovecot, answered with the editor's text and sent to aiosmtpd, all by
// dwell; the sending window comes and goes by itself. A send the server
// refuses asks to keep the mail as a draft, answered by dwell too.
#include "E2eLayouts.h"
#include "Qw5E2e.h"
#include "ServerProcess.h"
#include "layout/LayoutRecords.h"
#include "platform/os/CodePage.h"

#include <fstream>
#include <memory>
#include <sstream>

using namespace lumivox::e2e;
using lumivox::test::ServerProcess;
using lumivox::test::systemPython;

namespace {

const char* const kUser = "alice";
const char* const kPassword = "s3cret-Pa55";

// The cells of the layout.
constexpr Cell TypeH{1, 0}, TypeI{2, 0}, Fetch{3, 0}; // state 0, the editor
constexpr Cell Reply{2, 1};                           // state 1, the inbox
constexpr Cell TakeText{2, 2};                        // state 2, the reply
constexpr Cell Send{3, 1};                            // state 3, the reply with its text
constexpr Cell Watch{3, 2}; // a cell no state covers: its colour tells the state

Tqwbutton letterCell(char16_t Letter)
{
  Tqwbutton b = eventCell(eNONE, WideString(1, Letter), 0, 0, WideString(1, Letter));
  b.Buttontype = bCHAR;
  return b;
}

// 0 the editor with two letters and the fetch, 1 the inbox, 2 the reply,
// 3 the reply with the editor's text, each in its own colour.
void writeSendLayout(const E2eSession& S)
{
  Tprogram P;
  P.Language = English;
  P.Layouts[0] = wsEDITOR;
  P.Layouts[1] = wsMAILLIST;
  P.Layouts[2] = wsSHOWOUTGOINGMAIL;
  P.Layouts[3] = wsSHOWOUTGOINGMAIL;
  P.States[0].ColorScheme.Buttoncolor = 0xF0E6DC;
  P.States[1].ColorScheme.Buttoncolor = 0xC0FFC0;
  P.States[2].ColorScheme.Buttoncolor = 0xFFE0C0;
  P.States[3].ColorScheme.Buttoncolor = 0xC0E0FF;
  P.States[0][4 * TypeH.Row + TypeH.Column] = letterCell(u'H');
  P.States[0][4 * TypeI.Row + TypeI.Column] = letterCell(u'i');
  P.States[0][4 * Fetch.Row + Fetch.Column] = eventCell(eFETCHMAILS, u"Fetch mail", 1, 0);
  P.States[1][4 * Reply.Row + Reply.Column] = eventCell(ePREPAREREPLYSELECTEDMAIL, u"Reply", 2, 1);
  P.States[2][4 * TakeText.Row + TakeText.Column] =
      eventCell(ePREPARESENDCURRENTTEXT, u"Take my text", 3, 2);
  P.States[3][4 * Send.Row + Send.Column] = eventCell(eSENDOUTGOINGMAIL, u"Send", 0, 3);
  P.SaveProgram(lumivox::fromUtf8((S.data() / "layouts" / "Send.qwl").string()));
}

std::string readAll(const std::filesystem::path& File)
{
  std::ifstream In(File, std::ios::binary);
  std::stringstream Text;
  Text << In.rdbuf();
  return Text.str();
}

std::vector<std::string> filesIn(const std::filesystem::path& Dir)
{
  std::vector<std::string> Texts;
  std::error_code Ec;
  for (const auto& E : std::filesystem::directory_iterator(Dir, Ec))
    Texts.push_back(readAll(E.path()));
  return Texts;
}

// One session with dovecot holding a mail from a friend, aiosmtpd (with
// the fault given) and the program on the send layout, mail set up.
class SendSession {
public:
  explicit SendSession(const std::vector<std::string>& SmtpArgs)
  {
    useShortDwell(S);
    S.setSetting("Path", "DefaultLayout", "layouts\\Send.qwl");
    writeSendLayout(S);
    const auto Dir = S.runtime() / "dovecot";
    std::filesystem::create_directories(Dir / "mail/Maildir/new");
    std::ofstream(Dir / "mail/Maildir/new/1000000001.M1P1.test", std::ios::binary)
        << "From: Friend <friend@example.org>\r\nTo: alice@example.org\r\nSubject: Picnic"
           "\r\nDate: Mon, 06 Jan 2020 08:00:00 +0000\r\n\r\nBring cake\r\n";
    m_pop3 = std::make_unique<ServerProcess>(
        std::vector<std::string>{systemPython(), "-B",
                                 std::string(LUMIVOX_SOURCE_DIR) +
                                     "/tests/platform/net/fixtures/dovecot.py",
                                 "--port-file", (S.runtime() / "dovecot.port").string(), "--dir",
                                 Dir.string(), "--user", kUser, "--password", kPassword},
        S.runtime() / "dovecot.port", S.runtime() / "dovecot.log");
    std::vector<std::string> Smtp{systemPython(),
                                  "-B",
                                  std::string(LUMIVOX_SOURCE_DIR) +
                                      "/tests/platform/net/fixtures/smtpserver.py",
                                  "--port-file",
                                  (S.runtime() / "smtp.port").string(),
                                  "--maildir",
                                  sink().string(),
                                  "--user",
                                  kUser,
                                  "--password",
                                  kPassword};
    Smtp.insert(Smtp.end(), SmtpArgs.begin(), SmtpArgs.end());
    m_smtp =
        std::make_unique<ServerProcess>(Smtp, S.runtime() / "smtp.port", S.runtime() / "smtp.log");
    if (!m_pop3->started() || !m_smtp->started())
      return;
    for (const auto& [Key, Value] : std::vector<std::pair<std::string, std::string>>{
             {"SMTPusername", kUser},
             {"SMTPpassword", kPassword},
             {"SMTPservername", "127.0.0.1"},
             {"SMTPserverport", std::to_string(m_smtp->port())},
             {"SMTPauthenticationtype", "1"},
             {"Pop3ServerName", "127.0.0.1"},
             {"Pop3ServerUser", kUser},
             {"Pop3ServerPassword", kPassword},
             {"ReplyToName", "Alice"},
             {"ReplyToMail", "alice@example.org"}})
      S.setSetting("Mail", Key, Value);
  }

  std::string failure() const { return m_pop3->failure() + m_smtp->failure(); }
  bool serversUp() const { return m_pop3->started() && m_smtp->started(); }
  std::string pop3Port() const { return std::to_string(m_pop3->port()); }
  std::filesystem::path sink() const { return S.runtime() / "sink"; }
  std::vector<std::string> stored(const char* Folder) const
  {
    std::vector<std::string> Kqm;
    std::error_code Ec;
    for (const auto& E : std::filesystem::directory_iterator(S.data() / "mail" / Folder, Ec))
      if (E.path().extension() == ".kqm")
        Kqm.push_back(readAll(E.path()));
    return Kqm;
  }

  // The letters typed, the mail fetched and answered with them: the reply
  // stands ready to send, in state 3.
  void composeByDwell(Qw5Run& Q)
  {
    const lumivox::e2e::Rect Editor = Q.cell(english::Editor).inset(4);
    ASSERT_TRUE(Q.pressWatching(TypeH, Editor)) << S.shot("no-h");
    ASSERT_TRUE(Q.pressWatching(TypeI, Editor)) << S.shot("no-i");
    // The fetching window closes by itself and the inbox opens.
    ASSERT_TRUE(Q.press(Fetch, Watch, 15s)) << S.shot("no-inbox");
    S.shot("inbox");
    EXPECT_EQ(stored("inbox").size(), 1u);
    EXPECT_TRUE(std::filesystem::is_empty(S.runtime() / "dovecot/mail/Maildir/new"));
    ASSERT_TRUE(Q.press(Reply, Watch)) << S.shot("no-reply");
    S.shot("reply");
    ASSERT_TRUE(Q.press(TakeText, Watch)) << S.shot("no-text");
    S.shot("reply-with-text");
  }

  // Rests on Send: the sending window shows in the screen's middle.
  void sendByDwell(Qw5Run& Q)
  {
    // Inside the window's left part, clear of the Send button's column.
    const lumivox::e2e::Rect Middle{E2eSession::ScreenW / 2 - 150, E2eSession::ScreenH / 2 - 20,
                                    180, 40};
    ASSERT_LT(Middle.right(), Q.cell(Send).X);
    // The grid as it stands with the pointer off it.
    S.movePointer(Q.client().right() + 60, Q.cell(Send).midY());
    ASSERT_TRUE(S.waitStill(Q.client(), 5s, 300ms));
    const Screen Before = S.grab();
    Q.enter(Send);
    ASSERT_TRUE(
        S.waitScreen([&](const Screen& Now) { return Now.differences(Before, Middle) > 500; }, 8s))
        << "no sending window: " << S.shot("no-send-window");
    S.shot("sending");
  }

  E2eSession S;

private:
  std::unique_ptr<ServerProcess> m_pop3;
  std::unique_ptr<ServerProcess> m_smtp;
};

} // namespace

TEST(Qw5SendMail, AReplyWrittenAndSentByDwellArrivesAndTheGridGoesOn)
{
  LUMIVOX_E2E_NEEDS_XVFB();
  // The server holds its answers back: the sending window stays a while.
  SendSession T({"--delay", "3"});
  ASSERT_TRUE(T.serversUp()) << T.failure();
  E2eSession& S = T.S;
  Qw5Run Q(S);
  ASSERT_TRUE(Q.start({{"LUMIVOX_POP3_PORT", T.pop3Port()}})) << S.programOutput();
  const Rgb Writing = Q.fill(Watch);
  T.composeByDwell(Q);
  if (HasFatalFailure())
    return;
  T.sendByDwell(Q);
  if (HasFatalFailure())
    return;

  // The window went by itself and the event led back to the editor.
  ASSERT_TRUE(
      S.waitScreen([&](const Screen& Now) { return near(Q.fill(Now, Watch), Writing, 4); }, 15s))
      << "not back at the editor: " << S.shot("not-back");
  ASSERT_TRUE(S.waitStill(Q.client(), 5s, 300ms));
  S.shot("sent");
  EXPECT_FALSE(Q.dialogUp());
  const std::vector<std::string> Mails = filesIn(T.sink() / "new");
  ASSERT_EQ(Mails.size(), 1u) << S.programOutput();
  EXPECT_NE(Mails[0].find("Subject: Re: Picnic"), std::string::npos) << Mails[0];
  EXPECT_NE(Mails[0].find("friend@example.org"), std::string::npos) << Mails[0];
  EXPECT_NE(Mails[0].find("From: Alice <alice@example.org>"), std::string::npos) << Mails[0];
  EXPECT_NE(Mails[0].find("\r\n\r\nHi"), std::string::npos) << Mails[0];
  EXPECT_EQ(Mails[0].find(kPassword), std::string::npos);
  EXPECT_EQ(T.stored("sentmail").size(), 1u);
  EXPECT_TRUE(T.stored("draft").empty());
  // The grid takes the next letter.
  EXPECT_TRUE(Q.pressWatching(TypeH, Q.cell(english::Editor).inset(4))) << S.shot("grid-stuck");
  EXPECT_TRUE(S.running());
}

TEST(Qw5SendMail, ARefusedSendIsKeptAsADraftOnTheAnswerByDwell)
{
  LUMIVOX_E2E_NEEDS_XVFB();
  SendSession T({"--fault", "rcpt"});
  ASSERT_TRUE(T.serversUp()) << T.failure();
  E2eSession& S = T.S;
  Qw5Run Q(S);
  ASSERT_TRUE(Q.start({{"LUMIVOX_POP3_PORT", T.pop3Port()}})) << S.programOutput();
  const Rgb Writing = Q.fill(Watch);
  T.composeByDwell(Q);
  if (HasFatalFailure())
    return;
  Q.enter(Send);

  // "do you want to save it as draft?": its one answer, by dwell.
  ASSERT_TRUE(S.waitScreen([&](const Screen& Now) { return Q.dialogUp(Now); }, 15s))
      << "no question: " << S.shot("no-question");
  ASSERT_TRUE(S.waitStill(Q.client(), 5s, 300ms));
  S.shot("save-as-draft");
  EXPECT_TRUE(T.stored("draft").empty()); // not before the answer
  const lumivox::e2e::Rect Answer = gazeDialogPlace().Answer;
  S.movePointer(Answer.midX(), Answer.midY());
  ASSERT_TRUE(S.waitScreen(
      [&](const Screen& Now) { return !Q.dialogUp(Now) && near(Q.fill(Now, Watch), Writing, 4); },
      15s))
      << "not back at the editor: " << S.shot("not-back");
  ASSERT_TRUE(S.waitStill(Q.client(), 5s, 300ms));
  S.shot("kept-as-draft");
  const std::vector<std::string> Drafts = T.stored("draft");
  ASSERT_EQ(Drafts.size(), 1u);
  EXPECT_NE(Drafts[0].find("Subject: Re: Picnic"), std::string::npos) << Drafts[0];
  EXPECT_NE(Drafts[0].find("friend@example.org"), std::string::npos) << Drafts[0];
  // The server was reached: the copy of the sent mail is kept as well.
  EXPECT_EQ(T.stored("sentmail").size(), 1u);
  EXPECT_TRUE(filesIn(T.sink() / "new").empty());
  EXPECT_TRUE(Q.pressWatching(TypeH, Q.cell(english::Editor).inset(4))) << S.shot("grid-stuck");
  EXPECT_TRUE(S.running());
}
