#pragma once
// An area reaching into another area and into the main window: the edge
// check must refuse both.
#include "qw5/QwUnit.h"
#include "qw5/area/EventOperations.h"
#include "qw5/web/WebArea.h"
