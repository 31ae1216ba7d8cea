// Elliptic and rounded-rectangle shapes, rasterized by the pixel-centre rule of region.h.
//
// Work is done in doubled coordinates, where every pixel centre 2x + 1 and every box edge
// 2 * left is an integer, and the inside test is compared exactly in 128 bits: a box of
// 32-bit coordinates squares to more than 64 bits.
#include <algorithm>

#include "veneer/platform/internal/gdi_regions.h"

namespace veneer::gdi {
namespace {

__extension__ using Wide = __int128;

// How far v lies outside [lo, hi], 0 inside.
constexpr std::int64_t Outside(std::int64_t v, std::int64_t lo, std::int64_t hi) {
    return v < lo ? lo - v : v > hi ? v - hi : 0;
}

constexpr std::int64_t FloorHalf(std::int64_t v) {
    return v >= 0 ? v / 2 : -((1 - v) / 2);
}

} // namespace

RegionShape RoundRectShape(LONG left, LONG top, LONG right, LONG bottom, std::int64_t widthEllipse,
                           std::int64_t heightEllipse) {
    const std::int64_t l = std::min(left, right), r = std::max(left, right);
    const std::int64_t t = std::min(top, bottom), b = std::max(top, bottom);
    const std::int64_t w = std::clamp<std::int64_t>(widthEllipse, 0, r - l);
    const std::int64_t h = std::clamp<std::int64_t>(heightEllipse, 0, b - t);
    if (w == 0 || h == 0)
        return RectShape(left, top, right, bottom);

    // The corner ellipse's centres run along the inner box [2l + w, 2r - w] x
    // [2t + h, 2b - h]; a centre at distance (dx, dy) beyond it is inside when
    // (dx / w)^2 + (dy / h)^2 <= 1.
    const std::int64_t innerLeft = 2 * l + w, innerRight = 2 * r - w;
    const std::int64_t innerTop = 2 * t + h, innerBottom = 2 * b - h;
    const Wide w2 = Wide(w) * w, h2 = Wide(h) * h;
    const auto inside = [&](std::int64_t dx, std::int64_t dy) {
        return Wide(dx) * dx * h2 + Wide(dy) * dy * w2 <= w2 * h2;
    };
    const auto dxAt = [&](std::int64_t x) { return Outside(2 * x + 1, innerLeft, innerRight); };
    // The leftmost of the middle pixels: the last one before the distance starts growing
    // again, so the inside test is monotonic on [l, middle].
    const std::int64_t middle = l + (r - l - 1) / 2;

    RegionBuilder out;
    for (std::int64_t y = t; y < b;) {
        const std::int64_t dy = Outside(2 * y + 1, innerTop, innerBottom);
        if (dy == 0) {
            // The straight sides: full-width rows down to the last centre inside the inner
            // box. Leftmost pixel: dx = w - 1 < w.
            const std::int64_t last = std::min(b - 1, FloorHalf(innerBottom - 1));
            out.BeginBand(static_cast<LONG>(y), static_cast<LONG>(last + 1));
            out.AddSpan(static_cast<LONG>(l), static_cast<LONG>(r));
            y = last + 1;
            continue;
        }
        if (inside(dxAt(middle), dy)) {
            std::int64_t lo = l, hi = middle; // the first inside pixel lies in [lo, hi]
            while (lo < hi) {
                const std::int64_t mid = lo + (hi - lo) / 2;
                if (inside(dxAt(mid), dy))
                    hi = mid;
                else
                    lo = mid + 1;
            }
            out.BeginBand(static_cast<LONG>(y), static_cast<LONG>(y + 1));
            // Mirror image of lo is l + r - 1 - lo, so the span ends after it.
            out.AddSpan(static_cast<LONG>(lo), static_cast<LONG>(l + r - lo));
        }
        ++y;
    }
    RegionShape shape;
    out.Finish(shape);
    return shape;
}

} // namespace veneer::gdi
