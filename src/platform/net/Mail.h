#pragma once
#include "platform/net/Transfer.h"

#include <cstdint>
#include <string>
#include <vector>

namespace lumivox::net {

// A mail server and the account on it. The password goes to the server and
// nowhere else: no error message or log line holds it.
struct MailServer {
  std::string url; // "pop3://host:port", "pop3s://...", "smtp://host:port", "smtps://..."
  std::string user;
  std::string password;
  bool requireTls = false; // on a plain address: STARTTLS or fail
};

struct Pop3Entry {
  int number = 0;
  std::int64_t size = 0;
};

// A message's unique id, which stays the same across sessions.
struct Pop3Uid {
  int number = 0;
  std::string uid;
};

// One POP3 session on one connection. Deletions take effect when the session
// ends with a goodbye: quit(), or the one libcurl sends as it closes the
// connection after a refused command (which ends the session). A connection
// that breaks, or the object going without quit(), drops them.
class Pop3Session {
public:
  explicit Pop3Session(MailServer server, Limits limits = {});
  Pop3Session(MailServer server, Limits limits, Clock& clock);
  ~Pop3Session();
  Pop3Session(const Pop3Session&) = delete;
  Pop3Session& operator=(const Pop3Session&) = delete;

  // The running command; cancel() on it ends the session.
  Transfer& transfer() { return m_transfer; }

  Error list(std::vector<Pop3Entry>& entries);
  Error retr(int number, std::string& message);
  Error dele(int number);
  // The unique ids (UIDL). A server without them refuses, which ends the
  // session.
  Error uidl(std::vector<Pop3Uid>& ids);
  // True once the session cannot take another command.
  bool ended() const { return m_ended; }
  // Ends the session; the server's +OK here is what makes the deletions stick.
  Error quit();

private:
  // A request with a reply of many lines (ManyLines) reads it as a body.
  Error command(const std::string& path, const char* request, std::string& body,
                bool manyLines = false);

  MailServer m_server;
  Transfer m_transfer;
  bool m_started = false;
  bool m_ended = false;
  bool m_quit = false;
};

// One message handed to an SMTP server: all recipients are taken, or it fails.
struct SmtpSend {
  MailServer server;
  std::string from;                    // address only, "a@example.org"
  std::vector<std::string> recipients; // addresses only
  std::string message;                 // the whole message, CRLF line ends
};

Error send(Transfer& transfer, const SmtpSend& mail);

} // namespace lumivox::net
