#pragma once
#include "layout/QwDefs.h"
#include "platform/vcl/Strings.h"

// Which part of the program runs each event of a layout. The dispatcher looks
// an event up here once and hands it to the operations of its owner; every
// byte value has exactly one entry, so an event can never run twice or fall
// through unnoticed.
namespace lumivox::qw5 {

enum class EventOwner {
  MainWindow,  // settings, lists, layouts, the window, Dasher, experiments
  TextEntry,   // caret moves, deletions, reading aloud, input methods, Chinese
  Speech,      // the voice and the sounds
  Mail,
  Media,       // web, documents, music, video, the archive, other applications
  Nobody,      // no operation: the user decides success or failure
};

struct EventEntry {
  EventOwner owner = EventOwner::Nobody;
  const char* operation = "";  // the operation that runs, by its name
};

// The entry of an event value; values above the last event are Nobody's.
const EventEntry& eventEntry(unsigned Value);
const char* ownerName(EventOwner Owner);

// The operations of one owner, as the dispatcher calls them. Parameter is the
// button's text parameter made 8-bit, Action the pressed button (-1 when no
// button is involved). True is success.
class EventOperations {
public:
  virtual ~EventOperations() = default;
  virtual bool perform(Tevent Event, const AnsiString& Parameter, int IntParameter,
                       int Action) = 0;
};

// An event without a working operation: the user is told and chooses OK for
// success or Cancel for failure, so a layout made for a fuller program still
// runs its paths.
bool askNotImplemented();

// Stands for an owner whose operations are not in the program yet.
class NotBuiltOperations : public EventOperations {
public:
  bool perform(Tevent, const AnsiString&, int, int) override { return askNotImplemented(); }
};

}  // namespace lumivox::qw5
