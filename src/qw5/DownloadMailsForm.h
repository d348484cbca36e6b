#pragma once
#include "platform/vcl/Form.h"
#include "qw5/mail/MailFetching.h"

class TLabel;
class TPanel;
class TTimer;

// The window that fetches the waiting mail: its showing fetches, the first
// timer tick after the work closes it. Created at start in its place in the
// order of the forms.
class TDownloadMailsForm : public TForm {
public:
  explicit TDownloadMailsForm(TComponent* AOwner);

  TLabel* Label1 = nullptr;
  TPanel* Bar = nullptr; // the progress bar: BarFill grows in it
  TPanel* BarFill = nullptr;
  TTimer* Timer1 = nullptr;
  // What the next showing fetches with; set before ShowModal.
  lumivox::qw5::FetchContext Context;
  bool DownloadDone = false;
  int BarMax = 100;
  int BarPosition = 0;

  void FormShow(TObject* Sender);
  void FormActivate(TObject* Sender);
  void FormClose(TObject* Sender, TCloseAction& Action);
  void Timer1Timer(TObject* Sender);

private:
  void showBar();
  // A message shown during the fetch activates the window again when it
  // goes: one fetch per showing.
  bool m_fetchStarted = false;
};

extern TDownloadMailsForm* DownloadMailsForm;
