/*
 * Checks that the undo history returns records newest first with all their fields, and that
 * popping an empty one gives a blank record instead of failing.
 */
#include "qw5/textentry/OperationStack.h"

#include <gtest/gtest.h>

using lumivox::qw5::UndoControl;

TEST(OperationStack, PopGivesTheNewestRecordAndTheEmptyOneWhenNothingIsLeft)
{
  OperationStack Stack;
  // Names no control, so the record must come back with the default, UndoControl::Editor, as
  // checked below.
  Stack.Push(3, 3, "DELETE", "c");
  Stack.Push(9, 5, "DELETE", "word ", UndoControl::Input);
  EXPECT_EQ(Stack.size(), 2u);

  const Operation Newest = Stack.Pop();
  EXPECT_EQ(Newest.End, 9);
  EXPECT_EQ(Newest.Caret, 5);
  EXPECT_EQ(Newest.Kind, "DELETE");
  EXPECT_EQ(Newest.Text, "word ");
  EXPECT_EQ(Newest.Control, UndoControl::Input);

  const Operation Older = Stack.Pop();
  EXPECT_EQ(Older.Text, "c");
  EXPECT_EQ(Older.Control, UndoControl::Editor);

  for (int n = 0; n < 2; ++n) { // an empty history stays empty
    const Operation None = Stack.Pop();
    EXPECT_EQ(None.End, 0);
    EXPECT_EQ(None.Caret, 0);
    EXPECT_EQ(None.Kind, "");
    EXPECT_EQ(None.Text, "");
    EXPECT_TRUE(Stack.empty());
  }
}
