// Regions: sets of pixels held as y-x banded rectangles (rows of equal-height bands, each a
// sorted list of disjoint x spans, adjacent bands with equal spans merged), the form every
// operation keeps so that equal sets always have equal representations.
//
// Coordinates follow the rectangle rule: a region made from (left, top, right, bottom)
// holds the pixels left <= x < right, top <= y < bottom. Rectangle arguments given with
// left > right or top > bottom are taken with their edges swapped.
//
// Curved shapes. A pixel (x, y) stands for its centre (x + 1/2, y + 1/2). An elliptic
// region holds exactly the pixels whose centre lies inside or on the ellipse inscribed in
// the bounding box (so the box's right and bottom stay exclusive, and a box w wide gives
// rows at most w pixels wide). A rounded rectangle holds the pixels of its box whose centre
// lies inside or on the shape made of the box shrunk by half a corner width left and right
// and half a corner height top and bottom, grown by the corner ellipse: its straight edges
// are the box's edges and each corner is a quarter of a widthEllipse x heightEllipse
// ellipse standing in that corner of the box. Corner sizes are clamped to the box (negative
// ones to 0); a corner size of 0 gives a plain rectangle, and corners as large as the box give the
// ellipse. The test is exact (integer arithmetic on doubled coordinates), and since it
// depends only on the distance of the centre from the box's middle, every shape is
// symmetric left-right and top-bottom.
#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include "veneer/platform/base/api.h"
#include "veneer/platform/base/geometry.h"
#include "veneer/platform/gdi/gdiobj.h"

// CombineRgn modes.
constexpr int RGN_AND = 1;
constexpr int RGN_OR = 2;
constexpr int RGN_XOR = 3;
constexpr int RGN_DIFF = 4;
constexpr int RGN_COPY = 5;

// Region kinds returned by the region calls.
#ifndef ERROR
#define ERROR 0
#endif
constexpr int NULLREGION = 1;
constexpr int SIMPLEREGION = 2;
constexpr int COMPLEXREGION = 3;
constexpr int RGN_ERROR = ERROR;

// The creators return null only when memory runs out.
VENEER_API HRGN CreateRectRgn(int left, int top, int right, int bottom);
VENEER_API HRGN CreateRectRgnIndirect(const RECT* rect);
VENEER_API HRGN CreateEllipticRgn(int left, int top, int right, int bottom);
VENEER_API HRGN CreateEllipticRgnIndirect(const RECT* rect);
// Corner ellipses of widthEllipse x heightEllipse.
VENEER_API HRGN CreateRoundRectRgn(int left, int top, int right, int bottom, int widthEllipse,
                                   int heightEllipse);
VENEER_API BOOL SetRectRgn(HRGN region, int left, int top, int right, int bottom);

// dest = a (mode) b; dest may be a or b; with RGN_COPY b is not used. Returns the kind of
// the result, ERROR for a bad handle or mode (dest is then unchanged).
VENEER_API int CombineRgn(HRGN dest, HRGN a, HRGN b, int mode);
// ERROR, with the region unchanged, when a coordinate would leave the 32-bit range.
VENEER_API int OffsetRgn(HRGN region, int dx, int dy);
VENEER_API BOOL PtInRegion(HRGN region, int x, int y);
// Whether any pixel of the rectangle is in the region.
VENEER_API BOOL RectInRegion(HRGN region, const RECT* rect);
VENEER_API BOOL EqualRgn(HRGN a, HRGN b);
// The bounding box, (0,0,0,0) for an empty region; returns the kind.
VENEER_API int GetRgnBox(HRGN region, LPRECT box);

namespace veneer {

// The region's rectangles in band order (top to bottom, left to right); empty for a bad
// handle.
VENEER_API std::vector<RECT> GetRegionRects(HRGN region);
// A region made of exactly these rectangles' union; rectangles with right <= left or
// bottom <= top add nothing. Input already in band order (by top, then left) is not
// sorted again.
VENEER_API HRGN CreateRegionFromRects(const std::vector<RECT>& rects);

// The stored form of a region.
struct VENEER_API RegionSpan {
    LONG left;
    LONG right;
    bool operator==(const RegionSpan&) const = default;
};
struct VENEER_API RegionBand {
    LONG top;
    LONG bottom;
    std::uint32_t first; // index of the band's first span
    std::uint32_t count;
    bool operator==(const RegionBand&) const = default;
};
struct VENEER_API RegionShape {
    std::vector<RegionBand> bands;
    std::vector<RegionSpan> spans;
    bool operator==(const RegionShape&) const = default;
};

// Puts a region together band by band, top to bottom, straight into the stored form, so
// row-wise data (pixel runs, scan lines) becomes a region in one pass without any
// intermediate region.
class VENEER_API RegionBuilder {
public:
    // Opens the band [top, bottom). Bands come top to bottom: top must not lie above the
    // previous band's bottom.
    void BeginBand(LONG top, LONG bottom);
    // Adds [left, right) to the open band. Spans come in order of their left edge; they may
    // touch or overlap the previous one. Empty spans are ignored.
    void AddSpan(LONG left, LONG right);
    // The finished shape (the builder is then empty), or false when the calls broke the
    // order above.
    bool Finish(RegionShape& out);
    // The same as a new region handle; null when the order was broken or memory ran out.
    HRGN Create();

private:
    void CloseBand();

    RegionShape m_shape;
    std::size_t m_first = 0; // the open band's first span
    LONG m_top = 0;
    LONG m_bottom = 0;
    LONG m_floor = std::numeric_limits<LONG>::min(); // bottom of the last non-empty band
    bool m_open = false;
    bool m_broken = false;
};

} // namespace veneer
