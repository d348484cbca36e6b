/*
 * Runs file, colour, message and input dialogs the way a user would and checks what they hand
 * back. A dialog call blocks until it is answered, so each test first gives the desk a function
 * that will act on the form, or the answer for a message box. The function finds the parts of the
 * form by component name, fills them in and clicks. After the call returns, the test reads the
 * dialog object, the returned value or the desk's record of the boxes shown.
 */
#include "platform/vcl/Dialogs.h"
#include "Desk.h"
#include "TempDir.h"
#include "platform/vcl/MessageBox.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/TntStdCtrls.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Finds a part of a dialog by its component name. A name that is not there and a component of
// another type both give null, and the failure is reported with the name that was asked for.
template <class T> T* part(TForm& Form, const char* Name)
{
  T* C = dynamic_cast<T*>(Form.FindComponent(Name));
  EXPECT_NE(C, nullptr) << Name;
  return C;
}

TEST(TSaveDialog, ReturnsTheTypedNameWithTheDefaultExtensionInTheInitialFolder)
{
  lumivox::test::Desk desk;
  lumivox::test::TempDir dir;
  TSaveDialog dialog(nullptr);
  // Descriptions and patterns alternate between the bars, so this holds two filters. FilterIndex
  // counts them from 1, which makes the layouts filter number 1.
  dialog.Filter = "Layouts (*.qwl)|*.qwl|All files|*.*";
  dialog.DefaultExt = "qwl";
  dialog.InitialDir = dir.path().string();
  desk.answerNextModal([&](TForm& f) {
    part<TEdit>(f, "FileName")->SetText("mylayout");
    desk.click(part<TButton>(f, "OK"));
  });
  ASSERT_TRUE(dialog.Execute());
  // Paths are compared by their spelling and not by the file they lead to, so the expected one is
  // brought to its normal form first.
  EXPECT_EQ(std::filesystem::path(dialog.FileName), (dir / "mylayout.qwl").lexically_normal());
  EXPECT_EQ(dialog.FilterIndex, 1);
}

// Save As of a layout opened from another folder: that folder, that name,
// and a typed name replaces the one shown.
TEST(TSaveDialog, AFileNameWithItsFolderOpensThereAndWhatIsTypedReplacesTheName)
{
  lumivox::test::Desk desk;
  lumivox::test::TempDir dir;
  dir.write("mine/opened.qwl", "x");
  TSaveDialog dialog(nullptr);
  dialog.DefaultExt = "qwl";
  // A different folder from the one in FileName, so the result shows which of the two the dialog
  // follows.
  dialog.InitialDir = ".";
  dialog.FileName = (dir / "mine/opened.qwl").string();
  AnsiString Shown;
  desk.answerNextModal([&](TForm& f) {
    Shown = part<TEdit>(f, "FileName")->Text();
    // Typed without clicking the field first: the dialog itself must have put the focus there,
    // with the old name ready to be replaced.
    desk.type("copy");
    desk.click(part<TButton>(f, "OK"));
  });
  ASSERT_TRUE(dialog.Execute());
  EXPECT_EQ(Shown, "opened.qwl");
  EXPECT_EQ(std::filesystem::path(dialog.FileName), (dir / "mine/copy.qwl").lexically_normal());
}

