#pragma once
#include "platform/vcl/TntExtCtrls.h"

class TIntIniFileItem;

// A radio group bound to an integer setting: the checked button's index goes
// to ConfigItem in memory (SetValue, never Save), and Init checks the button
// the setting names. A group without ConfigItem is a fault of the program.
class TUCRadioGroup : public TTntRadioGroup {
public:
  explicit TUCRadioGroup(TComponent* AOwner) : TTntRadioGroup(AOwner) {}

  TIntIniFileItem* ConfigItem = nullptr; // not owned

  // Hands ItemIndex to ConfigItem after the group's own click; once per
  // click, also when checking a button runs a click of its own inside it.
  void Click() override;
  // Checks the button whose index is ConfigItem's value; a value that names
  // no button leaves the group as it is.
  void Init();

private:
  int m_clicks = 0; // Click calls so far, to tell a nested one
};
