#pragma once
#include "platform/vcl/Form.h"

// The window that prepares a reply. Created at start in its place in the order of the forms; its
// controls come with the work it serves.
class TReplyMailForm : public TForm {
public:
  explicit TReplyMailForm(TComponent* AOwner);
};

extern TReplyMailForm* ReplyMailForm;
