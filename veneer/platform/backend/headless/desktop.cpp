// The headless desktop's test controls: the clock, injected input and what the desktop knows.
#include "veneer/platform/backend/headless/desktop.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "veneer/platform/backend/headless/internal/desktopstate.h"

static_assert(veneer::headless::kDesktopColor == veneer::backend::kDesktopColor);

namespace veneer::headless {

// The controls work the desktop's state and the window system through the seam.
using namespace veneer::backend;
using namespace veneer::backend::headless;

namespace {

// Device coordinates to skin pixels; rounding down keeps every device pixel of a skin
// pixel's block on that skin pixel, left and above the origin too.
int ToSkin(int device) {
    const int scale = D().scale;
    return device >= 0 ? device / scale : -((-(device + 1)) / scale) - 1;
}

bool FitsScaled(LONG length, int scale) {
    return std::int64_t{length} * scale <= std::numeric_limits<int>::max();
}

// Every skin pixel as a scale x scale block.
Surface Magnify(const Surface& picture, int scale) {
    if (scale == 1)
        return picture;
    Surface out(picture.width * scale, picture.height * scale);
    for (int y = 0; y < picture.height; ++y) {
        const std::uint32_t* src = picture.Row(y);
        std::uint32_t* dst = out.Row(y * scale);
        for (int x = 0; x < picture.width; ++x)
            std::fill_n(dst + x * scale, scale, src[x]);
        for (int k = 1; k < scale; ++k)
            std::copy_n(dst, out.width, out.Row(y * scale + k));
    }
    return out;
}

} // namespace

void Reset(int width, int height) {
    SelectBackend(kHeadlessBackend);
    // The desktop is fresh before the window system is: what it is told while the old
    // windows go (the arrow cursor coming back) is the new desktop's first state.
    const SIZE size{width > 0 ? width : 1, height > 0 ? height : 1};
    D() = Desktop{};
    D().size = size;
    D().workArea = RECT{0, 0, size.cx, size.cy};
    ResetWindowSystem();
    D().now = 0;
}

void Pump() {
    DispatchQueued();
}

void Advance(DWORD ms) {
    const DWORD end = D().now + ms;
    // Every timer due has fired once a dispatch runs to the end, so each step moves the clock
    // forward. A pending quit stops dispatching until the application's own loop takes it:
    // the timers due meanwhile wait for that, and the clock goes to the end all the same.
    if (DispatchQueued()) {
        DWORD due = 0;
        while (NextTimerDue(&due) && static_cast<std::int32_t>(due - end) <= 0) {
            if (static_cast<std::int32_t>(due - D().now) > 0)
                D().now = due;
            if (!DispatchQueued())
                break;
        }
    }
    D().now = end;
    Pump();
}

DWORD Now() {
    return D().now;
}

bool SetScale(int scale) {
    if (scale < 1 || scale > 3 || !FitsScaled(D().size.cx, scale) ||
        !FitsScaled(D().size.cy, scale))
        return false;
    D().scale = scale;
    return true;
}

int Scale() {
    return D().scale;
}

bool SetWorkArea(const RECT& area) {
    const RECT screen{0, 0, D().size.cx, D().size.cy};
    RECT inside;
    if (IsRectEmpty(&area) || !IntersectRect(&inside, &area, &screen) || !EqualRect(&inside, &area))
        return false;
    D().workArea = area;
    return true;
}

void MouseMove(int x, int y) {
    InputMouseMove(ToSkin(x), ToSkin(y));
}
void MouseDown(UINT button) {
    InputMouseButton(button, true);
}
void MouseUp(UINT button) {
    InputMouseButton(button, false);
}
void KeyDown(UINT vk) {
    InputKey(vk, true);
}
void KeyUp(UINT vk) {
    InputKey(vk, false);
}

Surface Screenshot() {
    Surface screen;
    ComposeScreen(screen, kDesktopColor);
    for (auto& [hwnd, w] : D().windows)
        w.damaged = RECT{};
    return Magnify(screen, D().scale);
}

bool DescribeWindow(HWND topLevel, DesktopWindow* out) {
    const auto it = D().windows.find(topLevel);
    if (it == D().windows.end() || !out)
        return false;
    *out = it->second;
    return true;
}

HWND ActiveWindow() {
    return D().active;
}

HWND GrabWindow() {
    return D().grab;
}

HCURSOR CurrentCursor() {
    return D().cursor;
}

} // namespace veneer::headless
