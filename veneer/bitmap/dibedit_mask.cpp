// MaskImage50: a checkerboard of one colour over every other pixel.
#include <cstddef>
#include <cstring>

#include "veneer/bitmap/dibedit.h"

namespace {

// Paints the pixels of one checkerboard phase, anchored at the picture's top-left corner,
// and zeroes each row's padding.
template <size_t Bpp>
void MaskRows(BYTE* bits, int width, int height, size_t stride, const BYTE* pixel, int phase) {
    const size_t used = static_cast<size_t>(width) * Bpp;
    for (int row = 0; row < height; ++row) {
        BYTE* line = bits + static_cast<size_t>(row) * stride;
        // Stored row `row` is picture line height - 1 - row; the first painted column of
        // that line makes x + y even (phase 0) or odd (phase nonzero).
        const int y = height - 1 - row;
        const int first = (y + (phase != 0)) & 1;
        for (int x = first; x < width; x += 2)
            std::memcpy(line + static_cast<size_t>(x) * Bpp, pixel, Bpp);
        std::memset(line + used, 0, stride - used);
    }
}

} // namespace

DWORD CDibEdit::MaskImage50(DWORD color, int phase) {
    if (IsEmpty())
        return DIBERR_EMPTY;
    switch (GetBitCount()) {
    case 8:
        return Mask8BitImage50(color, phase);
    case 16:
        return Mask16BitImage50(color, phase);
    case 24:
        return Mask24BitImage50(color, phase);
    default:
        return DIBERR_UNSUPPORTEDDEPTH;
    }
}

DWORD CDibEdit::Mask8BitImage50(DWORD color, int phase) {
    if (IsEmpty())
        return DIBERR_EMPTY;
    if (GetBitCount() != 8)
        return DIBERR_NOT8BIT;
    BYTE pixel[3];
    FillPixelOf(color, pixel);
    MaskRows<1>(m_pBits, GetWidth(), GetHeight(), static_cast<size_t>(GetStride()), pixel, phase);
    return DIBERR_NONE;
}

DWORD CDibEdit::Mask16BitImage50(DWORD color, int phase) {
    if (IsEmpty())
        return DIBERR_EMPTY;
    if (GetBitCount() != 16)
        return DIBERR_NOT16BIT;
    BYTE pixel[3];
    FillPixelOf(color, pixel);
    MaskRows<2>(m_pBits, GetWidth(), GetHeight(), static_cast<size_t>(GetStride()), pixel, phase);
    return DIBERR_NONE;
}

DWORD CDibEdit::Mask24BitImage50(DWORD color, int phase) {
    if (IsEmpty())
        return DIBERR_EMPTY;
    if (GetBitCount() != 24)
        return DIBERR_NOT24BIT;
    BYTE pixel[3];
    FillPixelOf(color, pixel);
    MaskRows<3>(m_pBits, GetWidth(), GetHeight(), static_cast<size_t>(GetStride()), pixel, phase);
    return DIBERR_NONE;
}
