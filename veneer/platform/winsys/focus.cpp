// Activation of top-level windows and the keyboard focus.
#include "veneer/platform/winsys/internal/wndcore.h"

using namespace veneer::core;

HWND SetActiveWindow(HWND hwnd) {
    State& s = S();
    if (hwnd) {
        hwnd = TopLevelOf(hwnd);
        if (!hwnd)
            return nullptr;
    }
    HWND previous = s.active;
    if (previous == hwnd)
        return previous;
    s.active = hwnd;
    if (Find(previous)) {
        Send(previous, WM_NCACTIVATE, FALSE, 0);
        Send(previous, WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(hwnd));
    }
    if (s.focus && TopLevelOf(s.focus) != hwnd)
        SetFocus(nullptr);
    if (hwnd && Find(hwnd) && s.active == hwnd) {
        Send(hwnd, WM_NCACTIVATE, TRUE, 0);
        Send(hwnd, WM_ACTIVATE, WA_ACTIVE, reinterpret_cast<LPARAM>(previous));
    }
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
