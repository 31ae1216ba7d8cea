// Update areas: invalidation, validation, paint synthesis and synchronous painting.
#include "veneer/platform/gdi/region.h"
#include "veneer/platform/winsys/internal/wndcore.h"

namespace veneer::winsys {
namespace {

// The client rectangle is held relative to the window's corner; this shifts it to start at 0,0, so
// {4, 24, 204, 124} becomes {0, 0, 200, 100}.
RECT ClientBounds(const Window& w) {
    return {0, 0, w.client.right - w.client.left, w.client.bottom - w.client.top};
}

// Clips first, and an area wholly outside the client adds nothing, so a region made here is never
// empty; NeedsPaint tests only the handle and relies on that.
void AddToUpdate(Window& w, const RECT& r) {
    RECT clipped;
    const RECT bounds = ClientBounds(w);
    if (!IntersectRect(&clipped, &r, &bounds))
        return;
    if (!w.update) {
        w.update = CreateRectRgnIndirect(&clipped);
        return;
    }
    HRGN add = CreateRectRgnIndirect(&clipped);
    CombineRgn(w.update, w.update, add, RGN_OR);
    DeleteObject(add);
}

bool HasFrame(const Window& w) {
    return w.client.left != 0 || w.client.top != 0 ||
           w.client.right != w.rect.right - w.rect.left ||
           w.client.bottom != w.rect.bottom - w.rect.top;
}

// Searches depth first with a window ahead of its children, so a parent paints before what lies on
// it. A hidden window keeps its whole subtree out of the search.
HWND FindIn(const std::vector<HWND>& list, HWND filter) {
    for (HWND h : list) {
        Window* w = Find(h);
        if (!w || !(w->style & WS_VISIBLE))
            continue;
        if (NeedsPaint(*w) && (!filter || filter == h || IsChild(filter, h)))
            return h;
        if (HWND child = FindIn(w->children, filter))
            return child;
    }
    return nullptr;
}

void UpdateTree(HWND hwnd) {
    Window* w = Find(hwnd);
    if (!w || !ReallyVisible(*w))
        return;
    if (NeedsPaint(*w))
        Send(hwnd, WM_PAINT, 0, 0);
    if ((w = Find(hwnd)) == nullptr)
        return;
    // A copy, since a child's paint handler may create or destroy windows and change the list
    // during the walk.
    const std::vector<HWND> children = w->children;
    for (HWND c : children)
        UpdateTree(c);
}

} // namespace

void InvalidateWhole(Window& w, bool erase) {
    AddToUpdate(w, ClientBounds(w));
    w.erase = w.erase || erase;
}

void DropUpdate(Window& w) {
    if (w.update)
        DeleteObject(w.update);
    w.update = nullptr;
    w.erase = false;
}

bool NeedsPaint(const Window& w) {
    return w.update || (w.frameDirty && HasFrame(w));
}

HWND FindPaintTarget(HWND filter) {
    return FindIn(S().topLevel, filter);
}

// Hands the update region to the caller, who must delete it. With nothing pending the region is
// empty but not null; null means the window is gone. DispatchMessageA compares paintsBegun to
// learn whether a handler got here.
HRGN TakeUpdate(HWND hwnd, PAINTSTRUCT* paint) {
    Window* w = Find(hwnd);
    if (!w)
        return nullptr;
    ++w->paintsBegun;
    if (w->frameDirty && HasFrame(*w)) {
        Send(hwnd, WM_NCPAINT, 1, 0);
        if ((w = Find(hwnd)) == nullptr)
            return nullptr;
        // The frame lies outside the paint's rectangle, which is all EndPaint presents.
        S().drawnOutsidePaint.insert(hwnd);
    }
    w->frameDirty = false;
    *paint = PAINTSTRUCT{};
    HRGN clip = w->update ? w->update : CreateRectRgn(0, 0, 0, 0);
    GetRgnBox(clip, &paint->rcPaint);
    paint->fErase = w->erase;
    // Detached before BeginPaint sends WM_ERASEBKGND, so an area invalidated while painting starts
    // a new region and brings another WM_PAINT.
    w->update = nullptr;
    w->erase = false;
    return clip;
}

LRESULT DefaultPaint(HWND hwnd) {
    PAINTSTRUCT paint;
    BeginPaint(hwnd, &paint);
    EndPaint(hwnd, &paint);
    return 0;
}

} // namespace veneer::winsys

using namespace veneer::winsys;

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
    if (!hwnd) {
        // The whole screen: every top-level window.
        for (HWND h : S().topLevel)
            if (Window* w = Find(h))
                InvalidateWhole(*w, erase != FALSE);
        return TRUE;
    }
    Window* w = Find(hwnd);
    if (!w)
        return FALSE;
    const RECT whole = {0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top};
    AddToUpdate(*w, rect ? *rect : whole);
    // A rectangle wholly off the client, with nothing else pending, leaves no erase request behind
    // for a later paint.
    if (w->update && erase)
        w->erase = true;
    return TRUE;
}

BOOL InvalidateRgn(HWND hwnd, HRGN region, BOOL erase) {
    Window* w = Find(hwnd);
    if (!w)
        return FALSE;
    if (!region)
        return InvalidateRect(hwnd, nullptr, erase);
    for (const RECT& r : veneer::GetRegionRects(region))
        InvalidateRect(hwnd, &r, erase);
    return TRUE;
}

// Without a rectangle the pending frame is dropped too; with one, the frame stays pending even
// when no update area is left.
BOOL ValidateRect(HWND hwnd, const RECT* rect) {
    Window* w = Find(hwnd);
    if (!w)
        return FALSE;
    if (!rect) {
        DropUpdate(*w);
        w->frameDirty = false;
        return TRUE;
    }
    if (!w->update)
        return TRUE;
    HRGN cut = CreateRectRgnIndirect(rect);
    const int kind = CombineRgn(w->update, w->update, cut, RGN_DIFF);
    DeleteObject(cut);
    // An emptied region is still a handle, and NeedsPaint would go on asking for a paint of
    // nothing.
    if (kind == NULLREGION)
        DropUpdate(*w);
    return TRUE;
}

BOOL GetUpdateRect(HWND hwnd, LPRECT rect, BOOL) {
    Window* w = Find(hwnd);
    if (!w)
        return FALSE;
    RECT box{0, 0, 0, 0};
    if (w->update)
        GetRgnBox(w->update, &box);
    if (rect)
        *rect = box;
    return !IsRectEmpty(&box);
}

// Paints the window and its visible descendants before returning, by sending WM_PAINT past the
// queue.
BOOL UpdateWindow(HWND hwnd) {
    if (!Find(hwnd))
        return FALSE;
    UpdateTree(hwnd);
    return TRUE;
}
