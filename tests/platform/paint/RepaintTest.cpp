/*
 * Puts each change to a form on a fresh desk with two edits and a button, and checks that the form
 * then asks to be painted. The first edit takes the focus and one round of the loop serves the
 * requests of the setup. The change follows, and needsPaint is read with no round in between,
 * since a round could serve the request.
 */
#include "Desk.h"
#include "platform/vcl/StdCtrls.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

TEST(Repaint, WhatChangesTheLookOfTheFormAsksForARepaint)
{
  // The loop repaints a form only when asked: each of these changes what
  // the screen must show, so each asks.
  struct Case {
    const char* what;
    std::function<void(lumivox::test::Desk&, TEdit&, TEdit&, TButton*&)> change;
  };
  const Case cases[] = {
      {"a control is freed",
       [](lumivox::test::Desk&, TEdit&, TEdit&, TButton*& B) {
         delete B;
         B = nullptr;
       }},
      {"the focus moves to another edit",
       [](lumivox::test::Desk&, TEdit&, TEdit& Second, TButton*&) { Second.SetFocus(); }},
      {"another form becomes the active one",
       [](lumivox::test::Desk& D, TEdit&, TEdit&, TButton*&) {
         auto* Other = new TForm(&D.app());
         Other->SetBounds(600, 400, 100, 100);
         Other->Show();
         D.app().runRound();
         // Were the new form not active by now, focusing the first form would be no change of the
         // active form.
         ASSERT_TRUE(Other->Active());
         D.form().SetFocus();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    lumivox::test::Desk desk;
    auto* First = desk.place<TEdit>(10, 10, 200, 24);
    auto* Second = desk.place<TEdit>(10, 50, 200, 24);
    auto* Button = desk.place<TButton>(10, 90, 100, 30);
    First->SetFocus();
    desk.app().runRound();
    // A request left over from the setup would let the last check pass whatever the change did.
    ASSERT_FALSE(desk.form().needsPaint());
    c.change(desk, *First, *Second, Button);
    EXPECT_TRUE(desk.form().needsPaint());
  }
}

} // namespace
