#include "qw5/media/MediaArea.h"

namespace lumivox::qw5 {

bool MediaArea::perform(Tevent Event, const AnsiString&, int, int)
{
  switch (Event) {
  case eMUSICSHOWLIST:
  case eVIDEONEXT:
  case eVIDEOPREVIOUS:
    return true; // these succeed and do nothing
  default:
    return askNotImplemented();
  }
}

} // namespace lumivox::qw5
