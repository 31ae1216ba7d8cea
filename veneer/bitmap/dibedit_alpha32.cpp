// The per-pixel alpha worker: the area row by row through the level's kernel.
#include <cstddef>

#include "veneer/bitmap/dibedit.h"
#include "veneer/bitmap/internal/alpha32_rows.h"

DWORD CDibEdit::AlphaBlend32(CDibEdit& source, CRect& destRows, CRect& sourceRows) {
    if (IsEmpty())
        return DIBERR_EMPTY;
    if (GetBitCount() != 24)
        return DIBERR_UNSUPPORTEDDEPTH;
    const size_t dstStride = static_cast<size_t>(GetStride());
    const size_t srcStride = static_cast<size_t>(source.GetStride());
    // An empty or inverted area blends nothing.
    const size_t width = destRows.Width() > 0 ? static_cast<size_t>(destRows.Width()) : 0;
    // No plain twin: every caller gets the fastest level, which gives the plain bytes.
    const auto row = veneer::bitmap::alpha32::kKernels.Active().row.fn;
    for (int y = 0; y < destRows.Height(); ++y) {
        BYTE* d = m_pBits + static_cast<size_t>(destRows.top + y) * dstStride +
                  static_cast<size_t>(destRows.left) * 3;
        const BYTE* s = source.m_pBits + static_cast<size_t>(sourceRows.top + y) * srcStride +
                        static_cast<size_t>(sourceRows.left) * 4;
        row(d, s, width);
    }
    return DIBERR_NONE;
}
