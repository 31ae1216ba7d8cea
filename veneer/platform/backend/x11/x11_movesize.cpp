// The X11 backend's moves and sizes by the window manager: a drag the core would follow
// itself goes to a window manager that offers _NET_WM_MOVERESIZE, so that the desktop's own
// rules (snapping, edges, other screens) apply. The window manager moves the window and says
// so with configure events; the core hears of the drag's end as the left button's release.
//
// The window manager takes the pointer once it reads the request, and until then the press is
// ours; the release can come before that, even with the pointer already off our windows, and
// a window manager that reads the request only then would move the window until the next
// click. So whenever the library sees the release itself (an event of its own, or a look at
// the pointer), it tells the window manager to stop: a window manager that already ended the
// drag has read the release before that word, and ignores it; one that has not started it
// ends it where it began, which is where the window still is.
#include <X11/Xatom.h>

#include "veneer/platform/backend/internal/backend.h"
#include "veneer/platform/backend/x11/internal/x11.h"
#include "veneer/platform/winsys/messages.h"
#include "veneer/platform/winsys/sizing.h"

namespace veneer::backend::x11 {
namespace {

// _NET_WM_MOVERESIZE's directions.
constexpr long kMove = 8;
constexpr long kCancel = 11;
// The direction for each WMSZ_* edge (0: a move).
constexpr long kDirection[] = {kMove, 7, 3, 1, 0, 2, 5, 6, 4};

void SendMoveResize(const XWin& w, long direction) {
    Connection& c = X();
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = w.id;
    e.xclient.message_type = c.atoms.netMoveResize;
    e.xclient.format = 32;
    e.xclient.data.l[0] = c.pressX;
    e.xclient.data.l[1] = c.pressY;
    e.xclient.data.l[2] = direction;
    e.xclient.data.l[3] = Button1;
    e.xclient.data.l[4] = 1; // asked by an application
    XSendEvent(c.dpy, c.root, False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
    XFlush(c.dpy);
}

void EndDrag(int rootX, int rootY) {
    X().drag = nullptr;
    Pointer(rootX, rootY);
    InputMouseButton(VK_LBUTTON, false);
}

} // namespace

bool BeginMoveSize(HWND hwnd, WPARAM edge, SIZE minSize, SIZE maxSize) {
    Connection& c = X();
    XWin* w = Find(hwnd);
    if (!w || !w->mapped || w->tool || c.drag || edge > WMSZ_BOTTOMRIGHT ||
        !WindowManagerOffers(c.atoms.netMoveResize))
        return false;
    // A press already released (input faster than the application) is the core's to follow
    // through the events it has: the window manager would wait for another.
    Window root = 0, child = 0;
    int rootX = 0, rootY = 0, x = 0, y = 0;
    unsigned mask = 0;
    if (!XQueryPointer(c.dpy, c.root, &root, &child, &rootX, &rootY, &x, &y, &mask) ||
        !(mask & Button1Mask))
        return false;
    if (edge) {
        w->minSize = minSize;
        w->maxSize = maxSize;
        SetNormalHints(*w);
    }
    // The window manager can take the pointer only once nobody holds it, and with a time no
    // earlier than the capture's grab; some (xfwm4) grab with the time of the last event they
    // saw, so the press is told as the window's latest user time, which they read as a newer
    // one.
    XUngrabPointer(c.dpy, CurrentTime);
    c.grab = nullptr;
    const long time = static_cast<long>(c.pressTime);
    XChangeProperty(c.dpy, w->id, c.atoms.netWmUserTime, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&time), 1);
    c.drag = hwnd;
    SendMoveResize(*w, kDirection[edge]);
    return true;
}

void CancelMoveSize(HWND hwnd) {
    Connection& c = X();
    if (c.drag != hwnd)
        return;
    c.drag = nullptr;
    if (XWin* w = Find(hwnd))
        SendMoveResize(*w, kCancel);
}

void DragEvent(unsigned state, int rootX, int rootY) {
    Connection& c = X();
    if (!c.drag || (state & Button1Mask))
        return;
    if (XWin* w = Find(c.drag); w && w->id && !w->gone)
        SendMoveResize(*w, kCancel);
    EndDrag(rootX, rootY);
}

void CheckDrag() {
    Connection& c = X();
    Window root = 0, child = 0;
    int rootX = 0, rootY = 0, x = 0, y = 0;
    unsigned mask = 0;
    if (c.drag && XQueryPointer(c.dpy, c.root, &root, &child, &rootX, &rootY, &x, &y, &mask))
        DragEvent(mask, rootX, rootY);
}

} // namespace veneer::backend::x11
