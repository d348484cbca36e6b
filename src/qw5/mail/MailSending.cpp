/*
 * Turns a message and the mail settings into one SMTP send on a net::Transfer, either silently or
 * with status texts and boxes for the user. Both ways end in sendMessage; their callers set the
 * transfer's limits first and put Dial and HangUp around it when the settings ask for dial-up. The
 * windowed way also files a numbered copy in the mail store, and saving there reports trouble
 * through Tell and a false result. SendOutgoingMail stands in front of the window: it refuses what
 * cannot be sent, shows the window and then empties the mail.
 */
#include "qw5/mail/MailSending.h"

#include "platform/net/Mail.h"
#include "platform/os/Files.h"
#include "platform/vcl/SysUtils.h"
#include "qw5/mail/MailMessage.h"
#include "qw5/mail/MailSupport.h"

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
  // Entries with a blank address are skipped, so a list of nothing but those adds no recipient.
  // Duplicates stay: an address in both the recipients and the copies is handed over twice.
  for (const TIdEMailAddressItem& Item : List)
    if (!blank(Item.Address))
      To.push_back(Trim(Item.Address));
}

} // namespace

bool IsMailConfigured(const MailSettings& S)
{
  // Every kind but 0 needs a user and a password here, although sendMessage passes them on for
  // kind 1 only.
  if (S.SMTPauthenticationtype != 0 && (blank(S.SMTPusername) || blank(S.SMTPpassword)))
    return false;
  if (blank(S.SMTPservername))
    return false;
  // Sending needs the POP3 account too.
  return !blank(S.Pop3ServerName) && !blank(S.Pop3ServerUser) && !blank(S.Pop3ServerPassword);
}

DialUp noDialUp()
{
  // A text that is not empty is how Dial reports failure, so callers stop before sending. HangUp
  // does nothing but is set, since calling an empty std::function throws.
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
  // Blind copies are named to the server only here: toInternetMessage writes no header for them,
  // so without this line they would get nothing.
  addAddresses(Message.BCCList, Mail.recipients);
  if (Mail.recipients.empty())
    return {net::ErrorKind::Failed, "the mail has no recipient"};
  Mail.message = Message.toInternetMessage();
  return net::send(Transfer, Mail);
}

net::Limits closingLimits()
{
  // Only the two times are shorter than in smtpLimits, 20 s and 8 s against 120 s and 60 s; the
  // size limit is the same.
  return {.timeoutMs = 20000, .maxBytes = 32 * 1024 * 1024, .connectTimeoutMs = 8000};
}

bool SendOutMsgDirect(net::Transfer& Transfer, const TIdMessage& Message,
                      const MailSettings& Settings, DialUp& Dial, net::Error* Error,
                      const net::Limits& Limits)
{
  // Returns false so that each refusal is a single return statement; the reason is dropped when
  // the caller passed no Error.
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
    // An empty text means the connection stands. After a failed dial there is nothing to hang up,
    // so returning at once is right.
    const AnsiString Why = Dial.Dial(Settings.DialupConnection);
    if (!Why.empty())
      return fail(Why);
  }
  Transfer.setLimits(Limits);
  const net::Error E = sendMessage(Transfer, Message, Settings);
  // Comes before the result is looked at, so that a failed send ends the connection too.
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
  // Both names are relative, so the files are looked for in the current folder. The previous file
  // is read first and its lines lead the body. With neither file there, the mail still goes out,
  // with an empty body.
  const std::filesystem::path Previous = previousOf(Current);
  std::string Body;
  std::string Part;
  const bool HasPrevious = readFile(Previous, Part);
  if (HasPrevious)
    Body += Part;
  // Empties the buffer so that nothing of the previous file can be left in it when the second one
  // is added.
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
  if (!SendOutMsgDirect(Transfer, Message, Settings, Dial, nullptr, closingLimits()))
    return false;
  // Taken: its lines must not go out again with the next mail.
  std::error_code Ec;
  // Only a file whose lines went into the body is removed; one that could not be read stays. The
  // error_code form keeps a failed removal from throwing, and the result stays true because the
  // mail was taken.
  if (HasPrevious)
    std::filesystem::remove(Previous, Ec);
  if (HasCurrent)
    std::filesystem::remove(Current, Ec);
  return true;
}

bool SendStatisticsMail(const StatisticsMail& Mail, const MailSettings& Settings, DialUp& Dial)
{
  net::Transfer Transfer;
  return SendStatisticsMail(Transfer, Mail, Settings, Dial);
}

// ---- The sending window ------------------------------------------------------------------

namespace {

bool saveInto(const TIdMessage& Message, const char* Folder, const AnsiString& Failed,
              const TellUser& Tell)
{
  // NextMailIndex gives the highest number in use, or -1 on failure, so one more is the free
  // number and 0 means failure. With 7.kqm as the highest draft, N is 8 and the pair becomes
  // mail\draft\8.kqm and 8.bdy; an empty folder starts at 1.
  const int N = NextMailIndex(Folder, Tell) + 1;
  if (N == 0)
    return false; // the folder's problem was told
  const AnsiString Base = AnsiString("mail\\") + Folder + "\\" + std::to_string(N);
  try {
    SaveMessagePair(Message, Base + ".kqm", Base + ".bdy");
    return true;
  } catch (const std::exception&) {
    Tell(Failed);
    return false;
  }
}

// The server was never reached: nothing was handed over.
bool notConnected(net::ErrorKind Kind)
{
  // Every other outcome, success included, counts as possibly handed over, and SendFromWindow then
  // keeps a copy.
  return Kind == net::ErrorKind::Refused || Kind == net::ErrorKind::NameNotResolved ||
         Kind == net::ErrorKind::TlsFailed;
}

} // namespace

