#pragma once
#include "platform/vcl/Form.h"

// The window shown while mail is fetched. Created at start in its place in the order of the forms;
// its controls come with the work it serves.
class TFetchingMailForm : public TForm {
public:
  explicit TFetchingMailForm(TComponent* AOwner);
};

extern TFetchingMailForm* FetchingMailForm;
