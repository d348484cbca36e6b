/*
 * Runs a mail fetch from inside the window's own activation handler and shows its status text and
 * progress. Showing the form arms one fetch, the first activation runs it, and a timer tick
 * afterwards ends the modal state. The fetch reports back through callbacks in Context that update
 * the label and the bar.
 */
#include "qw5/DownloadMailsForm.h"

#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/Timer.h"

#include <algorithm>

TDownloadMailsForm* DownloadMailsForm = nullptr;

TDownloadMailsForm::TDownloadMailsForm(TComponent* AOwner) : TForm(AOwner)
{
  Name = "DownloadMailsForm";
  SetCaption("Henter email...");
  Position = poScreenCenter;
  SetBorderStyle(bsDialog);
  SetClientWidth(520);
  Label1 = new TLabel(this);
  Label1->Name = "Label1";
  Label1->SetParent(this);
  TFont F = Label1->Font();
  F.Name = "Arial";
  F.Style = fsBold;
  F.SetSize(14);
  Label1->SetFont(F);
  Label1->SetCaption("Fetching mail: Connecting...");
  Bar = new TPanel(this);
  Bar->Name = "Bar";
  Bar->SetParent(this);
  Bar->SetHeight(24);
  Bar->SetColor(clWhite);
  BarFill = new TPanel(this);
  BarFill->Name = "BarFill";
  BarFill->SetParent(Bar);
  BarFill->SetColor(clNavy);
  Timer1 = new TTimer(this);
  Timer1->Name = "Timer1";
  Timer1->SetEnabled(false);
  Timer1->SetInterval(100);
  Timer1->OnTimer = [this](TObject* S) { Timer1Timer(S); };
  // Laid out as the showing lays it out, so that it is centred as it stands.
  Label1->SetAlign(alTop);
  Bar->SetAlign(alBottom);
  SetClientHeight(Label1->Height() + Bar->Height());
  OnShow = [this](TObject* S) { FormShow(S); };
  OnActivate = [this](TObject* S) { FormActivate(S); };
  OnClose = [this](TObject* S, TCloseAction& A) { FormClose(S, A); };
  Loaded();
}

void TDownloadMailsForm::showBar()
{
  // At least 1, so a count of zero can't cause a division by zero.
  const int Max = std::max(BarMax, 1);
  const int Inner = std::max(Bar->ClientWidth() - 4, 0);
  // Multiplying before dividing keeps the integer fraction: with Inner 500, position 30 of 100
  // gives 150. The clamp keeps surplus steps inside the bar.
  BarFill->SetBounds(2, 2, Inner * std::clamp(BarPosition, 0, Max) / Max,
                     std::max(Bar->ClientHeight() - 4, 0));
}

void TDownloadMailsForm::FormShow(TObject*)
{
  m_fetchStarted = false;
}

void TDownloadMailsForm::FormActivate(TObject*)
{
  // A window can be activated again while it stays open; the flag, set before the fetch begins,
  // keeps that from starting a second one.
  if (m_fetchStarted)
    return;
  m_fetchStarted = true;
  Timer1->SetEnabled(false);
  DownloadDone = false;
  Label1->SetAlign(alTop);
  Bar->SetAlign(alBottom);
  SetClientHeight(Label1->Height() + Bar->Height());
  BarMax = 100;
  BarPosition = 0;
  showBar();
  // Kept so that the earlier status callback can be put back after the fetch, since the
  // replacement writes to this form's label.
  auto Status = Context.SetStatus;
  Context.SetStatus = [this](const AnsiString& S) { Label1->SetCaption(S); };
  Context.SetBarMax = [this](int Count) {
    BarMax = Count;
    BarPosition = 0;
    showBar();
  };
  Context.StepBar = [this] {
    ++BarPosition;
    showBar();
  };
  // Every way the fetch ends leads here: the timer closes the window.
  lumivox::qw5::FetchFromWindow(Context);
  Context.SetStatus = Status;
  // Closing waits for a tick, which comes after this handler has started the timer, rather than
  // happening during activation.
  Timer1->SetEnabled(true);
  DownloadDone = true;
}

void TDownloadMailsForm::Timer1Timer(TObject*)
{
  if (!DownloadDone)
    return;
  Timer1->SetEnabled(false);
  DownloadDone = false;
  // Set however the fetch ended, so mrOk doesn't tell the caller that mail arrived.
  ModalResult = mrOk;
}

void TDownloadMailsForm::FormClose(TObject*, TCloseAction&)
{
  // Stops a tick still pending when the window is closed before the timer has fired.
  Timer1->SetEnabled(false);
}
