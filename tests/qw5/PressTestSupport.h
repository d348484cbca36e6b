#pragma once
#include "Qw5TestSupport.h"
#include "controls/MessageForm.h"
#include "controls/UCLabelComponent.h"
#include "controls/YNform.h"

#include <gtest/gtest.h>

namespace lumivox::test {

// The main window, its gaze dialogs and a settings file that asks for no
// statistics name and speaks through the engine (no question for a recorded
// voice at a language set-up), shown past its first activation over a grid
// of 200 x 200 cells. The values the press
// handling keeps between presses go back to how a new process finds them.
struct Pressing {
  explicit Pressing(Desk& Desk_, const std::string& Settings =
                                     "[General]\r\nAskForStat=0\r\n[Voice]\r\nOutputDevice=1\r\n")
      : desk(Desk_)
  {
    folders.writeProgramFile("Qw5.ini", Settings);
    resetPressValues();
    desk.app().CreateForm(MainForm);
    desk.app().CreateForm(YNform);
    desk.app().CreateForm(MessageForm);
    form = MainForm;
    FirstActivationDone = true; // no start-up: the test sets the scene
    form->SetBounds(0, 0, 800, 600);
    form->SetClientWidth(800);
    form->SetClientHeight(600);
  }
  ~Pressing()
  {
    // The window saves what it was taught as it goes: it goes while its
    // folders stand, not after them into the folder the tests run in.
    if (form && MainForm == form)
      form->Free();
    resetPressValues();
  }

  static void resetPressValues()
  {
    ClickCount = 0;
    MinimizedWindow = false;
    StateBeforeMinimize = 0;
    ControlTypeBeforeMinimize = 0;
    BoundsBeforeMinimize = TPoint();
    CurrentSetting.clear();
  }

  // Shows the window on state First of the layout in states.
  void show(int First = 0)
  {
    form->Show();
    desk.round();
    form->ChangeState(First, -1);
    desk.round();
  }

  // The user rests the pointer on cell k for the dwell time in force.
  void dwellOn(int k)
  {
    desk.moveTo(0, 590); // the bottom edge first, so the visit starts afresh
    desk.round();
    desk.moveTo(form->UCLabel[static_cast<std::size_t>(k)]);
    desk.advance(form->UCLabel[static_cast<std::size_t>(k)]->EyePauseToClick + 50);
  }

  // Answers the next gaze message and keeps what it said.
  void answerMessage(WideString& Said)
  {
    desk.answerNextModal([&Said](TForm& f) {
      auto* m = dynamic_cast<TMessageForm*>(&f);
      ASSERT_NE(m, nullptr);
      Said = m->MessageText;
      f.ModalResult = mrOk;
    });
  }

  std::string settingsFile() const { return folders.readProgramFile("Qw5.ini"); }
  bool saved(const std::string& KeyValue) const
  {
    return settingsFile().find(KeyValue + "\r\n") != std::string::npos;
  }

  ProgramFolders folders;
  Desk& desk;
  TMainForm* form = nullptr;
};

inline Tqwbutton eventButton(Tevent Event, int Next, int NextOnFail, int IntParameter = 0,
                             const WideString& Caption = u"")
{
  Tqwbutton b;
  b.Buttontype = bEVENT;
  b.Event = Event;
  b.NextState = Next;
  b.NextStateOnEventFail = NextOnFail;
  b.Intparameter = IntParameter;
  b.Caption = Caption;
  return b;
}

inline Tqwbutton stateButton(int Next, const WideString& Caption)
{
  Tqwbutton b;
  b.Buttontype = bSTATECHANGE;
  b.NextState = Next;
  b.Caption = Caption;
  return b;
}

} // namespace lumivox::test
