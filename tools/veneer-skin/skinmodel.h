// A skin as the tools hold it between its source form and its file: the info fields, the
// global bitmaps and every design with its chunks, each field as the file stores it.
#pragma once

#include <vector>

#include "veneer/resfile/dibeditlist.h"
#include "veneer/resfile/vmkdesign.h"
#include "veneer/resfile/vmkinfo.h"

namespace veneerskin {

struct Skin {
    CVMKInfo info;
    CDibEditList globals;
    std::vector<veneer::VmkDesign> designs;
    // Which chunks follow the header. A file may end after any whole chunk, and a group may
    // be there with nothing in it; the compiler writes what these say, so that a file read
    // comes back with the chunks it had.
    bool hasInfo = true;
    bool hasGlobalGroup = false; // also when empty; a group with bitmaps is always written
    bool hasDesignGroup = true;
};

} // namespace veneerskin
