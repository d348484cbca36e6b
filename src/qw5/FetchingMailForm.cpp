#include "qw5/FetchingMailForm.h"

TFetchingMailForm* FetchingMailForm = nullptr;

TFetchingMailForm::TFetchingMailForm(TComponent* AOwner) : TForm(AOwner)
{
  Name = "FetchingMailForm";
  Loaded();
}
