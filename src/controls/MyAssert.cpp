/*
 * Writes the detail to the log before throwing, so it is already recorded when the exception,
 * which carries only the fixed text, leaves the function.
 */
#include "controls/MyAssert.h"

#include "platform/os/LogFile.h"
#include "platform/vcl/SysUtils.h"

namespace lumivox {
const char* const kMyAssertText =
    "Der opstod en uventet fejl i programmet. Fejlens type og placering er registreret. "
    "Kontakt venligst Kavrinta ApS, s\xE5 vi kan rette fejlen hurtigst muligt.";
} // namespace lumivox

void MyAssert(bool Condition, const AnsiString& Message)
{
  if (Condition)
    return;
  lumivox::LogFile::appendLine("Errorlog.txt", Message);
  throw Exception(lumivox::kMyAssertText);
}
