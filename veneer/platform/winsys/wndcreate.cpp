// Creation, z-order placement and destruction of windows.
#include <algorithm>
#include <utility>

#include "veneer/platform/backend/internal/entry.h"
#include "veneer/platform/gdi/region.h"
#include "veneer/platform/winsys/internal/wndcore.h"

namespace veneer::winsys {
namespace {

// A handle that names no window counts as not topmost, which ends the scan in BandStart.
bool IsTopmost(HWND h) {
    Window* w = Find(h);
    return w && (w->exStyle & WS_EX_TOPMOST);
}

// First index below the topmost band of the top-level list.
std::size_t BandStart(const std::vector<HWND>& list, bool topmost) {
    if (topmost)
        return 0;
    // Topmost windows fill the front of the list without gaps, so counting the leading ones finds
    // the border: with two of them ahead of the others the result is 2.
    std::size_t i = 0;
    while (i < list.size() && IsTopmost(list[i]))
        ++i;
    return i;
}

// Owned by owner directly or through windows it owns.
bool OwnedBy(HWND h, HWND owner) {
    // If A owns B and B owns C, C is owned by both; a window is not owned by itself.
    for (Window* o = Find(h); o && o->owner; o = Find(o->owner))
        if (o->owner == owner)
            return true;
    return false;
}

void FreeWindow(HWND hwnd) {
    Window* w = Find(hwnd);
    if (!w)
        return;
    // Read now, because the record is destroyed before the last calls below.
    const bool topLevel = w->parent == nullptr;
    auto& siblings = SiblingList(*w);
    std::erase(siblings, hwnd);
    if (w->region)
        DeleteObject(w->region);
    DropUpdate(*w);
    // A DC the application still holds keeps drawing into valid memory.
    S().retired.push_back(std::move(w->surface));
    FreeRetiredSurfaces();
    // The record leaves the map before it is destroyed, so Find already returns null for the
    // handle when the notifications below run.
    std::unique_ptr<Window> record = std::move(S().windows[hwnd]);
    S().windows.erase(hwnd);
    if (topLevel)
        NotifyDestroyed(hwnd);
    record.reset();
    // A framework wrapper must not point at a handle that no longer exists.
    if (Hooks().windowGone)
        Hooks().windowGone(hwnd);
}

// WM_DESTROY goes to the window before its children; WM_NCDESTROY to the children first.
void DestroyTree(HWND hwnd) {
    Send(hwnd, WM_DESTROY, 0, 0);
    // Handlers may destroy children or create new ones, so the window and its list are looked up
    // afresh on each pass until no child is left.
    for (;;) {
        Window* w = Find(hwnd);
        if (!w || w->children.empty())
            break;
        HWND child = w->children.front();
        // Marks the child so that a DestroyWindow call from its own handler returns FALSE instead
        // of starting a second teardown.
        if (Window* c = Find(child))
            c->destroying = true;
        DestroyTree(child);
    }
    // Focus, activation, capture, click, timers and posted messages let go of the handle before
    // WM_NCDESTROY, so that handler no longer finds the window focused, active or capturing.
    State& s = S();
    if (s.focus == hwnd)
        s.focus = nullptr;
    if (s.active == hwnd) {
        s.active = nullptr;
        NotifyActivated(nullptr);
    }
    if (s.capture == hwnd) {
        s.capture = nullptr;
        NotifyCapture(nullptr);
    }
    if (s.lastClick.hwnd == hwnd)
        s.lastClick.valid = false;
    KillTimersOf(hwnd);
    ForgetWindowInput(hwnd);
    std::erase_if(s.posted, [&](const MSG& m) { return m.hwnd == hwnd; });
    Send(hwnd, WM_NCDESTROY, 0, 0);
    FreeWindow(hwnd);
}

} // namespace

void InsertZ(Window& w, HWND after) {
    auto& list = SiblingList(w);
    // Taken out first, so the positions worked out below are indices into the list without this
    // window.
    std::erase(list, w.handle);
    const bool topLevel = w.parent == nullptr;
    if (topLevel && after == HWND_TOPMOST)
        w.exStyle |= WS_EX_TOPMOST;
    else if (topLevel && after == HWND_NOTOPMOST)
        w.exStyle &= ~WS_EX_TOPMOST;
    const bool topmost = topLevel && (w.exStyle & WS_EX_TOPMOST);
    // The default is the top of the window's band. HWND_TOP keeps it, as does an insert-after
    // handle that is not among the siblings.
    std::size_t pos = topLevel ? BandStart(list, topmost) : 0;
    if (after == HWND_BOTTOM) {
        // For a topmost window the bottom is the end of the topmost band, not the end of the list.
        pos = topmost ? BandStart(list, false) : list.size();
    } else if (after != HWND_TOP && after != HWND_TOPMOST && after != HWND_NOTOPMOST) {
        const auto it = std::find(list.begin(), list.end(), after);
        if (it != list.end()) {
            const std::size_t below = static_cast<std::size_t>(it - list.begin()) + 1;
            // A window stays inside its band whatever it is put after.
            const std::size_t lo = topLevel ? BandStart(list, topmost) : 0;
            const std::size_t hi = topmost ? BandStart(list, false) : list.size();
            // Take two topmost windows followed by A and B. A normal window put after the first
            // topmost one has below 1, lo 2 and hi 4, so it lands at 2; a topmost window put after
            // B has below 4 and hi 2, and also lands at 2.
            pos = std::clamp(below, lo, hi);
        }
    }
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(pos), w.handle);
    // Owned windows (and theirs) stay above their owner when it comes to the top. Those in
    // the topmost band are above it already and stay in their band.
    if (topLevel && pos == BandStart(list, topmost)) {
        // Collected in list order, so the owned windows keep their order among themselves. If W
        // comes to the top of W, A, O1, B, O2 and owns both O windows, the result is O1, O2, W, A,
        // B.
        std::vector<HWND> owned;
        for (HWND h : list)
            if (IsTopmost(h) == topmost && OwnedBy(h, w.handle))
                owned.push_back(h);
        for (HWND h : owned)
            std::erase(list, h);
        const auto at = std::find(list.begin(), list.end(), w.handle);
        list.insert(at, owned.begin(), owned.end());
    }
}

} // namespace veneer::winsys

