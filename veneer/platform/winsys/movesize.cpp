// The interactive move: the window follows the mouse from the press that started it until the
// button goes up, as a desktop moves a window dragged by its caption. The loop reads the
// input itself, so the press and the drag may already be queued when it starts; it never
// waits for input that cannot come.
#include "veneer/platform/backend/internal/backend.h"
#include "veneer/platform/winsys/internal/wndcore.h"

namespace veneer::core {
namespace {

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

} // namespace

void RunMoveLoop(HWND hwnd) {
    State& s = S();
    Window* w = Find(hwnd);
    if (!w || !ReallyVisible(*w) || (w->style & WS_MINIMIZE) || s.moving)
        return;
    // Backend hand-off: a backend whose window manager moves windows takes the move here,
    // in place of the loop below.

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
    bool cancelled = false;
    for (;;) {
        if (!Find(hwnd))
            break;
        if (s.capture != hwnd) {
            cancelled = true; // someone else took the mouse
            break;
        }
        InputEvent ev;
        if (!TakeLoopInput(&ev)) {
            // The rest of the application keeps running: posted messages, paints, due timers.
            MSG m;
            if (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
                if (m.message == WM_QUIT) {
                    PostQuitMessage(static_cast<int>(m.wParam)); // for the application's loop
                    break;
                }
                DispatchMessageA(&m);
                continue;
            }
            // Input only: the clock does not run on to a timer while the mouse is held.
            if (!WaitInput(kWaitForever))
                break; // nothing can arrive: as if released where it is
            continue;
        }
        if (ev.kind == InputEvent::Kind::Key) {
            if (ev.down && ev.code == VK_ESCAPE) {
                cancelled = true;
                break;
            }
            if (ev.down && ev.code == VK_RETURN)
                break;
            continue;
        }
        if (ev.kind == InputEvent::Kind::Button) {
            if (dragging ? ev.code == VK_LBUTTON && !ev.down : ev.down)
                break;
            continue;
        }
        RECT r = from;
        OffsetRect(&r, ev.pt.x - start.x, ev.pt.y - start.y);
        RECT now;
        GetWindowRect(hwnd, &now);
        if (r.left == now.left && r.top == now.top)
            continue;
        // The handler may change the proposal: keep the window on the screen, snap it...
        Send(hwnd, WM_MOVING, 0, reinterpret_cast<LPARAM>(&r));
        PlaceAt(hwnd, POINT{r.left, r.top});
    }
    s.moving = nullptr;
    if (cancelled)
        PlaceAt(hwnd, POINT{from.left, from.top});
    if (s.capture == hwnd)
        ReleaseCapture();
    if (Find(hwnd))
        Send(hwnd, WM_EXITSIZEMOVE, 0, 0);
}

} // namespace veneer::core
