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
    bool hasDesignGroup = true;
};

} // namespace veneerskin
