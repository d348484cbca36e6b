#include "qw5/SendMailForm.h"

TSendMailForm* SendMailForm = nullptr;

TSendMailForm::TSendMailForm(TComponent* AOwner) : TForm(AOwner)
{
  Name = "SendMailForm";
  Loaded();
}
