#include "platform/net/Mail.h"

#include "platform/net/TransferImpl.h"
#include "platform/os/Clock.h"

#include <sys/socket.h>

#include <charconv>

namespace lumivox::net {

namespace {

std::string withoutSlash(std::string Url)
{
  while (!Url.empty() && Url.back() == '/')
    Url.pop_back();
  return Url;
}

void account(Transfer::Impl& I, const MailServer& Server)
{
  if (!Server.user.empty()) {
    curl_easy_setopt(I.easy, CURLOPT_USERNAME, Server.user.c_str());
    curl_easy_setopt(I.easy, CURLOPT_PASSWORD, Server.password.c_str());
  }
  if (Server.requireTls)
    curl_easy_setopt(I.easy, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
}

// Each non-empty line of a multi-line reply, without its line end; false as
// soon as one line is refused.
template <typename Take> bool eachReplyLine(const std::string& Body, Take take)
{
  std::size_t At = 0;
  while (At < Body.size()) {
    std::size_t End = Body.find('\n', At);
    if (End == std::string::npos)
      End = Body.size();
    std::string Line = Body.substr(At, End - At);
    At = End + 1;
    if (!Line.empty() && Line.back() == '\r')
      Line.pop_back();
    if (!Line.empty() && !take(Line))
      return false;
  }
  return true;
}

// "1 120\r\n2 4051\r\n": the lines of a LIST reply.
bool parseList(const std::string& Body, std::vector<Pop3Entry>& Entries)
{
  return eachReplyLine(Body, [&Entries](const std::string& Line) {
    Pop3Entry E;
    const char* P = Line.data();
    const char* Stop = P + Line.size();
    auto [AfterNumber, E1] = std::from_chars(P, Stop, E.number);
    if (E1 != std::errc() || AfterNumber == Stop || *AfterNumber != ' ')
      return false;
    auto [AfterSize, E2] = std::from_chars(AfterNumber + 1, Stop, E.size);
    if (E2 != std::errc() || E.number <= 0 || E.size < 0)
      return false;
    Entries.push_back(E);
    return true;
  });
}

// "1 whqtswO00WBw418f9t5JxYwZ\r\n": the lines of a UIDL reply.
bool parseUidl(const std::string& Body, std::vector<Pop3Uid>& Ids)
{
  return eachReplyLine(Body, [&Ids](const std::string& Line) {
    Pop3Uid Id;
    const char* P = Line.data();
    const char* Stop = P + Line.size();
    auto [AfterNumber, E] = std::from_chars(P, Stop, Id.number);
    if (E != std::errc() || Id.number <= 0 || AfterNumber == Stop || *AfterNumber != ' ')
      return false;
    Id.uid.assign(AfterNumber + 1, Stop);
    // One to seventy printable characters.
    if (Id.uid.empty() || Id.uid.size() > 70)
      return false;
    for (const char Ch : Id.uid)
      if (Ch < 0x21 || Ch > 0x7e)
        return false;
    Ids.push_back(std::move(Id));
    return true;
  });
}

} // namespace

Pop3Session::Pop3Session(MailServer server, Limits limits)
    : Pop3Session(std::move(server), limits, processClock())
{
}

Pop3Session::Pop3Session(MailServer server, Limits limits, Clock& clock)
    : m_server(std::move(server)), m_transfer(limits, clock)
{
  m_server.url = withoutSlash(m_server.url);
}

Pop3Session::~Pop3Session()
{
  // Without quit() the server must not make the deletions: the connection is
  // cut rather than closed with the goodbye libcurl would send.
  if (!m_quit) {
    const curl_socket_t Socket = m_transfer.impl().socket; // BAD once libcurl closed it
    if (Socket != CURL_SOCKET_BAD)
      ::shutdown(Socket, SHUT_RDWR);
  }
}

Error Pop3Session::command(const std::string& Path, const char* Request, std::string& Body,
                           bool ManyLines)
{
  if (m_ended)
    return {ErrorKind::Failed, "The mail session has ended."};
  if (m_transfer.running())
    return {ErrorKind::Failed, "Another command is running in this mail session."};
  Transfer::Impl& I = m_transfer.impl();
  I.reset(m_transfer.limits());
  I.setUrl(m_server.url + "/" + Path);
  curl_easy_setopt(I.easy, CURLOPT_PROTOCOLS_STR, "pop3,pop3s");
  account(I, m_server);
  if (Request) {
    curl_easy_setopt(I.easy, CURLOPT_CUSTOMREQUEST, Request);
    if (!ManyLines)
      curl_easy_setopt(I.easy, CURLOPT_NOBODY, 1L);
  }
  Error E = m_transfer.run(Body);
  long Connects = 0;
  curl_easy_getinfo(I.easy, CURLINFO_NUM_CONNECTS, &Connects);
  const bool Reconnected = m_started && Connects > 0;
  m_started = true;
  if (Reconnected) {
    // The server dropped the session between two commands: its deletions are
    // gone and the numbers may have moved, so this session can't go on.
    m_ended = true;
    return E.ok() ? Error{ErrorKind::Protocol, "The server ended the mail session early."} : E;
  }
  // A POP3 reply of many lines ends with a line of one dot; a connection that
  // closed instead cut the reply short.
  if (E.ok() && (!Request || ManyLines) && I.openSocket == CURL_SOCKET_BAD)
    E = {ErrorKind::Protocol, "The server broke off the connection in its reply."};
  // libcurl drops the connection after any failure, and a further command
  // would open a new session unnoticed.
  if (!E.ok())
    m_ended = true;
  return E;
}

Error Pop3Session::list(std::vector<Pop3Entry>& Entries)
{
  Entries.clear();
  std::string Body;
  Error E = command("", nullptr, Body);
  if (E.ok() && !parseList(Body, Entries)) {
    Entries.clear();
    return {ErrorKind::Protocol, "The server's message list could not be read."};
  }
  return E;
}

Error Pop3Session::retr(int Number, std::string& Message)
{
  return command(std::to_string(Number), nullptr, Message);
}

Error Pop3Session::dele(int Number)
{
  std::string Body;
  return command(std::to_string(Number), "DELE", Body);
}

Error Pop3Session::uidl(std::vector<Pop3Uid>& Ids)
{
  Ids.clear();
  std::string Body;
  Error E = command("", "UIDL", Body, true);
  if (E.ok() && !parseUidl(Body, Ids)) {
    Ids.clear();
    return {ErrorKind::Protocol, "The server's unique ids could not be read."};
  }
  return E;
}

Error Pop3Session::quit()
{
  if (m_ended)
    return {};
  std::string Body;
  Error E = command("", "QUIT", Body);
  m_ended = true;
  m_quit = E.ok();
  return E;
}

Error send(Transfer& T, const SmtpSend& Mail)
{
  if (T.running())
    return {ErrorKind::Failed, "Another transfer is running on this connection."};
  if (Mail.recipients.empty())
    return {ErrorKind::Failed, "The message has no recipient."};
  if (static_cast<std::int64_t>(Mail.message.size()) > T.limits().maxBytes)
    return {ErrorKind::TooLarge, "The message is larger than allowed."};
  Transfer::Impl& I = T.impl();
  I.reset(T.limits());
  I.setUrl(Mail.server.url);
  curl_easy_setopt(I.easy, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
  account(I, Mail.server);
  const std::string From = "<" + Mail.from + ">";
  curl_easy_setopt(I.easy, CURLOPT_MAIL_FROM, From.c_str());
  std::vector<std::string> To;
  for (const std::string& R : Mail.recipients)
    To.push_back("<" + R + ">");
  curl_slist* Rcpt = I.list(To);
  if (!Rcpt)
    return {ErrorKind::Failed, "The recipients could not be set."};
  curl_easy_setopt(I.easy, CURLOPT_MAIL_RCPT, Rcpt);
  I.upload(Mail.message);
  std::string Ignored;
  return T.run(Ignored);
}

} // namespace lumivox::net
