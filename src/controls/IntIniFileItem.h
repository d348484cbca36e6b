#pragma once
#include "controls/IniFileItem.h"

#include <limits>
#include <vector>

// An integer setting, stored in decimal. A stored text is read as decimal, or
// as hexadecimal after "0x"; text that is no number keeps the current value.
class TIntIniFileItem : public TIniFileItem {
public:
  explicit TIntIniFileItem(TComponent* AOwner) : TIniFileItem(AOwner) {}

  // The design default until the first Load or SetValue, the current value
  // from then on.
  int Default = 0;
  // The range the value is held to by Load and SetValue; any int unless the
  // owner narrows it.
  int MinValue = std::numeric_limits<int>::min();
  int MaxValue = std::numeric_limits<int>::max();

  void Load() override;
  void Save() override;
  // Changes the value in memory only, held to MinValue..MaxValue; the old
  // value goes to the history, even when the two are equal.
  void SetValue(int Value);

  // The values before each SetValue since the last Load or Save, newest last.
  const std::vector<int>& History() const { return FHistory; }

private:
  std::vector<int> FHistory;
};
