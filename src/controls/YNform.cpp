/*
 * Builds the gaze yes/no dialog and the helpers that style, size and place its labels. The
 * constructor wires the handlers and creates the three labels once; FormActivate then lays them
 * out afresh from the screen height, the dwell globals and QuestionText. An answer's click or
 * Escape sets ModalResult, which ends the modal showing.
 */
#include "controls/YNform.h"

#include "platform/os/CodePage.h"
#include "platform/vcl/Canvas.h"
#include "platform/vcl/Screen.h"

#include <utility>

bool GlobalEyeDwell = true;
int GlobalEyePauseToClick = 1500;
TYNform* YNform = nullptr;

namespace lumivox {

void styleGazeDialogLabel(TUCLabelComponent& Label)
{
  Label.SetAlignment(taCenter);
  Label.SetAutoSize(false);
  Label.SetLayout(tlCenter);
  Label.SetColor(clBlack);
  Label.changeFont([](TFont& F) {
    F.Color = clWhite;
    F.Name = "MS Sans Serif";
    F.SetHeight(-11);
  });
  Label.Highlight = true;
  Label.HighlightColor = clGrayText;
  // Only a starting value for the answers of TYNform: FormActivate replaces it with
  // GlobalEyePauseToClick.
  Label.EyePauseToClick = 1500;
  Label.BorderColor = clWhite;
}

void fitQuestionFont(TForm& Form, TUCLabelComponent& Question)
{
  TCanvas Canvas; // measures only
  Canvas.Font = Question.Font();
  const AnsiString Text = wideToAnsi(Question.Caption());
  // With a client width of 720 the limit is 2160 pixels; a caption of exactly that width keeps its
  // size. The loop only ever shrinks the font, so a short question after a long one stays small
  // unless the caller sets the font again.
  const int Limit = 3 * Form.ClientWidth();
  // A question too long for any size stops at 1 point instead of looping.
  while (Canvas.TextWidth(Text) > Limit && Question.Font().Size() > 1) {
    Question.SetFontSize(Question.Font().Size() - 1);
    Canvas.Font = Question.Font();
  }
}

TUCLabelComponent* makeGazeQuestion(TForm& Form)
{
  auto* Question = new TUCLabelComponent(&Form);
  Question->Name = "Question";
  Question->SetParent(&Form);
  Question->SetWordWrap(true);
  Question->EyeStepsOnBar = 25;
  Question->seteyedwell(false);
  styleGazeDialogLabel(*Question);
  return Question;
}

TUCLabelComponent* makeGazeAnswer(TForm& Form, const char* Name, const WideString& Caption,
                                  TNotifyEvent OnClick)
{
  auto* Answer = new TUCLabelComponent(&Form);
  Answer->Name = Name;
  Answer->SetParent(&Form);
  Answer->SetCaption(Caption);
  Answer->EyeStepsOnBar = 100;
  Answer->seteyedwell(true);
  Answer->OnClick = std::move(OnClick);
  styleGazeDialogLabel(*Answer);
  return Answer;
}

void placeGazeDialog(TForm& Form, int p)
{
  const int FormLeft = Screen->Width() / 2 - p;
  const int FormTop = (Screen->Height() / 2) / 2;
  Form.SetBounds(FormLeft, FormTop, Form.Width(), Form.Height());
  // The question row is 2p wide and p high, so p across and p / 2 down from the form's corner is
  // its middle. On a 1920 by 1080 screen p is 360: the form goes to (600, 270) and the pointer to
  // (960, 450).
  SetCursorPos(FormLeft + p, FormTop + static_cast<int>(p / 2.0));
}

} // namespace lumivox

TYNform::TYNform(TComponent* AOwner) : TForm(AOwner)
{
  Name = "YNform";
  SetAutoSize(true);
  SetColor(clBtnFace);
  changeFont([](TFont& F) {
    F.Name = "MS Sans Serif";
    F.SetHeight(-11);
  });
  FormStyle = fsStayOnTop;
  Position = poScreenCenter;
  OnActivate = [this](TObject* S) { FormActivate(S); };
  OnCreate = [this](TObject* S) { FormCreate(S); };
  // The form sees a key before the focused control does, so Escape works whichever control has the
  // focus.
  KeyPreview = true;
  OnKeyPress = [this](TObject* S, char& Key) { FormKeyPress(S, Key); };

  Question = lumivox::makeGazeQuestion(*this);
  YesLabel =
      lumivox::makeGazeAnswer(*this, "YesLabel", u"Yes", [this](TObject* S) { YesLabelClick(S); });
  NoLabel =
      lumivox::makeGazeAnswer(*this, "NoLabel", u"No", [this](TObject* S) { NoLabelClick(S); });

  Loaded();
}

void TYNform::FormCreate(TObject*)
{
  DoubleBuffered = true;
}

void TYNform::FormActivate(TObject*)
{
  const int p = Screen->Height() / 3;
  YesLabel->SetBounds(0, p, p, p);
  NoLabel->SetBounds(p, p, p, p);
  // The question is left out of this loop: its dwell stays off, so a pointer resting there answers
  // nothing.
  for (TUCLabelComponent* Answer : {YesLabel, NoLabel}) {
    Answer->seteyedwell(GlobalEyeDwell);
    Answer->EyePauseToClick = GlobalEyePauseToClick;
  }
  Question->SetBounds(0, 0, 2 * p, p);
  Question->SetCaption(QuestionText);
  // Needs the caption and the bounds set above, since it measures the one against the form's
  // client width.
  lumivox::fitQuestionFont(*this, *Question);
  lumivox::placeGazeDialog(*this, p);
}

void TYNform::FormKeyPress(TObject*, char& Key)
{
  // Escape is the way out for whoever has a key: the answer that changes nothing.
  if (Key == 27) {
    // A zeroed key is not passed on to the focused control.
    Key = 0;
    ModalResult = mrCancel;
  }
}

void TYNform::YesLabelClick(TObject*)
{
  ModalResult = mrOk;
}

void TYNform::NoLabelClick(TObject*)
{
  ModalResult = mrCancel;
}
