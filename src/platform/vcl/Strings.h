#pragma once
// The string types live with the operating system's code, which converts them.
#include "platform/os/Strings.h"
