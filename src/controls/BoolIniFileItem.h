#pragma once
#include "controls/ControlList.h"
#include "controls/IniFileItem.h"

#include <memory>
#include <vector>

// A yes/no setting, stored as 1 or 0 (any stored integer but 0 reads as
// true). It also enables and disables controls of its form: every SetValue,
// and so every Load, enables the controls of WhenFalseDisable while the value
// is true and disables them while it is false, then does the reverse for
// WhenTrueDisable; a control in both lists follows WhenTrueDisable.
class TBoolIniFileItem : public TIniFileItem {
public:
  explicit TBoolIniFileItem(TComponent* AOwner);
  ~TBoolIniFileItem() override;

  // The design default until the first Load or SetValue, the current value
  // from then on.
  bool Default = false;

  void Load() override;
  void Save() override;
  // Changes the value in memory only. A different value goes to the history
  // and the associated controls repaint; the enabling of both lists is applied
  // either way.
  void SetValue(bool Value);

  // The values before each change since the last Load or Save, newest last.
  const std::vector<bool>& History() const { return FHistory; }

  // The item's own lists; the setters copy the entries of the list given.
  TControlList* WhenTrueDisable() const { return FWhenTrueDisable.get(); }
  void setwhentrue(const TControlList& Value) { FWhenTrueDisable->Assign(Value); }
  TControlList* WhenFalseDisable() const { return FWhenFalseDisable.get(); }
  void setwhenfalse(const TControlList& Value) { FWhenFalseDisable->Assign(Value); }
  // Controls that repaint when the value changes; empty unless code fills it,
  // and it must be empty when the item loads.
  TControlList* AssociatedComponents() const { return FAssociatedComponents.get(); }

  // Asks every associated control to repaint.
  void Broadcast_Updated();

private:
  void applyEnabling();

  std::vector<bool> FHistory;
  std::unique_ptr<TControlList> FWhenTrueDisable;
  std::unique_ptr<TControlList> FWhenFalseDisable;
  std::unique_ptr<TControlList> FAssociatedComponents;
};
