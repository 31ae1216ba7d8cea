// A bitmap group read into a list, then refreshed by ID from the same bytes, then every node
// exercised. The first byte steers the run: its lowest bit picks the group's tag (global or
// local); the other seven, when not all zero, make the stream fail with an exception at a
// multiple of 16 bytes, as a disk read error would, so the lists must come through a read
// that never returns. The rest of the input is the group.
#include <cstdint>

#include "fuzz/fuzz_common.h"
#include "veneer/platform/base/file.h"
#include "veneer/resfile/chunktags.h"
#include "veneer/resfile/dibeditlist.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const DWORD tag = (data[0] & 1) ? veneer::kChunkBMPL : veneer::kChunkBMPG;
    const unsigned throwAt = (data[0] >> 1) * 16u;
    ++data;
    --size;
    auto failing = [&](CMemFile& file) {
        if (throwAt)
            file.SetReadThrowAt(throwAt);
    };
    CDibEditList list;
    try {
        CMemFile file(data, size);
        failing(file);
        list.CreateNewNodeFromFile(file, tag, FALSE);
    } catch (const CFileException&) {
    }
    try {
        // The same group again: every ID now exists, so each entry refreshes its node.
        CMemFile file(data, size);
        failing(file);
        list.RefreshNodeFromFile(file, tag, TRUE);
    } catch (const CFileException&) {
    }
    for (CDibEditNode* node = list.GetFirstNode(); node; node = list.GetNextNode(node))
        veneer::fuzz::Exercise(*node);
    return 0;
}
