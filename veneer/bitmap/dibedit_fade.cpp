// FadeDib: brighten or darken a 24-bit image by a constant, saturating.
#include <algorithm>
#include <array>
#include <cstddef>

#include "veneer/bitmap/dibedit.h"

DWORD CDibEdit::FadeDib(int delta) {
    if (IsEmpty())
        return DIBERR_EMPTY;
    if (GetBitCount() != 24)
        return DIBERR_UNSUPPORTEDDEPTH;
    return Fade24BitDib(delta);
}

DWORD CDibEdit::Fade24BitDib(int delta) {
    if (IsEmpty())
        return DIBERR_EMPTY;
    if (GetBitCount() != 24)
        return DIBERR_NOT24BIT;
    // Beyond +-255 every byte saturates anyway; clamping first keeps byte + delta from
    // overflowing for extreme arguments.
    const int d = std::clamp(delta, -255, 255);
    std::array<BYTE, 256> table;
    for (int v = 0; v < 256; ++v)
        table[static_cast<size_t>(v)] = static_cast<BYTE>(std::clamp(v + d, 0, 255));
    const size_t stride = static_cast<size_t>(GetStride());
    const size_t used = static_cast<size_t>(GetWidth()) * 3;
    for (int y = 0; y < GetHeight(); ++y) {
        BYTE* line = m_pBits + static_cast<size_t>(y) * stride;
        for (size_t i = 0; i < used; ++i)
            line[i] = table[line[i]];
    }
    return DIBERR_NONE;
}
