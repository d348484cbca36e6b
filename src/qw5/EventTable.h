#pragma once
#include "layout/QwDefs.h"
#include "platform/vcl/Strings.h"
#include "qw5/area/EventOperations.h"

// Which part of the program runs each event of a layout. The dispatcher looks
// an event up here once and hands it to the operations of its owner; every
// byte value has exactly one entry, so an event can never run twice or fall
// through unnoticed.
namespace lumivox::qw5 {

struct EventEntry {
  EventOwner owner = EventOwner::Nobody;
  const char* operation = ""; // the operation that runs, by its name
};

// The entry of an event value; values above the last event are Nobody's.
const EventEntry& eventEntry(unsigned Value);
const char* ownerName(EventOwner Owner);

} // namespace lumivox::qw5
