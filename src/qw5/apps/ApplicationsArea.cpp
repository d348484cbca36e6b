#include "qw5/apps/ApplicationsArea.h"

namespace lumivox::qw5 {

bool ApplicationsArea::perform(Tevent, const AnsiString&, int, int)
{
  return askNotImplemented();
}

} // namespace lumivox::qw5
