#pragma once
#include "layout/QwDefs.h"
#include "platform/vcl/Strings.h"

#include <cstddef>

// What every working area shares with the main window: the owners of the
// events and the operations through which an owner runs its events. An area
// includes this and nothing of the main window.
namespace lumivox::qw5 {

enum class EventOwner {
  MainWindow, // settings, lists, layouts, the window
  TextEntry,  // caret moves, deletions, reading aloud, input methods, Chinese
  Speech,     // the voice and the sounds
  Mail,
  Web,          // the browser, its link scan and the favourites
  Documents,    // printing, saving and loading texts, the file lists, PDF pages
  Media,        // music and video
  Archive,      // the library and the archive
  Applications, // other programs controlled from the grid
  Dasher,
  Experiment,
  Nobody, // no operation: the user decides success or failure
};

// One past the last owner: the size of a table with one entry per owner.
constexpr std::size_t EventOwnerCount = static_cast<std::size_t>(EventOwner::Nobody) + 1;

// The operations of one owner, as the dispatcher calls them. Parameter is the
// button's text parameter made 8-bit, Action the pressed button (-1 when no
// button is involved). True is success.
class EventOperations {
public:
  virtual ~EventOperations() = default;
  virtual bool perform(Tevent Event, const AnsiString& Parameter, int IntParameter, int Action) = 0;
};

// An event without a working operation: the user is told and chooses OK for
// success or Cancel for failure, so a layout made for a fuller program still
// runs its paths.
bool askNotImplemented();

} // namespace lumivox::qw5
