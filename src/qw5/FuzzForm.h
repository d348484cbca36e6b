#pragma once
#include "platform/vcl/Form.h"

// A form created hidden and never shown. Created at start in its place in the order of the forms;
// its controls come with the work it serves.
class TFuzzForm : public TForm {
public:
  explicit TFuzzForm(TComponent* AOwner);
};

extern TFuzzForm* FuzzForm;
