#pragma once
#include "platform/vcl/Form.h"

// The experiment parameters dialog. Created at start in its place in the order of the forms; its
// controls come with the work it serves.
class TParametersForm : public TForm {
public:
  explicit TParametersForm(TComponent* AOwner);
};

extern TParametersForm* ParametersForm;
