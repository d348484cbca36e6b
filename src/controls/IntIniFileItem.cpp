#include "controls/IntIniFileItem.h"

#include "platform/vcl/IniFiles.h"

#include <algorithm>

// The checks report the file and lines they have always reported, so that
// reports from different versions of the program can be compared.
void TIntIniFileItem::Load()
{
  TIniFile& File = checkedIniFile("IntIniFileItem.cpp", 24);
  SetValue(File.ReadInteger(IniGroup, IniName, Default));
  FHistory.clear();
}

void TIntIniFileItem::Save()
{
  TIniFile& File = checkedIniFile("IntIniFileItem.cpp", 30);
  File.WriteInteger(IniGroup, IniName, Default);
  FHistory.clear();
}

void TIntIniFileItem::SetValue(int Value)
{
  FHistory.push_back(Default);
  Default = std::clamp(Value, MinValue, MaxValue);
}
