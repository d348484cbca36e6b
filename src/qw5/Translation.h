#pragma once
#include "layout/QwDefs.h"
#include "platform/vcl/Strings.h"

#include <vector>

class TWinControl;

// The numbered user-interface texts of the main window, one table file per
// layout language: "locale/<language>.txt" beside the program, UTF-16 text in
// which the n-th non-empty line, less its first four characters, is text n.
// Every caller passes the number with its English text, which stands in when
// no table holds that number.
class MyTranslation {
public:
  MyTranslation() = default;

  // Reads the table of the language. A language without a table file keeps
  // the texts read before, so its screens go on in the last language loaded.
  // Parent is accepted for the callers' sake; nothing is placed on it.
  void Load(Tlayoutlanguage Language, TWinControl* Parent = nullptr);
  // Text n (from 1), or Default when the table has fewer texts.
  WideString Get(int n, const WideString& Default) const;

  // Lines of the last table read, empty ones included.
  int count() const { return m_count; }
  int textCount() const { return static_cast<int>(m_texts.size()); }

private:
  int m_count = 0;
  std::vector<WideString> m_texts;
};

extern MyTranslation TheTranslation;

// The user-interface language as a layout language number; 0 (Danish) until
// a layout is loaded.
extern std::uint8_t UILanguage;
void SetTextLanguage(std::uint8_t Language);
// The Danish text for language 0, the Japanese for 2, the English otherwise.
AnsiString PickText(const AnsiString& Danish, const AnsiString& English,
                    const AnsiString& Japanese);
