#include "qw5/GazeMessageBoxes.h"

#include "PressTestSupport.h"
#include "controls/MessageForm.h"
#include "controls/UCLabelComponent.h"
#include "controls/YNform.h"
#include "qw5/QwUnit.h"

using lumivox::test::Desk;
using lumivox::test::Pressing;

namespace {

void dwellOnAnswer(Desk& desk, TUCLabelComponent* answer)
{
  desk.moveTo(answer);
  desk.advance(810);
}

} // namespace

TEST(GazeMessageBoxes, BoxesOfOneOrTwoAnswersAreAnsweredByGazeWhileTheGridIsUp)
{
  Desk desk;
  Pressing p(desk);
  states.clear();
  states[0][5] = lumivox::test::stateButton(-1, u"Stay");
  p.show();
  p.form->SetDwell(true, 800);
  int plainBoxes = 0;
  const auto Old = lumivox::setMessageBoxPresenter(
      lumivox::qw5::gazeMessageBoxes([&plainBoxes](const WideString&, const WideString&, int) {
        ++plainBoxes;
        return IDOK;
      }));

  // An event the program lacks asks OK or Cancel on the question's answers.
  WideString question, yes, no;
  desk.answerNextModal([&](TForm&) {
    question = YNform->QuestionText;
    yes = YNform->YesLabel->Caption();
    no = YNform->NoLabel->Caption();
    dwellOnAnswer(desk, YNform->NoLabel);
  });
  EXPECT_FALSE(p.form->PerformEvent(eWWWSTOPLOADING, "", 0, -1));
  EXPECT_NE(question.find(u"Function not implemented"), WideString::npos);
  EXPECT_EQ(yes, u"OK");
  EXPECT_EQ(no, u"Cancel");

  // An error report is the dwell message with an OK; the message keeps its
  // own button caption for later.
  MessageForm->YesLabel->SetCaption(u"Yes");
  WideString shown, button;
  desk.answerNextModal([&](TForm&) {
    shown = MessageForm->MessageText;
    button = MessageForm->YesLabel->Caption();
    dwellOnAnswer(desk, MessageForm->YesLabel);
  });
  EXPECT_EQ(MessageBoxW(u"The disk is full.", u"Lumivox 5", MB_OK | MB_ICONERROR), IDOK);
  EXPECT_EQ(shown, u"Lumivox 5\nThe disk is full.");
  EXPECT_EQ(button, u"OK");
  EXPECT_EQ(MessageForm->YesLabel->Caption(), u"Yes");

  desk.answerNextModal([&](TForm&) { dwellOnAnswer(desk, YNform->YesLabel); });
  EXPECT_EQ(MessageBoxW(u"Go on?", u"", MB_YESNO), IDYES);
  EXPECT_EQ(plainBoxes, 0);

  // Three answers don't fit the gaze dialogs, nor does a box with no grid up.
  MessageBoxW(u"Save?", u"", MB_YESNOCANCEL);
  EXPECT_EQ(plainBoxes, 1);
  p.form->Hide();
  MessageBoxW(u"Gone.", u"", MB_OK);
  EXPECT_EQ(plainBoxes, 2);
  lumivox::setMessageBoxPresenter(Old);
}

TEST(GazeMessageBoxes, ABoxDuringTheStartBeforeTheGridIsShownIsAGazeMessageToo)
{
  // Before, a box at start (a layout of an unknown version, a failed start)
  // was a plain box that a user with only their eyes could not close.
  lumivox::test::ProgramFolders folders;
  Desk desk;
  desk.app().CreateForm(MainForm);
  desk.app().CreateForm(YNform);
  desk.app().CreateForm(MessageForm);
  ASSERT_FALSE(FirstActivationDone);
  ASSERT_FALSE(MainForm->Visible());
  int plainBoxes = 0;
  const auto Old = lumivox::setMessageBoxPresenter(
      lumivox::qw5::gazeMessageBoxes([&plainBoxes](const WideString&, const WideString&, int) {
        ++plainBoxes;
        return IDOK;
      }));
  WideString shown;
  desk.answerNextModal([&](TForm& f) {
    EXPECT_EQ(&f, static_cast<TForm*>(MessageForm));
    shown = MessageForm->MessageText;
    f.ModalResult = mrOk;
  });
  EXPECT_EQ(MessageBoxW(u"The layout has an unknown version number.", u"", MB_OK), IDOK);
  EXPECT_EQ(shown, u"The layout has an unknown version number.");
  EXPECT_EQ(plainBoxes, 0);
  // Once the window was up and is gone again (the program ending), boxes
  // are plain again.
  FirstActivationDone = true;
  MessageBoxW(u"Gone.", u"", MB_OK);
  EXPECT_EQ(plainBoxes, 1);
  lumivox::setMessageBoxPresenter(Old);
}
