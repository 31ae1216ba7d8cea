// What the window core gives the framework above it, none of it API: the hooks the framework
// installs when the library loads, a window's top-level window, and the hold the framework
// takes on a window's procedure while one of its objects is attached.
#pragma once

#include "veneer/platform/winsys/window.h"

namespace veneer::winsys {

// The framework keeps its own map from windows to its objects. The core cannot include it,
// so the framework installs these calls; each may be null.
struct FrameworkHooks {
    // A window record exists, before WM_NCCREATE: the object being created attaches to it.
    void (*windowCreated)(HWND hwnd);
    // The record is gone: whatever the framework keeps for the handle must go with it.
    void (*windowGone)(HWND hwnd);
    // The message loop's PreTranslateMessage chain; nonzero when the message was handled.
    BOOL (*preTranslate)(MSG* msg);
    // ResetWindowSystem ran.
    void (*reset)();
};
void SetFrameworkHooks(const FrameworkHooks& hooks);

// The window at the top of hwnd's chain of parents (hwnd itself when it has none); null for
// no window.
HWND TopLevelOf(HWND hwnd);

// The procedure the window's messages go to; null for no window.
WNDPROC WindowProcedure(HWND hwnd);
// Sends the window's messages to proc from now on; false for no window.
bool SetWindowProcedure(HWND hwnd, WNDPROC proc);

} // namespace veneer::winsys
