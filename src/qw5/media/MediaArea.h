#pragma once
#include "qw5/area/EventOperations.h"

namespace lumivox::qw5 {

// The music and video events.
class MediaArea : public EventOperations {
public:
  bool perform(Tevent Event, const AnsiString& Parameter, int IntParameter, int Action) override;
};

} // namespace lumivox::qw5
