// The core's side of the seam: the entry points a backend calls back through (input, what a
// desktop does to windows), the queries it presents from, and the core services a driver
// runs (dispatch, timers, reset). Implemented by the window-system core; a backend includes
// this and backend.h, the core only this.
//
// Coordinates are skin pixels, as everywhere on the seam (see backend.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "veneer/platform/base/geometry.h"
#include "veneer/platform/base/types.h"
#include "veneer/platform/gdi/surface.h"

namespace veneer::backend {

// A wait without a timeout (Backend::WaitInput).
constexpr DWORD kWaitForever = 0xFFFFFFFF;
// The colour of the screen where no window is (0x00RRGGBB).
constexpr std::uint32_t kDesktopColor = 0x00204060;

// Input entry points. Coordinates are screen coordinates; buttons are VK_LBUTTON,
// VK_RBUTTON or VK_MBUTTON. Each event is queued and becomes a window message when the
// queue reaches it, so capture and hit testing apply as of that moment.
void InputMouseMove(int x, int y);
void InputMouseButton(UINT button, bool down);
void InputKey(UINT vk, bool down);
// One notch of the wheel is 120, positive away from the user.
void InputMouseWheel(int delta);
// What a desktop does to windows: a window manager moved a top-level window (its new
// top-left, screen coordinates), the display gave a window the keyboard focus or took it
// away, the user asked a window to close.
void InputWindowPlaced(HWND topLevel, POINT topLeft);
void InputActivate(HWND topLevel, bool active);
void InputCloseRequest(HWND topLevel);
// The desktop minimised a window itself (its taskbar entry, a key of its own) or restored one
// (minimized false): the window gets WM_SYSCOMMAND with SC_MINIMIZE or SC_RESTORE, as from the
// user, unless it is in that state already.
void InputMinimize(HWND topLevel, bool minimized);
// Another program destroyed the window on the display: the core destroys it as DestroyWindow
// does (WM_DESTROY and all), and the backend, told WindowDestroyed, has nothing left to free
// on the display.
void InputWindowGone(HWND topLevel);
// A window manager gave a top-level window a new place, size or both (screen coordinates) as
// one change: the window gets WM_MOVE, WM_SIZE or both, once.
void InputWindowResized(HWND topLevel, const RECT& rect);

// What a backend presents.
struct TopLevelInfo {
    RECT rect; // screen coordinates
    bool visible;
    std::vector<RECT> shape; // window coordinates; empty when the window has no region
    // The top-level window this one belongs to (a dialog's, a tool's, a playlist's player),
    // fixed when it is made; null when it has none. A desktop keeps an owned window above its
    // owner and lists only the owner among its windows.
    HWND owner;
};
// An icon's picture: width x height pixels, 0xAARRGGBB, rows top-down, alpha 0 or 255.
struct WindowIcon {
    int width = 0, height = 0;
    std::vector<std::uint32_t> argb;
};
// The icons the application gave a top-level window (WM_SETICON): the large one first, each
// picture once; empty when it has none.
std::vector<WindowIcon> DescribeIcons(HWND topLevel);
// Top-level windows from the bottom of the z-order to the top.
std::vector<HWND> TopLevelWindows();
bool DescribeTopLevel(HWND topLevel, TopLevelInfo* info);
// A top-level window with its children, as it looks on the screen (window coordinates), in
// damaged only when given; out is resized to the window first when its size differs. Pixels
// outside the window's region or outside damaged are left as they were in out.
void ComposeWindow(HWND topLevel, Surface& out, const RECT* damaged = nullptr);
// The same into rows the caller owns (stride pixels apart), which must be the window's size:
// false, writing nothing, when the window is not width x height.
bool ComposeWindowInto(HWND topLevel, std::uint32_t* pixels, std::size_t stride, int width,
                       int height, const RECT* damaged = nullptr);
// Every visible window composed in z-order, each clipped to its region, over background; in
// damaged only when given (screen coordinates), the rest of out left as it was. out is
// resized to the screen, filled with background, when its size differs.
void ComposeScreen(Surface& out, std::uint32_t background, const RECT* damaged = nullptr);

// Dispatches every queued message and pending paint as the application's message loop would
// (PreTranslateMessage first). Stops at WM_QUIT, which stays queued for the application's
// loop; false then.
bool DispatchQueued();

// When the core next needs the clock: the earliest timer's due time; false without timers.
bool NextTimerDue(DWORD* due);

// Destroys every window and clears queues, timers, capture, focus, cursor and input state:
// a fresh desktop for the current backend.
void ResetWindowSystem();

} // namespace veneer::backend
