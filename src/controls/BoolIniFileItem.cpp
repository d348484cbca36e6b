#include "controls/BoolIniFileItem.h"

#include "platform/vcl/Assert.h"
#include "platform/vcl/Control.h"
#include "platform/vcl/IniFiles.h"

TBoolIniFileItem::TBoolIniFileItem(TComponent* AOwner)
    : TIniFileItem(AOwner), FWhenTrueDisable(std::make_unique<TControlList>(this)),
      FWhenFalseDisable(std::make_unique<TControlList>(this)),
      FAssociatedComponents(std::make_unique<TControlList>(this))
{
}

TBoolIniFileItem::~TBoolIniFileItem() = default;

// The checks report the file and lines they have always reported, so that
// reports from different versions of the program can be compared.
void TBoolIniFileItem::Load()
{
  TIniFile& File = checkedIniFile("BoolIniFileItem.cpp", 34);
  SetValue(File.ReadBool(IniGroup, IniName, Default));
  FHistory.clear();
  if (FAssociatedComponents->Count() != 0)
    lumivox::assertionFailed("AssociatedComponents->Count==0", "BoolIniFileItem.cpp", 37);
}

void TBoolIniFileItem::Save()
{
  TIniFile& File = checkedIniFile("BoolIniFileItem.cpp", 41);
  File.WriteBool(IniGroup, IniName, Default);
  FHistory.clear();
}

void TBoolIniFileItem::SetValue(bool Value)
{
  if (Value != Default) {
    FHistory.push_back(Default);
    Default = Value;
    Broadcast_Updated();
  }
  applyEnabling();
}

void TBoolIniFileItem::Broadcast_Updated()
{
  for (int I = 0; I < FAssociatedComponents->Count(); ++I)
    if (TControl* C = FAssociatedComponents->Items(I)->Value())
      C->Invalidate();
}

void TBoolIniFileItem::applyEnabling()
{
  // Indexes, not iterators: enabling a control runs its notifications, and a
  // list changed from one of them must not leave a dangling iterator here.
  for (int I = 0; I < FWhenFalseDisable->Count(); ++I)
    if (TControl* C = FWhenFalseDisable->Items(I)->Value())
      C->SetEnabled(Default);
  for (int I = 0; I < FWhenTrueDisable->Count(); ++I)
    if (TControl* C = FWhenTrueDisable->Items(I)->Value())
      C->SetEnabled(!Default);
}
