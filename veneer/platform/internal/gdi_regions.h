// The region object behind an HRGN and the operations on its banded shape: the GDI's region
// calls use them, and so does the window core's composition, which clips every window to its
// region without making a handle per step. Not API.
#pragma once

#include "veneer/platform/gdi/region.h"

struct HRGN__ : veneer::GdiObject {
    static constexpr veneer::GdiKind kKind = veneer::GdiKind::Region;
    veneer::GdiKind Kind() const override { return kKind; }
    veneer::RegionShape shape;
};

namespace veneer::gdi {

enum class RegionOp { And, Or, Xor, Diff };

RegionShape CombineShapes(const RegionShape& a, const RegionShape& b, RegionOp op);
RegionShape RectShape(LONG left, LONG top, LONG right, LONG bottom);
RegionShape RoundRectShape(LONG left, LONG top, LONG right, LONG bottom, std::int64_t widthEllipse,
                           std::int64_t heightEllipse);
RegionShape ShapeFromRects(std::vector<RECT> rects);
// NULLREGION, SIMPLEREGION or COMPLEXREGION.
int ShapeKind(const RegionShape& shape);
// A new handle owning the shape; null when memory runs out.
HRGN MakeRegion(RegionShape shape);

} // namespace veneer::gdi
