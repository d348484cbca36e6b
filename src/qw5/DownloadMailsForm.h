#pragma once
#include "platform/vcl/Form.h"

// The window that downloads mail. Created at start in its place in the order of the forms; its
// controls come with the work it serves.
class TDownloadMailsForm : public TForm {
public:
  explicit TDownloadMailsForm(TComponent* AOwner);
};

extern TDownloadMailsForm* DownloadMailsForm;
