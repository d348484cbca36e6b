#pragma once
#include "qw5/area/EventOperations.h"

namespace lumivox::qw5 {

// The event that starts an experiment.
class ExperimentArea : public EventOperations {
public:
  bool perform(Tevent Event, const AnsiString& Parameter, int IntParameter, int Action) override;
};

} // namespace lumivox::qw5
