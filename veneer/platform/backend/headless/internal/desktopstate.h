// The headless desktop's state, shared by its driver (what the window system tells it) and
// its test controls (what a test asks of it).
#pragma once

#include <unordered_map>

#include "veneer/platform/backend/headless/desktop.h"
#include "veneer/platform/backend/internal/backend.h"

namespace veneer::backend {

extern const Backend kHeadlessBackend;

} // namespace veneer::backend

// The driver's half of the headless desktop; its test controls are veneer::headless.
namespace veneer::backend::headless {

using veneer::headless::DesktopWindow;

struct Desktop {
    DWORD now = 0;
    SIZE size{1024, 768}; // skin pixels
    RECT workArea{0, 0, 1024, 768};
    int scale = 1;
    std::unordered_map<HWND, DesktopWindow> windows;
    HWND active = nullptr;
    HWND grab = nullptr;
    HCURSOR cursor = nullptr;
};

Desktop& D();

} // namespace veneer::backend::headless
