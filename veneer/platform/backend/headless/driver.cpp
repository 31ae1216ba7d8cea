// The headless backend's operations. Nothing is shown anywhere: the desktop keeps what it is
// told, as a window manager would, and composes the screen only when a test asks for it.
#include <utility>

#include "veneer/platform/backend/headless/internal/desktopstate.h"

namespace veneer::backend::headless {

Desktop& D() {
    static Desktop desktop;
    return desktop;
}

// The operations, by the names of the table's fields.
namespace ops {
namespace {

// Notices about windows the desktop was never told of (it was reset while they lived) are
// dropped.
DesktopWindow* Record(HWND topLevel) {
    auto it = D().windows.find(topLevel);
    return it == D().windows.end() ? nullptr : &it->second;
}

bool Open() {
    return true;
}

void Close() {}

DWORD Now() {
    return D().now;
}

// Nothing arrives while a program waits: a finite wait lets the clock jump to its end, so a
// message loop reaches its next timer at once; an endless wait would never end.
bool WaitInput(DWORD timeoutMs) {
    if (timeoutMs == kWaitForever)
        return false;
    D().now += timeoutMs;
    return true;
}

SIZE ScreenSize() {
    return D().size;
}

RECT WorkArea() {
    return D().workArea;
}

int Scale() {
    return D().scale;
}

void WindowCreated(HWND topLevel) {
    DesktopWindow record;
    TopLevelInfo info;
    if (DescribeTopLevel(topLevel, &info)) {
        record.rect = info.rect;
        record.shape = std::move(info.shape);
    }
    D().windows[topLevel] = std::move(record);
}

void WindowDestroyed(HWND topLevel) {
    D().windows.erase(topLevel);
    if (D().active == topLevel)
        D().active = nullptr;
    if (D().grab == topLevel)
        D().grab = nullptr;
}

void WindowMoved(HWND topLevel, const RECT& rect) {
    if (DesktopWindow* w = Record(topLevel))
        w->rect = rect;
}

void WindowShown(HWND topLevel, bool shown) {
    if (DesktopWindow* w = Record(topLevel))
        w->shown = shown;
}

void ShapeChanged(HWND topLevel) {
    DesktopWindow* w = Record(topLevel);
    TopLevelInfo info;
    if (w && DescribeTopLevel(topLevel, &info))
        w->shape = std::move(info.shape);
}

void TitleChanged(HWND topLevel, const char* title) {
    if (DesktopWindow* w = Record(topLevel))
        w->title = title ? title : "";
}

void Present(HWND topLevel, const RECT& damaged) {
    if (DesktopWindow* w = Record(topLevel))
        UnionRect(&w->damaged, &w->damaged, &damaged);
}

void Activated(HWND topLevel) {
    D().active = topLevel;
}

void CaptureChanged(HWND topLevel) {
    D().grab = topLevel;
}

void CursorChanged(HCURSOR cursor) {
    D().cursor = cursor;
}

} // namespace
} // namespace ops
} // namespace veneer::backend::headless

namespace veneer::backend {

// Injected input goes straight into the queue, so there is nothing to poll; the screen is
// composed from the window system's own z-order, so restacking needs no record.
extern const Backend kHeadlessBackend = {
    .name = "headless",
    .Open = headless::ops::Open,
    .Close = headless::ops::Close,
    .Now = headless::ops::Now,
    .WaitInput = headless::ops::WaitInput,
    .PollInput = nullptr,
    .ScreenSize = headless::ops::ScreenSize,
    .WorkArea = headless::ops::WorkArea,
    .Scale = headless::ops::Scale,
    .WindowCreated = headless::ops::WindowCreated,
    .WindowDestroyed = headless::ops::WindowDestroyed,
    .WindowMoved = headless::ops::WindowMoved,
    .WindowShown = headless::ops::WindowShown,
    .WindowRestacked = nullptr,
    .ShapeChanged = headless::ops::ShapeChanged,
    .TitleChanged = headless::ops::TitleChanged,
    .Present = headless::ops::Present,
    .Activated = headless::ops::Activated,
    .CaptureChanged = headless::ops::CaptureChanged,
    .CursorChanged = headless::ops::CursorChanged,
};

} // namespace veneer::backend
