/*
 * Checks the dialogs a user answers by resting the pointer: the yes/no question, the message and
 * the small start window. A test hands answerNextModal a callback and then calls ShowModal; the
 * callback runs while the dialog is open and moves the pointer, clicks, presses a key or sets the
 * result. The desk's clock stands in for real time, so dwell times can be compared to the
 * millisecond. The dwell settings are globals shared with the main window, which is why
 * DwellSettings puts them back.
 */
#include "controls/MessageForm.h"
#include "controls/OpstartF.h"
#include "controls/YNform.h"

#include "GazeFolder.h"
#include "support/Desk.h"

#include "platform/os/CodePage.h"
#include "platform/vcl/Canvas.h"
#include "platform/vcl/Keys.h"
#include "platform/vcl/Timer.h"

#include <gtest/gtest.h>

#include <vector>

using lumivox::test::Desk;
using lumivox::test::GazeFolder;

namespace {

// The dwell settings the dialogs take from the main window, restored after.
class DwellSettings {
public:
  // The old values are saved in the initializer list, before the body overwrites the globals.
  DwellSettings(bool dwell, int pauseMs) : m_dwell(GlobalEyeDwell), m_pause(GlobalEyePauseToClick)
  {
    GlobalEyeDwell = dwell;
    GlobalEyePauseToClick = pauseMs;
  }
  ~DwellSettings()
  {
    GlobalEyeDwell = m_dwell;
    GlobalEyePauseToClick = m_pause;
  }
  // A copy would write the saved values back a second time, perhaps over newer settings.
  DwellSettings(const DwellSettings&) = delete;
  DwellSettings& operator=(const DwellSettings&) = delete;

private:
  bool m_dwell;
  int m_pause;
};

template <class Form> Form* makeDialog(Desk& desk)
{
  desk.form(); // the main window comes first
  Form* form = nullptr;
  // CreateForm fills the pointer, and the application owns the form, so the tests do not delete
  // it.
  desk.app().CreateForm(form);
  return form;
}

// Gives the width of the caption on a single line at the given size. The font is set on a separate
// canvas, so the label keeps its own.
int measure(const TUCLabelComponent& label, int size)
{
  TCanvas canvas;
  canvas.Font = label.Font();
  canvas.Font.SetSize(size);
  return canvas.TextWidth(lumivox::wideToAnsi(label.Caption()));
}

} // namespace

TEST(TYNform, LaysItselfOutFromTheScreenAndParksThePointerOnTheQuestion)
{
  struct Case {
    int screenWidth;
    int screenHeight;
    // The unit of the layout, a third of the screen height: 768 / 3 = 256 and 1024 / 3 = 341,
    // rounded down. The question is 2p wide and p high, with two squares of side p below it. The
    // form is centred across, (1280 - 682) / 2 = 299, and its top is a quarter of the way down,
    // 1024 / 4 = 256.
    int p;
    TPoint formAt;
    // The middle of the question, where no answer can start its dwell: 299 + 341 = 640 across and
    // 256 + 341 / 2 = 426 down.
    TPoint pointer;
  } cases[] = {
      {1024, 768, 256, {256, 192}, {512, 320}},
      {1280, 1024, 341, {299, 256}, {640, 426}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.screenWidth);
    GazeFolder folder;
    DwellSettings settings(true, 1500);
    Desk desk(c.screenWidth, c.screenHeight);
    auto* dialog = makeDialog<TYNform>(desk);
    dialog->QuestionText = u"Gem teksten?";
    TPoint pointer;
    desk.answerNextModal([&](TForm& form) {
      // Read while the dialog is open, as showing it is what moves the pointer.
      GetCursorPos(&pointer);
      form.ModalResult = mrCancel;
    });
    dialog->ShowModal();
    const int p = c.p;
    EXPECT_EQ(dialog->Question->BoundsRect(), Bounds(0, 0, 2 * p, p));
    EXPECT_EQ(dialog->YesLabel->BoundsRect(), Bounds(0, p, p, p));
    EXPECT_EQ(dialog->NoLabel->BoundsRect(), Bounds(p, p, p, p));
    EXPECT_EQ(dialog->Question->Caption(), u"Gem teksten?");
    EXPECT_EQ((TPoint{dialog->Left(), dialog->Top()}), c.formAt);
    EXPECT_EQ(pointer, c.pointer);
    EXPECT_EQ(dialog->YesLabel->EyeStepsOnBar, 100);
    EXPECT_EQ(dialog->FormStyle, fsStayOnTop);
  }
}

