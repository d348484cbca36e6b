#pragma once
#include "qw5/area/EventOperations.h"

namespace lumivox::qw5 {

// The web events: the browser, its link scan and the favourites.
class WebArea : public EventOperations {
public:
  bool perform(Tevent Event, const AnsiString& Parameter, int IntParameter, int Action) override;
};

} // namespace lumivox::qw5
