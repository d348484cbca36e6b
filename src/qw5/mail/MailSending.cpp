#include "qw5/mail/MailSending.h"

#include "platform/net/Mail.h"
#include "platform/os/Files.h"
#include "platform/vcl/SysUtils.h"
#include "qw5/mail/MailMessage.h"

#include <ctime>
#include <filesystem>
#include <system_error>

namespace lumivox::qw5 {

namespace {

bool blank(const AnsiString& S)
{
  return Trim(S).empty();
}

void addAddresses(const TIdEMailAddressList& List, std::vector<std::string>& To)
{
  for (const TIdEMailAddressItem& Item : List)
    if (!blank(Item.Address))
      To.push_back(Trim(Item.Address));
}

} // namespace

bool IsMailConfigured(const MailSettings& S)
{
  if (S.SMTPauthenticationtype != 0 && (blank(S.SMTPusername) || blank(S.SMTPpassword)))
    return false;
  if (blank(S.SMTPservername))
    return false;
  // Sending needs the POP3 account too.
  return !blank(S.Pop3ServerName) && !blank(S.Pop3ServerUser) && !blank(S.Pop3ServerPassword);
}

DialUp noDialUp()
{
  return {[](const AnsiString&) {
            return AnsiString("TmsRas component was unable to detect\rRAS on your system.");
          },
          [] {}};
}

net::Limits smtpLimits()
{
  return {.timeoutMs = 120000, .maxBytes = 32 * 1024 * 1024, .connectTimeoutMs = 60000};
}

net::Error sendMessage(net::Transfer& Transfer, const TIdMessage& Message,
                       const MailSettings& Settings)
{
  net::SmtpSend Mail;
  Mail.server.url =
      "smtp://" + Trim(Settings.SMTPservername) + ":" + std::to_string(Settings.SMTPserverport);
  // Any other kind than a login leaves the server unauthenticated.
  if (Settings.SMTPauthenticationtype == 1) {
    Mail.server.user = Settings.SMTPusername;
    Mail.server.password = Settings.SMTPpassword;
  }
  Mail.from = Trim(Message.From.Address);
  addAddresses(Message.Recipients, Mail.recipients);
  addAddresses(Message.CCList, Mail.recipients);
  addAddresses(Message.BCCList, Mail.recipients);
  if (Mail.recipients.empty())
    return {net::ErrorKind::Failed, "the mail has no recipient"};
  Mail.message = Message.toInternetMessage();
  return net::send(Transfer, Mail);
}

bool SendOutMsgDirect(net::Transfer& Transfer, const TIdMessage& Message,
                      const MailSettings& Settings, DialUp& Dial, net::Error* Error)
{
  auto fail = [Error](AnsiString Why) {
    if (Error)
      *Error = {net::ErrorKind::Failed, std::move(Why)};
    return false;
  };
  if (!IsMailConfigured(Settings))
    return fail("mail is not configured");
  if (Settings.UseDialup) {
    if (blank(Settings.DialupConnection))
      return fail("no dial-up connection is named");
    const AnsiString Why = Dial.Dial(Settings.DialupConnection);
    if (!Why.empty())
      return fail(Why);
  }
  Transfer.setLimits(smtpLimits());
  const net::Error E = sendMessage(Transfer, Message, Settings);
  if (Settings.UseDialup)
    Dial.HangUp();
  if (Error)
    *Error = E;
  return E.ok();
}

bool SendStatisticsMail(net::Transfer& Transfer, const StatisticsMail& Stats,
                        const MailSettings& Settings, DialUp& Dial)
{
  const std::filesystem::path Current = "_morestats.txt";
  const std::filesystem::path Previous = previousOf(Current);
  std::string Body;
  std::string Part;
  const bool HasPrevious = readFile(Previous, Part);
  if (HasPrevious)
    Body += Part;
  Part.clear();
  const bool HasCurrent = readFile(Current, Part);
  if (HasCurrent)
    Body += Part;

  TIdMessage Message;
  Message.Subject = "** BRUGERSTATISTIK **";
  Message.Date = std::time(nullptr);
  Message.From.SetText(Stats.From);
  Message.Recipients.Add().SetText(Stats.Recipient);
  Message.Body.SetText(Body);
  if (!SendOutMsgDirect(Transfer, Message, Settings, Dial))
    return false;
  // Taken: its lines must not go out again with the next mail.
  std::error_code Ec;
  if (HasPrevious)
    std::filesystem::remove(Previous, Ec);
  if (HasCurrent)
    std::filesystem::remove(Current, Ec);
  return true;
}

} // namespace lumivox::qw5
