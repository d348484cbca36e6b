#pragma once
#include "language/Upward.h"
