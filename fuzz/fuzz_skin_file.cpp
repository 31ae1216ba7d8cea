// A skin file opened from memory as the application loader reads it (header, info chunk,
// global bitmaps), then the global bitmaps refreshed from the same bytes as a skin switch
// does, then every bitmap read composed as a frame would.
#include <cstdint>

#include "fuzz/fuzz_common.h"
#include "veneer/platform/base/file.h"
#include "veneer/resfile/chunktags.h"
#include "veneer/resfile/dibeditlist.h"
#include "veneer/resfile/vmkformat.h"
#include "veneer/resfile/vmkinfo.h"

namespace {

// The info read is written back and read again: a value that came in must go out whole.
void RoundTripInfo(CVMKInfo& info) {
    CMemFile out;
    if (info.SaveInfo(out) == 0)
        return;
    out.SeekToBegin();
    CVMKFormat again(out);
    CVMKInfo back;
    again.ParseInfo(&back);
}

// The list as the skin writer would save it, read back as a fresh list.
void RoundTripList(CDibEditList& list) {
    CMemFile out;
    if (list.SaveFile(out, veneer::kChunkBMPG, FALSE) == 0)
        return;
    out.SeekToBegin();
    CDibEditList back;
    back.CreateNewNodeFromFile(out, veneer::kChunkBMPG, FALSE);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    CDibEditList globals;
    CVMKInfo info;
    try {
        CMemFile file(data, size);
        CVMKFormat skin(file);
        if (!skin.InitVerifyVMKFFile())
            return 0;
        skin.ParseInfo(&info);
        skin.ParseGlobalBMP(globals);
    } catch (const CFileException&) {
    }
    try {
        // A skin switch: the info chunk is skipped by its size this time.
        CMemFile file(data, size);
        CVMKFormat skin(file);
        if (skin.InitVerifyVMKFFile()) {
            skin.ParseInfo(nullptr);
            skin.RefreshGlobalBMP(globals);
        }
    } catch (const CFileException&) {
    }
    RoundTripInfo(info);
    for (CDibEditNode* node = globals.GetFirstNode(); node; node = globals.GetNextNode(node))
        veneer::fuzz::Exercise(*node);
    RoundTripList(globals);
    return 0;
}
