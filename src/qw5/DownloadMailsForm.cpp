#include "qw5/DownloadMailsForm.h"

TDownloadMailsForm* DownloadMailsForm = nullptr;

TDownloadMailsForm::TDownloadMailsForm(TComponent* AOwner) : TForm(AOwner)
{
  Name = "DownloadMailsForm";
  Loaded();
}
