/*
 * Runs real programs under an X11 session and steers them through the area's events: launch, keys,
 * menus, text, documents and closing. The program is a separate process that writes what it
 * receives to a log, so the tests wait for a log line before they rely on an effect. The fixture's
 * WindowType, InputText, Selected and EditorText stand for the state of the main window, and
 * Messages collects what the user is told. A control goes from loaded to started to attached, and
 * back to loaded once its program has ended.
 */
#include "AppsFixture.h"

#include "platform/x11/WindowControl.h"

#include <chrono>

using namespace std::chrono_literals;
using lumivox::test::AppsFixture;
using lumivox::test::X11TestSession;

namespace {

class ApplicationsAreaTest : public AppsFixture {};

TEST_F(ApplicationsAreaTest, AKeyDrivenProgramIsStartedSteeredAndClosed)
{
  // Started on a copy of the template.
  ASSERT_TRUE(press(eAPPLAUNCH, "Editor")) << messages();
  // The document did not exist under this name in the template's place: its text comes from the
  // template, which must itself stay as it was.
  EXPECT_EQ(read("appdata/work.txt"), "Dear sir,");
  EXPECT_TRUE(S.waitForLog("started args=appdata/work.txt cwd=" + S.folder().string()))
      << S.logText();
  ASSERT_TRUE(S.waitForLog("shown"));
  auto& Editor = control("Editor");
  ASSERT_TRUE(Editor.IsAttached());
  EXPECT_EQ(Editor.GetWindowCaption(), "Lumivox test editor");
  // A second start while it runs starts nothing.
  EXPECT_FALSE(press(eAPPLAUNCH, "Editor"));

  // Placed over the grid and given the keyboard.
  ASSERT_TRUE(press(eAPPCONTROLSTART, "Editor"));
  EXPECT_TRUE(S.waitForLog("geometry 100 50 600 400")) << S.logText();
  lumivox::x11::WindowControl X;
  EXPECT_EQ(X.focused(), Editor.GetWindow());

  // Keys: the caret to the end, a new line, the editor's text pasted.
  ASSERT_TRUE(press(eAPPCURSORDOWN, "Editor"));
  ASSERT_TRUE(press(eAPPCURSORRIGHT, "Editor"));
  EXPECT_TRUE(S.waitForLog("key Right")) << S.logText();
  ASSERT_TRUE(press(eAPPKEYENTER, "Editor"));
  EXPECT_TRUE(S.waitForLog("text=Dear sir,\\n")) << S.logText();
  EditorText = "I write\r\nto you.";
  ASSERT_TRUE(press(eAPPSENDTEXT, "Editor", 0));
  // The line break CR LF of the editor reaches the clipboard as a single LF.
  EXPECT_EQ(Clipboard, "I write\nto you.");
  EXPECT_TRUE(S.waitForLog("text=Dear sir,\\nI write\\nto you.")) << S.logText();
  EXPECT_EQ(EditorText, ""); // emptied with 0
  ASSERT_TRUE(press(eAPPKEYBACKSPACE, "Editor"));
  EXPECT_TRUE(S.waitForLog("text=Dear sir,\\nI write\\nto you")) << S.logText();

  // A key command of the section.
  ASSERT_TRUE(press(eAPPMENUITEM, "Editor-Save"));
  EXPECT_TRUE(S.waitForLog("key ctrl+s")) << S.logText();
  EXPECT_TRUE(S.waitForLog("saved text=Dear sir,\\nI write\\nto you")) << S.logText();

  ASSERT_TRUE(press(eAPPCONTROLEND, "Editor"));
  EXPECT_EQ(ToFront, 1);
  EXPECT_FALSE(Editor.IsControlling());

  // Saved and closed: the program ends and the control forgets it.
  ASSERT_TRUE(press(eAPPSAVEEXIT, "Editor"));
  EXPECT_TRUE(S.waitForLog("key ctrl+w")) << S.logText();
  EXPECT_TRUE(S.waitForLog("ended")) << S.logText();
  EXPECT_FALSE(Editor.IsAttached());
  // With the pid back at 0 the control no longer refers to the ended process.
  EXPECT_EQ(Editor.GetProcessId(), 0);
  // The text in full: "Dear sir,", then Enter, then the two pasted lines, less the final full stop
  // that Backspace removed.
  EXPECT_EQ(read("appdata/work.txt"), "Dear sir,\nI write\nto you");
  EXPECT_EQ(read("appdata/template.txt"), "Dear sir,");
  EXPECT_TRUE(Messages.empty()) << messages();
}

TEST_F(ApplicationsAreaTest, AMenuDrivenProgramRunsItsMenuItems)
{
  ASSERT_TRUE(press(eAPPLAUNCH, "Office")) << messages();
  ASSERT_TRUE(S.waitForLog("shown"));
  auto& Office = control("Office");
  ASSERT_TRUE(Office.IsAttached());
  // The static_cast is valid only while the Office section gives a TOfficeAppControl.
  const auto& Menus = static_cast<lumivox::qw5::TOfficeAppControl&>(Office).GetMenuItems();
  EXPECT_TRUE(Menus.has("Save") && Menus.has("Close") && Menus.has("Paste")) << Menus.error();

  ASSERT_TRUE(press(eAPPMENUITEM, "Office-Save"));
  EXPECT_TRUE(S.waitForLog("save via=menu")) << S.logText();
  // Looked for only after the menu save is in the log, so the save has already arrived by its own
  // way.
  EXPECT_EQ(S.logText().find("key ctrl+s"), std::string::npos) << "a menu, not a key";

  EditorText = "Pasted";
  ASSERT_TRUE(press(eAPPSENDTEXT, "Office", 1));
  EXPECT_TRUE(S.waitForLog("paste via=menu")) << S.logText();
  // No Enter was sent, so the pasted text follows the comma directly.
  EXPECT_TRUE(S.waitForLog("text=Dear sir,Pasted")) << S.logText();
  EXPECT_EQ(EditorText, "Pasted"); // kept with 1

  ASSERT_TRUE(press(eAPPSAVEEXIT, "Office"));
  EXPECT_TRUE(S.waitForLog("saved text=Dear sir,Pasted")) << S.logText();
  EXPECT_TRUE(S.waitForLog("close via=menu")) << S.logText();
  EXPECT_FALSE(Office.IsAttached());
  EXPECT_EQ(read("appdata/office.txt"), "Dear sir,Pasted");
}

TEST_F(ApplicationsAreaTest, KeysGoOnlyToAnAttachedProgram)
{
  // Another program has the keyboard; the application is not started.
  std::string Error;
  const int Other = lumivox::startProcess({X11TestSession::editorProgram()}, {}, Error);
  ASSERT_GT(Other, 0) << Error;
  Others.push_back(Other);
  lumivox::x11::WindowControl X;
  const auto W = X.findWindowOfProcess(Other, 20000);
  ASSERT_NE(W, 0u);
  ASSERT_TRUE(S.waitForLog("shown"));
  // With the keyboard on this window, a key sent without regard to its target would land here and
  // show in the log.
  ASSERT_TRUE(X.focus(W));
  EditorText = "Words the user wrote";
  for (Tevent E : {eAPPCURSORUP, eAPPKEYENTER, eAPPKEYBACKSPACE, eAPPMENUITEM, eAPPSENDTEXT}) {
    SCOPED_TRACE(static_cast<int>(E));
    // The results are not checked; what counts is that neither the text nor the other program is
    // touched.
    press(E, "Editor-Save");
  }
  // Nothing took the text: the editor keeps it.
  EXPECT_EQ(EditorText, "Words the user wrote");
  EXPECT_FALSE(press(eAPPCONTROLSTART, "Editor"));
  // The other program got nothing; a key typed now is the first it sees.
  ASSERT_TRUE(X.sendKeys(W, "z"));
  ASSERT_TRUE(S.waitForLog("key z"));
  // Key z was sent last and is already logged, so the absence of the earlier keys can be checked
  // without a further wait.
  EXPECT_EQ(S.logText().find("key Up"), std::string::npos) << S.logText();
  EXPECT_EQ(S.logText().find("key ctrl"), std::string::npos) << S.logText();
  EXPECT_EQ(S.logText().find("key Return"), std::string::npos) << S.logText();
}

TEST_F(ApplicationsAreaTest, AProgramThatEndsAtOnceOrCannotStartIsTold)
{
  // The mode has to be set before the launch, as it decides how the program behaves once started.
  X11TestSession::setEditorMode("exit");
  EXPECT_FALSE(press(eAPPLAUNCH, "Editor"));
  ASSERT_EQ(Messages.size(), 1u);
  EXPECT_NE(messages().find("ended at once (exit code 3)"), std::string::npos) << messages();
  EXPECT_EQ(control("Editor").GetProcessId(), 0);

  writeAppInfo("[Missing]\nPath=/no/such/program\nTemporaryFile=appdata/m.txt\n"
               "BaseFile=appdata/template.txt\n");
  makeArea();
  // Cleared so that the message of the first failure cannot satisfy the check below.
  Messages.clear();
  EXPECT_FALSE(press(eAPPLAUNCH, "Missing"));
  EXPECT_NE(messages().find("cannot be started"), std::string::npos) << messages();
}

TEST_F(ApplicationsAreaTest, AProgramThatShowsNoWindowStaysStartedAfterABoundedWait)
{
  X11TestSession::setEditorMode("nowindow");
  Area->WindowWaitMs = 300;
  // Loading gives new controls, so the shorter wait is set first and the reference to Editor is
  // taken only afterwards.
  Area->loadControls("./AppInfo.ini");
  const auto Start = std::chrono::steady_clock::now();
  EXPECT_TRUE(press(eAPPLAUNCH, "Editor"));
  // The limit is far above the 300 ms wait: it shows that the launch returns, not how exact the
  // wait is.
  EXPECT_LT(std::chrono::steady_clock::now() - Start, 10s);
  auto& Editor = control("Editor");
  EXPECT_NE(Editor.GetProcessId(), 0);
  // A pid without a window is a state of its own: started, but not attached, so there is nothing
  // to steer yet.
  EXPECT_FALSE(Editor.IsAttached());
  EXPECT_FALSE(press(eAPPCONTROLSTART, "Editor")); // looks again, finds none
  // Finding no window again must not make the control forget a program that still runs.
  EXPECT_NE(Editor.GetProcessId(), 0);
  // Once it has ended, the control is back to loaded.
  lumivox::terminateProcess(Editor.GetProcessId());
  // The result does not matter: this press is the occasion on which the control notices that its
  // program has ended.
  press(eAPPCURSORUP, "Editor");
  EXPECT_EQ(Editor.GetProcessId(), 0);
}

TEST_F(ApplicationsAreaTest, ATypedDocumentNameIsAPlainNameInsideAppdata)
{
  // The window is the right one for opening, so each refusal in the loop is due to the name alone.
  WindowType = wsINPUT;
  // Parent folders, subfolders, dots, blanks and an empty name are refused, and so is a backslash,
  // although Linux allows it in a file name.
  for (const char* Bad : {"../escape", "sub/name", "..", ".", "   ", "", "a\\b"}) {
    SCOPED_TRACE(Bad);
    Messages.clear();
    InputText = Bad;
    EXPECT_FALSE(press(eAPPOPENINPUTFILE, "Editor"));
    EXPECT_EQ(Messages.size(), 1u);
  }
  // Taken from appdata, "../escape" would have ended up here.
  EXPECT_FALSE(std::filesystem::exists(S.folder() / "escape"));
  EXPECT_EQ(S.logText(), ""); // nothing was started
  // The template itself is never opened.
  InputText = "template.txt";
  EXPECT_FALSE(press(eAPPOPENINPUTFILE, "Editor"));
  // Outside the input field nothing opens.
  WindowType = wsEDITOR;
  InputText = "letter";
  EXPECT_FALSE(press(eAPPOPENINPUTFILE, "Editor"));
  // A refused press must not leave a copy of the template behind; the same name is used for a new
  // document below.
  EXPECT_FALSE(std::filesystem::exists(S.folder() / "appdata/letter"));
  // A new name is a new document from the template, without an extension.
  WindowType = wsINPUT;
  ASSERT_TRUE(press(eAPPOPENINPUTFILE, "Editor")) << messages();
  EXPECT_EQ(read("appdata/letter"), "Dear sir,");
  EXPECT_TRUE(S.waitForLog("started args=appdata/letter*")) << S.logText();
}

TEST_F(ApplicationsAreaTest, TheDocumentsListByNameAndTheSelectedOneOpens)
{
  write("appdata/b.txt", "b");
  write("appdata/a.txt", "a");
  write("appdata/c.doc", "c");
  ASSERT_TRUE(press(eAPPSHOWFILELIST, "Editor"));
  // The files were written with b before a, so the order is that of the names. c.doc is left out
  // for its extension, and the template is listed like the others.
  EXPECT_EQ(Shown, (std::vector<AnsiString>{"a.txt", "b.txt", "template.txt"}));
  // Only in the file list, with a row chosen.
  Selected = "b.txt";
  // A row is chosen but the window is not the file list; the next attempt has the window but no
  // row. Either one missing is enough to refuse.
  EXPECT_FALSE(press(eAPPOPENSELECTEDFILE, "Editor"));
  WindowType = wsSHOWFILELISTWITHOUTDATA;
  Selected.reset();
  EXPECT_FALSE(press(eAPPOPENSELECTEDFILE, "Editor"));
  Selected = "b.txt";
  ASSERT_TRUE(press(eAPPOPENSELECTEDFILE, "Editor")) << messages();
  // An existing document opens with its own text "b" and is not overwritten from the template.
  EXPECT_TRUE(S.waitForLog("opened appdata/b.txt text=b")) << S.logText();

  // No document of the program's kind: the user is told.
  writeAppInfo("[Pdf]\nPath=x\nExtension=pdf\n");
  makeArea();
  EXPECT_FALSE(press(eAPPSHOWFILELIST, "Pdf"));
  EXPECT_EQ(messages(), "file not found for the application\n");
}

TEST_F(ApplicationsAreaTest, ANewLayoutGivesNewControlsAndLeavesTheProgramRunning)
{
  ASSERT_TRUE(press(eAPPLAUNCH, "Editor")) << messages();
  // Kept as a number because the new control will not know it, and the process must still be
  // checked and ended.
  const int Pid = control("Editor").GetProcessId();
  Area->loadControls("./AppInfo.ini");
  EXPECT_EQ(control("Editor").GetProcessId(), 0);
  // No exit status means that the program is still running after the reload.
  EXPECT_FALSE(lumivox::processExitStatus(Pid).has_value());
  // No control holds this pid any more, so the test ends the program itself.
  lumivox::terminateProcess(Pid);
}

} // namespace
