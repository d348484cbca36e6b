#pragma once
#include "controls/IniFileItem.h"

#include <vector>

// A text setting, stored as it is. A value read is cut to 2047 characters.
class TStringIniFileItem : public TIniFileItem {
public:
  explicit TStringIniFileItem(TComponent* AOwner) : TIniFileItem(AOwner) {}

  // The design default until the first Load or SetValue, the current value
  // from then on.
  AnsiString Default;

  void Load() override;
  void Save() override;
  // Changes the value in memory only; the old value goes to the history, even
  // when the two are equal.
  void SetValue(const AnsiString& Value);

  // The values before each SetValue since the last Load or Save, newest last.
  const std::vector<AnsiString>& History() const { return FHistory; }

private:
  std::vector<AnsiString> FHistory;
};
