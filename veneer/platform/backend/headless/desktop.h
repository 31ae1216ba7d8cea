// The headless desktop: a virtual clock that moves only when told, an in-memory screen and
// injected input. What every test runs on.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "veneer/platform/base/api.h"
#include "veneer/platform/base/geometry.h"
#include "veneer/platform/base/types.h"
#include "veneer/platform/gdi/surface.h"

namespace veneer::headless {

// The colour of the screen where no window is (0x00RRGGBB).
constexpr std::uint32_t kDesktopColor = 0x00204060;

// A fresh desktop of that size (skin pixels): every window destroyed, queues, timers,
// capture, focus and input state cleared, the arrow cursor at (0, 0), time 0, scale 1, the
// work area the whole screen. Makes the headless backend current.
VENEER_API void Reset(int width = 1024, int height = 768);
// Moves the clock by ms, firing each timer when it falls due, in order, and pumping the
// messages between them; returns with the clock at the requested time. Once WM_QUIT is
// pending nothing more is delivered (it waits for the application's own loop), so the timers
// that fall due meanwhile fire only after it has been taken.
VENEER_API void Advance(DWORD ms);
// Dispatches everything queued and every pending paint, as the application's message loop
// would (PreTranslateMessage first); returns when the queue is empty.
VENEER_API void Pump();
VENEER_API DWORD Now();

// The presentation scale, 1, 2 or 3: device pixels across one skin pixel. Screenshot shows
// each skin pixel as a scale x scale block, and MouseMove takes device coordinates, which
// the window system sees divided by the scale. Other values are refused (false), as is a
// scale that would make the device screen wider or taller than an int holds.
VENEER_API bool SetScale(int scale);
VENEER_API int Scale();
// Where windows should keep to (skin pixels, GetSystemMetrics(SM_CXFULLSCREEN) and
// SM_CYFULLSCREEN give its size); refused (false) unless it is a non-empty part of the
// screen.
VENEER_API bool SetWorkArea(const RECT& area);

// Input in screen coordinates (device pixels); buttons are VK_LBUTTON, VK_RBUTTON or
// VK_MBUTTON. Events are queued; Pump delivers them.
VENEER_API void MouseMove(int x, int y);
VENEER_API void MouseDown(UINT button);
VENEER_API void MouseUp(UINT button);
VENEER_API void KeyDown(UINT vk);
VENEER_API void KeyUp(UINT vk);

// The composed screen, top-down 0x00RRGGBB, in device pixels. Ends the frame: every
// window's damaged area is cleared.
VENEER_API Surface Screenshot();
// Writes the screenshot as PNG when the path ends in ".png" (any case), otherwise as a
// 24-bit BMP; an existing file is replaced only when the whole image was written.
VENEER_API bool SaveScreenshot(const char* path);

// What the window system told the desktop about a top-level window, as a window manager
// knows it; nothing here is read back from the window system itself.
struct DesktopWindow {
    RECT rect{}; // screen coordinates
    bool shown = false;
    std::string title;
    std::vector<RECT> shape; // window coordinates; empty for a rectangular window
    RECT damaged{};          // what was presented since the last Screenshot, as one box
};
// False for a window the desktop was never told of, or was told is gone.
VENEER_API bool DescribeWindow(HWND topLevel, DesktopWindow* out);
// The active window, the top-level window holding the pointer grab, and the cursor the
// application set last, as the desktop was told (null: none, or hidden).
VENEER_API HWND ActiveWindow();
VENEER_API HWND GrabWindow();
VENEER_API HCURSOR CurrentCursor();

} // namespace veneer::headless
