// The core's side of the seam: every call into the backend, each made only when the backend
// has the operation, and each notice about a window sent for its top-level window.
#include <utility>

#include "veneer/platform/backend/internal/backend.h"
#include "veneer/platform/winsys/backendname.h"
#include "veneer/platform/winsys/internal/wndcore.h"

namespace veneer::winsys {

using backend::Backend;
using backend::CurrentBackend;

namespace {

// Calls the backend's operation when it has one.
template <typename Op, typename... Args>
void Tell(Op Backend::*op, Args&&... args) {
    if (const Op f = CurrentBackend().*op)
        f(std::forward<Args>(args)...);
}

RECT WindowBounds(const Window& w) {
    return {0, 0, w.rect.right - w.rect.left, w.rect.bottom - w.rect.top};
}

// Presents r (top-level window coordinates), clipped to the window; nothing when empty.
void PresentTopArea(HWND top, const RECT& r) {
    Window* t = Find(top);
    if (!t)
        return;
    const RECT bounds = WindowBounds(*t);
    RECT damaged;
    if (IntersectRect(&damaged, &r, &bounds))
        Tell(&Backend::Present, top, damaged);
}

// Presents a rectangle of the parent's client area of a child (a place it had or has).
void PresentInParent(const Window& child, RECT inParent) {
    const Window* parent = Find(child.parent);
    const Window* top = Find(TopLevelOf(child.handle));
    if (!parent || !top)
        return;
    const POINT c = ClientOrigin(*parent);
    const POINT o = WindowOrigin(*top);
    OffsetRect(&inParent, c.x - o.x, c.y - o.y);
    PresentTopArea(top->handle, inParent);
}

const Window* TopLevelRecord(HWND hwnd) {
    const Window* w = Find(hwnd);
    return w && !w->parent ? w : nullptr;
}

} // namespace

DWORD Now() {
    const auto now = CurrentBackend().Now;
    return now ? now() : 0;
}

SIZE ScreenSize() {
    const auto size = CurrentBackend().ScreenSize;
    return size ? size() : SIZE{0, 0};
}

RECT WorkArea() {
    const SIZE screen = ScreenSize();
    const RECT whole{0, 0, screen.cx, screen.cy};
    const auto area = CurrentBackend().WorkArea;
    if (!area)
        return whole;
    // A work area off the screen would put windows where nobody sees them.
    const RECT given = area();
    RECT inside;
    return IntersectRect(&inside, &given, &whole) ? inside : whole;
}

bool WaitInput(DWORD timeoutMs) {
    const auto wait = CurrentBackend().WaitInput;
    return wait && wait(timeoutMs);
}

void PollInput() {
    Tell(&Backend::PollInput);
}

bool AskCursorPos(POINT* at) {
    const auto ask = CurrentBackend().CursorPos;
    return ask && ask(at);
}

void NotifyCreated(HWND hwnd) {
    if (TopLevelRecord(hwnd))
        Tell(&Backend::WindowCreated, hwnd);
}

void NotifyDestroyed(HWND topLevel) {
    Tell(&Backend::WindowDestroyed, topLevel);
}

void NotifyPlaced(HWND hwnd, const RECT& old, bool placed, bool restacked, bool shown) {
    const Window* w = Find(hwnd);
    if (!w)
        return;
    if (w->parent) {
        // The child is part of its top-level window's picture: both where it was and where
        // it is now show something new.
        PresentInParent(*w, old);
        PresentInParent(*w, w->rect);
        return;
    }
    if (placed)
        Tell(&Backend::WindowMoved, hwnd, w->rect);
    if (restacked)
        Tell(&Backend::WindowRestacked, hwnd);
    if (!shown)
        return;
    const bool visible = (w->style & WS_VISIBLE) != 0;
    // A minimised window leaves the screen but stays where the desktop lists windows.
    if (!visible && (w->style & WS_MINIMIZE) && CurrentBackend().WindowMinimized)
        Tell(&Backend::WindowMinimized, hwnd);
    else
        Tell(&Backend::WindowShown, hwnd, visible);
}

void NotifyShape(HWND hwnd) {
    const Window* w = Find(hwnd);
    if (!w)
        return;
    if (w->parent)
        PresentInParent(*w, w->rect);
    else
        Tell(&Backend::ShapeChanged, hwnd);
}

void NotifyTitle(HWND hwnd) {
    if (const Window* w = TopLevelRecord(hwnd))
        Tell(&Backend::TitleChanged, hwnd, w->text.c_str());
}

void NotifyIcon(HWND hwnd) {
    if (TopLevelRecord(hwnd))
        Tell(&Backend::IconChanged, hwnd);
}

void NotifyActivated(HWND top) {
    Tell(&Backend::Activated, TopLevelRecord(top) ? top : nullptr);
}

void NotifyCapture(HWND holder) {
    Tell(&Backend::CaptureChanged, TopLevelOf(holder));
}

void NotifyCursor(HCURSOR cursor) {
    Tell(&Backend::CursorChanged, cursor);
}

bool BeginMoveSize(HWND top, WPARAM edge, SIZE minSize, SIZE maxSize) {
    const auto begin = CurrentBackend().BeginMoveSize;
    return TopLevelRecord(top) && begin && begin(top, edge, minSize, maxSize);
}

void CancelMoveSize(HWND top) {
    Tell(&Backend::CancelMoveSize, top);
}

void NotifyPresent(HWND hwnd, const RECT& dirtyClient) {
    const Window* w = Find(hwnd);
    const Window* t = Find(TopLevelOf(hwnd));
    if (!w || !t)
        return;
    const POINT c = ClientOrigin(*w);
    const POINT o = WindowOrigin(*t);
    RECT dirty = dirtyClient;
    OffsetRect(&dirty, c.x - o.x, c.y - o.y);
    PresentTopArea(t->handle, dirty);
}

void FlushDrawn() {
    std::set<HWND> drawn;
    drawn.swap(S().drawnOutsidePaint);
    for (HWND h : drawn)
        if (Window* w = Find(h)) {
            const RECT whole{-w->client.left, -w->client.top,
                             w->rect.right - w->rect.left - w->client.left,
                             w->rect.bottom - w->rect.top - w->client.top};
            NotifyPresent(h, whole);
        }
}

} // namespace veneer::winsys

namespace veneer {

const char* BackendName() {
    return backend::CurrentBackend().name;
}

} // namespace veneer
