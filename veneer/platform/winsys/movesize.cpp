// The interactive move and size: the window (or one of its edges) follows the mouse from the
// press that started it until the button goes up, as a desktop moves a window dragged by its
// caption and sizes one dragged by its border. The loop reads the input itself, so the press
// and the drag may already be queued when it starts; it never waits for input that cannot
// come. A backend whose window manager moves and sizes windows may take a drag over instead.
#include <algorithm>
#include <cstdint>

#include "veneer/platform/backend/internal/entry.h"
#include "veneer/platform/winsys/internal/wndcore.h"
#include "veneer/platform/winsys/sizing.h"

namespace veneer::winsys {
namespace {

// The largest window side a size loop makes: the longest a window may be.
constexpr LONG kMaxTrackSize = veneer::kMaxWindowSide;

// Puts the window's top-left corner at a screen point.
void PlaceAt(HWND hwnd, POINT screen) {
    Window* w = Find(hwnd);
    if (!w)
        return;
    POINT p = screen;
    if (const Window* parent = Find(w->parent)) {
        const POINT c = ClientOrigin(*parent);
        p.x -= c.x;
        p.y -= c.y;
    }
    if (p.x != w->rect.left || p.y != w->rect.top)
        SetWindowPos(hwnd, nullptr, p.x, p.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

bool LeftDown() {
    return (S().keys[VK_LBUTTON] & 0x80) != 0;
}

enum class Ran { Message, Changed, Nothing, Quit };

// Keeps the rest of the application running while a loop holds the mouse: one posted message,
// paint or due timer, in the order the queue gives them. Input is the loop's: the queue would
// make it a message for a window, so it is left queued. What the backend handed in meanwhile
// (input, or a window manager's change the window answered) is the loop's to look at before
// it waits (Changed). The quit request is left for the application's loop.
Ran RunOneOther(HWND hwnd) {
    State& s = S();
    MSG m;
    if (!s.posted.empty() && PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
        DispatchMessageA(&m);
        return Ran::Message;
    }
    if (s.quit)
        return Ran::Quit;
    if (PeekMessageA(&m, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE) ||
        PeekMessageA(&m, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE)) {
        DispatchMessageA(&m);
        return Ran::Message;
    }
    if (!Find(hwnd) || s.capture != hwnd || !s.input.empty() ||
        TakeInputMessage(nullptr, 0, 0, false, &m))
        return Ran::Changed;
    return Ran::Nothing;
}

// Waits for the end of a drag handed to the window manager, which moves or sizes the window
// meanwhile: the left button's release, reported by the backend once the window manager lets
// the pointer go. The application keeps running, timers included, since a person may hold
// the window for long. True when cancelled: the capture taken away.
bool AwaitHandedOver(HWND hwnd) {
    State& s = S();
    for (;;) {
        if (!Find(hwnd))
            return false;
        if (s.capture != hwnd) {
            CancelMoveSize(hwnd);
            return true;
        }
        PollInput();
        // The window manager's drag: nothing in it is the window's, up to the release. What
        // comes after it (the next click) is the application's again.
        InputEvent ev;
        if (TakeLoopInput(&ev)) {
            if (ev.kind == InputEvent::Kind::Button && ev.code == VK_LBUTTON && !ev.down)
                return false;
            continue;
        }
        if (!LeftDown())
            return false;
        if (const Ran ran = RunOneOther(hwnd); ran != Ran::Nothing) {
            if (ran == Ran::Quit)
                return false;
            continue;
        }
        DWORD timeout = backend::kWaitForever;
        if (DWORD due = 0; NextTimerDue(&due)) {
            const auto left = static_cast<std::int32_t>(due - Now());
            timeout = left > 0 ? static_cast<DWORD>(left) : 0;
        }
        if (!WaitInput(timeout))
            return false;
    }
}

// What a loop does: a move (edge 0) or a size by an edge or corner, within limits.
struct Limits {
    WPARAM edge;
    SIZE min, max;
};

// Follows the mouse for a move or size loop begun with the capture on the window: calls
// step with each new mouse position until the press ends (or, begun without a press, until
// a click or Return). True when cancelled: Escape, or the capture taken away. A window
// manager that moves and sizes windows itself takes a drag instead; the window then hears
// only of its new place and size (no WM_MOVING or WM_SIZING to change them).
template <class Step>
bool FollowMouse(HWND hwnd, bool dragging, const Limits& limits, Step step) {
    State& s = S();
    if (dragging && s.capture == hwnd && BeginMoveSize(hwnd, limits.edge, limits.min, limits.max))
        return AwaitHandedOver(hwnd);
    for (;;) {
        if (!Find(hwnd))
            return false;
        if (s.capture != hwnd)
            return true; // someone else took the mouse
        // Input that has arrived is the loop's, however a backend delivers it.
        PollInput();
        InputEvent ev;
        if (!TakeLoopInput(&ev)) {
            // The release reached a window all the same (read ahead by a handler): the drag
            // is over.
            if (dragging && !LeftDown())
                return false;
            // The rest of the application keeps running: posted messages, paints, due timers.
            if (const Ran ran = RunOneOther(hwnd); ran != Ran::Nothing) {
                if (ran == Ran::Quit)
                    return false;
                continue;
            }
            // Input only: the clock does not run on to a timer while the mouse is held.
            if (!WaitInput(backend::kWaitForever))
                return false; // nothing can arrive: as if released where it is
            continue;
        }
        if (ev.kind == InputEvent::Kind::Key) {
            if (ev.down && ev.code == VK_ESCAPE)
                return true;
            if (ev.down && ev.code == VK_RETURN)
                return false;
            continue;
        }
        if (ev.kind == InputEvent::Kind::Button) {
            if (dragging ? ev.code == VK_LBUTTON && !ev.down : ev.down)
                return false;
            continue;
        }
        step(ev.pt);
    }
}

// Puts the window at a rectangle in screen coordinates.
void PlaceRect(HWND hwnd, const RECT& screen) {
    Window* w = Find(hwnd);
    if (!w)
        return;
    RECT r = screen;
    if (const Window* parent = Find(w->parent)) {
        const POINT c = ClientOrigin(*parent);
        OffsetRect(&r, -c.x, -c.y);
    }
    if (!EqualRect(&r, &w->rect))
        SetWindowPos(hwnd, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
}

// The dragged edges of a sizing edge code: -1 the left (top) edge, 1 the right (bottom) edge,
// 0 neither.
void EdgesOf(WPARAM edge, int* horz, int* vert) {
    static constexpr int kHorz[9] = {0, -1, 1, 0, -1, 1, 0, -1, 1};
    static constexpr int kVert[9] = {0, 0, 0, -1, -1, -1, 1, 1, 1};
    *horz = kHorz[edge];
    *vert = kVert[edge];
}

// Moves the dragged edge of one dimension by d, keeping the size within [low, high] by
// stopping the dragged edge, never moving the other.
void Stretch(LONG* lo, LONG* hi, int side, int d, LONG low, LONG high) {
    if (side < 0) {
        *lo = std::clamp<LONG>(*lo + d, *hi - high, *hi - low);
    } else if (side > 0) {
        *hi = std::clamp<LONG>(*hi + d, *lo + low, *lo + high);
    }
}

} // namespace

void RunMoveLoop(HWND hwnd) {
    State& s = S();
    Window* w = Find(hwnd);
    if (!w || !ReallyVisible(*w) || (w->style & WS_MINIMIZE) || s.moving)
        return;
    // Begun by a press, the move lasts while the button is held and follows the mouse from
    // the press, however the request came (sent, posted, after reading ahead); begun
    // otherwise, it follows from where the mouse was and lasts until a click or Return.
    const bool dragging = (s.keys[VK_LBUTTON] & 0x80) != 0;
    const POINT start = dragging ? s.leftPress : s.messagePos;
    RECT from;
    GetWindowRect(hwnd, &from);
    s.moving = hwnd;
    SetCapture(hwnd);
    Send(hwnd, WM_ENTERSIZEMOVE, 0, 0);
    const Limits keep{0, {1, 1}, {kMaxTrackSize, kMaxTrackSize}};
    const bool cancelled = FollowMouse(hwnd, dragging, keep, [&](POINT pt) {
        RECT r = from;
        OffsetRect(&r, pt.x - start.x, pt.y - start.y);
        RECT now;
        GetWindowRect(hwnd, &now);
        if (r.left == now.left && r.top == now.top)
            return;
        // The handler may change the proposal: keep the window on the screen, snap it...
        Send(hwnd, WM_MOVING, 0, reinterpret_cast<LPARAM>(&r));
        PlaceAt(hwnd, POINT{r.left, r.top});
    });
    s.moving = nullptr;
    if (cancelled)
        PlaceAt(hwnd, POINT{from.left, from.top});
    if (s.capture == hwnd)
        ReleaseCapture();
    if (Find(hwnd))
        Send(hwnd, WM_EXITSIZEMOVE, 0, 0);
}

void RunSizeLoop(HWND hwnd, WPARAM edge) {
    State& s = S();
    Window* w = Find(hwnd);
    if (!w || !ReallyVisible(*w) || (w->style & (WS_MINIMIZE | WS_MAXIMIZE)) || s.moving)
        return;
    // Without an edge (the request came from the keyboard) the bottom-right corner follows.
    if (edge < WMSZ_LEFT || edge > WMSZ_BOTTOMRIGHT)
        edge = WMSZ_BOTTOMRIGHT;
    int horz = 0, vert = 0;
    EdgesOf(edge, &horz, &vert);
    const bool dragging = (s.keys[VK_LBUTTON] & 0x80) != 0;
    const POINT start = dragging ? s.leftPress : s.messagePos;
    RECT from;
    GetWindowRect(hwnd, &from);
    // The window's limits, asked once: nothing smaller than a pixel, nothing larger than the
    // coordinates reach.
    MINMAXINFO limits{};
    limits.ptMinTrackSize = POINT{1, 1};
    limits.ptMaxTrackSize = POINT{kMaxTrackSize, kMaxTrackSize};
    limits.ptMaxSize = limits.ptMaxTrackSize;
    Send(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
    const LONG minW = std::clamp<LONG>(limits.ptMinTrackSize.x, 1, kMaxTrackSize);
    const LONG minH = std::clamp<LONG>(limits.ptMinTrackSize.y, 1, kMaxTrackSize);
    const LONG maxW = std::clamp<LONG>(limits.ptMaxTrackSize.x, minW, kMaxTrackSize);
    const LONG maxH = std::clamp<LONG>(limits.ptMaxTrackSize.y, minH, kMaxTrackSize);
    s.moving = hwnd;
    SetCapture(hwnd);
    Send(hwnd, WM_ENTERSIZEMOVE, 0, 0);
    const Limits keep{edge, {minW, minH}, {maxW, maxH}};
    const bool cancelled = FollowMouse(hwnd, dragging, keep, [&](POINT pt) {
        RECT r = from;
        Stretch(&r.left, &r.right, horz, pt.x - start.x, minW, maxW);
        Stretch(&r.top, &r.bottom, vert, pt.y - start.y, minH, maxH);
        RECT now;
        GetWindowRect(hwnd, &now);
        if (EqualRect(&r, &now))
            return;
        // The handler may change the proposal: snap it to a grid, keep an aspect...
        Send(hwnd, WM_SIZING, edge, reinterpret_cast<LPARAM>(&r));
        PlaceRect(hwnd, r);
    });
    s.moving = nullptr;
    if (cancelled)
        PlaceRect(hwnd, from);
    if (s.capture == hwnd)
        ReleaseCapture();
    if (Find(hwnd))
        Send(hwnd, WM_EXITSIZEMOVE, 0, 0);
}

} // namespace veneer::winsys

using namespace veneer::winsys;

namespace veneer::backend {

void InputWindowResized(HWND topLevel, const RECT& rect) {
    Window* w = Find(topLevel);
    if (!w || w->parent || rect.right < rect.left || rect.bottom < rect.top ||
        EqualRect(&rect, &w->rect))
        return;
    SetWindowPos(topLevel, nullptr, rect.left, rect.top, rect.right - rect.left,
                 rect.bottom - rect.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

} // namespace veneer::backend
