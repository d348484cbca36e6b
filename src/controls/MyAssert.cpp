#include "controls/MyAssert.h"

#include "platform/vcl/SysUtils.h"

#include <fstream>

namespace lumivox {
const char* const kMyAssertText =
    "Der opstod en uventet fejl i programmet. Fejlens type og placering er registreret. "
    "Kontakt venligst Kavrinta ApS, s\xE5 vi kan rette fejlen hurtigst muligt.";
} // namespace lumivox

void MyAssert(bool Condition, const AnsiString& Message)
{
  if (Condition)
    return;
  try {
    std::ofstream Log("Errorlog.txt", std::ios::binary | std::ios::app);
    if (Log)
      Log << Message << "\r\n";
  } catch (...) {
    // The check is raised below in every case; only the line is lost.
  }
  throw Exception(lumivox::kMyAssertText);
}