TEST(TSaveDialog, AnExistingFileIsReplacedOnlyAfterYes)
{
  lumivox::test::Desk desk;
  lumivox::test::TempDir dir;
  dir.write("old.qwl", "x");
  TSaveDialog dialog(nullptr);
  dialog.DefaultExt = "qwl";
  dialog.InitialDir = dir.path().string();
  dialog.Options << ofOverwritePrompt;
  // Both answers are queued before the dialog opens and are used in this order, one for each press
  // of OK.
  desk.answerNextBox(IDNO);
  desk.answerNextBox(IDYES);
  desk.answerNextModal([&](TForm& f) {
    part<TEdit>(f, "FileName")->SetText("old");
    desk.click(part<TButton>(f, "OK")); // No: the dialog stays
    // mrNone means that the dialog has not been told to end, so the second press still finds it
    // open.
    EXPECT_EQ(f.ModalResult, mrNone);
    desk.click(part<TButton>(f, "OK")); // Yes
  });
  ASSERT_TRUE(dialog.Execute());
  ASSERT_EQ(desk.boxes().size(), 2u);
  EXPECT_EQ(desk.boxes()[0].text, "old.qwl already exists.\nDo you want to replace it?");
  EXPECT_EQ(std::filesystem::path(dialog.FileName).filename(), "old.qwl");
}

TEST(TOpenDialog, AMissingFileIsRefusedAndAListedFileIsChosenByClickingIt)
{
  lumivox::test::Desk desk;
  lumivox::test::TempDir dir;
  dir.write("a.qwl", "x");
  dir.write("notes.txt", "x");
  TOpenDialog dialog(nullptr);
  dialog.Filter = "Layouts|*.qwl";
  dialog.InitialDir = dir.path().string();
  dialog.Options << ofFileMustExist;
  // The refused name comes first and the listed file second, so the test also shows that the
  // dialog can still be used after a refusal. Clicking the item has to overwrite the rejected name
  // in the edit.
  desk.answerNextModal([&](TForm& f) {
    auto* files = part<TListBox>(f, "Files");
    // The filter shows the layout only (and the way up).
    EXPECT_EQ(files->Items()->IndexOf("notes.txt"), -1);
    const int a = files->Items()->IndexOf("a.qwl");
    ASSERT_GE(a, 0);
    part<TEdit>(f, "FileName")->SetText("missing.qwl");
    desk.click(part<TButton>(f, "OK"));
    EXPECT_EQ(f.ModalResult, mrNone);
    const TRect R = files->ItemRect(a);
    const TPoint P = files->ClientToScreen(TPoint{R.Left + 4, R.Top + 2});
    desk.click(P.X, P.Y);
    EXPECT_EQ(part<TEdit>(f, "FileName")->Text(), "a.qwl");
    desk.click(part<TButton>(f, "OK"));
  });
  ASSERT_TRUE(dialog.Execute());
  // One box for two presses of OK: the missing file raised it, the existing one did not.
  ASSERT_EQ(desk.boxes().size(), 1u);
  EXPECT_EQ(desk.boxes()[0].text,
            "missing.qwl\nFile not found.\nPlease verify the correct file name was given.");
  EXPECT_EQ(std::filesystem::path(dialog.FileName), (dir / "a.qwl").lexically_normal());
}

TEST(TOpenDialog, CancelLeavesTheFileNameAsItWas)
{
  lumivox::test::Desk desk;
  TOpenDialog dialog(nullptr);
  dialog.FileName = "keep.qwl";
  desk.answerNextModal([&](TForm& f) { desk.click(part<TButton>(f, "Cancel")); });
  EXPECT_FALSE(dialog.Execute());
  EXPECT_EQ(dialog.FileName, "keep.qwl");
}

TEST(TColorDialog, CancelKeepsTheExactColourAndOkGivesTheChosenSwatch)
{
  lumivox::test::Desk desk;
  TColorDialog dialog(nullptr);
  // A system colour, which is an index and not a fixed RGB value. Getting the same value back
  // shows that the dialog did not replace it with the colour it currently stands for.
  dialog.Color = clBtnFace;
  desk.answerNextModal([&](TForm& f) {
    desk.click(part<TControl>(f, "Swatch8")); // a choice, then Cancel
    desk.click(part<TButton>(f, "Cancel"));
  });
  EXPECT_FALSE(dialog.Execute());
  EXPECT_EQ(dialog.Color, clBtnFace);

  desk.answerNextModal([&](TForm& f) {
    desk.click(part<TControl>(f, "Swatch8")); // pure red in the classic palette
    desk.click(part<TButton>(f, "OK"));
  });
  EXPECT_TRUE(dialog.Execute());
  EXPECT_EQ(dialog.Color, clRed);
}

