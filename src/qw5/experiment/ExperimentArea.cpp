#include "qw5/experiment/ExperimentArea.h"

namespace lumivox::qw5 {

bool ExperimentArea::perform(Tevent, const AnsiString&, int, int)
{
  return askNotImplemented();
}

} // namespace lumivox::qw5
