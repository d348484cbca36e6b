/*
 * Builds the reply window with its name and no controls.
 */
#include "qw5/ReplyMailForm.h"

TReplyMailForm* ReplyMailForm = nullptr;

TReplyMailForm::TReplyMailForm(TComponent* AOwner) : TForm(AOwner)
{
  Name = "ReplyMailForm";
  Loaded();
}
