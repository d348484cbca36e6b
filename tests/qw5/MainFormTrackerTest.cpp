#include "qw5/QwUnit.h"

#include "FakeTracker.h"
#include "Qw5TestSupport.h"
#include "controls/KqEdit.h"
#include "controls/UCLabelComponent.h"
#include "qw5/EyeTrackerLink.h"
#include "qw5/StartupPointerHold.h"

#include <gtest/gtest.h>

#include <memory>

using lumivox::EyeTrackerLink;
using lumivox::test::Desk;
using lumivox::test::FakeTracker;
using lumivox::test::ProgramFolders;

namespace {

// A started main window without a layout file, linked as the program links it.
struct LinkedWindow {
  LinkedWindow(Desk& desk, const ProgramFolders& folders)
  {
    folders.writeProgramFile("Qw5.ini",
                             "[General]\r\nAskForStat=0\r\n[Voice]\r\nOutputDevice=1\r\n");
    lumivox::qw5::unitFiles().openAtStart();
    desk.app().CreateForm(MainForm);
    desk.app().CreateForm(YNform);
    desk.app().CreateForm(MessageForm);
    form = MainForm;
    TMainForm* f = form;
    link = std::make_unique<EyeTrackerLink>(
        folders.runtime(),
        [f](HWND, UINT Msg, WPARAM W, LPARAM L) { PostMessage(f->Handle(), Msg, W, L); });
    form->setTrackerLink(link.get());
    desk.answerNextModal([](TForm& m) { m.ModalResult = mrOk; }); // no layout: the Exit screen
    form->Startup();
  }
  ~LinkedWindow() { form->setTrackerLink(nullptr); }
  TMainForm* form = nullptr;
  std::unique_ptr<EyeTrackerLink> link;
};

} // namespace

TEST(TMainForm, AHelloBeforeTheFirstActivationIsKeptUnansweredThenReplacedByTheLookUp)
{
  ProgramFolders folders;
  Desk desk;
  LinkedWindow w(desk, folders);
  FakeTracker early;
  ASSERT_TRUE(early.connectTo(w.link->socketPath()));
  early.send(WM_TRACKER_HELLO, 1);
  desk.advance(60);
  EXPECT_NE(w.form->MasterWindow, nullptr);
  EXPECT_EQ(early.receive(), std::nullopt);

  // No window has the tracker's title: the stored handle goes.
  w.form->Show();
  desk.round();
  EXPECT_TRUE(w.form->TrackerHelloSent);
  EXPECT_EQ(w.form->MasterWindow, nullptr);

  // A later hello is taken and answered; one after it is ignored.
  early.send(WM_TRACKER_HELLO, 1);
  desk.advance(60);
  EXPECT_EQ(early.receive(), WM_TRACKER_HELLO_ANSWER);
  const HWND master = w.form->MasterWindow;
  FakeTracker other;
  ASSERT_TRUE(other.connectTo(w.link->socketPath()));
  other.send(WM_TRACKER_HELLO, 2);
  desk.advance(60);
  EXPECT_EQ(w.form->MasterWindow, master);
  EXPECT_EQ(other.receive(), std::nullopt);

  // A mouse button going down on the window is told to the master only.
  desk.advance(lumivox::qw5::StartupPointerHold::HoldMs); // past the start's hold of the pointer
  desk.click(w.form->UCLabel[6]);
  EXPECT_EQ(early.receive(), WM_TRACKER_MOUSEDOWN);
  EXPECT_EQ(other.receive(), std::nullopt);
}

TEST(TMainForm, TheFirstActivationGreetsATrackerFoundByItsTitleOnce)
{
  ProgramFolders folders;
  Desk desk;
  LinkedWindow w(desk, folders);
  FakeTracker tracker;
  ASSERT_TRUE(tracker.listenAt(folders.runtime() / "Vzu EyeTracker.sock"));
  w.form->Show();
  desk.round();
  ASSERT_TRUE(tracker.accept());
  EXPECT_NE(w.form->MasterWindow, nullptr);
  EXPECT_EQ(tracker.receive(), WM_TRACKER_HELLO_ANSWER);
  w.form->FormActivate(w.form);
  EXPECT_EQ(tracker.receive(), std::nullopt);
}

TEST(TMainForm, TheTrackerCanFocusTheWorkingAreaAndCloseTheProgram)
{
  ProgramFolders folders;
  Desk desk;
  LinkedWindow w(desk, folders);
  w.form->Show();
  desk.round();
  ASSERT_EQ(CurrentWindowType, wsEDITOR);
  FakeTracker tracker;
  ASSERT_TRUE(tracker.connectTo(w.link->socketPath()));
  tracker.send(WM_TRACKER_FOCUS);
  desk.advance(60);
  EXPECT_EQ(w.form->ActiveControl(), w.form->Editor);
  EXPECT_FALSE(desk.app().Terminated());
  tracker.send(WM_TRACKER_CLOSE);
  desk.advance(60);
  EXPECT_TRUE(desk.app().Terminated());
  // The close handler ran: the window's place is saved.
  EXPECT_NE(folders.readProgramFile("Qw5.ini").find("LumivoxLeft="), std::string::npos);
}
