#include "qw5/web/WebArea.h"

namespace lumivox::qw5 {

bool WebArea::perform(Tevent, const AnsiString&, int, int)
{
  return askNotImplemented();
}

} // namespace lumivox::qw5
