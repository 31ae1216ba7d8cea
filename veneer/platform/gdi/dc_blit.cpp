/*
 * Carries out block transfers and single-pixel access on the surfaces behind DCs. Coordinates go
 * from DC to surface space through ToSurface, and the clip then decides which pixels are touched.
 * Fills need only the destination, so the source handle is looked up for SRCCOPY alone. A copy
 * gathers its pixels before writing them, then reduces the result to the colours the destination
 * bitmap can hold.
 */
#include <algorithm>
#include <vector>

#include "veneer/platform/gdi/internal/gdiimpl.h"

using veneer::gdi::LookupDC;

BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
            DWORD rop) {
    HDC__* d = LookupDC(dest);
    if (!d || width < 0 || height < 0)
        return FALSE;
    // The far edges are summed in 64 bits because x + width can pass the int range, as with x =
    // 2147483647 and width = 1.
    const RECT area = veneer::gdi::ToSurface(
        *d, veneer::gdi::ClampedRect(x, y, std::int64_t{x} + width, std::int64_t{y} + height));
    switch (rop) {
    case BLACKNESS:
        veneer::gdi::FillSurfaceRect(*d, area, 0x000000);
        return TRUE;
    case WHITENESS:
        veneer::gdi::FillSurfaceRect(*d, area, 0xFFFFFF);
        return TRUE;
    case PATCOPY: {
        COLORREF color;
        // With no brush, or one for which BrushColor gives no colour, nothing is painted and the
        // call still succeeds.
        if (d->brush && veneer::gdi::BrushColor(*d->brush, &color))
            veneer::gdi::FillSurfaceRect(*d, area, veneer::gdi::ToPixel(color));
        return TRUE;
    }
    case SRCCOPY:
        break;
    default:
        return FALSE;
    }
    HDC__* s = LookupDC(source);
    if (!s)
        return FALSE;
    // Source pixel of surface position (px, py) in the destination.
    const std::int64_t offX = std::int64_t{sourceX} + s->origin.x - area.left;
    // With sourceX 5, a source origin of 0 and area.left 20, offX is -15, so destination column 20
    // reads source column 5.
    const std::int64_t offY = std::int64_t{sourceY} + s->origin.y - area.top;
    // Read everything first, so that a copy within one surface sees the old pixels.
    struct Span {
        // Both y and the half-open range x0 to x1 are positions in the destination surface.
        LONG y, x0, x1;
        std::vector<std::uint32_t> pixels;
    };
    std::vector<Span> spans;
    veneer::gdi::ForEachClipped(*d, area, [&](const RECT& piece) {
        for (LONG py = piece.top; py < piece.bottom; ++py) {
            const std::int64_t sy = py + offY;
            if (sy < 0 || sy >= s->surface->height)
                continue;
            Span span{py, piece.left, piece.right, {}};
            span.pixels.resize(static_cast<std::size_t>(piece.right - piece.left));
            bool any = false;
            for (LONG px = piece.left; px < piece.right; ++px) {
                const std::int64_t sx = px + offX;
                const bool inside = sx >= 0 && sx < s->surface->width;
                // Outside the source the destination keeps its pixel.
                span.pixels[static_cast<std::size_t>(px - piece.left)] =
                    inside ? s->surface->At(static_cast<int>(sx), static_cast<int>(sy))
                           : d->surface->At(px, py);
                any |= inside;
            }
            // A row that met no source pixel is dropped, since writing it back would change
            // nothing.
            if (any)
                spans.push_back(std::move(span));
        }
    });
    for (const Span& span : spans)
        std::copy(span.pixels.begin(), span.pixels.end(), d->surface->Row(span.y) + span.x0);
    // The source may hold colours that the destination's depth lacks, so this has to follow the
    // writes.
    veneer::gdi::QuantizeArea(*d, area);
    return TRUE;
}

COLORREF GetPixel(HDC dc, int x, int y) {
    HDC__* d = LookupDC(dc);
    if (!d)
        return CLR_INVALID;
    const RECT at = veneer::gdi::ToSurface(
        *d, veneer::gdi::ClampedRect(x, y, std::int64_t{x} + 1, std::int64_t{y} + 1));
    // The clip rectangles are in surface coordinates and lie within the surface, so a point found
    // in one can be read without a further bounds check.
    for (const RECT& c : d->clip)
        if (at.left >= c.left && at.left < c.right && at.top >= c.top && at.top < c.bottom)
            return veneer::gdi::ToColorRef(d->surface->At(at.left, at.top));
    return CLR_INVALID;
}

COLORREF SetPixel(HDC dc, int x, int y, COLORREF color) {
    HDC__* d = LookupDC(dc);
    if (!d)
        return CLR_INVALID;
    const RECT at = veneer::gdi::ToSurface(
        *d, veneer::gdi::ClampedRect(x, y, std::int64_t{x} + 1, std::int64_t{y} + 1));
    veneer::gdi::FillSurfaceRect(*d, at, veneer::gdi::ToPixel(color));
    // Reading back returns the colour actually stored, or CLR_INVALID when the point is clipped
    // away.
    return GetPixel(dc, x, y);
}
