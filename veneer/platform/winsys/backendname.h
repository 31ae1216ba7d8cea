// Which backend the window system runs on.
#pragma once

#include "veneer/platform/base/api.h"

namespace veneer {

// The name of the backend in use: "headless", "x11" or "wayland". Without one chosen yet it
// is chosen now, as the first window call would: by VENEER_BACKEND when set, else Wayland
// when WAYLAND_DISPLAY names a compositor that answers, else X11 when DISPLAY is set, else
// headless.
VENEER_API const char* BackendName();

} // namespace veneer
