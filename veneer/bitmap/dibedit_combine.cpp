#include <algorithm>
#include <cstdint>
#include <cstring>

#include "veneer/bitmap/dibedit.h"
#include "veneer/bitmap/dibsize.h"

namespace {

// The area once clipped: where it lands, where it comes from, both in stored rows.
struct Placement {
    bool empty = true;
    CRect destRows;
    CRect sourceRows;
};

// Clamps the caller's point and clips the caller's rectangle (writing both back), then
// sizes the two areas alike and mirrors them into stored rows. Arithmetic on the caller's
// values is done in 64 bits: any int may arrive, and none may overflow.
DWORD Place(int destWidth, int destHeight, const CDib& source, CPoint* point, CRect* rect,
            Placement& out) {
    std::int64_t ox = 0, oy = 0;
    std::int64_t x = 0, y = 0;
    if (point) {
        ox = point->x;
        oy = point->y;
        if (ox > destWidth || oy > destHeight)
            return DIBERR_RECTOUTOFRANGE;
        point->x = std::max(point->x, 0);
        point->y = std::max(point->y, 0);
        x = point->x;
        y = point->y;
    }
    const int sw = source.GetWidth(), sh = source.GetHeight();
    std::int64_t sl = 0, st = 0, sr = sw, sb = sh;
    if (rect) {
        rect->right = std::min<LONG>(rect->right, sw);
        rect->bottom = std::min<LONG>(rect->bottom, sh);
        // The part that would land left of or above the destination is cut off.
        if (ox < 0)
            rect->left = static_cast<LONG>(std::min<std::int64_t>(rect->left - ox, rect->right));
        if (oy < 0)
            rect->top = static_cast<LONG>(std::min<std::int64_t>(rect->top - oy, rect->bottom));
        rect->left = std::max<LONG>(rect->left, 0);
        rect->top = std::max<LONG>(rect->top, 0);
        sl = rect->left;
        st = rect->top;
        sr = rect->right;
        sb = rect->bottom;
    }
    const std::int64_t width = std::min(destWidth - x, sr - sl);
    const std::int64_t height = std::min(destHeight - y, sb - st);
    if (width <= 0 || height <= 0)
        return DIBERR_NONE;
    // Both areas now lie inside their images, so every value fits a LONG.
    const auto mirror = [](std::int64_t left, std::int64_t top, std::int64_t w, std::int64_t h,
                           int imageHeight) {
        return CRect(static_cast<int>(left), static_cast<int>(imageHeight - (top + h)),
                     static_cast<int>(left + w), static_cast<int>(imageHeight - top));
    };
    out.empty = false;
    out.destRows = mirror(x, y, width, height, destHeight);
    out.sourceRows = mirror(sl, st, width, height, sh);
    return DIBERR_NONE;
}

bool EqualDepthAllowed(int depth) {
    return depth == 8 || depth == 16 || depth == 24;
}

int DepthSlot(int depth) {
    return depth / 8 - 1;
}

} // namespace

DWORD CDibEdit::CombineDib(CDibEdit& source, DWORD keyColor, CPoint* destPoint, CRect* sourceRect,
                           int transparent) {
    if (IsEmpty() || source.IsEmpty())
        return DIBERR_EMPTY;
    const int depth = GetBitCount();
    const bool alpha = depth == 24 && source.GetBitCount() == 32;
    if (!alpha && depth != source.GetBitCount())
        return DIBERR_UNSUPPORTEDDEPTH;
    if (!EqualDepthAllowed(depth))
        return DIBERR_UNSUPPORTEDDEPTH;
    if (GetCompression() != source.GetCompression())
        return DIBERR_MISMATCH;

    Placement place;
    if (const DWORD rc = Place(GetWidth(), GetHeight(), source, destPoint, sourceRect, place))
        return rc;
    if (place.empty)
        return DIBERR_NONE;

    // Laying an image onto itself reads pixels the same call writes; composing from a copy
    // gives the result of reading everything first, whatever order a worker walks in.
    CDibEdit copy;
    CDibEdit* from = &source;
    if (source.GetBmpBitsAddress() == GetBmpBitsAddress()) {
        if (const DWORD rc = copy.CopyDib(source))
            return rc;
        from = &copy;
    }

    if (alpha)
        return AlphaBlend32(*from, place.destRows, place.sourceRows);
    using Worker = DWORD (CDibEdit::*)(CDibEdit&, DWORD, const CRect&, const CRect&, int);
    static constexpr Worker kWorkers[3][2] = {
        {&CDibEdit::Combine8BitImage, &CDibEdit::Combine8BitImageMMX},
        {&CDibEdit::Combine16BitImage, &CDibEdit::Combine16BitImageMMX},
        {&CDibEdit::Combine24BitImage, &CDibEdit::Combine24BitImageMMX},
    };
    const Worker worker = kWorkers[DepthSlot(depth)][m_bMMXEnabled != 0];
    return (this->*worker)(*from, keyColor, place.destRows, place.sourceRows, transparent);
}

DWORD CDibEdit::CombineDib(CDibEdit& background, CDibEdit& source, DWORD keyColor,
                           CPoint* destPoint, CRect* sourceRect, int transparent) {
    if (background.IsEmpty() || source.IsEmpty())
        return DIBERR_EMPTY;
    const int depth = background.GetBitCount();
    if (depth != source.GetBitCount() || !EqualDepthAllowed(depth))
        return DIBERR_UNSUPPORTEDDEPTH;
    if (background.GetCompression() != source.GetCompression())
        return DIBERR_MISMATCH;

    Placement place;
    if (const DWORD rc = Place(background.GetWidth(), background.GetHeight(), source, destPoint,
                               sourceRect, place))
        return rc;

    const std::uint64_t infoSize = sizeof(BITMAPINFOHEADER) + background.GetColorEntrySize();
    const std::uint64_t bitsSize = background.GetBitsSize();
    veneer::HeapBlock info = veneer::AllocBlock(infoSize);
    if (!info)
        return DIBERR_NOMEMORY;
    veneer::HeapBlock bits = veneer::AllocBlock(bitsSize);
    if (!bits)
        return DIBERR_NOMEMORY;
    std::memcpy(info.get(), background.GetBmpInfoAddress(), infoSize);

    if (place.empty) {
        std::memcpy(bits.get(), background.GetBmpBitsAddress(), bitsSize);
    } else {
        using Worker = DWORD (CDibEdit::*)(CDibEdit&, CDibEdit&, BYTE*, DWORD, const CRect&,
                                           const CRect&, int);
        static constexpr Worker kWorkers[3][2] = {
            {&CDibEdit::Combine8BitImage, &CDibEdit::Combine8BitImageMMX},
            {&CDibEdit::Combine16BitImage, &CDibEdit::Combine16BitImageMMX},
            {&CDibEdit::Combine24BitImage, &CDibEdit::Combine24BitImageMMX},
        };
        const Worker worker = kWorkers[DepthSlot(depth)][m_bMMXEnabled != 0];
        (this->*worker)(background, source, bits.get(), keyColor, place.destRows, place.sourceRows,
                        transparent);
    }
    // The inputs have been read completely, so this image may be either of them.
    Attach(reinterpret_cast<BITMAPINFO*>(info.release()), bits.release());
    return DIBERR_NONE;
}
