#include "qw5/archive/ArchiveArea.h"

namespace lumivox::qw5 {

bool ArchiveArea::perform(Tevent, const AnsiString&, int, int)
{
  return askNotImplemented();
}

} // namespace lumivox::qw5
