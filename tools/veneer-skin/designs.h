// The design group as veneer-skin info lists it: every design with its local bitmaps, frame
// record, region script and every control record with all its fields by name.
#pragma once

#include "veneer/platform/base/file.h"
#include "veneer/resfile/readfailure.h"

namespace veneerskin {

// Lists count designs from the current position up to end (the group's end). False with
// stop filled when a record is cut or does not fit its place; its field names the part.
bool ListDesigns(CFile& file, DWORD count, ULONGLONG end, veneer::ChunkReadFailure& stop);

} // namespace veneerskin
