/*
 * Checks who frees whom: an owner destroys its components in reverse order of creation, and a
 * windowed control destroys its children even when another component owns them. Witness and
 * WitnessControl write their names to a log as they are destroyed, so the order of its entries is
 * the order of destruction.
 */
#include "platform/vcl/Component.h"

#include "Desk.h"
#include "platform/vcl/Control.h"
#include "platform/vcl/WinControl.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A component that says when it goes.
class Witness : public TComponent {
public:
  Witness(TComponent* AOwner, std::vector<std::string>& Log, std::string AName)
      : TComponent(AOwner), FLog(Log)
  {
    Name = std::move(AName);
  }
  // Name belongs to the base class, which is still whole while this body runs.
  ~Witness() override { FLog.push_back(Name); }

private:
  // Held by reference, so the log must outlive the component.
  std::vector<std::string>& FLog;
};

class WitnessControl : public TGraphicControl {
public:
  WitnessControl(TComponent* AOwner, std::vector<std::string>& Log, std::string AName)
      : TGraphicControl(AOwner), FLog(Log)
  {
    Name = std::move(AName);
  }
  ~WitnessControl() override { FLog.push_back(Name); }

private:
  std::vector<std::string>& FLog;
};

} // namespace

TEST(TComponent, AnOwnerFreesWhatItOwnsLastCreatedFirst)
{
  std::vector<std::string> Log;
  auto* Owner = new TComponent(nullptr);
  new Witness(Owner, Log, "first");
  auto* Second = new Witness(Owner, Log, "second");
  new Witness(Second, Log, "grandchild");
  new Witness(Owner, Log, "third");
  // The grandchild is owned by Second and does not count here.
  ASSERT_EQ(Owner->ComponentCount(), 3);
  Owner->Free();
  // A component's own destructor runs before what it owns goes.
  EXPECT_EQ(Log, (std::vector<std::string>{"third", "second", "grandchild", "first"}));
}

TEST(TComponent, AComponentFreedEarlyLeavesItsOwner)
{
  std::vector<std::string> Log;
  auto* Owner = new TComponent(nullptr);
  auto* A = new Witness(Owner, Log, "a");
  auto* B = new Witness(Owner, Log, "b");
  new Witness(Owner, Log, "c");
  B->Free();
  ASSERT_EQ(Owner->ComponentCount(), 2);
  EXPECT_EQ(Owner->Components(0), A);
  // The search ignores case: "C" finds the component named "c".
  EXPECT_EQ(Owner->FindComponent("C")->Name, "c");
  EXPECT_EQ(Owner->FindComponent("b"), nullptr);
  Owner->Free();
  EXPECT_EQ(Log, (std::vector<std::string>{"b", "c", "a"}));
}

TEST(TWinControl, FreesItsChildrenFirstWhoeverOwnsThem)
{
  std::vector<std::string> Log;
  lumivox::test::Desk desk;
  auto* Owner = new TComponent(nullptr);
  auto* Panel = desk.place<TWinControl>(0, 0, 100, 100);
  auto* Child = new WitnessControl(Owner, Log, "child");
  Child->SetParent(Panel);
  auto* Other = new WitnessControl(Panel, Log, "other");
  Other->SetParent(Panel);
  Panel->Free();
  // The child added last goes first. That Child belongs to Owner does not spare it, and it leaves
  // Owner's list too, so Owner->Free() below does not free it twice.
  EXPECT_EQ(Log, (std::vector<std::string>{"other", "child"}));
  EXPECT_EQ(Owner->ComponentCount(), 0);
  Owner->Free();
}

TEST(TControl, FreeingAControlTakesItOutOfItsParent)
{
  lumivox::test::Desk desk;
  auto* Panel = desk.place<TWinControl>(0, 0, 100, 100);
  auto* A = desk.place<TGraphicControl>(*Panel, 0, 0, 10, 10);
  auto* B = desk.place<TGraphicControl>(*Panel, 10, 0, 10, 10);
  A->Free();
  // The freed control has left the list, so the one after it moves down to index 0.
  ASSERT_EQ(Panel->ControlCount(), 1);
  EXPECT_EQ(Panel->Controls(0), B);
}
