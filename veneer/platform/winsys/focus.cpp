// Activation of top-level windows and the keyboard focus.
#include "veneer/platform/winsys/internal/wndcore.h"

namespace veneer::winsys {
namespace {

// Whether bringing w to the top would change the order of its siblings: tried on the list
// itself, then put back.
bool RaiseChangesOrder(Window& w) {
    auto& list = SiblingList(w);
    const std::vector<HWND> saved = list;
    InsertZ(w, HWND_TOP);
    const bool changed = list != saved;
    list = saved;
    return changed;
}

void RaiseOne(HWND top) {
    // A handler of the restacking that activates the same window again must not restack it
    // again, endlessly.
    static HWND raising = nullptr;
    Window* w = Find(top);
    if (!w || raising == top || !RaiseChangesOrder(*w))
        return;
    HWND outer = raising;
    raising = top;
    SetWindowPos(top, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    raising = outer;
}

} // namespace

bool Activatable(const Window& w) {
    return !w.parent && !(w.exStyle & (WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE));
}

void Raise(HWND top) {
    Window* w = Find(top);
    if (!w || w->parent)
        return;
    // An owned window brings its owners up with it, the way a dialog brings its application.
    HWND root = top;
    for (const Window* o = Find(w->owner); o; o = Find(o->owner))
        root = o->handle;
    if (root != top)
        RaiseOne(root);
    RaiseOne(top);
}

void Activate(HWND hwnd, WORD how, bool raise) {
    State& s = S();
    HWND previous = s.active;
    s.active = hwnd;
    if (raise && hwnd) {
        Raise(hwnd);
        if (s.active != hwnd)
            return; // a handler of the restacking activated another window
    }
    if (previous == hwnd)
        return;
    NotifyActivated(hwnd);
    if (Find(previous)) {
        Send(previous, WM_NCACTIVATE, FALSE, 0);
        Send(previous, WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(hwnd));
    }
    if (s.focus && TopLevelOf(s.focus) != hwnd)
        SetFocus(nullptr);
    if (hwnd && Find(hwnd) && s.active == hwnd) {
        Send(hwnd, WM_NCACTIVATE, TRUE, 0);
        Send(hwnd, WM_ACTIVATE, how, reinterpret_cast<LPARAM>(previous));
    }
}

} // namespace veneer::winsys

using namespace veneer::winsys;

HWND SetActiveWindow(HWND hwnd) {
    if (hwnd) {
        hwnd = TopLevelOf(hwnd);
        if (!hwnd)
            return nullptr;
    }
    HWND previous = S().active;
    Activate(hwnd, WA_ACTIVE, true);
    return previous;
}

HWND GetActiveWindow() {
    return Find(S().active) ? S().active : nullptr;
}

HWND SetFocus(HWND hwnd) {
    State& s = S();
    if (hwnd && !Find(hwnd))
        return nullptr;
    if (hwnd && s.focus != hwnd) {
        HWND top = TopLevelOf(hwnd);
        if (s.active != top)
            SetActiveWindow(top);
        if (!Find(hwnd))
            return nullptr;
    }
    HWND previous = s.focus;
    if (previous == hwnd)
        return previous;
    s.focus = hwnd;
    if (Find(previous))
        Send(previous, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
    if (hwnd && Find(hwnd) && s.focus == hwnd)
        Send(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(previous), 0);
    return previous;
}

HWND GetFocus() {
    return Find(S().focus) ? S().focus : nullptr;
}
