/*
 * Drives a dial-up connection through a table of service functions, any of which may be absent.
 * SetService picks the phone-book entry, Dial connects it and HangUp ends it, while the connected,
 * dialled and own flags they share decide whether a hang-up reaches the service. dialUpThrough
 * packs this order into the pair of callbacks the mail uses.
 */
#include "qw5/mail/DialUp.h"

#include "platform/vcl/SysUtils.h"

namespace lumivox::qw5 {

RasFunctions notInstalledRas()
{
  return {};
}

TmsRas::TmsRas(RasFunctions Functions, std::function<void(const AnsiString&)> ErrorBox)
    : m_functions(std::move(Functions)), m_errorBox(std::move(ErrorBox))
{
  // SetService refuses a name while m_entries is empty, so the list must be filled here once
  // before it can be read again there.
  if (m_functions.EnumEntries)
    m_entries = m_functions.EnumEntries();
}

void TmsRas::SetService(const AnsiString& Name)
{
  if (Name.empty()) {
    m_service.clear();
    return;
  }
  if (!GetInstalled()) {
    m_errorBox("TmsRas component was unable to detect\rRAS on your system.");
    return;
  }
  if (m_connected) {
    m_errorBox("This property can be set only before\restablishing the connection");
    return;
  }
  m_entries = m_functions.EnumEntries ? m_functions.EnumEntries() : std::vector<AnsiString>();
  for (const AnsiString& Entry : m_entries)
    if (AnsiLowerCase(Entry) == AnsiLowerCase(Name)) {
      m_service = Name;
      return;
    }
  m_errorBox("Invalid service name");
  m_service.clear();
}

void TmsRas::Dial()
{
  if (m_service.empty()) {
    // Nothing to dial: the connection there is taken as it is.
    m_connected = true;
    m_own = false;
    return;
  }
  if (!m_functions.Dial)
    return;
  // Both flags are set before the call, because HangUp below passes a failed dial on to the
  // service only when both are true.
  m_own = true;
  m_dialled = true;
  int Code = 0;
  const DialResult R = m_functions.Dial(m_service, Code);
  if (R == DialResult::Connected) {
    m_connected = true;
    return;
  }
  // Hung up before it is told: a half-made connection must not stay.
  HangUp();
  switch (R) {
  case DialResult::TimedOut:
    throw EmsRASError("Operation timed out", 0);
  case DialResult::Cancelled:
    throw EmsRASError("Operation has been canceled", 0);
  default:
    throw EmsRASError("Dialling failed (" + std::to_string(Code) + ")", Code);
  }
}

void TmsRas::SetOwnConnection(bool Own)
{
  if (!m_dialled && !m_connected) {
    m_errorBox("You can set this property only after\rcalling Dail method.");
    return;
  }
  m_own = Own;
}

void TmsRas::HangUp()
{
  if (!m_functions.HangUp)
    return;
  // A connection that Dial merely found standing is not cut; just the flags are reset.
  if (m_own && m_dialled)
    m_functions.HangUp();
  m_connected = false;
  m_dialled = false;
}

DialUp dialUpThrough(std::shared_ptr<TmsRas> Ras)
{
  // An empty text means the dial raised no error. Both callbacks hold Ras, which keeps it alive as
  // long as either exists.
  return {[Ras](const AnsiString& Entry) {
            Ras->SetService(Entry);
            try {
              Ras->Dial();
            } catch (const EmsRASError& E) {
              return AnsiString(E.what());
            }
            return AnsiString();
          },
          [Ras] {
            Ras->SetOwnConnection(true);
            Ras->HangUp();
          }};
}

} // namespace lumivox::qw5
