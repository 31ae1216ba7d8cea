// Per-pixel alpha: a 32-bit source laid over a 24-bit image by each pixel's fourth byte,
// over the whole image or one area. Both forms share the rectangle worker that composition
// uses, so one rule defines every byte.
#include <cstdint>

#include "veneer/bitmap/dibedit.h"
#include "veneer/bitmap/internal/dibedit_blendcheck.h"

using veneer::bitmap::blendcheck::SameSize;

namespace {

DWORD CheckAlphaPair(const CDib& self, const CDib& source) {
    if (self.IsEmpty() || source.IsEmpty())
        return DIBERR_EMPTY;
    if (self.GetBitCount() != 24 || source.GetBitCount() != 32)
        return DIBERR_UNSUPPORTEDDEPTH;
    if (self.GetCompression() != source.GetCompression())
        return DIBERR_MISMATCH;
    return DIBERR_NONE;
}

// Inside (0, 0, width, height) and not inverted; computed in 64 bits so that no edge value
// can wrap.
bool Inside(const RECT& r, const CDib& image) {
    return r.left >= 0 && r.top >= 0 && r.left <= r.right && r.top <= r.bottom &&
           r.right <= image.GetWidth() && r.bottom <= image.GetHeight();
}

std::int64_t Extent(LONG from, LONG to) {
    return static_cast<std::int64_t>(to) - from;
}

// Picture rows to stored rows: the rectangle mirrored within the image's height.
CRect ToStoredRows(const RECT& r, int height) {
    return CRect(r.left, height - r.bottom, r.right, height - r.top);
}

} // namespace

DWORD CDibEdit::AlphaBlend(CDibEdit& source) {
    if (const DWORD rc = CheckAlphaPair(*this, source))
        return rc;
    if (!SameSize(*this, source))
        return DIBERR_MISMATCH;
    return AlphaBlend32(source);
}

DWORD CDibEdit::AlphaBlend32(CDibEdit& source) {
    if (IsEmpty() || source.IsEmpty())
        return DIBERR_EMPTY;
    if (GetBitCount() != 24 || source.GetBitCount() != 32)
        return DIBERR_UNSUPPORTEDDEPTH;
    if (!SameSize(*this, source))
        return DIBERR_MISMATCH;
    CRect all(0, 0, GetWidth(), GetHeight());
    CRect sourceAll = all;
    return AlphaBlend32(source, all, sourceAll);
}

DWORD CDibEdit::AlphaBlend(CDibEdit& source, CRect& destRect, CRect& sourceRect) {
    if (const DWORD rc = CheckAlphaPair(*this, source))
        return rc;
    // The worker trusts its rectangles, so an area that differs in size or leaves either
    // image is refused here rather than read past the blocks.
    if (!Inside(destRect, *this) || !Inside(sourceRect, source) ||
        Extent(destRect.left, destRect.right) != Extent(sourceRect.left, sourceRect.right) ||
        Extent(destRect.top, destRect.bottom) != Extent(sourceRect.top, sourceRect.bottom))
        return DIBERR_RECTOUTOFRANGE;
    CRect destRows = ToStoredRows(destRect, GetHeight());
    CRect sourceRows = ToStoredRows(sourceRect, source.GetHeight());
    return AlphaBlend32(source, destRows, sourceRows);
}
