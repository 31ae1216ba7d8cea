// The headless desktop: a virtual clock that moves only when told, an in-memory screen and
// injected input. What every test runs on.
#pragma once

#include <cstdint>

#include "veneer/platform/base/api.h"
#include "veneer/platform/base/types.h"
#include "veneer/platform/gdi/surface.h"

namespace veneer::headless {

// The colour of the screen where no window is (0x00RRGGBB).
constexpr std::uint32_t kDesktopColor = 0x00204060;

// A fresh desktop of that size: every window destroyed, queues, timers, capture, focus and
// input state cleared, the cursor at (0, 0), time 0. Makes the headless backend current.
VENEER_API void Reset(int width = 1024, int height = 768);
// Moves the clock by ms, firing each timer when it falls due, in order, and pumping the
// messages between them.
VENEER_API void Advance(DWORD ms);
// Dispatches everything queued and every pending paint, as the application's message loop
// would (PreTranslateMessage first); returns when the queue is empty.
VENEER_API void Pump();
VENEER_API DWORD Now();

// Input in screen coordinates; buttons are VK_LBUTTON, VK_RBUTTON or VK_MBUTTON. Events are
// queued; Pump delivers them.
VENEER_API void MouseMove(int x, int y);
VENEER_API void MouseDown(UINT button);
VENEER_API void MouseUp(UINT button);
VENEER_API void KeyDown(UINT vk);
VENEER_API void KeyUp(UINT vk);

// The composed screen, top-down 0x00RRGGBB.
VENEER_API Surface Screenshot();
// Writes the screenshot as PNG when the path ends in ".png" (any case), otherwise as a
// 24-bit BMP; an existing file is replaced only when the whole image was written.
VENEER_API bool SaveScreenshot(const char* path);

} // namespace veneer::headless
