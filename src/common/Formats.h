#pragma once
// The text forms of dates, times and numbers belong to the platform, whose grid,
// report values and components show them as the windows do.
#include "platform/format/Formats.h"
