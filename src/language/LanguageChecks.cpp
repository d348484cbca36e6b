#include "language/LanguageChecks.h"

#include "platform/vcl/SysUtils.h"

#include <cstdio>

namespace lumivox::language {

const char* const kUnexpectedErrorText =
    "Der opstod en uventet fejl i programmet. Fejlens type og placering er registreret. "
    "Kontakt venligst Kavrinta ApS, s\xE5 vi kan rette fejlen hurtigst muligt.";

void appendToErrorLog(const AnsiString& message)
{
  if (std::FILE* log = std::fopen("Errorlog.txt", "ab")) {
    std::fwrite(message.data(), 1, message.size(), log);
    std::fwrite("\r\n", 1, 2, log);
    std::fclose(log);
  }
}

void failCheck(const AnsiString& message)
{
  appendToErrorLog(message);
  throw Exception(kUnexpectedErrorText);
}

} // namespace lumivox::language
