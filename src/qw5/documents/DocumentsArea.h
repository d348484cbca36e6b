#pragma once
#include "qw5/area/EventOperations.h"

namespace lumivox::qw5 {

// The document events: printing, saving and loading texts, the file lists and PDF pages.
class DocumentsArea : public EventOperations {
public:
  bool perform(Tevent Event, const AnsiString& Parameter, int IntParameter, int Action) override;
};

} // namespace lumivox::qw5
