// A skin as the tools hold it between its source form and its file: the info fields, the
// global bitmaps and every design with its chunks, each field as the file stores it.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "veneer/resfile/designrecords.h"
#include "veneer/resfile/dibeditlist.h"
#include "veneer/resfile/vmkinfo.h"

namespace veneerskin {

struct FrameChunk {
    WORD background = 0;
    BYTE local = 1; // nonzero: the design's own bitmaps
    DWORD toolTip = VMK_TOOLTIP_NONE;
};

struct Control {
    DWORD kind = VMK_KIND_SPRITE;
    WORD id = 0;
    std::string name;
    // Everything after the name, as stored: the fixed record of a known kind (possibly
    // followed by more bytes), or the whole body of an unknown one.
    std::vector<BYTE> record;
    int line = 0; // where the source gave it; 0 when read from a file
};

struct Design {
    WORD id = 0;
    std::string name;
    CDibEditList locals;
    std::optional<FrameChunk> frame;
    std::optional<std::vector<tagRGNDETAIL>> region;
    std::optional<std::vector<Control>> controls;
    int line = 0;
};

struct Skin {
    CVMKInfo info;
    CDibEditList globals;
    std::vector<std::unique_ptr<Design>> designs;
    // Which chunks follow the header. A file may end after any whole chunk, and a group may
    // be there with nothing in it; the compiler writes what these say, so that a file read
    // comes back with the chunks it had.
    bool hasInfo = true;
    bool hasGlobalGroup = false; // also when empty; a group with bitmaps is always written
    bool hasDesignGroup = true;
};

// "button", "text", ...; null for an unknown kind.
const char* KindName(DWORD kind);

} // namespace veneerskin
