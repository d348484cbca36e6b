/*
 * Pairs each control pointer with a weak life token, so the entry of a freed control still counts
 * but answers null.
 */
#include "controls/ControlList.h"

#include "platform/vcl/Control.h"

TControl* TControlItem::Value() const
{
  return FAlive.expired() ? nullptr : FValue;
}

void TControlItem::SetValue(TControl* AValue)
{
  FValue = AValue;
  FAlive = AValue ? AValue->lifeToken() : std::weak_ptr<const int>();
}

TControlItem* TControlList::Add()
{
  FItems.push_back(std::make_unique<TControlItem>());
  return FItems.back().get();
}

TControlItem* TControlList::Items(int Index) const
{
  // A negative index becomes a huge unsigned one, so at() throws for it too.
  return FItems.at(static_cast<std::size_t>(Index)).get();
}

void TControlList::Assign(const TControlList& Source)
{
  if (&Source == this)
    return; // clearing first would empty the list it copies from
  FItems.clear();
  // A dead entry is copied as an empty one, which keeps the positions.
  for (const auto& Item : Source.FItems)
    Add()->SetValue(Item->Value());
}
