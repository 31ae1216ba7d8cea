// The region calls: handles, lookups and the queries over the banded form.
//
// Every call that changes a region computes the new shape aside and swaps it in only when
// nothing failed, so an error (bad handle, bad mode, no memory) leaves the region as it
// was; memory exhaustion is reported as ERROR or a null handle, never thrown.
#include <algorithm>
#include <new>

#include "veneer/platform/internal/gdi_regions.h"

namespace veneer::gdi {
namespace {

// The pointer leads into the region object itself, so it sees later changes to the region and must
// not outlive it.
const RegionShape* ShapeOf(HRGN region) {
    const HRGN__* r = LookupGdi<HRGN__>(region);
    return r ? &r->shape : nullptr;
}

template <typename F>
auto Guarded(F&& f, decltype(f()) onNoMemory) -> decltype(f()) {
    // Only bad_alloc becomes the fallback value; other exceptions pass through.
    try {
        return f();
    } catch (const std::bad_alloc&) {
        return onNoMemory;
    }
}

RECT BoxOf(const RegionShape& shape) {
    if (shape.bands.empty())
        return {0, 0, 0, 0};
    RECT box{shape.spans[shape.bands.front().first].left, shape.bands.front().top,
             shape.spans[shape.bands.front().first].right, shape.bands.back().bottom};
    for (const RegionBand& band : shape.bands) {
        box.left = std::min(box.left, shape.spans[band.first].left);
        box.right = std::max(box.right, shape.spans[band.first + band.count - 1].right);
    }
    return box;
}

// The first band whose bottom lies below y.
std::vector<RegionBand>::const_iterator BandBelow(const RegionShape& shape, LONG y) {
    // Bottoms rise from band to band, so a binary search works. For y = 10 the band [0,10) is
    // passed over. The band found may still start below y, so callers must test its top.
    return std::upper_bound(shape.bands.begin(), shape.bands.end(), y,
                            [](LONG v, const RegionBand& b) { return v < b.bottom; });
}

// The first span of the band whose right edge lies right of x.
const RegionSpan* SpanRightOf(const RegionShape& shape, const RegionBand& band, LONG x) {
    // When no span qualifies, the result is one past the band's last span. That may be the next
    // band's first span, so callers compare with the end of this band, not of the whole array.
    const RegionSpan* first = shape.spans.data() + band.first;
    return std::upper_bound(first, first + band.count, x,
                            [](LONG v, const RegionSpan& s) { return v < s.right; });
}

} // namespace

HRGN MakeRegion(RegionShape shape) {
    return Guarded(
        [&] {
            auto object = std::make_unique<HRGN__>();
            object->shape = std::move(shape);
            return MakeGdiHandle<HRGN>(std::move(object));
        },
        HRGN{nullptr});
}

} // namespace veneer::gdi

namespace veneer {

std::vector<RECT> GetRegionRects(HRGN region) {
    std::vector<RECT> rects;
    const RegionShape* shape = gdi::ShapeOf(region);
    if (!shape)
        return rects;
    // Each span yields exactly one rectangle, so this is the final size.
    rects.reserve(shape->spans.size());
    for (const RegionBand& band : shape->bands)
        for (std::uint32_t i = 0; i < band.count; ++i) {
            const RegionSpan& s = shape->spans[band.first + i];
            rects.push_back({s.left, band.top, s.right, band.bottom});
        }
    return rects;
}

HRGN CreateRegionFromRects(const std::vector<RECT>& rects) {
    // MakeRegion has its own guard, but the shape is built before it is entered, so that
    // allocation needs this one.
    return gdi::Guarded([&] { return gdi::MakeRegion(gdi::ShapeFromRects(rects)); }, HRGN{nullptr});
}

} // namespace veneer

using veneer::RegionShape;
using veneer::gdi::Guarded;

HRGN CreateRectRgn(int left, int top, int right, int bottom) {
    return Guarded(
        [&] { return veneer::gdi::MakeRegion(veneer::gdi::RectShape(left, top, right, bottom)); },
        HRGN{nullptr});
}

HRGN CreateRectRgnIndirect(const RECT* rect) {
    return rect ? CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom) : nullptr;
}

HRGN CreateRoundRectRgn(int left, int top, int right, int bottom, int widthEllipse,
                        int heightEllipse) {
    return Guarded(
        [&] {
            return veneer::gdi::MakeRegion(
                veneer::gdi::RoundRectShape(left, top, right, bottom, widthEllipse, heightEllipse));
        },
        HRGN{nullptr});
}

HRGN CreateEllipticRgn(int left, int top, int right, int bottom) {
    // Corners as large as the box meet in the middle: the whole outline is the ellipse.
    return Guarded(
        [&] {
            // The difference of two ints can need 33 bits, hence the wider type. Swapped edges
            // give a negative size, whose magnitude is used: left 10 and right 4 make a corner
            // width of 6.
            const std::int64_t w = std::int64_t{right} - left, h = std::int64_t{bottom} - top;
            return veneer::gdi::MakeRegion(veneer::gdi::RoundRectShape(
                left, top, right, bottom, w < 0 ? -w : w, h < 0 ? -h : h));
        },
        HRGN{nullptr});
}

HRGN CreateEllipticRgnIndirect(const RECT* rect) {
    return rect ? CreateEllipticRgn(rect->left, rect->top, rect->right, rect->bottom) : nullptr;
}

