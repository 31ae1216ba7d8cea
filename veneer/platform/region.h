// Regions: sets of pixels held as y-x banded rectangles (rows of equal-height bands, each a
// sorted list of disjoint x spans, adjacent bands with equal spans merged), the form every
// operation keeps so that equal sets always have equal representations.
#pragma once

#include <vector>

#include "veneer/platform/gdiobj.h"
#include "veneer/platform/geometry.h"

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

HRGN CreateRectRgn(int left, int top, int right, int bottom);
HRGN CreateRectRgnIndirect(const RECT* rect);
HRGN CreateEllipticRgn(int left, int top, int right, int bottom);
HRGN CreateEllipticRgnIndirect(const RECT* rect);
// Corner ellipses of widthEllipse x heightEllipse.
HRGN CreateRoundRectRgn(int left, int top, int right, int bottom, int widthEllipse,
                        int heightEllipse);
BOOL SetRectRgn(HRGN region, int left, int top, int right, int bottom);

// dest = a (mode) b; dest may be a or b. Returns the kind of the result, ERROR for a bad
// handle or mode (dest is then unchanged).
int CombineRgn(HRGN dest, HRGN a, HRGN b, int mode);
int OffsetRgn(HRGN region, int dx, int dy);
BOOL PtInRegion(HRGN region, int x, int y);
BOOL RectInRegion(HRGN region, const RECT* rect);
BOOL EqualRgn(HRGN a, HRGN b);
// The bounding box, (0,0,0,0) for an empty region; returns the kind.
int GetRgnBox(HRGN region, LPRECT box);

namespace veneer {

// The region's rectangles in band order (top to bottom, left to right); empty for a bad
// handle.
std::vector<RECT> GetRegionRects(HRGN region);
// A region made of exactly these rectangles' union.
HRGN CreateRegionFromRects(const std::vector<RECT>& rects);

} // namespace veneer
