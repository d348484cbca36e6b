/*
 * Covers events that have no operation with a message box whose OK answer becomes true and any
 * other false.
 */
#include "qw5/area/EventOperations.h"

#include "platform/vcl/MessageBox.h"

namespace lumivox::qw5 {

bool askNotImplemented()
{
  return MessageBoxW(u"The function you selected has not yet been implemented. Select 'OK' to "
                     u"indicate success, 'Cancel' to indicate failure.",
                     u"Function not implemented", MB_OKCANCEL) == IDOK;
}

} // namespace lumivox::qw5
