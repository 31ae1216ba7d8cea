#include <climits>
#include <cstdint>

#include "veneer/bitmap/dib.h"
#include "veneer/platform/framework/cdc.h"
#include "veneer/platform/gdi/stretchdib.h"

namespace {

bool FitsInt(std::int64_t v) {
    return v >= INT_MIN && v <= INT_MAX;
}

} // namespace

void CDib::Draw(HDC dc, const CRect* dest, const CRect* source) {
    if (IsEmpty())
        return;
    const std::int64_t height = GetHeight();
    const std::int64_t sl = source ? source->left : 0, st = source ? source->top : 0;
    const std::int64_t sr = source ? source->right : GetWidth(),
                       sb = source ? source->bottom : height;
    // The transfer counts lines from the bottom: the rectangle keeps its height and its top
    // becomes height - bottom.
    const std::int64_t top = height - sb, srcHeight = sb - st, srcWidth = sr - sl;
    std::int64_t dl = sl, dt = top, dw = srcWidth, dh = srcHeight;
    if (dest) {
        dl = dest->left;
        dt = dest->top;
        dw = std::int64_t{dest->right} - dest->left;
        dh = std::int64_t{dest->bottom} - dest->top;
    }
    // Rectangles whose edges cannot be handed to the transfer draw nothing.
    for (std::int64_t v : {top, srcHeight, srcWidth, dw, dh})
        if (!FitsInt(v))
            return;
    StretchDIBits(dc, static_cast<int>(dl), static_cast<int>(dt), static_cast<int>(dw),
                  static_cast<int>(dh), static_cast<int>(sl), static_cast<int>(top),
                  static_cast<int>(srcWidth), static_cast<int>(srcHeight), m_pBits, m_pInfo,
                  DIB_RGB_COLORS, SRCCOPY);
}

void CDib::Draw(CDC& dc, const CRect* dest, const CRect* source) {
    Draw(dc.m_hDC, dest, source);
}
