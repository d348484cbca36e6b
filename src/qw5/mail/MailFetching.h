#pragma once
#include "qw5/mail/MailSending.h"

#include <functional>

namespace lumivox::net {
class Pop3Session;
}

// Fetching the waiting mail from the POP3 server into the inbox.
namespace lumivox::qw5 {

struct FetchContext {
  MailSettings Settings;
  // The POP3 port is no setting; tests point it at their own server.
  int Pop3Port = 110;
  DialUp Dial = noDialUp();
  TellUser ShowMessage; // dwelled away
  std::function<void(const AnsiString& Status)> SetStatus;
  PickLanguage Pick;
  // The progress bar: its range, then one step per message.
  std::function<void(int Count)> SetBarMax;
  std::function<void()> StepBar;
};

// Connects, stores every waiting message in the server's order as the next
// inbox messages and deletes each on the server once both its files are
// written. A message that cannot be read is told about and left on the
// server, and the fetching goes on. A session lost on the way (a refused
// deletion ends it too) is taken up once in a new one when the server gives
// unique ids: the messages already stored are deleted there, not fetched
// again; the one being fetched, or the one the server would not delete,
// stays on the server; and the rest comes. Without the ids, or a second
// time, it ends the fetching.
void DownloadAllMail(FetchContext& Context);

// Message Number of the server stored as inbox message N, then deleted on the
// server. False when the retrieval or the store failed; Stored tells whether
// N was used.
bool RetrieveMail(net::Pop3Session& Session, int Number, int N, FetchContext& Context,
                  bool& Stored);

// The fetching window's work: the settings checked, dialling when asked,
// DownloadAllMail and the hang-up. The window closes after it, however it
// ended.
void FetchFromWindow(FetchContext& Context);

// Events 22 and 55: what the main window hands over for them.
struct FetchingContext {
  std::function<WideString(int Number, const WideString& Default)> Translate;
  std::function<bool(const WideString& Question)> AskYesNo;
  std::function<bool()> UseDialup;
  // Shows the fetching window modally.
  std::function<void()> ShowFetchWindow;
};

} // namespace lumivox::qw5
