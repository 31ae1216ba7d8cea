// InvertDibVert and InvertDibHorz: mirror an image in place.
#include <algorithm>
#include <cstddef>
#include <cstring>

#include "veneer/bitmap/dibedit.h"

namespace {

// Exchanges two rows through a small buffer on the stack, a block at a time, so mirroring
// needs no allocation that could fail.
void SwapRows(BYTE* a, BYTE* b, size_t bytes) {
    BYTE buffer[1024];
    for (size_t done = 0; done < bytes;) {
        const size_t n = std::min(bytes - done, sizeof buffer);
        std::memcpy(buffer, a + done, n);
        std::memcpy(a + done, b + done, n);
        std::memcpy(b + done, buffer, n);
        done += n;
    }
}

template <size_t Bpp>
void MirrorRows(BYTE* bits, int width, int height, size_t stride) {
    for (int y = 0; y < height; ++y) {
        BYTE* left = bits + static_cast<size_t>(y) * stride;
        BYTE* right = left + static_cast<size_t>(width - 1) * Bpp;
        // A pixel moves as a unit, keeping its byte order.
        for (; left < right; left += Bpp, right -= Bpp) {
            BYTE t[Bpp];
            std::memcpy(t, left, Bpp);
            std::memcpy(left, right, Bpp);
            std::memcpy(right, t, Bpp);
        }
    }
}

bool HandledDepth(int bitCount) {
    return bitCount == 8 || bitCount == 16 || bitCount == 24;
}

} // namespace

DWORD CDibEdit::InvertDibVert() {
    if (IsEmpty())
        return DIBERR_EMPTY;
    if (!HandledDepth(GetBitCount()))
        return DIBERR_UNSUPPORTEDDEPTH;
    const size_t stride = static_cast<size_t>(GetStride());
    const int height = GetHeight();
    for (int i = 0; i < height / 2; ++i)
        SwapRows(m_pBits + static_cast<size_t>(i) * stride,
                 m_pBits + static_cast<size_t>(height - 1 - i) * stride, stride);
    return DIBERR_NONE;
}

DWORD CDibEdit::InvertDibHorz() {
    if (IsEmpty())
        return DIBERR_EMPTY;
    const size_t stride = static_cast<size_t>(GetStride());
    switch (GetBitCount()) {
    case 8:
        MirrorRows<1>(m_pBits, GetWidth(), GetHeight(), stride);
        break;
    case 16:
        MirrorRows<2>(m_pBits, GetWidth(), GetHeight(), stride);
        break;
    case 24:
        MirrorRows<3>(m_pBits, GetWidth(), GetHeight(), stride);
        break;
    default:
        return DIBERR_UNSUPPORTEDDEPTH;
    }
    return DIBERR_NONE;
}
