// What every fuzz target does with a picture it managed to load: the operations the
// library's users apply next, so that a header that slips through the loader is caught
// where it would do harm.
#pragma once

#include "veneer/bitmap/dibedit.h"
#include "veneer/platform/file.h"

namespace veneer::fuzz {

// Pictures beyond this size are loaded but not exercised: a forged resource header can
// legitimately ask for a large zero-filled block, and copying it on every input would
// starve the fuzzer without reaching new code.
constexpr DWORD kMaxExercisedBytes = 4u << 20;

inline void Exercise(CDibEdit& dib) {
    if (dib.GetBitsSize() > kMaxExercisedBytes)
        return;
    CDibEdit copy;
    copy.CopyDib(dib);
    CMemFile out;
    dib.WriteBmp(out, FALSE);
    CDibEdit back;
    back.Load(out, FALSE);
}

} // namespace veneer::fuzz
