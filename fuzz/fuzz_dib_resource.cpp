// A packed DIB given as a bitmap resource, then the operations a loaded picture meets next.
#include <cstdint>

#include "fuzz/fuzz_common.h"
#include "veneer/bitmap/dibedit.h"
#include "veneer/platform/base/resource.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static veneer::ResourceModule module;
    veneer::AddBitmapResource(module, 1, data, size);
    CDibEdit dib;
    if (dib.Load(module, 1) == DIBERR_NONE)
        veneer::fuzz::Exercise(dib);
    return 0;
}
