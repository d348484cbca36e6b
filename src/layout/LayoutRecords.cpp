/*
 * Converts state titles between wide and 8-bit text, compares two layouts field by field, and
 * tests state indexes and names button positions for the checks made elsewhere.
 */
#include "layout/LayoutRecords.h"

#include "layout/LumiLayout.h"
#include "platform/os/CodePage.h"

AnsiString Tstate::titleAnsi() const
{
  return lumivox::wideToAnsi(Title);
}

void Tstate::setTitleAnsi(const AnsiString& Value)
{
  Title = lumivox::ansiToWide(Value);
}

bool Tprogram::sameLayout(const Tprogram& Other) const
{
  return Mode == Other.Mode && Predictor == Other.Predictor && States == Other.States &&
         Layouts == Other.Layouts && Language == Other.Language && StartState == Other.StartState &&
         Version == Other.Version && Modified == Other.Modified;
}

bool IsValidStateIndex(const Tprogram& Layout, int Index)
{
  return Index == -1 || Layout.States.find(Index) != Layout.States.end();
}

AnsiString ButtonIndexToString(int Index)
{
  if (Index < 0 || Index > 11)
    return AnsiString();
  AnsiString name;
  // Letter from the column, digit from the row: index 6 gives 6 % 4 = 2 and 6 / 4 = 1, so "C2".
  name += static_cast<char>('A' + Index % 4);
  name += static_cast<char>('1' + Index / 4);
  return name;
}
