// Umbrella header: every public header of the library. The headless desktop's test controls
// are included on their own (veneer/platform/backend/headless/desktop.h).
#pragma once

#include "veneer/platform/platform.h"
#include "veneer/version.h"

#include "veneer/bitmap/dib.h"
#include "veneer/bitmap/dibedit.h"
#include "veneer/bitmap/diberr.h"
#include "veneer/bitmap/dibpal.h"
#include "veneer/bitmap/dibsize.h"

#include "veneer/resfile/chunktags.h"
#include "veneer/resfile/designrecords.h"
#include "veneer/resfile/dibeditlist.h"
#include "veneer/resfile/fieldio.h"
#include "veneer/resfile/readfailure.h"
#include "veneer/resfile/vmkdesign.h"
#include "veneer/resfile/vmkformat.h"
#include "veneer/resfile/vmkinfo.h"

#include "veneer/sprite/sprite.h"
#include "veneer/sprite/spriteanimation.h"
#include "veneer/sprite/spritebutton.h"
#include "veneer/sprite/spritelist.h"
#include "veneer/sprite/spritemovable.h"
#include "veneer/sprite/spritemsg.h"
#include "veneer/sprite/spriteslider.h"
#include "veneer/sprite/spritetext.h"

#include "veneer/window/gmwapp.h"
#include "veneer/window/gmwframe.h"
#include "veneer/window/gmwerapp.h"
#include "veneer/window/gmwerframe.h"
#include "veneer/window/gmwresizeframe.h"
#include "veneer/window/rtooltip.h"
#include "veneer/window/timerwnd.h"
#include "veneer/window/wndlist.h"