TEST(TYNform, IsAnsweredByRestingThePointerOnAnAnswer)
{
  struct Case {
    const char* what;
    bool yes;
    TModalResult result;
  } cases[] = {
      {"yes", true, mrOk},
      {"no", false, mrCancel},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GazeFolder folder;
    DwellSettings settings(true, 1200);
    Desk desk;
    auto* dialog = makeDialog<TYNform>(desk);
    std::int64_t answeredAfter = 0;
    // The callback only moves the pointer and gives no result; the modal loop then runs the clock
    // until the dwell has answered.
    desk.answerNextModal([&](TForm&) {
      desk.moveTo(c.yes ? dialog->YesLabel : dialog->NoLabel);
      answeredAfter = desk.clock().nowMs();
    });
    EXPECT_EQ(dialog->ShowModal(), c.result);
    EXPECT_EQ(desk.clock().nowMs() - answeredAfter, 1200) << "100 steps of 12 ms";
    EXPECT_FALSE(dialog->Visible());
  }
}

TEST(TYNform, KeepsTheMainWindowsTimersRunning)
{
  GazeFolder folder;
  DwellSettings settings(true, 1500);
  Desk desk;
  auto* dialog = makeDialog<TYNform>(desk);
  // Belongs to the main window, so it stands for the scan timer that must go on under a modal
  // dialog.
  auto* scanTimer = new TTimer(&desk.form());
  scanTimer->SetInterval(100);
  int ticks = 0;
  scanTimer->OnTimer = [&](TObject*) { ++ticks; };
  desk.answerNextModal([&](TForm&) { desk.moveTo(dialog->YesLabel); });
  EXPECT_EQ(dialog->ShowModal(), mrOk);
  // The dwell of 1500 ms is the time the dialog is open: 1500 / 100 = 15 ticks.
  EXPECT_EQ(ticks, 15);
}

TEST(TYNform, WithDwellOffTheAnswersTakeOnlyAClick)
{
  GazeFolder folder;
  DwellSettings settings(false, 1500);
  Desk desk;
  auto* dialog = makeDialog<TYNform>(desk);
  desk.answerNextModal([&](TForm& form) {
    desk.moveTo(dialog->NoLabel);
    // More than three times the dwell time, so a dwell that still ran would have answered.
    desk.advance(5000);
    EXPECT_EQ(form.ModalResult, mrNone);
    desk.click();
  });
  EXPECT_EQ(dialog->ShowModal(), mrCancel);
  EXPECT_FALSE(dialog->NoLabel->EyeDwell);
}

TEST(TYNform, AQuestionAskedFromADwellPressIsAnsweredByDwellToo)
{
  GazeFolder folder;
  DwellSettings settings(true, 1500);
  Desk desk;
  auto* dialog = makeDialog<TYNform>(desk);
  auto* button = desk.place<TUCLabelComponent>(0, 0, 200, 100);
  button->EyePauseToClick = 1000;
  button->EyeStepsOnBar = 10;
  button->seteyedwell(true);
  std::vector<TModalResult> answers;
  // The dialog opens inside the button's own dwell press, so its answers must be able to dwell
  // before that press has returned.
  button->OnClick = [&](TObject*) { answers.push_back(dialog->ShowModal()); };
  // The answers are used in order: Yes for the first showing, No for the second.
  desk.answerNextModal([&](TForm&) { desk.moveTo(dialog->YesLabel); });
  desk.answerNextModal([&](TForm&) { desk.moveTo(dialog->NoLabel); });

  desk.moveTo(button);
  // Brings the button's press; the dialog's own 1500 ms pass inside this call, before it returns.
  desk.advance(1000);
  EXPECT_EQ(answers, std::vector<TModalResult>{mrOk});
  // Back on the button that asked, the next dwell asks again.
  desk.moveTo(button);
  desk.advance(1000);
  EXPECT_EQ(answers, (std::vector<TModalResult>{mrOk, mrCancel}));
  EXPECT_EQ(desk.modalsShown(), 2);
}

TEST(TYNform, TheCloseBoxAnswersNo)
{
  GazeFolder folder;
  Desk desk;
  auto* dialog = makeDialog<TYNform>(desk);
  // The close box must give a definite answer, and No is the one that agrees to nothing.
  desk.answerNextModal([&](TForm& form) { desk.closeBox(form); });
  EXPECT_EQ(dialog->ShowModal(), mrCancel);
}

