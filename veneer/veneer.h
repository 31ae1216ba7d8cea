// Umbrella header: every public header of the library.
#pragma once

#include "veneer/platform/platform.h"

#include "veneer/bitmap/dib.h"
#include "veneer/bitmap/diberr.h"
#include "veneer/bitmap/dibedit.h"
#include "veneer/bitmap/dibpal.h"
#include "veneer/bitmap/dibsize.h"
