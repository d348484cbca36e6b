#pragma once
#include "platform/vcl/Form.h"
#include "qw5/mail/MailSending.h"

class TLabel;
class TTimer;

// The window that sends the outgoing mail: its showing sends, its timer's
// first tick ends the send and closes it. Created at start in its place in
// the order of the forms.
class TSendMailForm : public TForm {
public:
  explicit TSendMailForm(TComponent* AOwner);

  TLabel* Label1 = nullptr;
  TTimer* Timer1 = nullptr;
  // What the next showing sends; set before ShowModal.
  lumivox::qw5::SendWindowContext Context;
  bool SendSucceeded = false;

  void FormShow(TObject* Sender);
  void FormActivate(TObject* Sender);
  void Timer1Timer(TObject* Sender);

private:
  void fitToLabel();
  // A message shown during the send activates the window again when it goes:
  // one send per showing.
  bool m_sendStarted = false;
};

extern TSendMailForm* SendMailForm;
