// The Wayland backend's moves and sizes by the compositor: a drag of a toplevel's background
// or edge that the core would follow itself goes to the compositor (xdg_toplevel.move and
// resize), with the serial of the press that began it, so that the desktop's own rules
// (snapping, edges, other outputs) apply. A move tells the client nothing: the library keeps
// the window's place. A size comes as configure events, each reaching the core as a new size.
//
// Owned windows are subsurfaces, which the compositor does not move alone: their drags stay
// the core's, the compositor sending the pointer to the surface the button went down on.
//
// Wayland has no way to ask whether the button is still down. A sync sent after the request
// tells when the compositor has read it: a release before that means it never took the
// drag, and once it has, any pointer event at all means its grab is over.
#include <wayland-client.h>

#include <algorithm>

#include "veneer/platform/backend/internal/backend.h"
#include "veneer/platform/backend/wayland/internal/wayland.h"
#include "veneer/platform/winsys/messages.h"
#include "veneer/platform/winsys/sizing.h"
#include "xdg-shell-client.h"

namespace veneer::backend::wl {
namespace {

// xdg_toplevel's edge for each WMSZ_* edge (0: a move).
constexpr uint32_t kEdges[] = {
    XDG_TOPLEVEL_RESIZE_EDGE_NONE,        XDG_TOPLEVEL_RESIZE_EDGE_LEFT,
    XDG_TOPLEVEL_RESIZE_EDGE_RIGHT,       XDG_TOPLEVEL_RESIZE_EDGE_TOP,
    XDG_TOPLEVEL_RESIZE_EDGE_TOP_LEFT,    XDG_TOPLEVEL_RESIZE_EDGE_TOP_RIGHT,
    XDG_TOPLEVEL_RESIZE_EDGE_BOTTOM,      XDG_TOPLEVEL_RESIZE_EDGE_BOTTOM_LEFT,
    XDG_TOPLEVEL_RESIZE_EDGE_BOTTOM_RIGHT};

void DropSync() {
    Connection& c = C();
    if (c.dragSync)
        wl_callback_destroy(c.dragSync);
    c.dragSync = nullptr;
    c.dragSynced = false;
}

void Synced(void*, wl_callback* callback, uint32_t) {
    Connection& c = C();
    if (c.dragSync == callback) {
        c.dragSync = nullptr;
        c.dragSynced = true;
    }
    wl_callback_destroy(callback);
}
const wl_callback_listener kSyncListener = {Synced};

// The drag is over: the window's own limits again, and the core gets the release.
void EndDrag() {
    Connection& c = C();
    const HWND hwnd = c.drag;
    c.drag = nullptr;
    c.dragEdge = 0;
    DropSync();
    if (WlWin* w = Find(hwnd)) {
        ApplyLimits(*w);
        CommitState(*w);
    }
    c.leftDown = false;
    InputMouseButton(VK_LBUTTON, false);
    Flush();
}

bool LeftOf(WPARAM edge) {
    return edge == WMSZ_LEFT || edge == WMSZ_TOPLEFT || edge == WMSZ_BOTTOMLEFT;
}
bool TopOf(WPARAM edge) {
    return edge == WMSZ_TOP || edge == WMSZ_TOPLEFT || edge == WMSZ_TOPRIGHT;
}

} // namespace

bool BeginMoveSize(HWND hwnd, WPARAM edge, SIZE minSize, SIZE maxSize) {
    Connection& c = C();
    WlWin* w = Find(hwnd);
    // A press already released (input faster than the application) is the core's to follow
    // through the events it has: the compositor would wait for another.
    if (c.lost || !w || !w->toplevel || !w->shown || !w->configured || c.drag ||
        edge > WMSZ_BOTTOMRIGHT || !c.leftDown || !c.pointer || !c.seat)
        return false;
    c.drag = hwnd;
    c.dragEdge = edge;
    c.dragMin = minSize;
    c.dragMax = maxSize;
    if (edge) {
        ApplyLimits(*w);
        CommitState(*w);
        xdg_toplevel_resize(w->toplevel, c.seat, c.pressSerial, kEdges[edge]);
    } else {
        xdg_toplevel_move(w->toplevel, c.seat, c.pressSerial);
    }
    DropSync();
    c.dragSync = wl_display_sync(c.display);
    wl_callback_add_listener(c.dragSync, &kSyncListener, nullptr);
    Flush();
    return true;
}

void CancelMoveSize(HWND hwnd) {
    Connection& c = C();
    if (c.drag != hwnd)
        return;
    // Wayland cannot call a compositor's drag off: it ends when the button comes up, and the
    // window keeps its last size.
    c.drag = nullptr;
    c.dragEdge = 0;
    DropSync();
    if (WlWin* w = Find(hwnd)) {
        ApplyLimits(*w);
        CommitState(*w);
    }
    Flush();
}

bool DragPointerEvent(bool release) {
    Connection& c = C();
    if (!c.drag || (!release && !c.dragSynced))
        return false;
    EndDrag();
    return true;
}

void Configured(WlWin& w) {
    Connection& c = C();
    if (!w.configured) {
        w.configured = true;
        Invalidate(w);
    }
    // Only a size the application handed the compositor a drag for is taken: every other
    // size is the application's.
    if (c.drag == w.hwnd && c.dragEdge && w.configuredWidth > 0 && w.configuredHeight > 0) {
        const auto skin = [&c](int logical) {
            return static_cast<LONG>((static_cast<long long>(logical) * c.output + c.device / 2) /
                                     c.device);
        };
        const LONG width = std::clamp<LONG>(skin(w.configuredWidth), std::max<LONG>(1, c.dragMin.cx),
                                            std::max<LONG>(1, c.dragMax.cx));
        const LONG height = std::clamp<LONG>(skin(w.configuredHeight),
                                             std::max<LONG>(1, c.dragMin.cy),
                                             std::max<LONG>(1, c.dragMax.cy));
        RECT r = w.rect;
        // Sized by its left or top edge, the window keeps its right or bottom edge.
        if (LeftOf(c.dragEdge))
            r.left = r.right - width;
        else
            r.right = r.left + width;
        if (TopOf(c.dragEdge))
            r.top = r.bottom - height;
        else
            r.bottom = r.top + height;
        if (!EqualRect(&r, &w.rect))
            InputWindowResized(w.hwnd, r);
    }
    Draw(w);
    Flush();
}

} // namespace veneer::backend::wl
