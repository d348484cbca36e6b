/*
 * Sends a failed check's details to the log file and throws an exception carrying only a fixed
 * user text.
 */
#include "language/LanguageChecks.h"

#include "platform/os/LogFile.h"
#include "platform/vcl/SysUtils.h"

namespace lumivox::language {

const char* const kUnexpectedErrorText =
    "Der opstod en uventet fejl i programmet. Fejlens type og placering er registreret. "
    "Kontakt venligst Kavrinta ApS, s\xE5 vi kan rette fejlen hurtigst muligt.";

void appendToErrorLog(const AnsiString& message)
{
  LogFile::appendLine("Errorlog.txt", message);
}

void failCheck(const AnsiString& message)
{
  // Logged before the throw, because the exception does not carry the message.
  appendToErrorLog(message);
  throw Exception(kUnexpectedErrorText);
}

} // namespace lumivox::language
