// Screen composition: each window's surface in z-order, clipped to its region, its parent's
// client area and the screen.
#include <algorithm>

#include "veneer/platform/backend/internal/backend.h"
#include "veneer/platform/gdi/region.h"
#include "veneer/platform/winsys/internal/wndcore.h"

namespace veneer::core {
namespace {

using Clip = std::vector<RECT>;

Clip Intersect(const Clip& a, const Clip& b) {
    Clip out;
    for (const RECT& x : a)
        for (const RECT& y : b) {
            RECT r;
            if (IntersectRect(&r, &x, &y))
                out.push_back(r);
        }
    return out;
}

// The window's own shape in out-coordinates, with its origin at o.
Clip Shape(const Window& w, POINT o) {
    const RECT bounds{o.x, o.y, o.x + w.rect.right - w.rect.left, o.y + w.rect.bottom - w.rect.top};
    if (!w.region)
        return {bounds};
    Clip shape;
    for (RECT r : veneer::GetRegionRects(w.region)) {
        OffsetRect(&r, o.x, o.y);
        shape.push_back(r);
    }
    return Intersect(shape, {bounds});
}

void Draw(const Window& w, POINT o, const Clip& within, Surface& out) {
    const Clip clip = Intersect(Shape(w, o), within);
    if (clip.empty())
        return;
    for (const RECT& r : clip)
        for (int y = r.top; y < r.bottom; ++y) {
            const std::uint32_t* src = w.surface->Row(y - o.y) + (r.left - o.x);
            std::copy_n(src, r.right - r.left, out.Row(y) + r.left);
        }
    RECT client = w.client;
    OffsetRect(&client, o.x, o.y);
    const Clip inner = Intersect(clip, {client});
    // Children lie above their parent; the list is topmost first.
    for (auto it = w.children.rbegin(); it != w.children.rend(); ++it) {
        const Window* c = Find(*it);
        if (c && (c->style & WS_VISIBLE))
            Draw(*c, POINT{client.left + c->rect.left, client.top + c->rect.top}, inner, out);
    }
}

} // namespace
} // namespace veneer::core

namespace veneer {

using namespace core;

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
    return true;
}

void ComposeWindow(HWND topLevel, Surface& out) {
    Window* w = Find(topLevel);
    if (!w)
        return;
    const int width = w->rect.right - w->rect.left, height = w->rect.bottom - w->rect.top;
    if (out.width != width || out.height != height)
        out.Resize(width, height);
    Draw(*w, POINT{0, 0}, {RECT{0, 0, width, height}}, out);
}

void ComposeScreen(Surface& out, std::uint32_t background) {
    const SIZE screen = ScreenSize();
    out.Resize(screen.cx, screen.cy, background);
    const RECT bounds{0, 0, screen.cx, screen.cy};
    for (HWND h : TopLevelWindows()) {
        const Window* w = Find(h);
        if (w && (w->style & WS_VISIBLE))
            Draw(*w, POINT{w->rect.left, w->rect.top}, {bounds}, out);
    }
}

} // namespace veneer
