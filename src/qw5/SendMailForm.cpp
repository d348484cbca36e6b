/*
 * Sends one mail from a modal window whose label shows the progress. Showing the window rearms the
 * send, the first activation runs it, and a single timer tick then handles failure and closes the
 * window. Context must be filled before activation.
 */
#include "qw5/SendMailForm.h"

#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/Timer.h"

TSendMailForm* SendMailForm = nullptr;

TSendMailForm::TSendMailForm(TComponent* AOwner) : TForm(AOwner)
{
  Name = "SendMailForm";
  SetCaption("Sender email");
  Position = poScreenCenter;
  SetBorderStyle(bsDialog);
  Label1 = new TLabel(this);
  Label1->Name = "Label1";
  Label1->SetParent(this);
  TFont F = Label1->Font();
  F.Name = "Arial";
  F.Style = fsBold;
  F.SetSize(14);
  Label1->SetFont(F);
  Label1->SetBounds(16, 16, 0, 0);
  Label1->SetCaption("Sender email nu - vent venligst");
  Timer1 = new TTimer(this);
  Timer1->Name = "Timer1";
  Timer1->SetEnabled(false);
  Timer1->SetInterval(100);
  Timer1->OnTimer = [this](TObject* S) { Timer1Timer(S); };
  OnShow = [this](TObject* S) { FormShow(S); };
  OnActivate = [this](TObject* S) { FormActivate(S); };
  fitToLabel();
  Loaded();
}

void TSendMailForm::fitToLabel()
{
  // Equal margins: a label 200 wide at left 16 gives 232.
  SetClientWidth(Label1->Left() + Label1->Width() + 16);
  SetClientHeight(Label1->Top() + Label1->Height() + 16);
}

void TSendMailForm::FormShow(TObject*)
{
  m_sendStarted = false;
}

void TSendMailForm::FormActivate(TObject*)
{
  // Activation can recur while the window is open; the flag limits it to one send per show.
  if (m_sendStarted)
    return;
  m_sendStarted = true;
  Timer1->SetEnabled(false);
  fitToLabel();
  SendSucceeded = true;
  auto Shown = Context.SetStatus;
  Context.SetStatus = [this, Shown](const AnsiString& Status) {
    Label1->SetCaption(Status);
    fitToLabel();
    if (Shown)
      Shown(Status);
  };
  // A failed connection takes the failed-send path too: the mail is kept.
  SendSucceeded = Context.OutMsg && lumivox::qw5::SendFromWindow(Context);
  // The wrapper captures this form, so the caller's callback is put back after the send.
  Context.SetStatus = Shown;
  Timer1->SetEnabled(true);
}

void TSendMailForm::Timer1Timer(TObject*)
{
  Timer1->SetEnabled(false);
  // A null OutMsg also counts as failure but leaves nothing to finish.
  if (!SendSucceeded && Context.OutMsg)
    lumivox::qw5::FinishFailedSend(Context);
  ModalResult = mrOk;
}
