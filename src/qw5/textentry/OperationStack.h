#pragma once
#include "platform/vcl/Strings.h"

#include <cstddef>
#include <vector>

namespace lumivox::qw5 {
// The text control a deletion was taken from: its undo puts the text back
// there, never into another control that happens to be on screen.
enum class UndoControl { Editor, Input };
} // namespace lumivox::qw5

// One deletion that can be taken back. The text started at End minus its
// length; Caret is where the caret stood before the deletion.
struct Operation {
  int End = 0;
  int Caret = 0;
  AnsiString Kind; // "DELETE"; empty in the record of an empty history
  AnsiString Text;
  lumivox::qw5::UndoControl Control = lumivox::qw5::UndoControl::Editor;
};

// The undo history of text deletions, newest last. It has no bound and is
// never emptied by loading a text or a layout; it shrinks only by Pop.
class OperationStack {
public:
  void Push(int End, int Caret, const AnsiString& Kind, const AnsiString& Text,
            lumivox::qw5::UndoControl Control = lumivox::qw5::UndoControl::Editor);
  // The newest record, removed; the empty record when there is none.
  Operation Pop();
  std::size_t size() const { return m_records.size(); }
  bool empty() const { return m_records.empty(); }

private:
  std::vector<Operation> m_records;
};
