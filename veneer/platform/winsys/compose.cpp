// Screen composition: each window's surface in z-order, clipped to its region, its parent's
// client area, the screen and the damaged area.
//
// The clip of every window is a banded region, narrowed with one banded intersection per
// window, so its cost follows the bands of the shapes involved; a list of rectangles
// intersected pairwise would grow with the product of the shapes' rectangle counts at each
// level of nesting. Each pixel is copied once per window that covers it.
#include <algorithm>

#include "veneer/platform/backend/internal/entry.h"
#include "veneer/platform/internal/gdi_regions.h"
#include "veneer/platform/winsys/internal/wndcore.h"

namespace veneer::winsys {
namespace {

RegionShape Offset(RegionShape shape, POINT by) {
    for (RegionBand& band : shape.bands) {
        band.top += by.y;
        band.bottom += by.y;
    }
    for (RegionSpan& span : shape.spans) {
        span.left += by.x;
        span.right += by.x;
    }
    return shape;
}

// The window's own shape in out-coordinates, with its origin at o. The region is cut to the
// window first, so moving it to o stays within coordinates the window already has.
RegionShape Shape(const Window& w, POINT o) {
    const LONG width = w.rect.right - w.rect.left, height = w.rect.bottom - w.rect.top;
    if (const HRGN__* region = LookupGdi<HRGN__>(w.region))
        return Offset(gdi::CombineShapes(region->shape, gdi::RectShape(0, 0, width, height),
                                         gdi::RegionOp::And),
                      o);
    return gdi::RectShape(o.x, o.y, o.x + width, o.y + height);
}

// Rows in memory the caller owns, `stride` pixels apart.
struct RowsOut {
    std::uint32_t* pixels;
    std::size_t stride;
    std::uint32_t* Row(LONG y) const { return pixels + static_cast<std::size_t>(y) * stride; }
};

template <typename Out>
void Copy(const Window& w, POINT o, const RegionShape& clip, Out& out) {
    for (const RegionBand& band : clip.bands)
        for (std::uint32_t i = 0; i < band.count; ++i) {
            const RegionSpan& span = clip.spans[band.first + i];
            for (LONG y = band.top; y < band.bottom; ++y) {
                const std::uint32_t* src = w.surface->Row(y - o.y) + (span.left - o.x);
                std::copy_n(src, span.right - span.left, out.Row(y) + span.left);
            }
        }
}

template <typename Out>
void Draw(const Window& w, POINT o, const RegionShape& within, Out& out) {
    const RegionShape clip = gdi::CombineShapes(Shape(w, o), within, gdi::RegionOp::And);
    if (clip.bands.empty())
        return;
    Copy(w, o, clip, out);
    const RECT client{o.x + w.client.left, o.y + w.client.top, o.x + w.client.right,
                      o.y + w.client.bottom};
    const RegionShape inner = gdi::CombineShapes(
        clip, gdi::RectShape(client.left, client.top, client.right, client.bottom),
        gdi::RegionOp::And);
    if (inner.bands.empty())
        return;
    // Children lie above their parent; the list is topmost first.
    for (auto it = w.children.rbegin(); it != w.children.rend(); ++it) {
        const Window* c = Find(*it);
        if (c && (c->style & WS_VISIBLE))
            Draw(*c, POINT{client.left + c->rect.left, client.top + c->rect.top}, inner, out);
    }
}

// What to compose of a picture of that size: all of it, or the damaged part inside it; false
// when that is nothing.
bool Area(LONG width, LONG height, const RECT* damaged, RECT* area) {
    *area = RECT{0, 0, width, height};
    return damaged ? IntersectRect(area, damaged, area) != FALSE : !IsRectEmpty(area);
}

void Fill(Surface& out, const RECT& area, std::uint32_t colour) {
    for (LONG y = area.top; y < area.bottom; ++y)
        std::fill_n(out.Row(y) + area.left, area.right - area.left, colour);
}

} // namespace
} // namespace veneer::winsys

namespace veneer::backend {

using namespace winsys;

std::vector<HWND> TopLevelWindows() {
    const auto& list = S().topLevel;
    return std::vector<HWND>(list.rbegin(), list.rend());
}

bool DescribeTopLevel(HWND topLevel, TopLevelInfo* info) {
    Window* w = Find(topLevel);
    if (!w || w->parent || !info)
        return false;
    info->rect = w->rect;
    info->visible = (w->style & WS_VISIBLE) != 0;
    info->shape = w->region ? GetRegionRects(w->region) : std::vector<RECT>{};
    info->owner = Find(w->owner) ? w->owner : nullptr;
    return true;
}

bool ComposeWindowInto(HWND topLevel, std::uint32_t* pixels, std::size_t stride, int width,
                       int height, const RECT* damaged) {
    Window* w = Find(topLevel);
    if (!w || !pixels || w->rect.right - w->rect.left != width ||
        w->rect.bottom - w->rect.top != height || stride < static_cast<std::size_t>(width))
        return false;
    RECT area;
    RowsOut out{pixels, stride};
    if (!Area(width, height, damaged, &area))
        return true;
    if (!w->region && w->children.empty()) {
        // A plain rectangle, shown whole: its rows as they are, without shapes to combine.
        for (LONG y = area.top; y < area.bottom; ++y)
            std::copy_n(w->surface->Row(y) + area.left, area.right - area.left,
                        out.Row(y) + area.left);
        return true;
    }
    Draw(*w, POINT{0, 0}, gdi::RectShape(area.left, area.top, area.right, area.bottom), out);
    return true;
}

void ComposeWindow(HWND topLevel, Surface& out, const RECT* damaged) {
    Window* w = Find(topLevel);
    if (!w)
        return;
    const int width = w->rect.right - w->rect.left, height = w->rect.bottom - w->rect.top;
    if (out.width != width || out.height != height)
        out.Resize(width, height);
    RECT area;
    if (Area(width, height, damaged, &area))
        Draw(*w, POINT{0, 0}, gdi::RectShape(area.left, area.top, area.right, area.bottom), out);
}

void ComposeScreen(Surface& out, std::uint32_t background, const RECT* damaged) {
    const SIZE screen = ScreenSize();
    if (out.width != screen.cx || out.height != screen.cy)
        out.Resize(screen.cx, screen.cy, background);
    RECT area;
    if (!Area(screen.cx, screen.cy, damaged, &area))
        return;
    Fill(out, area, background);
    const RegionShape within = gdi::RectShape(area.left, area.top, area.right, area.bottom);
    for (HWND h : TopLevelWindows()) {
        const Window* w = Find(h);
        if (w && (w->style & WS_VISIBLE))
            Draw(*w, POINT{w->rect.left, w->rect.top}, within, out);
    }
}

} // namespace veneer::backend
