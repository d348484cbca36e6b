#pragma once
#include "PressTestSupport.h"
#include "controls/KqEdit.h"
#include "controls/KqEditField.h"
#include "controls/MessageForm.h"
#include "platform/os/CodePage.h"
#include "qw5/textentry/TextEntryValues.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace lumivox::test {

// The main window over fresh folders, with no recent files from an earlier
// test, and the gaze dialogs answered from a script: each question gets the
// next answer, each message is kept.
struct Documents : Pressing {
  explicit Documents(Desk& D) : Pressing(D) { RecentFiles.clear(); }
  ~Documents() { RecentFiles.clear(); }

  // The next question is answered Yes or No; its text is kept.
  void answer(bool Yes)
  {
    desk.answerNextModal([this, Yes](TForm& f) {
      asked.push_back(toUtf8(YNform->QuestionText));
      f.ModalResult = Yes ? mrOk : mrCancel;
    });
  }
  // The next gaze message is kept.
  void expectMessage()
  {
    desk.answerNextModal([this](TForm& f) {
      told.push_back(toUtf8(MessageForm->MessageText));
      f.ModalResult = mrOk;
    });
  }
  bool event(Tevent E, const std::string& Parameter = "", int IntParameter = 0)
  {
    return form->PerformEvent(E, Parameter, IntParameter, -1);
  }
  // Text typed into the editor by the program, marked as a change.
  void type(const AnsiString& Text)
  {
    form->Editor->SetText(Text);
    form->Editor->Modified = true;
  }
  std::string file(const std::string& Name) const { return folders.readWorkFile(Name); }
  bool exists(const std::string& Name) const { return folders.workFileExists(Name); }

  std::vector<std::string> asked;
  std::vector<std::string> told;
};

// What a program prints (stdout), run to its end.
inline std::string runProgram(const std::string& Command)
{
  std::string Out;
  FILE* Pipe = popen(Command.c_str(), "r");
  if (!Pipe)
    return Out;
  std::array<char, 4096> Buffer{};
  std::size_t n = 0;
  while ((n = std::fread(Buffer.data(), 1, Buffer.size(), Pipe)) > 0)
    Out.append(Buffer.data(), n);
  pclose(Pipe);
  return Out;
}

// unrtf's text of a file: what follows its banner.
inline std::string unrtfText(const std::filesystem::path& File)
{
  const std::string Out = runProgram("unrtf --text '" + File.string() + "' 2>/dev/null");
  const std::size_t Rule = Out.find("-----------------\n");
  return Rule == std::string::npos ? std::string() : Out.substr(Rule + 18);
}

} // namespace lumivox::test