BOOL SetRectRgn(HRGN region, int left, int top, int right, int bottom) {
    HRGN__* r = veneer::LookupGdi<HRGN__>(region);
    if (!r)
        return FALSE;
    return Guarded(
        [&] {
            // RectShape finishes before the assignment starts, so running out of memory there
            // leaves the old shape in place.
            r->shape = veneer::gdi::RectShape(left, top, right, bottom);
            return TRUE;
        },
        FALSE);
}

int CombineRgn(HRGN dest, HRGN a, HRGN b, int mode) {
    HRGN__* d = veneer::LookupGdi<HRGN__>(dest);
    const RegionShape* sa = veneer::gdi::ShapeOf(a);
    // For RGN_COPY the second shape stands in as the first, so the null test below passes whatever
    // b is.
    const RegionShape* sb = mode == RGN_COPY ? sa : veneer::gdi::ShapeOf(b);
    if (!d || !sa || !sb)
        return ERROR;
    veneer::gdi::RegionOp op = veneer::gdi::RegionOp::And;
    switch (mode) {
    case RGN_AND:
        op = veneer::gdi::RegionOp::And;
        break;
    case RGN_OR:
        op = veneer::gdi::RegionOp::Or;
        break;
    case RGN_XOR:
        op = veneer::gdi::RegionOp::Xor;
        break;
    case RGN_DIFF:
        op = veneer::gdi::RegionOp::Diff;
        break;
    // op keeps its initial value here and is not used, since the copy bypasses CombineShapes.
    case RGN_COPY:
        break;
    default:
        return ERROR;
    }
    return Guarded(
        [&] {
            // sa or sb may point at d->shape itself when dest is also a source, so the result is
            // built apart and moved in only once it is complete.
            RegionShape result = mode == RGN_COPY ? *sa : veneer::gdi::CombineShapes(*sa, *sb, op);
            d->shape = std::move(result);
            return veneer::gdi::ShapeKind(d->shape);
        },
        ERROR);
}

int OffsetRgn(HRGN region, int dx, int dy) {
    HRGN__* r = veneer::LookupGdi<HRGN__>(region);
    if (!r)
        return ERROR;
    RegionShape& shape = r->shape;
    if (!shape.bands.empty()) {
        const RECT box = veneer::gdi::BoxOf(shape);
        const auto fits = [](std::int64_t v) {
            return v >= std::numeric_limits<LONG>::min() && v <= std::numeric_limits<LONG>::max();
        };
        // Every band and span lies within the box, so if its four edges fit after the move, none
        // of the additions below can overflow. The test comes before any change, so a refusal
        // leaves nothing half moved. A right edge of 2147483640 moved by 10 is refused.
        if (!fits(std::int64_t{box.left} + dx) || !fits(std::int64_t{box.right} + dx) ||
            !fits(std::int64_t{box.top} + dy) || !fits(std::int64_t{box.bottom} + dy))
            return ERROR;
        // Adding one offset to all coordinates keeps order, gaps and merged bands, so the shape
        // needs no rebuilding.
        for (veneer::RegionBand& band : shape.bands) {
            band.top += dy;
            band.bottom += dy;
        }
        for (veneer::RegionSpan& span : shape.spans) {
            span.left += dx;
            span.right += dx;
        }
    }
    return veneer::gdi::ShapeKind(shape);
}

BOOL PtInRegion(HRGN region, int x, int y) {
    const RegionShape* shape = veneer::gdi::ShapeOf(region);
    if (!shape)
        return FALSE;
    const auto band = veneer::gdi::BandBelow(*shape, y);
    // y may fall in a gap: with bands [0,10) and [20,30), y = 15 finds the second band, whose top
    // is below the point.
    if (band == shape->bands.end() || band->top > y)
        return FALSE;
    const veneer::RegionSpan* span = veneer::gdi::SpanRightOf(*shape, *band, x);
    // The end test must come first, as there may be no span to read. A span that was found ends
    // right of x, so only its left edge is left to check.
    return span != shape->spans.data() + band->first + band->count && span->left <= x;
}

BOOL RectInRegion(HRGN region, const RECT* rect) {
    const RegionShape* shape = veneer::gdi::ShapeOf(region);
    if (!shape || !rect || rect->right <= rect->left || rect->bottom <= rect->top)
        return FALSE;
    // Starts at the first band reaching below the rectangle's top and stops at the first one
    // starting at or under its bottom.
    for (auto band = veneer::gdi::BandBelow(*shape, rect->top);
         band != shape->bands.end() && band->top < rect->bottom; ++band) {
        // One span per band is enough: if the first one ending right of the rectangle's left edge
        // starts too far right, so do all later ones. For spans 0..5 and 20..25, a rectangle from
        // 5 to 20 finds 20..25 and misses it.
        const veneer::RegionSpan* span = veneer::gdi::SpanRightOf(*shape, *band, rect->left);
        if (span != shape->spans.data() + band->first + band->count && span->left < rect->right)
            return TRUE;
    }
    return FALSE;
}

BOOL EqualRgn(HRGN a, HRGN b) {
    const RegionShape* sa = veneer::gdi::ShapeOf(a);
    const RegionShape* sb = veneer::gdi::ShapeOf(b);
    // Comparing bands and spans is enough because equal pixel sets are stored identically. A bad
    // handle gives FALSE, even when both are bad.
    return sa && sb && *sa == *sb;
}

int GetRgnBox(HRGN region, LPRECT box) {
    const RegionShape* shape = veneer::gdi::ShapeOf(region);
    // On ERROR the caller's box is not written.
    if (!shape || !box)
        return ERROR;
    *box = veneer::gdi::BoxOf(*shape);
    return veneer::gdi::ShapeKind(*shape);
}
