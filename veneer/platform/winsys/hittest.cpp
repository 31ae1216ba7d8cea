// Which window is at a point: z-order from the top, window regions honoured.
#include "veneer/platform/winsys/internal/wndcore.h"

namespace veneer::winsys {
namespace {

// Finds windows by walking lists kept topmost first, so the first match is the one on top.
// WindowFromPoint starts from a screen point and descends through Deepest to the innermost window,
// while ChildWindowFromPointEx looks at direct children only. Each level shifts the point into its
// own coordinates first.
bool ContainsParentPoint(const Window& w, POINT parentPoint) {
    return ContainsWindowPoint(w, POINT{parentPoint.x - w.rect.left, parentPoint.y - w.rect.top});
}

// The deepest visible, enabled window under a point given in w's parent's client coordinates.
HWND Deepest(Window& w, POINT parentPoint) {
    const POINT inWindow{parentPoint.x - w.rect.left, parentPoint.y - w.rect.top};
    // Children exist only within the client area, so a point on the frame belongs to w itself.
    if (!PtInRect(&w.client, inWindow))
        return w.handle;
    const POINT client{inWindow.x - w.client.left, inWindow.y - w.client.top};
    for (HWND h : w.children) {
        Window* c = Find(h);
        if (c && (c->style & WS_VISIBLE) && !(c->style & WS_DISABLED) &&
            ContainsParentPoint(*c, client))
            return Deepest(*c, client);
    }
    return w.handle;
}

} // namespace
} // namespace veneer::winsys

using namespace veneer::winsys;

HWND WindowFromPoint(POINT pt) {
    for (HWND h : S().topLevel) {
        Window* w = Find(h);
        // Unlike the children in Deepest, a disabled top-level window still counts as a hit.
        if (w && (w->style & WS_VISIBLE) && ContainsParentPoint(*w, pt))
            return Deepest(*w, pt);
    }
    return nullptr;
}

HWND ChildWindowFromPointEx(HWND parent, POINT pt, UINT flags) {
    Window* p = Find(parent);
    if (!p)
        return nullptr;
    // The client rectangle and the region are both relative to the window's corner, so the client
    // point is shifted back.
    const POINT inWindow{pt.x + p->client.left, pt.y + p->client.top};
    if (!PtInRect(&p->client, inWindow) || !ContainsWindowPoint(*p, inWindow))
        return nullptr;
    for (HWND h : p->children) {
        Window* c = Find(h);
        if (!c)
            continue;
        if ((flags & CWP_SKIPINVISIBLE) && !(c->style & WS_VISIBLE))
            continue;
        if ((flags & CWP_SKIPDISABLED) && (c->style & WS_DISABLED))
            continue;
        if ((flags & CWP_SKIPTRANSPARENT) && (c->exStyle & WS_EX_TRANSPARENT))
            continue;
        if (ContainsParentPoint(*c, pt))
            return h;
    }
    // Inside the parent but over no accepted child, the parent itself is the answer; null means
    // outside it.
    return parent;
}

HWND ChildWindowFromPoint(HWND parent, POINT pt) {
    return ChildWindowFromPointEx(parent, pt, CWP_ALL);
}
