// The Wayland backend's windows: a surface per top-level window. An unowned window is an
// xdg_toplevel placed by the compositor, asking for client-side decoration so that it has no
// title bar or border but its skin; a window with an owner (a tooltip, a playlist owned by its
// player) is a wl_subsurface of its owner's surface at its offset in the library's
// coordinates, so the compositor moves them together and what the application docked stays
// docked. The window's region is its surface's input and opaque region.
//
// A subsurface's place is part of its parent's state: each change is followed by a commit of
// the owner's surface, and by a sync whose answer says from which event on the compositor
// reports pointer positions relative to the new place.
#include <wayland-client.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "fractional-scale-v1-client.h"
#include "veneer/platform/backend/internal/backend.h"
#include "veneer/platform/backend/wayland/internal/wayland.h"
#include "veneer/platform/winsys/messages.h"
#include "veneer/platform/winsys/window.h"
#include "viewporter-client.h"
#include "xdg-decoration-unstable-v1-client.h"
#include "xdg-shell-client.h"

namespace veneer::backend::wl {
namespace {

LONG Width(const RECT& r) {
    return r.right - r.left;
}
LONG Height(const RECT& r) {
    return r.bottom - r.top;
}

// The window's name for the compositor's task lists and rules: the program's.
const char* AppId() {
    return program_invocation_short_name && *program_invocation_short_name
               ? program_invocation_short_name
               : "veneer";
}

void SurfaceConfigure(void* data, xdg_surface* surface, uint32_t serial) {
    auto* w = static_cast<WlWin*>(data);
    xdg_surface_ack_configure(surface, serial);
    Configured(*w);
}
const xdg_surface_listener kXdgSurfaceListener = {SurfaceConfigure};

// The size comes with the configure that follows; states (activated, resizing) are not
// needed: activation follows the keyboard focus, and sizes are taken only during a drag.
void ToplevelConfigure(void* data, xdg_toplevel*, int32_t width, int32_t height, wl_array*) {
    auto* w = static_cast<WlWin*>(data);
    w->configuredWidth = width;
    w->configuredHeight = height;
}
void ToplevelClose(void* data, xdg_toplevel*) {
    InputCloseRequest(static_cast<WlWin*>(data)->hwnd);
}
void ToplevelBounds(void*, xdg_toplevel*, int32_t, int32_t) {}
void ToplevelCapabilities(void*, xdg_toplevel*, wl_array*) {}
const xdg_toplevel_listener kToplevelListener = {ToplevelConfigure, ToplevelClose, ToplevelBounds,
                                                 ToplevelCapabilities};

void PreferredScale(void*, wp_fractional_scale_v1*, uint32_t scale) {
    SetPreferredFractional(static_cast<int>(scale));
}
const wp_fractional_scale_v1_listener kFractionalListener = {PreferredScale};

void SurfaceEnter(void*, wl_surface*, wl_output*) {}
void SurfaceLeave(void*, wl_surface*, wl_output*) {}
const wl_surface_listener kSurfaceListener = {SurfaceEnter, SurfaceLeave};

void OffsetSynced(void* data, wl_callback* callback, uint32_t) {
    auto* w = static_cast<WlWin*>(data);
    auto it = std::find_if(w->offsetSyncs.begin(), w->offsetSyncs.end(),
                           [callback](const auto& s) { return s.first == callback; });
    if (it != w->offsetSyncs.end()) {
        w->appliedOffset = it->second;
        w->offsetSyncs.erase(w->offsetSyncs.begin(), it + 1);
    }
    wl_callback_destroy(callback);
}
const wl_callback_listener kOffsetSyncListener = {OffsetSynced};

// Asks the compositor to put the subsurface at its library offset from its owner; false when
// it is there already.
bool PlaceSubsurface(WlWin& w) {
    Connection& c = C();
    const WlWin* owner = Find(w.owner);
    if (!w.subsurface || !owner)
        return false;
    const POINT offset{ToLogical(w.rect.left - owner->rect.left),
                       ToLogical(w.rect.top - owner->rect.top)};
    if (w.offsetSet && offset.x == w.offset.x && offset.y == w.offset.y)
        return false;
    w.offset = offset;
    w.offsetSet = true;
    wl_subsurface_set_position(w.subsurface, offset.x, offset.y);
    wl_callback* sync = wl_display_sync(c.display);
    wl_callback_add_listener(sync, &kOffsetSyncListener, &w);
    w.offsetSyncs.emplace_back(sync, offset);
    return true;
}

wl_region* RegionOf(const WlWin& w) {
    wl_region* region = wl_compositor_create_region(C().compositor);
    if (w.shape.empty()) {
        wl_region_add(region, 0, 0, w.logicalWidth, w.logicalHeight);
        return region;
    }
    for (const RECT& r : w.shape) {
        const int left = ToLogical(r.left), top = ToLogical(r.top);
        wl_region_add(region, left, top, ToLogical(r.right) - left, ToLogical(r.bottom) - top);
    }
    return region;
}

void MakeToplevel(WlWin& w, const char* title) {
    Connection& c = C();
    w.xdgSurface = xdg_wm_base_get_xdg_surface(c.wmBase, w.surface);
    xdg_surface_add_listener(w.xdgSurface, &kXdgSurfaceListener, &w);
    w.toplevel = xdg_surface_get_toplevel(w.xdgSurface);
    xdg_toplevel_add_listener(w.toplevel, &kToplevelListener, &w);
    xdg_toplevel_set_title(w.toplevel, title);
    xdg_toplevel_set_app_id(w.toplevel, AppId());
    // Asked before the first commit, as the protocol requires: the skin is the decoration.
    if (c.decorations) {
        w.decoration = zxdg_decoration_manager_v1_get_toplevel_decoration(c.decorations, w.toplevel);
        zxdg_toplevel_decoration_v1_set_mode(w.decoration,
                                             ZXDG_TOPLEVEL_DECORATION_V1_MODE_CLIENT_SIDE);
    }
    if (c.fractionalScales) {
        w.fractional = wp_fractional_scale_manager_v1_get_fractional_scale(c.fractionalScales,
                                                                          w.surface);
        wp_fractional_scale_v1_add_listener(w.fractional, &kFractionalListener, &w);
    }
}

void MakeSubsurface(WlWin& w, WlWin& owner) {
    w.subsurface = wl_subcompositor_get_subsurface(C().subcompositor, w.surface, owner.surface);
    // Its pictures go up on its own commits, not waiting for the owner's.
    wl_subsurface_set_desync(w.subsurface);
    PlaceSubsurface(w);
}

// Takes the picture off the screen; a toplevel is configured anew when it comes back.
void Unmap(WlWin& w) {
    if (w.frame) {
        wl_callback_destroy(w.frame);
        w.frame = nullptr;
    }
    wl_surface_attach(w.surface, nullptr, 0, 0);
    wl_surface_commit(w.surface);
    w.configured = false;
    w.front = -1;
    for (Buffer& b : w.buffers)
        b.whole = true;
}

void Forget(WlWin& w) {
    Connection& c = C();
    if (c.pointerOver == &w)
        c.pointerOver = nullptr;
    if (c.keyboardFocus == &w)
        c.keyboardFocus = nullptr;
    if (c.drag == w.hwnd)
        c.drag = nullptr;
}

void DestroySurface(WlWin& w) {
    for (auto& [callback, offset] : w.offsetSyncs)
        wl_callback_destroy(callback);
    w.offsetSyncs.clear();
    if (w.frame)
        wl_callback_destroy(w.frame);
    w.frame = nullptr;
    FreeBuffers(w);
    if (w.viewport)
        wp_viewport_destroy(w.viewport);
    if (w.fractional)
        wp_fractional_scale_v1_destroy(w.fractional);
    if (w.decoration)
        zxdg_toplevel_decoration_v1_destroy(w.decoration);
    if (w.toplevel)
        xdg_toplevel_destroy(w.toplevel);
    if (w.xdgSurface)
        xdg_surface_destroy(w.xdgSurface);
    if (w.subsurface)
        wl_subsurface_destroy(w.subsurface);
    if (w.surface)
        wl_surface_destroy(w.surface);
    w.viewport = nullptr;
    w.fractional = nullptr;
    w.decoration = nullptr;
    w.toplevel = nullptr;
    w.xdgSurface = nullptr;
    w.subsurface = nullptr;
    w.surface = nullptr;
}

} // namespace

POINT EventPoint(const WlWin& w, int fx, int fy) {
    // The logical offsets down the chain of owners, as the compositor applied them.
    long long x = fx, y = fy;
    const WlWin* r = &w;
    for (int depth = 0; r->owner && depth < 64; ++depth) {
        const WlWin* o = Find(r->owner);
        if (!o)
            break;
        x += 256LL * r->appliedOffset.x;
        y += 256LL * r->appliedOffset.y;
        r = o;
    }
    const auto clamp = [](long long v) {
        return static_cast<int>(std::clamp<long long>(v, -0x7FFFFFFFLL, 0x7FFFFFFFLL));
    };
    return POINT{r->rect.left + FixedToSkin(clamp(x)), r->rect.top + FixedToSkin(clamp(y))};
}

void ApplySize(WlWin& w) {
    Connection& c = C();
    if (!w.surface)
        return;
    w.logicalWidth = std::max(1, ToLogical(Width(w.rect)));
    w.logicalHeight = std::max(1, ToLogical(Height(w.rect)));
    const int scale = BufferScale();
    if (scale > 0) {
        wl_surface_set_buffer_scale(w.surface, scale);
        if (w.viewport)
            wp_viewport_set_destination(w.viewport, -1, -1);
    } else {
        // Device pixels that are not whole logical pixels: the viewport gives the size, and
        // the buffer is exactly the device pixels the compositor shows, so it scales nothing.
        if (!w.viewport)
            w.viewport = wp_viewporter_get_viewport(c.viewporter, w.surface);
        wl_surface_set_buffer_scale(w.surface, 1);
        wp_viewport_set_destination(w.viewport, w.logicalWidth, w.logicalHeight);
    }
    wl_region* region = RegionOf(w);
    wl_surface_set_input_region(w.surface, region);
    wl_surface_set_opaque_region(w.surface, region);
    wl_region_destroy(region);
    if (w.xdgSurface) {
        // The owner's own rectangle: owned windows reaching beyond it change neither where the
        // compositor places it nor how it snaps or tiles it.
        xdg_surface_set_window_geometry(w.xdgSurface, 0, 0, w.logicalWidth, w.logicalHeight);
        ApplyLimits(w);
    }
}

void ApplyLimits(WlWin& w) {
    const Connection& c = C();
    if (!w.toplevel)
        return;
    // The compositor sizes a window only when the application hands it a drag of an edge;
    // otherwise the size is the application's, which also keeps tiling compositors from
    // tiling the window.
    if (c.drag == w.hwnd && c.dragEdge) {
        xdg_toplevel_set_min_size(w.toplevel, std::max(1, ToLogical(c.dragMin.cx)),
                                  std::max(1, ToLogical(c.dragMin.cy)));
        const auto most = [](LONG v) { return v >= 0x7FFF ? 0 : std::max(1, ToLogical(v)); };
        xdg_toplevel_set_max_size(w.toplevel, most(c.dragMax.cx), most(c.dragMax.cy));
        return;
    }
    xdg_toplevel_set_min_size(w.toplevel, w.logicalWidth, w.logicalHeight);
    xdg_toplevel_set_max_size(w.toplevel, w.logicalWidth, w.logicalHeight);
}

void CommitState(WlWin& w) {
    if (!w.surface || C().lost)
        return;
    wl_surface_commit(w.surface);
}

void WindowCreated(HWND hwnd) {
    Connection& c = C();
    TopLevelInfo info{};
    if (c.lost || !DescribeTopLevel(hwnd, &info) || Find(hwnd))
        return;
    auto owned = std::make_unique<WlWin>();
    WlWin& w = *owned;
    w.hwnd = hwnd;
    w.rect = info.rect;
    w.shape = info.shape;
    for (Buffer& b : w.buffers)
        b.window = &w;
    w.surface = wl_compositor_create_surface(c.compositor);
    wl_surface_add_listener(w.surface, &kSurfaceListener, &w);
    c.bySurface[w.surface] = &w;
    c.byHandle[hwnd] = std::move(owned);
    WlWin* owner = Find(GetWindow(hwnd, GW_OWNER));
    if (owner && owner->surface) {
        w.owner = owner->hwnd;
        MakeSubsurface(w, *owner);
    } else {
        char title[256] = {};
        GetWindowTextA(hwnd, title, sizeof title);
        MakeToplevel(w, title);
    }
    ApplySize(w);
    if (owner)
        CommitState(*owner);
    if (info.visible)
        WindowShown(hwnd, true);
    Flush();
}

void WindowDestroyed(HWND hwnd) {
    Connection& c = C();
    WlWin* w = Find(hwnd);
    if (!w)
        return;
    // The core destroys owned windows before their owner; any left would lose their parent.
    for (auto& [h, other] : c.byHandle)
        if (other->owner == hwnd) {
            Forget(*other);
            c.bySurface.erase(other->surface);
            DestroySurface(*other);
            other->owner = nullptr;
        }
    Forget(*w);
    c.bySurface.erase(w->surface);
    const HWND owner = w->owner;
    DestroySurface(*w);
    c.byHandle.erase(hwnd);
    if (WlWin* o = Find(owner))
        CommitState(*o);
    Flush();
}

void DestroyEveryWindow() {
    std::vector<HWND> all;
    for (auto& [h, w] : C().byHandle)
        all.push_back(h);
    // Owned windows first, as the core does it.
    std::sort(all.begin(), all.end(), [](HWND a, HWND b) {
        const auto depth = [](HWND h) {
            int d = 0;
            for (const WlWin* w = Find(h); w && w->owner && d < 64; w = Find(w->owner))
                ++d;
            return d;
        };
        return depth(a) > depth(b);
    });
    for (HWND h : all)
        WindowDestroyed(h);
}

void WindowMoved(HWND hwnd, const RECT& rect) {
    Connection& c = C();
    WlWin* w = Find(hwnd);
    if (!w || c.lost)
        return;
    const bool resized = Width(rect) != Width(w->rect) || Height(rect) != Height(w->rect);
    w->rect = rect;
    if (resized) {
        ApplySize(*w);
        Invalidate(*w);
    }
    // Owned windows keep their library places, so their offsets from this one change when it
    // moves in the library's coordinates; and this one's offset from its owner.
    std::vector<WlWin*> owners;
    if (PlaceSubsurface(*w))
        owners.push_back(Find(w->owner));
    bool moved = false;
    for (auto& [h, other] : c.byHandle)
        if (other->owner == hwnd && PlaceSubsurface(*other))
            moved = true;
    if (moved)
        owners.push_back(w);
    for (WlWin* o : owners)
        if (o)
            CommitState(*o);
    Flush();
}

void WindowShown(HWND hwnd, bool shown) {
    Connection& c = C();
    WlWin* w = Find(hwnd);
    if (!w || c.lost)
        return;
    if (!shown && w->toplevel && IsIconic(hwnd)) {
        // Minimized: the compositor keeps it, and gives it back when the user asks.
        w->minimized = true;
        xdg_toplevel_set_minimized(w->toplevel);
        Flush();
        return;
    }
    if (shown && w->minimized) {
        // Wayland has no request to bring a minimized window back: it comes back new.
        w->minimized = false;
        Unmap(*w);
        w->shown = false;
    }
    if (w->shown == shown)
        return;
    w->shown = shown;
    if (!shown) {
        Unmap(*w);
    } else if (w->toplevel) {
        // The initial commit: the compositor answers with a configure, and the picture goes up
        // after it.
        ApplySize(*w);
        CommitState(*w);
    } else {
        Invalidate(*w);
        Draw(*w);
        if (WlWin* o = Find(w->owner))
            CommitState(*o);
    }
    Flush();
}

void WindowRestacked(HWND) {
    Connection& c = C();
    if (c.lost)
        return;
    // Toplevels are stacked by the compositor; the owned windows of each owner go in the
    // core's order, above their owner.
    std::unordered_map<HWND, wl_surface*> below;
    std::vector<WlWin*> owners;
    for (HWND h : TopLevelWindows()) {
        WlWin* w = Find(h);
        if (!w || !w->subsurface)
            continue;
        WlWin* owner = Find(w->owner);
        if (!owner)
            continue;
        auto [it, first] = below.emplace(owner->hwnd, owner->surface);
        wl_subsurface_place_above(w->subsurface, it->second);
        it->second = w->surface;
        if (first)
            owners.push_back(owner);
    }
    for (WlWin* o : owners)
        CommitState(*o);
    Flush();
}

void ShapeChanged(HWND hwnd) {
    WlWin* w = Find(hwnd);
    TopLevelInfo info{};
    if (!w || C().lost || !DescribeTopLevel(hwnd, &info))
        return;
    w->shape = info.shape;
    ApplySize(*w);
    // Pixels that were inside may now be outside, and must turn transparent.
    Invalidate(*w);
    Draw(*w);
    Flush();
}

void TitleChanged(HWND hwnd, const char* title) {
    WlWin* w = Find(hwnd);
    if (!w || !w->toplevel || C().lost)
        return;
    xdg_toplevel_set_title(w->toplevel, title ? title : "");
    Flush();
}

// A Wayland client cannot take the keyboard focus for itself, nor grab the pointer (it has
// the pointer while a button is down anyway): the core's activation and capture stay its own.
void Activated(HWND) {}
void CaptureChanged(HWND) {}

} // namespace veneer::backend::wl
