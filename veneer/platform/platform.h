// The platform layer's core: types, structures, geometry, strings, time, files, resources.
#pragma once

#include "veneer/platform/bitmapfile.h"
#include "veneer/platform/cstring.h"
#include "veneer/platform/ctime.h"
#include "veneer/platform/file.h"
#include "veneer/platform/geometry.h"
#include "veneer/platform/resource.h"
#include "veneer/platform/types.h"
#include "veneer/platform/gdiobj.h"
#include "veneer/platform/region.h"
#include "veneer/platform/surface.h"
