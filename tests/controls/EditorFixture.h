#pragma once
#include "language/KqLanguage.h"
#include "platform/os/CodePage.h"
#include "platform/vcl/Assert.h"
#include "support/Desk.h"
#include "support/TempDir.h"
#include "support/ThrowingAssertions.h"

#include <stdexcept>
#include <string>

namespace lumivox::test {

// The words the editors' tests know: a factory dictionary in a fresh folder,
// which is also the current folder (the error log goes there).
inline const char* const kEditorWords =
    "one 10\nword 11\nthe 12\nmet 13\nhi 14\nyou 15\nare 16\nand 17\nParis 18\nhello 19\n"
    "help 20\nbrev 21\n#\n";

class EditorLanguage {
public:
  EditorLanguage() : cd(dir.path())
  {
    dir.write("data2.kq", kEditorWords);
    dir.write("data6.kq", "#\n");
    lang.Path = dir.path().string();
    lang.UserPath = dir.path().string();
    lang.Load();
  }
  EditorLanguage(const EditorLanguage&) = delete;
  EditorLanguage& operator=(const EditorLanguage&) = delete;

  TempDir dir;
  CurrentDir cd;
  TKqLanguage lang{nullptr};
};

// Puts a code page in force for one test and gives the old one back.
class CodePageInForce {
public:
  explicit CodePageInForce(int codePage) : m_previous(ansiCodePage()) { setAnsiCodePage(codePage); }
  ~CodePageInForce() { setAnsiCodePage(m_previous); }
  CodePageInForce(const CodePageInForce&) = delete;
  CodePageInForce& operator=(const CodePageInForce&) = delete;

private:
  int m_previous;
};

// The events an editor fired, in order, as one text: "shift char word sentence".
class EventLog {
public:
  template <class Editor> void listen(Editor& E)
  {
    E.OnShiftStateChange = [this](TObject*) { add("shift"); };
    E.OnAfterChar = [this](TObject*) { add("char"); };
    E.OnAfterWord = [this](TObject*) { add("word"); };
  }
  template <class Editor> void listenSentences(Editor& E)
  {
    E.OnAfterSentence = [this](TObject*) { add("sentence"); };
  }
  void add(const std::string& what) { text += text.empty() ? what : " " + what; }
  std::string text;
};

} // namespace lumivox::test
