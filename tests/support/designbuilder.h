// Design groups forged for tests: designs with their local bitmaps, frame chunk, region
// script and control records, each part optional, each size computed unless overridden.
#pragma once

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/skinbuilder.h"
#include "veneer/resfile/designrecords.h"

namespace veneer::test {

struct ControlLayout {
    DWORD kind;
    WORD id;
    std::vector<BYTE> record; // the fixed record as stored
    std::string name = "control";
    std::optional<DWORD> size; // default: 1 + name + record
};

// The bytes of a packed design record.
template <class Record>
std::vector<BYTE> RecordBytes(const Record& r) {
    std::vector<BYTE> out(sizeof r);
    std::memcpy(out.data(), &r, sizeof r);
    return out;
}

// A sprite record: bitmap id (global unless local), its whole rectangle w x h at (x, y),
// visible, no key colour unless keyAt is given.
tagSPRITEDETAIL Detail(WORD bitmap, int w, int h, int x, int y, DWORD z = 1, bool local = false,
                       std::optional<POINT> keyAt = {});

struct FrameLayout {
    WORD background;
    BYTE local = 1;
    DWORD toolTip = 0;
};

struct DesignLayout {
    WORD id;
    std::string name = "design";
    std::optional<std::vector<EntryLayout>> locals;
    std::optional<FrameLayout> frame;
    std::optional<std::vector<tagRGNDETAIL>> region;
    std::optional<std::vector<ControlLayout>> controls;
};

tagRGNDETAIL Step(const char* op, std::int32_t a = 0, std::int32_t b = 0, std::int32_t c = 0,
                  std::int32_t d = 0, std::int32_t e = 0, std::int32_t f = 0);

SkinBytes BuildDesign(const DesignLayout& design);
SkinBytes BuildDesignGroup(const std::vector<DesignLayout>& designs,
                           std::optional<DWORD> count = {});

} // namespace veneer::test
