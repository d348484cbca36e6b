#pragma once
#include "platform/vcl/Strings.h"

class TKqRichEdit;

// The rich edit's lines as a document file: loading reads rich text (plain
// text when the file is not rich text), saving writes rich text in the
// editor's font, the whole file or nothing. File names are 8-bit paths in
// the code page in force, relative to the current folder, with "\" or "/".
class TRichEditLines {
public:
  explicit TRichEditLines(TKqRichEdit& Edit) : m_edit(Edit) {}

  // Empties the editor.
  void Clear();
  // Throws EFOpenError when the file cannot be read; the text stays then.
  void LoadFromFile(const AnsiString& FileName);
  // Throws EInOutError when the file cannot be written; an old file stays whole.
  void SaveToFile(const AnsiString& FileName) const;

private:
  TKqRichEdit& m_edit;
};
