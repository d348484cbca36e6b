#include "controls/MessageForm.h"

#include "platform/vcl/Screen.h"

TMessageForm* MessageForm = nullptr;

TMessageForm::TMessageForm(TComponent* AOwner) : TForm(AOwner)
{
  Name = "MessageForm";
  SetAutoSize(true);
  SetCaption("Meddelelse");
  SetColor(clSilver);
  changeFont([](TFont& F) {
    F.Name = "MS Sans Serif";
    F.SetHeight(-11);
  });
  OnActivate = [this](TObject* S) { FormActivate(S); };
  OnCreate = [this](TObject* S) { FormCreate(S); };

  Question = new TUCLabelComponent(this);
  Question->Name = "Question";
  Question->SetParent(this);
  Question->SetWordWrap(true);
  Question->EyeStepsOnBar = 25;
  Question->seteyedwell(false);
  lumivox::styleGazeDialogLabel(*Question);

  YesLabel = new TUCLabelComponent(this);
  YesLabel->Name = "YesLabel";
  YesLabel->SetParent(this);
  YesLabel->SetCaption(u"Yes");
  YesLabel->EyeStepsOnBar = 100;
  YesLabel->seteyedwell(true);
  YesLabel->OnClick = [this](TObject* S) { YesLabelClick(S); };
  lumivox::styleGazeDialogLabel(*YesLabel);

  Loaded();
}

void TMessageForm::FormCreate(TObject*)
{
  DoubleBuffered = true;
}

void TMessageForm::FormActivate(TObject*)
{
  const int p = Screen->Height() / 3;
  YesLabel->SetBounds(0, p, 2 * p - 1, p);
  YesLabel->seteyedwell(GlobalEyeDwell);
  YesLabel->EyePauseToClick = GlobalEyePauseToClick;
  Question->SetBounds(0, 0, 2 * p, p);
  Question->SetCaption(MessageText);
  const int FormLeft = Screen->Width() / 2 - p;
  const int FormTop = (Screen->Height() / 2) / 2;
  SetBounds(FormLeft, FormTop, Width(), Height());
  SetCursorPos(FormLeft + p, FormTop + static_cast<int>(p / 2.0));
}

void TMessageForm::YesLabelClick(TObject*)
{
  ModalResult = mrOk;
}
