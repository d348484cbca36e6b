/*
 * Runs an application area against a test X11 session and ties its callbacks to plain members, so
 * a test sets values such as EditorText or Selected before a press and reads Shown, Clipboard or
 * Messages after it. SetUp writes the files and fills Context before makeArea, which loads
 * AppInfo.ini by a relative path and so depends on the working folder. The programs are real
 * processes, which TearDown ends by their ids.
 */
#pragma once
#include "X11TestSession.h"

#include "platform/os/CodePage.h"
#include "platform/os/Process.h"
#include "qw5/apps/ApplicationsArea.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace lumivox::test {

// The application area on its own display, in a working folder with an
// "appdata" folder, a template document and an "AppInfo.ini" of two
// programs, both the test editor: "Editor" driven by keys, "Office" by its
// menus. What the area would show the user is collected in Messages.
class AppsFixture : public ::testing::Test {
protected:
  void SetUp() override
  {
    // Skipping here leaves Area null, and TearDown still runs, which is why it tests Area first.
    if (!S.problem().empty())
      GTEST_SKIP() << S.problem();
    std::filesystem::create_directory(S.folder() / "appdata");
    write("appdata/template.txt", "Dear sir,");
    writeAppInfo("[Editor]\n"
                 "Path=" +
                 X11TestSession::editorProgram() +
                 "\n"
                 "TemporaryFile=appdata/work.txt\n"
                 "BaseFile=appdata/template.txt\n"
                 "Extension=txt\n"
                 "Save=ctrl+s\n"
                 "Close=ctrl+w\n"
                 "[Office]\n"
                 "Type=Office\n"
                 "Path=" +
                 X11TestSession::editorProgram() +
                 "\n"
                 "TemporaryFile=appdata/office.txt\n"
                 "BaseFile=appdata/template.txt\n"
                 "Extension=txt\n"
                 "Save=.File.Save\n"
                 "Close=.File.Close\n"
                 "Paste=.Edit.Paste\n");
    // The callbacks read the members when they are called, so a test may change a value after the
    // area has been made.
    Context.EditorText = [this] { return EditorText; };
    Context.ClearEditor = [this] { EditorText.clear(); };
    Context.InputText = [this] { return InputText; };
    Context.WindowType = [this] { return WindowType; };
    Context.SelectedFile = [this] { return Selected; };
    Context.ShowFiles = [this](const std::vector<AnsiString>& Names) { Shown = Names; };
    Context.FirstButtonScreen = [] { return lumivox::x11::WindowRect{100, 50, 0, 0}; };
    Context.FirstButtonBounds = [] { return lumivox::x11::WindowRect{100, 50, 200, 150}; };
    // A failed assertion returns from this lambda only: the test is marked as failed but goes on.
    // Clipboard is set first and holds the text either way.
    Context.SetClipboardText = [this](const std::string& Text) {
      Clipboard = Text;
      ASSERT_TRUE(S.offerClipboard(Text));
    };
    // The text number is ignored, so messages() gives the default wording.
    Context.Translate = [](int, const WideString& Default) { return Default; };
    Context.ShowMessage = [this](const WideString& M) { Messages.push_back(M); };
    Context.MainWindowToFront = [this] { ++ToFront; };
    makeArea();
  }
  void TearDown() override
  {
    for (const char* Name : {"Editor", "Office"})
      if (Area && Area->controls())
        if (auto* C = Area->controls()->Find(Name))
          lumivox::terminateProcess(C->GetProcessId());
    for (int Pid : Others)
      lumivox::terminateProcess(Pid);
  }
  // Needs a filled Context. A further call replaces the area with one that reads AppInfo.ini
  // afresh, as after a restart.
  void makeArea()
  {
    Area = std::make_unique<lumivox::qw5::ApplicationsArea>(Context);
    Area->WindowWaitMs = 20000;
    Area->loadControls("./AppInfo.ini");
  }
  void write(const std::string& Name, const std::string& Text)
  {
    // The stream is a temporary, so the file is closed and complete when this statement ends.
    std::ofstream(S.folder() / Name, std::ios::binary) << Text;
  }
  std::string read(const std::string& Name) const
  {
    std::ifstream In(S.folder() / Name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(In), {});
  }
  void writeAppInfo(const std::string& Text) { write("AppInfo.ini", Text); }
  bool press(Tevent Event, const AnsiString& Parameter, int Int = 0)
  {
    return Area->perform(Event, Parameter, Int, 0);
  }
  // Name must be a program that AppInfo.ini defines: the expectation reports a null result but
  // does not stop the dereference.
  lumivox::qw5::TAppControl& control(const char* Name)
  {
    auto* C = Area->controls()->Find(Name);
    EXPECT_NE(C, nullptr);
    return *C;
  }
  std::string messages() const
  {
    std::string All;
    for (const WideString& M : Messages)
      All += lumivox::toUtf8(M) + "\n";
    return All;
  }

  // The order matters: Here needs the session's folder, and destruction in reverse removes the
  // area before the folder and the session go.
  X11TestSession S;
  CurrentDir Here{S.folder()};
  lumivox::qw5::ApplicationsContext Context;
  std::unique_ptr<lumivox::qw5::ApplicationsArea> Area;
  AnsiString EditorText, InputText;
  Twindowstate WindowType = wsEDITOR;
  std::optional<AnsiString> Selected;
  std::vector<AnsiString> Shown;
  std::string Clipboard;
  std::vector<WideString> Messages;
  int ToFront = 0;
  // Ids of further processes that a test wants ended in TearDown.
  std::vector<int> Others;
};

} // namespace lumivox::test
