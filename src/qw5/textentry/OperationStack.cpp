/*
 * Appends deletion records and returns them newest first.
 */
#include "qw5/textentry/OperationStack.h"

void OperationStack::Push(int End, int Caret, const AnsiString& Kind, const AnsiString& Text,
                          lumivox::qw5::UndoControl Control)
{
  m_records.push_back(Operation{End, Caret, Kind, Text, Control});
}

Operation OperationStack::Pop()
{
  // The empty Kind makes operationUndo return without changing text.
  if (m_records.empty())
    return Operation();
  // Moved out first, as pop_back destroys the element.
  Operation Newest = std::move(m_records.back());
  m_records.pop_back();
  return Newest;
}
