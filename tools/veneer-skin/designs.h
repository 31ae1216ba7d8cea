// The design group as veneer-skin info lists it: every design with its local bitmaps, frame
// record, region script and every control record with all its fields by name.
#pragma once

#include <string>

#include "veneer/platform/base/file.h"

namespace veneerskin {

// Where a listing stopped: offset, part, field and reason; empty reason when it did not.
struct DesignStop {
    ULONGLONG offset = 0;
    std::string where, field, reason;
};

// Lists count designs from the current position up to end (the group's end). False with
// stop filled when a record is cut or does not fit its place.
bool ListDesigns(CFile& file, DWORD count, ULONGLONG end, DesignStop* stop);

} // namespace veneerskin