TEST(MessageBox, TheFormPresenterAnswersWithTheButtonClicked)
{
  lumivox::test::Desk desk;
  // Boxes now open as real forms, which is why the cases answer through answerNextModal and not
  // answerNextBox. The call returns the presenter that was set before, and it is put back at the
  // end so that the change does not outlast the test.
  const auto Previous = lumivox::setMessageBoxPresenter(lumivox::showMessageBoxForm);
  struct Case {
    const char* what;
    int flags;
    const char* button; // null: the close box
    int answer;
  };
  // The close box gives the answer of the declining button: IDNO where the choice is Yes or No,
  // IDCANCEL where it is OK or Cancel.
  const Case cases[] = {
      {"Yes of Yes/No", MB_YESNO | MB_ICONQUESTION, "Yes", IDYES},
      {"No of Yes/No", MB_YESNO | MB_ICONQUESTION, "No", IDNO},
      {"close box of Yes/No", MB_YESNO, nullptr, IDNO},
      {"Cancel of OK/Cancel", MB_OKCANCEL, "Cancel", IDCANCEL},
      {"close box of OK/Cancel", MB_OKCANCEL, nullptr, IDCANCEL},
      {"OK alone", MB_OK | MB_ICONINFORMATION, "OK", IDOK},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WideString Shown;
    desk.answerNextModal([&](TForm& f) {
      if (auto* L = part<TTntLabel>(f, "Message"))
        Shown = L->Caption();
      if (c.button)
        desk.click(part<TButton>(f, c.button));
      else
        desk.closeBox(f);
    });
    EXPECT_EQ(MessageBoxA("Do you want to reset this button?", "Clear button", c.flags), c.answer);
    EXPECT_EQ(Shown, u"Do you want to reset this button?");
  }
  lumivox::setMessageBoxPresenter(Previous);
}

TEST(MessageDlg, CommonButtonSetsShowAsMessageBoxes)
{
  lumivox::test::Desk desk;
  desk.answerNextBox(IDNO);
  EXPECT_EQ(MessageDlg("Go on?", mtConfirmation, TMsgDlgButtons() << mbYes << mbNo, 0), mrNo);
  ASSERT_EQ(desk.boxes().size(), 1u);
  EXPECT_EQ(desk.boxes()[0].caption, "Confirmation");
  // The set of mbYes and mbNo turns into MB_YESNO and mtConfirmation into the question icon; on
  // the way back IDNO becomes mrNo.
  EXPECT_EQ(desk.boxes()[0].flags, MB_YESNO | MB_ICONQUESTION);
}

TEST(InputQuery, GivesTheTypedTextOnOkAndKeepsTheValueOnCancel)
{
  lumivox::test::Desk desk;
  AnsiString Value = "3";
  desk.answerNextModal([&](TForm& f) {
    part<TEdit>(f, "Edit")->SetText("12");
    desk.click(part<TButton>(f, "OK"));
  });
  EXPECT_TRUE(InputQuery("New state", "State index", Value));
  EXPECT_EQ(Value, "12");
  desk.answerNextModal([&](TForm& f) {
    part<TEdit>(f, "Edit")->SetText("99");
    desk.click(part<TButton>(f, "Cancel"));
  });
  // The edit held 99 when Cancel was clicked, yet Value keeps the 12 of the first run, so the text
  // is handed over on OK and not while it is typed.
  EXPECT_FALSE(InputQuery("New state", "State index", Value));
  EXPECT_EQ(Value, "12");
  desk.answerNextModal([&](TForm& f) { desk.click(part<TButton>(f, "Cancel")); });
  EXPECT_EQ(InputBox("Title", "Prompt", "default"), "default");
}

} // namespace
