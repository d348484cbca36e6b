#pragma once
#include "platform/vcl/Component.h"

#include <memory>
#include <vector>

class TControl;

// One entry of a control list: a control of the form.
class TControlItem {
public:
  // The control, or null when none was set or the control has been freed
  // since: a list never hands out a control that is gone.
  TControl* Value() const;
  void SetValue(TControl* AValue);

private:
  TControl* FValue = nullptr;
  std::weak_ptr<const int> FAlive; // expires with the control
};

// The controls a settings item enables and disables, in the order they were
// added. The list belongs to its owner; Assign copies another list's entries
// into it and never takes that list over.
class TControlList {
public:
  explicit TControlList(TComponent* AOwner) : FOwner(AOwner) {}
  TControlList(const TControlList&) = delete;
  TControlList& operator=(const TControlList&) = delete;

  TComponent* Owner() const { return FOwner; }

  // Appends an empty entry and returns it; the list owns it.
  TControlItem* Add();
  int Count() const { return static_cast<int>(FItems.size()); }
  // Throws std::out_of_range for an index outside 0 … Count()-1.
  TControlItem* Items(int Index) const;
  void Clear() { FItems.clear(); }
  // Replaces the entries with copies of Source's, in its order.
  void Assign(const TControlList& Source);

private:
  TComponent* FOwner;
  std::vector<std::unique_ptr<TControlItem>> FItems;
};
