#include "veneer/platform/winsys/internal/wndcore.h"

#include <algorithm>

#include "veneer/platform/gdi/region.h"

namespace veneer::winsys {

namespace {
// Constant-initialised, so the framework's installation at load finds it ready.
FrameworkHooks frameworkHooks{};
} // namespace

void SetFrameworkHooks(const FrameworkHooks& hooks) {
    frameworkHooks = hooks;
}

const FrameworkHooks& Hooks() {
    return frameworkHooks;
}

WNDPROC WindowProcedure(HWND hwnd) {
    const Window* w = Find(hwnd);
    return w ? w->proc : nullptr;
}

bool SetWindowProcedure(HWND hwnd, WNDPROC proc) {
    Window* w = Find(hwnd);
    if (!w)
        return false;
    w->proc = proc;
    return true;
}

State& S() {
    // Never destroyed: application objects are often globals whose windows are released in
    // destructors that run after every function-local static is gone.
    static State* const state = new State();
    return *state;
}

// The pointer lasts only until the window is freed. After any Send or other call that can run
// application code, find the handle again instead of reusing the pointer.
Window* Find(HWND hwnd) {
    if (!hwnd)
        return nullptr;
    auto& windows = S().windows;
    auto it = windows.find(hwnd);
    return it == windows.end() ? nullptr : it->second.get();
}

// The list is in z-order with the front entry on top. The reference is to the live list, so
// inserting or erasing changes the stacking itself.
std::vector<HWND>& SiblingList(Window& w) {
    if (Window* p = Find(w.parent))
        return p->children;
    return S().topLevel;
}

HWND TopLevelOf(HWND hwnd) {
    Window* w = Find(hwnd);
    while (w && w->parent)
        w = Find(w->parent);
    return w ? w->handle : nullptr;
}

// A child's rect is relative to its parent's client area, so this and ClientOrigin call each other
// up the tree. With a parent at 100 whose client starts at 3, a child at 10 has its origin at 113.
POINT WindowOrigin(const Window& w) {
    POINT p{w.rect.left, w.rect.top};
    if (const Window* parent = Find(w.parent)) {
        const POINT c = ClientOrigin(*parent);
        p.x += c.x;
        p.y += c.y;
    }
    return p;
}

POINT ClientOrigin(const Window& w) {
    POINT p = WindowOrigin(w);
    p.x += w.client.left;
    p.y += w.client.top;
    return p;
}

// Owners are not consulted, only parents.
bool ReallyVisible(const Window& w) {
    for (const Window* p = &w; p; p = Find(p->parent))
        if (!(p->style & WS_VISIBLE))
            return false;
    return true;
}

// The point is relative to the window's own corner, and the right and bottom edges are outside: a
// window 100 wide takes x from 0 to 99.
bool ContainsWindowPoint(const Window& w, POINT pt) {
    if (pt.x < 0 || pt.y < 0 || pt.x >= w.rect.right - w.rect.left ||
        pt.y >= w.rect.bottom - w.rect.top)
        return false;
    return !w.region || PtInRegion(w.region, pt.x, pt.y);
}

LRESULT Send(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* w = Find(hwnd);
    if (!w || !w->proc)
        return 0;
    // The record may be gone once this returns, so w must not be touched afterwards.
    return w->proc(hwnd, message, wParam, lParam);
}

} // namespace veneer::winsys

using namespace veneer::winsys;

BOOL IsWindow(HWND hwnd) {
    return Find(hwnd) != nullptr;
}

BOOL IsWindowVisible(HWND hwnd) {
    Window* w = Find(hwnd);
    return w && ReallyVisible(*w);
}

BOOL IsWindowEnabled(HWND hwnd) {
    Window* w = Find(hwnd);
    return w && !(w->style & WS_DISABLED);
}

BOOL EnableWindow(HWND hwnd, BOOL enable) {
    Window* w = Find(hwnd);
    if (!w)
        return FALSE;
    const BOOL wasDisabled = (w->style & WS_DISABLED) != 0;
    // Nothing to change, so no WM_ENABLE is sent. Enabling an enabled window compares 0 with 0 and
    // returns here.
    if (wasDisabled == !enable)
        return wasDisabled;
    if (enable)
        w->style &= ~WS_DISABLED;
    else
        w->style |= WS_DISABLED;
    // A disabled window must give up the mouse; this happens before WM_ENABLE, so its handler
    // already sees the capture released.
    if (!enable && S().capture == hwnd)
        ReleaseCapture();
    Send(hwnd, WM_ENABLE, enable ? TRUE : FALSE, 0);
    return wasDisabled;
}

BOOL IsChild(HWND parent, HWND hwnd) {
    Window* w = Find(hwnd);
    // The climb starts at the parent, so a window does not count as its own child.
    for (w = w ? Find(w->parent) : nullptr; w; w = Find(w->parent))
        if (w->handle == parent)
            return TRUE;
    return FALSE;
}

HWND GetParent(HWND hwnd) {
    Window* w = Find(hwnd);
    if (!w)
        return nullptr;
    // A top-level window has no parent, so the answer is its owner, or null if it has none.
    return w->parent ? w->parent : w->owner;
}

HWND GetTopWindow(HWND parent) {
    if (!parent)
        return S().topLevel.empty() ? nullptr : S().topLevel.front();
    Window* p = Find(parent);
    return p && !p->children.empty() ? p->children.front() : nullptr;
}

HWND GetWindow(HWND hwnd, UINT relation) {
    Window* w = Find(hwnd);
    if (!w)
        return nullptr;
    if (relation == GW_OWNER)
        return w->owner;
    if (relation == GW_CHILD)
        return w->children.empty() ? nullptr : w->children.front();
    const auto& list = SiblingList(*w);
    const auto it = std::find(list.begin(), list.end(), hwnd);
    switch (relation) {
    case GW_HWNDFIRST:
        return list.front();
    case GW_HWNDLAST:
        return list.back();
    case GW_HWNDNEXT:
        return it + 1 < list.end() ? *(it + 1) : nullptr;
    case GW_HWNDPREV:
        return it != list.begin() ? *(it - 1) : nullptr;
    default:
        return nullptr;
    }
}
