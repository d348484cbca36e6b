/*
 * Lets controls raise an event whose handler frees the control itself, and checks that the rest of
 * the user's action does not depend on it. Each case places a control on a new desk, attaches such
 * a handler and then acts through the mouse or the keyboard. The freed flag proves that the
 * handler ran, since a click that missed would otherwise pass unnoticed. A last click elsewhere on
 * the desk shows that input is still served.
 */
#include "Desk.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Grids.h"
#include "platform/vcl/Keys.h"
#include "platform/vcl/MenuWindow.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// A handler may free the control that raised it (a form torn down from its
// own button): the control must not touch itself afterwards, and the desk
// goes on.
TEST(TStandardControls, AHandlerThatFreesItsControlEndsTheUsersActionCleanly)
{
  struct Case {
    const char* what;
    // The flag belongs to the loop that runs the cases, so it can still be read after the control
    // and its handler are gone.
    std::function<void(lumivox::test::Desk&, bool&)> run;
  };
  const Case cases[] = {
      {"check box click",
       [](lumivox::test::Desk& d, bool& freed) {
         auto* c = d.place<TCheckBox>(10, 10, 100, 20);
         // The handler is held by the control it frees, and it still writes through its captured
         // reference after Free. Whatever raises the event must therefore keep the handler alive
         // until it returns.
         c->OnClick = [&freed, c](TObject*) {
           c->Free();
           freed = true;
         };
         d.click(c);
       }},
      {"radio button click",
       [](lumivox::test::Desk& d, bool& freed) {
         auto* c = d.place<TRadioButton>(10, 10, 100, 20);
         c->OnClick = [&freed, c](TObject*) {
           c->Free();
           freed = true;
         };
         d.click(c);
       }},
      {"list box press",
       [](lumivox::test::Desk& d, bool& freed) {
         auto* c = d.place<TListBox>(10, 10, 100, 60);
         c->Items()->Add("a");
         c->OnClick = [&freed, c](TObject*) {
           c->Free();
           freed = true;
         };
         const TPoint P = c->ClientToScreen(TPoint{10, 5});
         d.click(P.X, P.Y);
       }},
      {"combo box choice from its open list",
       [](lumivox::test::Desk& d, bool& freed) {
         auto* c = d.place<TComboBox>(10, 10, 100, 22);
         c->Items()->Add("a");
         c->OnChange = [&freed, c](TObject*) {
           c->Free();
           freed = true;
         };
         // This click opens the list and the next one, 6 pixels below the field, chooses the first
         // item. The control is thus freed while its own list is taking the click.
         d.click(c);
         const TPoint P = c->ClientToScreen(TPoint{10, c->Height() + 6});
         d.click(P.X, P.Y);
       }},
      {"edit typing",
       [](lumivox::test::Desk& d, bool& freed) {
         auto* c = d.place<TEdit>(10, 10, 100, 22);
         c->OnChange = [&freed, c](TObject*) {
           c->Free();
           freed = true;
         };
         c->SetFocus();
         // The change made by "a" frees the edit, so "b" arrives when the control that had the
         // focus no longer exists.
         d.type("ab");
       }},
      {"radio group click",
       [](lumivox::test::Desk& d, bool& freed) {
         auto* c = d.place<TRadioGroup>(10, 10, 150, 80);
         c->Items()->Add("one");
         c->OnClick = [&freed, c](TObject*) {
           c->Free();
           freed = true;
         };
         // The press goes to the item inside the group, while the handler frees the group around
         // it, so the item's own click handling must survive the loss of its parent.
         const TRect R = c->itemRect(0);
         const TPoint P = c->ClientToScreen(TPoint{R.Left + 4, R.Top + 4});
         d.click(P.X, P.Y);
       }},
      {"list view press",
       [](lumivox::test::Desk& d, bool& freed) {
         auto* c = d.place<TListView>(10, 10, 200, 100);
         c->Items()->Add()->SetCaption("a");
         // Raised from within the selection of an item, so the item goes away together with the
         // list that is selecting it.
         c->OnSelectItem = [&freed, c](TObject*, TListItem*, bool) {
           c->Free();
           freed = true;
         };
         const TRect R = c->Items()->Item(0)->DisplayRect();
         const TPoint P = c->ClientToScreen(TPoint{10, R.Top + 2});
         d.click(P.X, P.Y);
       }},
      {"grid press",
       [](lumivox::test::Desk& d, bool& freed) {
         auto* c = d.place<TStringGrid>(10, 10, 300, 200);
         // The bool& lets a handler refuse the cell, so the grid is still waiting for an answer
         // when the handler frees it.
         c->OnSelectCell = [&freed, c](TObject*, int, int, bool&) {
           c->Free();
           freed = true;
         };
         // Cell (2, 2) is clear of the fixed first column and first row that a string grid has by
         // default.
         const TRect R = c->CellRect(2, 2);
         const TPoint P = c->ClientToScreen(TPoint{R.Left + 3, R.Top + 3});
         d.click(P.X, P.Y);
       }},
      {"menu command frees its menu",
       [](lumivox::test::Desk& d, bool& freed) {
         // The form owns the menu and the menu owns the item, so freeing the menu also destroys
         // the item whose click is being handled.
         auto* m = new TPopupMenu(&d.form());
         auto* item = new TMenuItem(m);
         item->Caption = "Go";
         m->Items()->Add(item);
         item->OnClick = [&freed, m](TObject*) {
           m->Free();
           freed = true;
         };
         m->Popup(100, 100);
         d.click(m->window()->row(item));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    lumivox::test::Desk desk;
    bool freed = false;
    c.run(desk, freed);
    EXPECT_TRUE(freed);
    desk.click(400, 400); // the loop goes on
  }
}

} // namespace
