// The seam between the window-system core and a backend.
//
// The core owns windows, z-order, regions, queues, timers, capture and painting. A backend
// supplies only time, input, the screen's size and presentation: it fills one table of
// operations, and the core calls nothing else of it. Input comes back into the core through
// the Input* entry points below; what a backend presents it reads through the Describe* and
// Compose* queries.
#pragma once

#include <cstdint>
#include <vector>

#include "veneer/platform/base/geometry.h"
#include "veneer/platform/base/types.h"
#include "veneer/platform/gdi/surface.h"

namespace veneer {

constexpr DWORD kWaitForever = 0xFFFFFFFF;
// The colour of the screen where no window is (0x00RRGGBB).
constexpr std::uint32_t kDesktopColor = 0x00204060;

struct Backend {
    const char* name;
    // Starts and stops the backend; Open returns false when it cannot run here.
    bool (*Open)();
    void (*Close)();
    // Milliseconds since the backend started.
    DWORD (*Now)();
    SIZE (*ScreenSize)();
    // Waits at most timeoutMs for input and hands what arrives to the Input* calls. Returns
    // false when no input can ever arrive (nothing would end the wait).
    bool (*WaitInput)(DWORD timeoutMs);
    // A top-level window was shown, hidden, moved, resized, reshaped or restacked.
    void (*WindowChanged)(HWND topLevel);
    void (*WindowDestroyed)(HWND topLevel);
    // New pixels for dirty (window coordinates) of a top-level window.
    void (*Present)(HWND topLevel, const RECT& dirty);
    // The window holding the mouse capture changed (null: released).
    void (*CaptureChanged)(HWND holder);
};

// The running backend; the headless one unless another was chosen.
const Backend& CurrentBackend();
// Makes a backend current (closing the previous one); false when it cannot open.
bool SelectBackend(const Backend& backend);
// Chooses by name ("headless", or VENEER_BACKEND when name is null) among the backends
// this build has; false when the name is unknown or the backend cannot open.
bool SelectBackendByName(const char* name);

// Input entry points. Coordinates are screen coordinates; buttons are VK_LBUTTON,
// VK_RBUTTON or VK_MBUTTON. Each event is queued and becomes a window message when the
// queue reaches it, so capture and hit testing apply as of that moment.
void InputMouseMove(int x, int y);
void InputMouseButton(UINT button, bool down);
void InputKey(UINT vk, bool down);

// What a backend presents.
struct TopLevelInfo {
    RECT rect; // screen coordinates
    bool visible;
    std::vector<RECT> shape; // window coordinates; empty when the window has no region
};
// Top-level windows from the bottom of the z-order to the top.
std::vector<HWND> TopLevelWindows();
bool DescribeTopLevel(HWND topLevel, TopLevelInfo* info);
// A top-level window with its children, as it looks on the screen (window coordinates);
// pixels outside its region are left as they were in out.
void ComposeWindow(HWND topLevel, Surface& out);
// Every visible window composed in z-order, each clipped to its region, over background.
void ComposeScreen(Surface& out, std::uint32_t background);

// Dispatches every queued message and pending paint as the application's message loop would
// (PreTranslateMessage first). Stops at WM_QUIT, which stays queued for the application's
// loop; false then.
bool DispatchQueued();

// When the core next needs the clock: the earliest timer's due time; false without timers.
bool NextTimerDue(DWORD* due);

// Destroys every window and clears queues, timers, capture, focus and input state: a
// fresh desktop for the current backend.
void ResetWindowSystem();

} // namespace veneer