using namespace veneer::winsys;

// Enters the window in the map and the z-order first, then sends WM_NCCREATE, WM_NCCALCSIZE,
// WM_CREATE, WM_SIZE and WM_MOVE, and shows it last. Any of these handlers may destroy the window,
// so it is looked up again after them, and null is returned if it has gone.
HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                     int width, int height, HWND parent, HMENU menuOrId, HINSTANCE instance,
                     LPVOID param) {
    State& s = S();
    auto cls = LookupClass(className);
    if (!cls)
        return nullptr;
    HWND owner = nullptr;
    if (style & WS_CHILD) {
        if (!Find(parent))
            return nullptr;
    } else if (parent) {
        if (!Find(parent))
            return nullptr;
        // For a window without WS_CHILD, parent names an owner. Ownership is between top-level
        // windows, so a child given here is replaced by the top-level window that contains it.
        owner = TopLevelOf(parent);
        parent = nullptr;
    }
    // A default x discards the y passed in, just as a default width below discards the height: on
    // a 1024 by 768 screen the size becomes 512 by 384.
    if (x == CW_USEDEFAULT)
        x = y = 0;
    if (width == CW_USEDEFAULT) {
        const SIZE screen = ScreenSize();
        width = screen.cx / 2;
        height = screen.cy / 2;
    }
    width = std::max(width, 0);
    height = std::max(height, 0);

    auto record = std::make_unique<Window>();
    // The counter is not rewound by ResetWindowSystem, so an old handle does not soon come to name
    // a new window.
    s.nextHandle += 4;
    HWND hwnd = reinterpret_cast<HWND>(s.nextHandle);
    record->handle = hwnd;
    record->cls = cls;
    record->proc = cls->desc.lpfnWndProc;
    record->parent = parent;
    record->owner = owner;
    // Visibility is held back until the ShowWindow at the end, so handlers run during creation
    // find the window hidden. The CREATESTRUCTA still carries the style as requested.
    record->style = style & ~WS_VISIBLE;
    record->exStyle = exStyle;
    // The same argument is a control ID for a child and a menu for any other window, whose ID is
    // 0.
    record->id = (style & WS_CHILD) ? reinterpret_cast<UINT_PTR>(menuOrId) : 0;
    record->instance = instance;
    record->rect = {x, y, x + width, y + height};
    record->client = {0, 0, width, height};
    record->surface->Resize(width, height);
    // Still valid after the move below, which hands over the pointer and leaves the record where
    // it is.
    Window& w = *record;
    s.windows[hwnd] = std::move(record);
    // The window must be in the map by now, since the z-order code looks handles up to learn their
    // band.
    InsertZ(w, HWND_TOP);
    NotifyCreated(hwnd);
    if (Hooks().windowCreated)
        Hooks().windowCreated(hwnd);

    CREATESTRUCTA cs{param,     instance, menuOrId, parent ? parent : owner,  height,
                     width,     y,        x,        static_cast<LONG>(style), windowName,
                     className, exStyle};
    // A refusal here skips WM_DESTROY: the window gets only WM_NCDESTROY before it is freed.
    if (!Send(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
        if (Find(hwnd)) {
            Send(hwnd, WM_NCDESTROY, 0, 0);
            FreeWindow(hwnd);
        }
        return nullptr;
    }
    if (Window* cw = Find(hwnd)) {
        RECT r = cw->rect;
        Send(hwnd, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&r));
        if ((cw = Find(hwnd)) != nullptr) {
            // The handler shrinks r in the same coordinates as rect; client is stored from the
            // window's corner. A window at 100, 50, 300, 200 whose r comes back as 104, 70, 296,
            // 196 gets the client 4, 20, 196, 146.
            cw->client = {r.left - cw->rect.left, r.top - cw->rect.top, r.right - cw->rect.left,
                          r.bottom - cw->rect.top};
            // A frame larger than the window would turn the client area inside out, so it is held
            // at zero size.
            if (cw->client.right < cw->client.left)
                cw->client.right = cw->client.left;
            if (cw->client.bottom < cw->client.top)
                cw->client.bottom = cw->client.top;
        }
    }
    if (!Find(hwnd))
        return nullptr;
    // Unlike a refused WM_NCCREATE, a -1 here takes the full route through DestroyWindow,
    // WM_DESTROY included.
    if (Send(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        DestroyWindow(hwnd);
        return nullptr;
    }
    Window* cw = Find(hwnd);
    if (!cw)
        return nullptr;
    const RECT c = cw->client;
    Send(hwnd, WM_SIZE, SIZE_RESTORED,
         MAKELPARAM(static_cast<WORD>(c.right - c.left), static_cast<WORD>(c.bottom - c.top)));
    if ((cw = Find(hwnd)) != nullptr)
        Send(hwnd, WM_MOVE, 0,
             MAKELPARAM(static_cast<WORD>(cw->rect.left + cw->client.left),
                        static_cast<WORD>(cw->rect.top + cw->client.top)));
    if ((cw = Find(hwnd)) == nullptr)
        return nullptr;
    cw->frameDirty = true;
    InvalidateWhole(*cw, true);
    if (style & WS_VISIBLE)
        ShowWindow(hwnd, SW_SHOW);
    return Find(hwnd) ? hwnd : nullptr;
}

BOOL DestroyWindow(HWND hwnd) {
    Window* w = Find(hwnd);
    if (!w || w->destroying)
        return FALSE;
    // Set before any message goes out, so a nested DestroyWindow on this handle returns FALSE.
    w->destroying = true;
    // Owned windows go before their owner.
    std::vector<HWND> owned;
    // Listed before any is destroyed, because each destruction removes entries from the map being
    // walked.
    for (const auto& [h, other] : S().windows)
        if (other->owner == hwnd)
            owned.push_back(h);
    // Handles grow with each creation, so sorting destroys the oldest owned window first.
    std::sort(owned.begin(), owned.end());
    for (HWND h : owned)
        DestroyWindow(h);
    if ((w = Find(hwnd)) != nullptr && (w->style & WS_VISIBLE))
        SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                     SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    // The capture may belong to a descendant, which is about to go as well.
    HWND holder = S().capture;
    if (holder && (holder == hwnd || IsChild(hwnd, holder)))
        ReleaseCapture();
    // The hiding and capture messages above run handlers, so the window may already be gone.
    if (Find(hwnd))
        DestroyTree(hwnd);
    return TRUE;
}

namespace veneer::backend {

void ResetWindowSystem() {
    State& s = S();
    while (!s.topLevel.empty()) {
        // Read afresh on each turn, since destroying one window can take the windows it owns with
        // it.
        HWND h = s.topLevel.back();
        if (!DestroyWindow(h) && Find(h)) {
            // Already being destroyed further up the stack: finish it here.
            Find(h)->destroying = false;
            DestroyWindow(h);
        }
    }
    s.posted.clear();
    s.quit = false;
    s.quitCode = 0;
    s.capture = s.focus = s.active = nullptr;
    s.lastClick = {};
    s.doubleClickTime = 500;
    s.messageTime = 0;
    s.messagePos = POINT{0, 0};
    s.drawnOutsidePaint.clear();
    ResetTimers();
    ResetInput();
    // Comes after the windows are gone, so their last messages still run with the classes
    // registered.
    ResetClasses();
    InstallDCHooks();
    SetCursor(LoadCursorA(nullptr, IDC_ARROW));
    // Runs last, when windows, timers, input and classes are already back to their starting state.
    if (Hooks().reset)
        Hooks().reset();
}

} // namespace veneer::backend
