// The headless backend: its operations and the test-control calls.
#include "veneer/platform/backend/headless/desktop.h"

#include "veneer/platform/backend/internal/backend.h"

static_assert(veneer::headless::kDesktopColor == veneer::kDesktopColor);
#include "veneer/platform/winsys/window.h"

namespace veneer {
namespace {

struct Desktop {
    DWORD now = 0;
    SIZE size{1024, 768};
};

Desktop& D() {
    static Desktop desktop;
    return desktop;
}

bool Open() {
    return true;
}
void Close() {}
DWORD Now() {
    return D().now;
}
SIZE ScreenSize() {
    return D().size;
}

// Nothing arrives while a program waits: a finite wait lets the clock jump to its end, so a
// message loop reaches its next timer at once; an endless wait would never end.
bool WaitInput(DWORD timeoutMs) {
    if (timeoutMs == kWaitForever)
        return false;
    D().now += timeoutMs;
    return true;
}

} // namespace

// The screen is composed on demand, so presentation needs nothing here.
extern const Backend kHeadlessBackend = {
    "headless", Open, Close, Now, ScreenSize, WaitInput, nullptr, nullptr, nullptr, nullptr,
};

} // namespace veneer

namespace veneer::headless {

void Reset(int width, int height) {
    SelectBackend(kHeadlessBackend);
    ResetWindowSystem();
    D().size = SIZE{width > 0 ? width : 1, height > 0 ? height : 1};
    D().now = 0;
}

void Pump() {
    DispatchQueued();
}

void Advance(DWORD ms) {
    const DWORD end = D().now + ms;
    Pump();
    // Every timer due has fired once Pump returns, so each step moves the clock forward.
    DWORD due = 0;
    while (NextTimerDue(&due) && static_cast<std::int32_t>(due - end) <= 0) {
        if (static_cast<std::int32_t>(due - D().now) > 0)
            D().now = due;
        Pump();
    }
    D().now = end;
    Pump();
}

DWORD Now() {
    return D().now;
}

void MouseMove(int x, int y) {
    InputMouseMove(x, y);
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
    return screen;
}

} // namespace veneer::headless
