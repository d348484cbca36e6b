#pragma once
#include "platform/os/Exception.h"
#include "platform/vcl/Strings.h"
#include "qw5/mail/MailSending.h"

#include <functional>
#include <memory>
#include <vector>

// The dial-up connection to the Internet. Linux has no dial-up service of its
// own: the service is a table of functions, none of them there by default.
namespace lumivox::qw5 {

// What a dial ended with.
enum class DialResult { Connected, Failed, TimedOut, Cancelled };

// The dial-up service. A function that is not there skips its part, as a
// service without it would.
struct RasFunctions {
  // The names of the phone-book entries.
  std::function<std::vector<AnsiString>()> EnumEntries;
  // Dials the entry and returns once it stands or failed; Code says why.
  std::function<DialResult(const AnsiString& Entry, int& Code)> Dial;
  // Ends the connection Dial made.
  std::function<void()> HangUp;
};

// No dial-up service is installed.
RasFunctions notInstalledRas();

class EmsRASError : public Exception {
public:
  EmsRASError(const AnsiString& Message, int Code) : Exception(Message), ErrorCode(Code) {}
  int ErrorCode;
};

class TmsRas {
public:
  // ErrorBox shows the service's error messages (an OK box).
  TmsRas(RasFunctions Functions, std::function<void(const AnsiString&)> ErrorBox);

  const AnsiString& Service() const { return m_service; }
  // Takes the entry to dial, when the service has it; tells otherwise.
  void SetService(const AnsiString& Name);
  // Dials Service; nothing when it is empty. Throws EmsRASError, having hung
  // up whatever the failed dial left standing.
  void Dial();
  void SetOwnConnection(bool Own);
  void HangUp();
  bool GetInstalled() const { return !m_entries.empty(); }

private:
  RasFunctions m_functions;
  std::function<void(const AnsiString&)> m_errorBox;
  std::vector<AnsiString> m_entries;
  AnsiString m_service;
  bool m_connected = false;
  bool m_dialled = false; // a dial handed to the service, not yet hung up
  bool m_own = false;
};

// The mail's dial-up through Ras: the entry set and dialled, an error told
// as the reason; the hang-up of the connection it made.
DialUp dialUpThrough(std::shared_ptr<TmsRas> Ras);

} // namespace lumivox::qw5
