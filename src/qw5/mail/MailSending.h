#pragma once
#include "platform/net/Transfer.h"
#include "platform/vcl/Strings.h"

#include <functional>
#include <string>
#include <type_traits>
#include <utility>

class TIdMessage;

// Sending the outgoing mail by SMTP with the program's mail settings, with or
// without the sending window, and the usage-statistics mail.
namespace lumivox::qw5 {

// The mail settings as read at start (Qw5.ini, section Mail).
struct MailSettings {
  AnsiString SMTPusername;
  AnsiString SMTPpassword;
  AnsiString SMTPservername;
  int SMTPserverport = 25;
  int SMTPauthenticationtype = 0; // 0 none, 1 login
  AnsiString Pop3ServerName;
  AnsiString Pop3ServerUser;
  AnsiString Pop3ServerPassword;
  bool UseDialup = false;
  AnsiString DialupConnection;
  AnsiString ReplyToName;
  AnsiString ReplyToMail;
};

// True when the settings allow sending: a server, a user and password when
// the server wants a login, and the POP3 account.
bool IsMailConfigured(const MailSettings& Settings);

// A dial-up connection to the Internet. Dial gives an empty text once the
// connection stands, else why it does not; HangUp ends a connection Dial made.
struct DialUp {
  std::function<AnsiString(const AnsiString& Entry)> Dial;
  std::function<void()> HangUp;
};
// Linux has no dial-up service of its own: every dial fails.
DialUp noDialUp();

// The SMTP limits of one send: 60 s to connect.
net::Limits smtpLimits();

// Sends Message to its recipients, copies and blind copies, from its From
// address. The password goes to the server only; the error says why a send
// failed without it.
net::Error sendMessage(net::Transfer& Transfer, const TIdMessage& Message,
                       const MailSettings& Settings);

// Sends Message without any window: dials first when the settings ask for it
// and hangs up after. True only when the server took the mail; false when
// mail is not configured, dialling is impossible or the send failed (Error,
// when given, says why).
bool SendOutMsgDirect(net::Transfer& Transfer, const TIdMessage& Message,
                      const MailSettings& Settings, DialUp& Dial, net::Error* Error = nullptr,
                      const net::Limits& Limits = smtpLimits());

// The limits of the statistics mail, sent as the program closes: a server
// that cannot be reached must not hold the close for a minute.
net::Limits closingLimits();

// The usage-statistics mail: the previous file "_morestats.txt.1" and
// "_morestats.txt" (in the current folder) go out as one mail, and each is
// removed only once the server took it. False (files kept) otherwise.
struct StatisticsMail {
  AnsiString From;
  AnsiString Recipient;
};
bool SendStatisticsMail(net::Transfer& Transfer, const StatisticsMail& Mail,
                        const MailSettings& Settings, DialUp& Dial);
// The same on a transfer of its own.
bool SendStatisticsMail(const StatisticsMail& Mail, const MailSettings& Settings, DialUp& Dial);

// ---- The sending window ------------------------------------------------------------

// A message shown to the user, and the texts of the two languages it may come in.
using TellUser = std::function<void(const AnsiString& Message)>;
// The text of the interface language: most texts have a Danish and an
// English form, the English one standing for Japanese too; a few have a
// Japanese form of their own.
class PickLanguage {
public:
  using Texts = std::function<AnsiString(const AnsiString& Danish, const AnsiString& English,
                                         const AnsiString& Japanese)>;
  PickLanguage() = default;
  template <class F>
  requires std::is_constructible_v<Texts, F> PickLanguage(F Pick) : m_pick(std::move(Pick)) {}
  AnsiString operator()(const AnsiString& Danish, const AnsiString& English) const
  {
    return m_pick(Danish, English, English);
  }
  AnsiString operator()(const AnsiString& Danish, const AnsiString& English,
                        const AnsiString& Japanese) const
  {
    return m_pick(Danish, English, Japanese);
  }
  explicit operator bool() const { return bool(m_pick); }

private:
  Texts m_pick;
};

// Message into "mail\sentmail\" or "mail\draft\" under the next number;
// a failure is told, never thrown. False when nothing was saved.
bool SaveSentMail(const TIdMessage& Message, const TellUser& Tell, const PickLanguage& Pick);
bool SaveDraftMail(const TIdMessage& Message, const TellUser& Tell, const PickLanguage& Pick);

// What the sending window works with.
struct SendWindowContext {
  TIdMessage* OutMsg = nullptr;
  MailSettings Settings;
  DialUp Dial = noDialUp();
  TellUser ShowMessage; // dwelled away
  std::function<void(const AnsiString& Status)> SetStatus;
  PickLanguage Pick;
};

// The send of the window's showing: sender and date from the settings,
// dialling, the send and the copy in the sent-mail folder. True when the
// server took the mail. A connection that cannot be made saves no copy.
bool SendFromWindow(net::Transfer& Transfer, SendWindowContext& Context);
bool SendFromWindow(SendWindowContext& Context);
// The end of a failed send: the user is told and the mail kept as a draft.
void FinishFailedSend(SendWindowContext& Context);

// Event 29: what the main window hands over for it.
struct SendingContext {
  std::function<MailSettings()> Settings;
  std::function<WideString(int Number, const WideString& Default)> Translate;
  std::function<void(const WideString& Message)> ShowMessage;
  std::function<bool(const WideString& Question)> AskYesNo;
  TellUser ShowMessageA;
  PickLanguage Pick;
  // Shows the sending window modally for OutMsg.
  std::function<void()> ShowSendWindow;
  // Empties the outgoing mail (the event that does it).
  std::function<void()> ClearOutgoingMail;
};
// True when the sending window was shown, whatever became of the send; false
// when mail is not configured or OutMsg has no recipient.
bool SendOutgoingMail(const SendingContext& Context, TIdMessage& OutMsg);

} // namespace lumivox::qw5
