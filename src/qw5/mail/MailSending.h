#pragma once
#include "platform/net/Transfer.h"
#include "platform/vcl/Strings.h"

#include <functional>
#include <string>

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
                      const MailSettings& Settings, DialUp& Dial, net::Error* Error = nullptr);

// The usage-statistics mail: the previous file "_morestats.txt.1" and
// "_morestats.txt" (in the current folder) go out as one mail, and each is
// removed only once the server took it. False (files kept) otherwise.
struct StatisticsMail {
  AnsiString From;
  AnsiString Recipient;
};
bool SendStatisticsMail(net::Transfer& Transfer, const StatisticsMail& Mail,
                        const MailSettings& Settings, DialUp& Dial);

} // namespace lumivox::qw5
