#include "qw5/dasher/DasherArea.h"

namespace lumivox::qw5 {

bool DasherArea::perform(Tevent Event, const AnsiString&, int, int)
{
  switch (Event) {
  case eDASHERINFOR:
  case eDASHERCLEAR:
    return true; // these succeed and do nothing
  default:
    return askNotImplemented();
  }
}

} // namespace lumivox::qw5
