#include "qw5/documents/DocumentsArea.h"

namespace lumivox::qw5 {

bool DocumentsArea::perform(Tevent Event, const AnsiString&, int, int)
{
  switch (Event) {
  case ePDFREADOUT:
  case ePDFREADSTOP:
    return true; // these succeed and do nothing
  default:
    return askNotImplemented();
  }
}

} // namespace lumivox::qw5
