#include "qw5/FuzzForm.h"

TFuzzForm* FuzzForm = nullptr;

TFuzzForm::TFuzzForm(TComponent* AOwner) : TForm(AOwner)
{
  Name = "FuzzForm";
  Loaded();
}
