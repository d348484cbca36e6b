#include "qw5/mail/MailArea.h"

namespace lumivox::qw5 {

bool MailArea::perform(Tevent, const AnsiString&, int, int)
{
  return askNotImplemented();
}

} // namespace lumivox::qw5
