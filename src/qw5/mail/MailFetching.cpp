#include "qw5/mail/MailFetching.h"

#include "platform/net/Mail.h"
#include "qw5/mail/MailMessage.h"
#include "qw5/mail/MailSupport.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace lumivox::qw5 {

namespace {

AnsiString lostConnection(const FetchContext& C)
{
  return C.Pick("Forbindelsen til POP (indadg\xe5"
                "ende post) serveren g\xe5"
                "et tabt. Pr\xf8v igen!",
                "Lost connection to POP server. Please try again later!");
}

AnsiString notRemoved(const FetchContext& C)
{
  return C.Pick("Den hentede email kunne ikke fjernes fra POP serveren. Den kan blive hentet "
                "igen senere",
                "Unable to remove retrieved mail from POP server. This may cause duplicate mails "
                "at a later time");
}

} // namespace

bool RetrieveMail(net::Pop3Session& Session, int Number, int N, FetchContext& C, bool& Stored)
{
  Stored = false;
  std::string Bytes;
  const net::Error E = Session.retr(Number, Bytes);
  if (!E.ok()) {
    C.ShowMessage(lostConnection(C));
    return false;
  }
  TIdMessage Message;
  try {
    Message.fromInternetMessage(Bytes);
  } catch (const EIdMessageError&) {
    // Not a message: it stays on the server, the others still come.
    C.ShowMessage(C.Pick("Der opstod en fejl under fors\xf8g p\xe5 at hente email - pr\xf8v igen",
                         "Unable to fetch email - please try again later"));
    return true;
  }
  const AnsiString Base = "mail\\inbox\\" + std::to_string(N);
  try {
    SaveMessagePair(Message, Base + ".kqm", Base + ".bdy");
  } catch (const std::exception&) {
    C.ShowMessage(C.Pick("Der opstod en fejl under fors\xf8get p\xe5 at gemme en Email - er der "
                         "plads nok ledig p\xe5 harddisken?",
                         "Unable to save email to inbox folder - disk full?"));
    return false;
  }
  Stored = true;
  if (!Session.dele(Number).ok())
    C.ShowMessage(notRemoved(C));
  return true;
}

namespace {

std::unique_ptr<net::Pop3Session> openSession(const FetchContext& C)
{
  const MailSettings& S = C.Settings;
  return std::make_unique<net::Pop3Session>(
      net::MailServer{.url = "pop3://" + S.Pop3ServerName + ":" + std::to_string(C.Pop3Port),
                      .user = S.Pop3ServerUser,
                      .password = S.Pop3ServerPassword},
      net::Limits{.timeoutMs = 60000, .connectTimeoutMs = 6000});
}

// The unique id of every waiting message, or none at all. Ids that repeat
// can't tell a stored message from one still to fetch: none either.
std::map<int, std::string> uniqueIds(net::Pop3Session& Session,
                                     const std::vector<net::Pop3Entry>& Waiting)
{
  std::vector<net::Pop3Uid> Ids;
  if (!Session.uidl(Ids).ok())
    return {};
  std::map<int, std::string> ByNumber;
  std::set<std::string> Seen;
  for (net::Pop3Uid& Id : Ids) {
    if (ByNumber.contains(Id.number) || !Seen.insert(Id.uid).second)
      return {};
    ByNumber[Id.number] = std::move(Id.uid);
  }
  for (const net::Pop3Entry& Entry : Waiting)
    if (!ByNumber.contains(Entry.number))
      return {};
  return ByNumber;
}

// A new session after one that ended early, whose deletions are gone: the
// messages stored are deleted again, and Waiting becomes the ones still to
// fetch. False when that cannot be done safely.
bool takeUp(const FetchContext& C, std::unique_ptr<net::Pop3Session>& Session,
            std::vector<net::Pop3Entry>& Waiting, std::map<int, std::string>& Ids,
            const std::set<std::string>& Stored, const std::set<std::string>& Undeletable,
            const std::set<std::string>& Skipped)
{
  Session = openSession(C);
  std::vector<net::Pop3Entry> Now;
  if (!Session->list(Now).ok())
    return false;
  Ids = uniqueIds(*Session, Now);
  if (Ids.empty())
    return false;
  std::vector<net::Pop3Entry> Rest;
  for (const net::Pop3Entry& E : Now) {
    const std::string& Id = Ids[E.number];
    if (Stored.contains(Id)) {
      if (!Session->dele(E.number).ok()) {
        C.ShowMessage(notRemoved(C));
        return false;
      }
    } else if (!Undeletable.contains(Id) && !Skipped.contains(Id)) {
      Rest.push_back(E);
    }
  }
  Waiting = std::move(Rest);
  return true;
}

} // namespace

