#pragma once
#include "qw5/area/EventOperations.h"

namespace lumivox::qw5 {

// The events of the library and the archive.
class ArchiveArea : public EventOperations {
public:
  bool perform(Tevent Event, const AnsiString& Parameter, int IntParameter, int Action) override;
};

} // namespace lumivox::qw5
