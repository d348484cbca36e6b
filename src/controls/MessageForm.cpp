/*
 * Shows a message with one answer and sizes its text to the space. The constructor builds the two
 * labels and hooks up the handlers; on activation FormActivate lays the form out from the screen
 * height and the current MessageText. fitMessageFont then shrinks the font, measuring each size
 * with messageFits. The answer and Escape both end in ModalResult.
 */
#include "controls/MessageForm.h"

#include "platform/vcl/Canvas.h"
#include "platform/vcl/Screen.h"

namespace lumivox {

bool messageFits(TCanvas& Canvas, const WideString& Text, int Width, int Height)
{
  TRect R(0, 0, Width, Height);
  if (Canvas.drawText(Text, R, DT_CALCRECT | DT_CENTER | DT_WORDBREAK) > Height)
    return false;
  // A word wider than the row runs over its line instead of wrapping.
  return R.Right - R.Left <= Width;
}

void fitMessageFont(TUCLabelComponent& Message)
{
  TCanvas Canvas; // measures only
  Canvas.Font = Message.Font();
  const WideString Text = Message.Caption();
  // Size 1 ends the loop even when the text still does not fit. The canvas holds its own font, so
  // it must be given each new size before the next measurement.
  while (Message.Font().Size() > 1 &&
         !messageFits(Canvas, Text, Message.Width(), Message.Height())) {
    Message.SetFontSize(Message.Font().Size() - 1);
    Canvas.Font = Message.Font();
  }
}

} // namespace lumivox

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
  KeyPreview = true;
  OnKeyPress = [this](TObject* S, char& Key) { FormKeyPress(S, Key); };

  Question = lumivox::makeGazeQuestion(*this);
  YesLabel =
      lumivox::makeGazeAnswer(*this, "YesLabel", u"Yes", [this](TObject* S) { YesLabelClick(S); });

  Loaded();
}

void TMessageForm::FormCreate(TObject*)
{
  DoubleBuffered = true;
}

void TMessageForm::FormActivate(TObject*)
{
  // At a screen height of 900, p is 300: the message gets 600 x 300 and the answer starts at 300,
  // 599 wide. Box and caption must be set before the font is fitted, as the fit reads both.
  const int p = Screen->Height() / 3;
  YesLabel->SetBounds(0, p, 2 * p - 1, p);
  YesLabel->seteyedwell(GlobalEyeDwell);
  YesLabel->EyePauseToClick = GlobalEyePauseToClick;
  Question->SetBounds(0, 0, 2 * p, p);
  Question->SetCaption(MessageText);
  lumivox::fitMessageFont(*Question);
  lumivox::placeGazeDialog(*this, p);
}

void TMessageForm::FormKeyPress(TObject*, char& Key)
{
  // Escape takes the message as read, as the answer does.
  if (Key == 27) {
    Key = 0;
    ModalResult = mrOk;
  }
}

void TMessageForm::YesLabelClick(TObject*)
{
  ModalResult = mrOk;
}
