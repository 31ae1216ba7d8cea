// What every fuzz target does with a picture it managed to load: the operations the
// library's users apply next, so that a header that slips through the loader is caught
// where it would do harm.
#pragma once

#include "veneer/bitmap/dibedit.h"
#include "veneer/platform/base/file.h"

namespace veneer::fuzz {

// Pictures beyond this size are loaded but not exercised: a forged resource header can
// legitimately ask for a large zero-filled block, and copying it on every input would
// starve the fuzzer without reaching new code.
constexpr DWORD kMaxExercisedBytes = 4u << 20;

// Lays the picture onto a fixed background of its own depth, partly off the left edge.
inline void ComposeOntoBackground(CDibEdit& picture) {
    const int bits = picture.GetBitCount() == 32 ? 24 : picture.GetBitCount();
    if (bits != 8 && bits != 16 && bits != 24)
        return;
    CDibEdit background;
    const DWORD format = picture.GetCompression() ? DIBFMT_RGB565 : DIBFMT_RGB555;
    if (background.Create(40, 30, bits, RGB(10, 200, 30), format) != DIBERR_NONE)
        return;
    CPoint at(-3, 7);
    CRect area(1, 0, picture.GetWidth(), picture.GetHeight());
    background.CombineDib(picture, RGB(255, 0, 255), &at, &area, TRUE);
    CDibEdit third;
    CPoint at2(5, -2);
    third.CombineDib(background, picture, RGB(0, 0, 0), &at2, nullptr, FALSE);
}

inline void Exercise(CDibEdit& dib) {
    if (dib.GetBitsSize() > kMaxExercisedBytes)
        return;
    CDibEdit copy;
    copy.CopyDib(dib);
    DWORD colour = 0;
    dib.GetColorFromPoint(CPoint(0, 0), &colour);
    dib.GetColorFromPoint(CPoint(dib.GetWidth() - 1, dib.GetHeight() - 1), &colour);
    ComposeOntoBackground(dib);
    if (copy.ConvertTo24BitPerPixel() == DIBERR_NONE)
        ComposeOntoBackground(copy);
    CMemFile out;
    dib.WriteBmp(out, FALSE);
    CDibEdit back;
    back.Load(out, FALSE);
}

} // namespace veneer::fuzz