void DownloadAllMail(FetchContext& C)
{
  const AnsiString Connecting =
      C.Pick("Henter post: opretter forbindelse...", "Fetching mail: Connecting...");
  C.SetStatus(Connecting);
  int N = NextMailIndex(InboxFolderName, C.ShowMessage);
  if (N == -1)
    return;
  const AnsiString ConnectFailed =
      C.Pick("Der opstod en fejl under fors\xf8g p\xe5 at forbinde til POP serveren - "
             "pr\xf8v igen",
             "Unable to connect to POP server - please try again later.");
  std::unique_ptr<net::Pop3Session> Session = openSession(C);
  std::vector<net::Pop3Entry> Waiting;
  if (!Session->list(Waiting).ok()) {
    C.ShowMessage(ConnectFailed);
    return;
  }
  // With unique ids a session that breaks can be taken up again without
  // fetching a message twice. A server without them refuses the question,
  // which ends the session: a new one goes on as before.
  std::map<int, std::string> Ids = uniqueIds(*Session, Waiting);
  if (Session->ended()) {
    Session = openSession(C);
    if (!Session->list(Waiting).ok()) {
      C.ShowMessage(ConnectFailed);
      return;
    }
  }
  if (C.SetBarMax)
    C.SetBarMax(int(Waiting.size()));
  C.SetStatus(C.Pick("Henter post: Henter email...", "Fetching mail: Fetchign email...",
                     "Fetching mail: Fetching email..."));
  // What this fetch stored, what the server would not delete (it comes
  // again next time, as the user was told) and what broke a session (left
  // for the next fetch), by unique id.
  std::set<std::string> Stored, Undeletable, Skipped;
  bool TakenUp = false;
  std::size_t I = 0;
  while (I < Waiting.size()) {
    const net::Pop3Entry Entry = Waiting[I++];
    if (C.StepBar)
      C.StepBar();
    bool Kept = false;
    const bool Go = RetrieveMail(*Session, Entry.number, N + 1, C, Kept);
    const std::string Id = Ids.empty() ? std::string() : Ids[Entry.number];
    // A refused deletion ends the session as a lost connection does.
    if (Kept) {
      ++N;
      (Session->ended() ? Undeletable : Stored).insert(Id);
    } else if (Session->ended()) {
      Skipped.insert(Id);
    }
    if (!Session->ended()) {
      if (Go)
        continue;
      break; // the store failed
    }
    if (Ids.empty() || TakenUp) {
      // Without the ids the numbers of a new session can't be trusted.
      if (Go && I < Waiting.size())
        C.ShowMessage(lostConnection(C));
      break;
    }
    TakenUp = true;
    if (!takeUp(C, Session, Waiting, Ids, Stored, Undeletable, Skipped))
      break;
    I = 0;
  }
  // The goodbye makes the deletions stick.
  Session->quit();
}

void FetchFromWindow(FetchContext& C)
{
  const MailSettings& S = C.Settings;
  // Untrimmed: a name of blanks passes here and fails at connecting.
  if (S.Pop3ServerName.empty() || S.Pop3ServerUser.empty() || S.Pop3ServerPassword.empty()) {
    C.ShowMessage(C.Pick("Der er ikke indtastet oplysninger om POP server (indkommende email) i "
                         "konfigurationsprogrammet. F\xf8r dette er gjort, kan der ikke hentes "
                         "Email",
                         "You have not entered information about POP server in the setup "
                         "program. Until this is done, it is impossible to fetch email"));
    return;
  }
  if (S.UseDialup) {
    if (S.DialupConnection.empty()) {
      C.ShowMessage(C.Pick("Der er ikke valgt en opkaldsforbindelse i konfigurationsprogrammet. "
                           "F\xf8r dette er gjort, kan der ikke forbindes til Internettet med "
                           "opkaldsforbindelse",
                           "You have not selected a dialup connection in the setup program. "
                           "Until this is done, it is impossible to connect to the Internet by "
                           "dialup"));
      return;
    }
    C.SetStatus(C.Pick("Henter post: ringer til internetudbyder...", "Fetching mail: Dialing..."));
    if (!C.Dial.Dial(S.DialupConnection).empty()) {
      C.ShowMessage(C.Pick("Det var ikke muligt at etablere forbindelse til Internettet",
                           "Unable to establish connection to the Internet"));
      return;
    }
  }
  DownloadAllMail(C);
  if (S.UseDialup)
    C.Dial.HangUp();
}

} // namespace lumivox::qw5
