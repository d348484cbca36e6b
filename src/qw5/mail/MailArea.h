#pragma once
#include "qw5/area/EventOperations.h"

namespace lumivox::qw5 {

// The mail events: the mail lists, reading, writing and sending mail.
class MailArea : public EventOperations {
public:
  bool perform(Tevent Event, const AnsiString& Parameter, int IntParameter, int Action) override;
};

} // namespace lumivox::qw5