TEST(GazeDialogs, EscapeGivesTheAnswerThatChangesNothing)
{
  GazeFolder folder;
  for (bool question : {true, false}) {
    SCOPED_TRACE(question ? "the question: No" : "the message: OK");
    Desk desk;
    // The casts give both branches one type, which the conditional operator needs.
    TForm* dialog = question ? static_cast<TForm*>(makeDialog<TYNform>(desk))
                             : static_cast<TForm*>(makeDialog<TMessageForm>(desk));
    desk.answerNextModal([&](TForm&) {
      desk.key('A'); // any other key answers nothing
      EXPECT_EQ(dialog->ModalResult, mrNone);
      desk.key(VK_ESCAPE);
    });
    EXPECT_EQ(dialog->ShowModal(), question ? mrCancel : mrOk);
  }
}

TEST(TYNform, ShrinksALongQuestionUntilItFitsThreeWidths)
{
  GazeFolder folder;
  Desk desk;
  auto* dialog = makeDialog<TYNform>(desk);
  dialog->Question->SetFontSize(40);
  struct Case {
    const char* what;
    WideString question;
    bool shrinks;
  } cases[] = {
      {"a long question", WideString(60, u'W') + u" skal teksten gemmes?", true},
      {"a short question", u"Gem?", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The case before may have shrunk the font, and the dialog only makes it smaller, so each case
    // starts from 40 again.
    dialog->Question->SetFontSize(40);
    dialog->QuestionText = c.question;
    // Set before the dialog does it, so that the width can be measured in advance.
    dialog->Question->SetCaption(c.question);
    // 1536 is three times the question's width of 512, the limit for the text measured on one
    // line.
    const bool tooWide = measure(*dialog->Question, 40) > 1536;
    ASSERT_EQ(tooWide, c.shrinks) << "the case measures as meant";
    desk.answerNextModal([](TForm& form) { form.ModalResult = mrOk; });
    dialog->ShowModal();
    EXPECT_EQ(dialog->ClientWidth(), 512);
    const int size = dialog->Question->Font().Size();
    EXPECT_LE(measure(*dialog->Question, size), 1536);
    // The size found must be the largest that fits: one point more has to be too wide.
    if (c.shrinks)
      EXPECT_GT(measure(*dialog->Question, size + 1), 1536) << "one point at a time";
    else
      EXPECT_EQ(size, 40);
  }
}

TEST(TYNform, AQuestionTooLongForAnySizeStopsAtOnePoint)
{
  GazeFolder folder;
  Desk desk;
  auto* dialog = makeDialog<TYNform>(desk);
  // Too wide even at one point, so the shrinking needs a lower limit or it would go on to zero.
  dialog->QuestionText = WideString(30000, u'W');
  desk.answerNextModal([](TForm& form) { form.ModalResult = mrOk; });
  dialog->ShowModal();
  EXPECT_EQ(dialog->Question->Font().Size(), 1);
}

TEST(TMessageForm, LaysItselfOutAndIsAnsweredByDwell)
{
  struct Case {
    int screenWidth;
    int screenHeight;
    // The second row, from p down and p high, with p a third of the screen height. It is one pixel
    // narrower than 2p: 2 * 256 - 1 = 511 and 2 * 341 - 1 = 681.
    TRect answer;
  } cases[] = {
      {1024, 768, Bounds(0, 256, 511, 256)},
      {1280, 1024, Bounds(0, 341, 681, 341)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.screenWidth);
    GazeFolder folder;
    DwellSettings settings(true, 1500);
    Desk desk(c.screenWidth, c.screenHeight);
    auto* dialog = makeDialog<TMessageForm>(desk);
    dialog->MessageText = u"Teksten er gemt.";
    const WideString longMessage(500, u'x');
    std::int64_t answeredAfter = 0;
    desk.answerNextModal([&](TForm&) {
      desk.moveTo(dialog->YesLabel);
      answeredAfter = desk.clock().nowMs();
    });
    EXPECT_EQ(dialog->ShowModal(), mrOk);
    // The full dwell time counts from the moment the pointer reaches the answer.
    EXPECT_EQ(desk.clock().nowMs() - answeredAfter, 1500);
    EXPECT_EQ(dialog->YesLabel->BoundsRect(), c.answer);
    EXPECT_EQ(dialog->Question->Caption(), u"Teksten er gemt.");
    EXPECT_EQ(dialog->Caption(), "Meddelelse");
  }
}

TEST(TMessageForm, TwoMessagesInARowAreEachAnsweredByDwellOnTheSamePlace)
{
  // The second showing puts its answer where the pointer rests from the
  // first: it is a new visit, and the dwell runs again.
  GazeFolder folder;
  DwellSettings settings(true, 1000);
  Desk desk;
  auto* dialog = makeDialog<TMessageForm>(desk);
  for (int n = 0; n < 2; ++n) {
    SCOPED_TRACE(n);
    desk.answerNextModal([&](TForm& form) {
      desk.moveTo(dialog->YesLabel);
      // In the second round the pointer already rests here, so a dwell that waited for it to enter
      // anew would give no result.
      desk.advance(1000);
      EXPECT_EQ(form.ModalResult, mrOk);
    });
    EXPECT_EQ(dialog->ShowModal(), mrOk);
  }
}

TEST(TMessageForm, ShrinksItsFontUntilTheWholeMessageStandsInItsRow)
{
  // The grid's 72-point font on a long message: before, the text ran off the
  // top and bottom of its row and the user never read the end of it.
  const WideString sentence =
      u"The layout file layouts\\Mine.qwl could not be read: it is not a layout (line 1). "
      u"The layout layouts\\English.qwl is used instead.";
  struct Case {
    int screenWidth;
    int screenHeight;
    // The font size the caller had set before the message; keepsSize tells whether the text fits
    // without shrinking it.
    int callersSize;
    WideString text;
    bool keepsSize;
  } cases[] = {
      {1024, 768, 72, sentence, false},
      {1280, 1024, 72, sentence, false},
      {1024, 768, 20, u"OK", true},
      {1024, 768, 72, WideString(400, u'x'), false}, // one long word
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.screenWidth);
    SCOPED_TRACE(c.text.size());
    GazeFolder folder;
    Desk desk(c.screenWidth, c.screenHeight);
    auto* dialog = makeDialog<TMessageForm>(desk);
    dialog->Question->SetFontSize(c.callersSize);
    dialog->MessageText = c.text;
    // For a message the close box gives mrCancel, unlike Escape, which gives mrOk.
    desk.answerNextModal([&](TForm& form) { desk.closeBox(form); });
    EXPECT_EQ(dialog->ShowModal(), mrCancel);
    const TUCLabelComponent& q = *dialog->Question;
    if (c.keepsSize)
      EXPECT_EQ(q.Font().Size(), c.callersSize);
    else
      EXPECT_LT(q.Font().Size(), c.callersSize);
    // Measured line by line with the breaker that draws the row.
    TCanvas canvas;
    canvas.Font = q.Font();
    int height = 0;
    for (const lumivox::TextLine& line :
         canvas.breakLines(q.Caption(), q.Width(), DT_WORDBREAK | DT_CENTER)) {
      // Matters most for the single long word, which has no space to break at.
      EXPECT_LE(line.width, q.Width());
      height += line.height;
    }
    EXPECT_LE(height, q.Height());
    // And not smaller than it must be: a point more no longer fits.
    if (!c.keepsSize) {
      // Raises only the canvas font, so the dialog keeps the size it chose.
      canvas.Font.SetSize(q.Font().Size() + 1);
      EXPECT_FALSE(lumivox::messageFits(canvas, q.Caption(), q.Width(), q.Height()));
    }
  }
}

TEST(TOpstartF, FitsItsCaptionedLabel)
{
  GazeFolder folder;
  Desk desk;
  desk.form();
  // Made directly and shown without a modal loop, so the test hides and frees it itself, while the
  // application that owns it still exists.
  auto* splash = new TOpstartF(&desk.app());
  splash->BringToFront();
  splash->Label1->SetCaption(u"Indl\u00e6ser dansk ...");
  splash->Show();
  splash->Repaint();
  EXPECT_EQ(splash->Caption(), "Lumivox ");
  EXPECT_EQ(splash->Label1->BoundsRect().TopLeft(), (TPoint{0, 0}));
  // Without this, a label that never took the size of its text could still pass the two
  // comparisons below.
  EXPECT_GT(splash->Label1->Width(), 50);
  EXPECT_EQ(splash->ClientWidth(), splash->Label1->Width());
  EXPECT_EQ(splash->ClientHeight(), splash->Label1->Height());
  splash->Hide();
  splash->Free();
}
