#pragma once
#include "qw5/area/EventOperations.h"

namespace lumivox::qw5 {

// The Dasher events: starting Dasher, its speed and taking its text.
class DasherArea : public EventOperations {
public:
  bool perform(Tevent Event, const AnsiString& Parameter, int IntParameter, int Action) override;
};

} // namespace lumivox::qw5
