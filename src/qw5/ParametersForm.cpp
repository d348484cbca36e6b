#include "qw5/ParametersForm.h"

TParametersForm* ParametersForm = nullptr;

TParametersForm::TParametersForm(TComponent* AOwner) : TForm(AOwner)
{
  Name = "ParametersForm";
  Loaded();
}
