// What the multi-image sprites share: picking image n of a strip, and composing a bitmap area
// of which only the part inside the bitmap exists.
#pragma once

#include <cstdint>

#include "veneer/bitmap/dibedit.h"
#include "veneer/platform/base/geometry.h"

namespace veneer::sprite {

// Rectangles come from skin files and callers: offsets are taken in 64 bits and wrap back
// into a LONG, as everywhere in the sprites, instead of overflowing.
inline LONG Wrap(std::int64_t value) {
    return static_cast<LONG>(value);
}

inline CRect Offset(const CRect& rect, std::int64_t dx, std::int64_t dy) {
    return CRect(Wrap(rect.left + dx), Wrap(rect.top + dy), Wrap(rect.right + dx),
                 Wrap(rect.bottom + dy));
}

// Image n of a strip whose image 0 is `first`: moved right by n widths when the images lie
// side by side, down by n heights when they are stacked.
inline CRect StripImage(const CRect& first, int n, bool stacked) {
    if (stacked)
        return Offset(first, 0, (std::int64_t{first.bottom} - first.top) * n);
    return Offset(first, (std::int64_t{first.right} - first.left) * n, 0);
}

// Composes `source` of `dib` with its top-left at `at` in `dest`, cut to the bitmap first:
// the composition itself would shift a rectangle that starts left of or above the bitmap
// instead of cutting it.
inline void ComposeInside(CDibEdit& dest, CDibEdit& dib, DWORD keyColor, int transparent, CPoint at,
                          const CRect& source) {
    const CRect bounds(0, 0, dib.GetWidth(), dib.GetHeight());
    CRect part;
    if (!part.IntersectRect(&source, &bounds))
        return;
    at.x = Wrap(std::int64_t{at.x} + part.left - source.left);
    at.y = Wrap(std::int64_t{at.y} + part.top - source.top);
    dest.CombineDib(dib, keyColor, &at, &part, transparent);
}

} // namespace veneer::sprite
