#include "controls/StringIniFileItem.h"

#include "platform/vcl/IniFiles.h"

// The checks report the file and lines they have always reported, so that
// reports from different versions of the program can be compared.
void TStringIniFileItem::Load()
{
  TIniFile& File = checkedIniFile("StringIniFileItem.cpp", 24);
  SetValue(File.ReadString(IniGroup, IniName, Default));
  FHistory.clear();
}

void TStringIniFileItem::Save()
{
  TIniFile& File = checkedIniFile("StringIniFileItem.cpp", 30);
  File.WriteString(IniGroup, IniName, Default);
  FHistory.clear();
}

void TStringIniFileItem::SetValue(const AnsiString& Value)
{
  FHistory.push_back(Default);
  Default = Value;
}
