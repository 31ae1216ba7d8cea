// The library's own window messages, between its controls, its windows and the application.
#pragma once

#include "veneer/platform/base/types.h"

// Posted to a registered window on every tick of global mouse tracking while the cursor is
// not over it; the second parameter is the cursor in the window's client coordinates, x low
// and y high, 16 bits each.
constexpr UINT WM_MOUSEOUTOFSCOPE = 0x0D29;
// Sent to the frame by a horizontal slider (first parameter: the scroll code) and by an
// animation that reached the end of its strip in stop mode (code 8). The second parameter is
// the sprite's address.
constexpr UINT WM_SPRITE_HNOTIFY = 0x0D2A;
// Sent to the frame by a vertical slider: scroll code, the sprite's address.
constexpr UINT WM_SPRITE_VNOTIFY = 0x0D2B;