bool SaveSentMail(const TIdMessage& Message, const TellUser& Tell, const PickLanguage& Pick)
{
  // The hex escapes are single ANSI bytes. Such an escape takes in all hex digits that follow it,
  // so a letter from a to f straight after one would need the literal split there.
  return saveInto(Message, "sentmail",
                  Pick("Der opstod en fejl under fors\xf8get p\xe5 at gemme en Email i mappen "
                       "sendt post - er der plads nok ledig p\xe5 harddisken?",
                       "Unable to save email in sent mail folder - disk full?"),
                  Tell);
}

bool SaveDraftMail(const TIdMessage& Message, const TellUser& Tell, const PickLanguage& Pick)
{
  return saveInto(Message, "draft",
                  Pick("Der opstod en fejl under fors\xf8get p\xe5 at gemme en Email i mappen "
                       "kladder - er der plads nok ledig p\xe5 harddisken?",
                       "Unable to save email in draft mail folder - disk full?"),
                  Tell);
}

bool SendFromWindow(net::Transfer& Transfer, SendWindowContext& C)
{
  TIdMessage& Message = *C.OutMsg;
  const MailSettings& S = C.Settings;
  // Sender and date are written into the outgoing message itself, so the copy in the sent-mail
  // folder, or a later draft, carries them too.
  Message.From.Address = S.ReplyToMail;
  Message.From.Name = S.ReplyToName;
  Message.Date = std::time(nullptr);
  if (S.UseDialup) {
    if (blank(S.DialupConnection)) {
      C.ShowMessage(C.Pick("Der er ikke valgt en opkaldsforbindelse i konfigurationsprogrammet. "
                           "F\xf8r dette er gjort, kan der ikke forbindes til Internettet med "
                           "opkaldsforbindelse",
                           "You have not selected a dialup connection in the setup program. "
                           "Until this is done, it is impossible to connect to the Internet by "
                           "dialup"));
      return false;
    }
    C.SetStatus(C.Pick("Sender post: ringer til internetudbyder...", "Sending mail: dialing..."));
    // Dial's own reason is not shown; the user gets one fixed text. Returning here leaves the
    // message unsent and without a copy.
    if (!C.Dial.Dial(S.DialupConnection).empty()) {
      C.ShowMessage(C.Pick("Det var ikke muligt at etablere forbindelse til Internettet",
                           "Unable to establish connection to the Internet"));
      return false;
    }
  }
  C.SetStatus(C.Pick("Sender post: Sender email nu...", "Sending mail: Sending mail now..."));
  Transfer.setLimits(smtpLimits());
  const net::Error E = sendMessage(Transfer, Message, S);
  // Trouble with the copy is told by SaveSentMail but does not change the result, which speaks of
  // the send alone.
  if (!notConnected(E.kind))
    SaveSentMail(Message, C.ShowMessage, C.Pick);
  C.SetStatus(C.Pick("Sender post: Afbryder forbindelse...", "Sending mail: Disconnecting..."));
  if (S.UseDialup)
    C.Dial.HangUp();
  return E.ok();
}

bool SendFromWindow(SendWindowContext& Context)
{
  net::Transfer Transfer;
  return SendFromWindow(Transfer, Context);
}

void FinishFailedSend(SendWindowContext& C)
{
  // The same English text in every language.
  C.ShowMessage("do you want to save it as draft?");
  SaveDraftMail(*C.OutMsg, C.ShowMessage, C.Pick);
}

bool SendOutgoingMail(const SendingContext& C, TIdMessage& OutMsg)
{
  // Checked before the recipients, so that an unfinished mail without any can still be kept as a
  // draft. Settings is called anew on each attempt.
  if (!IsMailConfigured(C.Settings())) {
    C.ShowMessage(
        C.Translate(51, u"Email not configured. Please run setup program and set Internet option"));
    if (C.AskYesNo(C.Translate(92, u"Do you want to save as draft?")))
      SaveDraftMail(OutMsg, C.ShowMessageA, C.Pick);
    return false;
  }
  // Counts entries of the main list only: a mail with nothing but copies is refused here, while an
  // entry with a blank address passes and is left to sendMessage.
  if (OutMsg.Recipients.Count() == 0) {
    C.ShowMessage(C.Translate(52, u"You have not entered a recipient for this email."));
    return false;
  }
  C.ShowSendWindow();
  // Must follow the modal window, which works on this same mail. It runs whatever became of the
  // send, so afterwards a failed mail is found only among the drafts; the two refusals above leave
  // OutMsg filled.
  C.ClearOutgoingMail();
  return true;
}

} // namespace lumivox::qw5
