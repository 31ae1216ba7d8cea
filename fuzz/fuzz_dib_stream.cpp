// A BMP read from a stream, then the operations a loaded picture meets next.
#include <cstdint>

#include "fuzz/fuzz_common.h"
#include "veneer/bitmap/dibedit.h"
#include "veneer/platform/base/file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    CMemFile stream(data, size);
    CDibEdit dib;
    try {
        if (dib.Load(stream, FALSE) != DIBERR_NONE)
            return 0;
    } catch (const CFileException&) {
        return 0;
    }
    veneer::fuzz::Exercise(dib);
    return 0;
}
