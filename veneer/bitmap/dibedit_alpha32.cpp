#include <cstddef>

#include "veneer/bitmap/dibedit.h"

DWORD CDibEdit::AlphaBlend32(CDibEdit& source, CRect& destRows, CRect& sourceRows) {
    if (IsEmpty())
        return DIBERR_EMPTY;
    if (GetBitCount() != 24)
        return DIBERR_UNSUPPORTEDDEPTH;
    const size_t dstStride = static_cast<size_t>(GetStride());
    const size_t srcStride = static_cast<size_t>(source.GetStride());
    const int width = destRows.Width();
    for (int y = 0; y < destRows.Height(); ++y) {
        BYTE* d = m_pBits + static_cast<size_t>(destRows.top + y) * dstStride +
                  static_cast<size_t>(destRows.left) * 3;
        const BYTE* s = source.m_pBits + static_cast<size_t>(sourceRows.top + y) * srcStride +
                        static_cast<size_t>(sourceRows.left) * 4;
        for (int x = 0; x < width; ++x, d += 3, s += 4) {
            // Signed arithmetic, division truncating toward zero: the result stays between
            // d and s, a = 255 giving s and a = 0 keeping d.
            const int keep = 255 - s[3];
            for (int c = 0; c < 3; ++c)
                d[c] = static_cast<BYTE>(s[c] + ((d[c] - s[c]) * keep) / 255);
        }
    }
    return DIBERR_NONE;
}
