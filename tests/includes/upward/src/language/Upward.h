#pragma once
// The language reaching up into the program: the edge check must refuse it.
#include "language/Strfuncs.h"
#include "platform/os/CodePage.h"
#include "qw5/MainForm.h"
