#include "controls/UCRadioGroup.h"

#include "controls/IntIniFileItem.h"
#include "platform/vcl/Assert.h"

// The checks report the file and lines they have always reported, so that
// reports from different versions of the program can be compared.
void TUCRadioGroup::Click()
{
  if (!ConfigItem)
    lumivox::assertionFailed("fitem", "UCRadioGroup.cpp", 24);
  const auto Life = lifeToken();
  const int ThisClick = ++m_clicks;
  TTntRadioGroup::Click();
  if (Life.expired())
    return; // an OnClick handler freed the group
  if (m_clicks != ThisClick)
    return; // the click of the button checked inside this one passed the index on
  ConfigItem->SetValue(ItemIndex());
}

void TUCRadioGroup::Init()
{
  if (!ConfigItem)
    lumivox::assertionFailed("fitem", "UCRadioGroup.cpp", 29);
  const int Value = ConfigItem->Default;
  if (Value >= 0 && Value < Items()->Count())
    SetItemIndex(Value);
}
