#pragma once
#include "platform/vcl/Form.h"

// The window that sends the outgoing mail. Created at start in its place in the order of the forms;
// its controls come with the work it serves.
class TSendMailForm : public TForm {
public:
  explicit TSendMailForm(TComponent* AOwner);
};

extern TSendMailForm* SendMailForm;
