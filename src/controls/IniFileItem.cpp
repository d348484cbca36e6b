/*
 * Hands Load and Save their file object after checking both pointers that lead to it.
 */
#include "controls/IniFileItem.h"

#include "controls/KqIniFile.h"
#include "platform/vcl/Assert.h"

TIniFile& TIniFileItem::checkedIniFile(const char* File, int Line) const
{
  if (!IniFile || !IniFile->IniFile())
    lumivox::assertionFailed("IniFile->IniFile", File, Line);
  return *IniFile->IniFile();
}
