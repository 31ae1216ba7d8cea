// The X11 backend's events: the server's input becomes the core's input, in order.
//
// Pointer coordinates are the root window's, divided by the presentation scale; the core
// finds the window under them (or the capture holder) itself, exactly as on the headless
// desktop. Runs of motion events are compressed to the last one.
#include <X11/XKBlib.h>
#include <X11/keysym.h>
#include <poll.h>

#include <algorithm>

#include "veneer/platform/backend/internal/backend.h"
#include "veneer/platform/backend/x11/internal/x11.h"
#include "veneer/platform/winsys/messages.h"
#include "veneer/platform/winsys/window.h"

namespace veneer::backend::x11 {
namespace {

constexpr DWORD kDragCheckMs = 50;

// The virtual key of a key symbol; 0 for keys the library has no code for.
UINT VirtualKey(KeySym sym) {
    if (sym >= XK_a && sym <= XK_z)
        return static_cast<UINT>('A' + (sym - XK_a));
    if (sym >= XK_A && sym <= XK_Z)
        return static_cast<UINT>('A' + (sym - XK_A));
    if (sym >= XK_0 && sym <= XK_9)
        return static_cast<UINT>('0' + (sym - XK_0));
    if (sym >= XK_F1 && sym <= XK_F12)
        return static_cast<UINT>(VK_F1 + (sym - XK_F1));
    switch (sym) {
    case XK_BackSpace:
        return VK_BACK;
    case XK_Tab:
        return VK_TAB;
    case XK_Return:
    case XK_KP_Enter:
        return VK_RETURN;
    case XK_Shift_L:
    case XK_Shift_R:
        return VK_SHIFT;
    case XK_Control_L:
    case XK_Control_R:
        return VK_CONTROL;
    case XK_Alt_L:
    case XK_Alt_R:
        return VK_MENU;
    case XK_Pause:
        return VK_PAUSE;
    case XK_Escape:
        return VK_ESCAPE;
    case XK_space:
        return VK_SPACE;
    case XK_Prior:
        return VK_PRIOR;
    case XK_Next:
        return VK_NEXT;
    case XK_End:
        return VK_END;
    case XK_Home:
        return VK_HOME;
    case XK_Left:
        return VK_LEFT;
    case XK_Up:
        return VK_UP;
    case XK_Right:
        return VK_RIGHT;
    case XK_Down:
        return VK_DOWN;
    case XK_Insert:
        return VK_INSERT;
    case XK_Delete:
        return VK_DELETE;
    default:
        return 0;
    }
}

POINT Skin(int rootX, int rootY) {
    const int s = X().scale;
    // Floor division, so a pointer left of or above the screen stays outside it.
    const auto div = [s](int v) { return v >= 0 ? v / s : -((-v + s - 1) / s); };
    return POINT{div(rootX), div(rootY)};
}

// Where the window stands on the screen now, however it was reparented; false when the
// server cannot say (the window is gone).
bool ScreenPlace(const XWin& w, POINT* at) {
    Connection& c = X();
    int x = 0, y = 0;
    Window child = 0;
    LastError() = 0;
    if (!XTranslateCoordinates(c.dpy, w.id, c.root, 0, 0, &x, &y, &child) || LastError())
        return false;
    *at = Skin(x, y);
    return true;
}

// Tells the core of a new place or size the server reports.
void Report(XWin& w, POINT at, LONG width, LONG height) {
    const RECT now{at.x, at.y, at.x + width, at.y + height};
    if (EqualRect(&now, &w.server))
        return;
    w.server = now;
    if (!EqualRect(&now, &w.rect))
        InputWindowResized(w.hwnd, now);
}

// The window's place and size as the server reports them.
void Configured(const XConfigureEvent& e) {
    Connection& c = X();
    XWin* w = FindById(e.window);
    if (!w || w->tool)
        return;
    // Reports from before the library's latest request tell of a place the window is leaving;
    // taken as the window manager's, they would pull it back.
    if (e.serial < w->configured)
        return;
    const int s = c.scale;
    const LONG width = std::max(1, e.width / s), height = std::max(1, e.height / s);
    // The real events of a framed window are relative to its frame, and the synthetic ones a
    // window manager sends are not always in root coordinates either (weston's give the place
    // in the frame): the server says where a framed window is.
    POINT at = Skin(e.x, e.y);
    if (w->framed && !ScreenPlace(*w, &at))
        return;
    Report(*w, at, width, height);
}

// A window manager's frame may stand elsewhere than the library asked (placed by its own
// rules): the window's place is read again.
void Replaced(XWin& w) {
    if (w.tool || !w.framed)
        return;
    if (POINT at; ScreenPlace(w, &at))
        Report(w, at, w.server.right - w.server.left, w.server.bottom - w.server.top);
}

// A pointer event shows where its window stands: the pointer's place on the root less its
// place in the window. That costs nothing and holds however the window was reparented, even
// when a window manager moves the frame without a word to the window (weston's does, and
// places owned windows where it likes). Events made before the library's latest request are
// of a place the window is leaving.
void PlacedBy(Window window, int x, int y, int rootX, int rootY, unsigned long serial) {
    XWin* w = FindById(window);
    if (!w || w->tool || serial < w->configured)
        return;
    Report(*w, Skin(rootX - x, rootY - y), w->server.right - w->server.left,
           w->server.bottom - w->server.top);
}

// The window manager's state of the window (WM_STATE): minimised by its own choice (a
// taskbar entry, a key of its own), as the core hears. Window managers minimise owned
// windows with their owner; to the core an owned window minimised means its owner is, and
// the owner takes its owned windows along.
void StateChanged(XWin& w, unsigned long serial) {
    Connection& c = X();
    if (serial < w.stateAsked)
        return;
    const auto state = Property(w.id, c.atoms.wmState, c.atoms.wmState, 2);
    if (state.empty() || state[0] != IconicState)
        return;
    XWin* top = &w;
    for (XWin* o = Find(top->owner); o; o = Find(o->owner))
        top = o;
    if (!top->iconic)
        InputMinimize(top->hwnd, true);
}

// A focus report older than the library's own latest request tells of a focus the server has
// moved on from already.
bool FreshFocus(const XFocusChangeEvent& e) {
    return e.mode == NotifyNormal && e.detail != NotifyPointer && e.serial >= X().focusAsked;
}

void Handle(XEvent& e) {
    Connection& c = X();
    switch (e.type) {
    case MotionNotify: {
        // Only the latest place of a run of moves matters.
        while (XCheckTypedEvent(c.dpy, MotionNotify, &e)) {
        }
        if (c.drag)
            DragEvent(e.xmotion.state, e.xmotion.x_root, e.xmotion.y_root);
        PlacedBy(e.xmotion.window, e.xmotion.x, e.xmotion.y, e.xmotion.x_root, e.xmotion.y_root,
                 e.xmotion.serial);
        Pointer(e.xmotion.x_root, e.xmotion.y_root);
        break;
    }
    case EnterNotify:
    case LeaveNotify:
        // The pointer went where no event of ours followed it.
        c.pointerKnown = false;
        if (e.type == EnterNotify)
            PlacedBy(e.xcrossing.window, e.xcrossing.x, e.xcrossing.y, e.xcrossing.x_root,
                     e.xcrossing.y_root, e.xcrossing.serial);
        // The window manager letting go of the pointer shows here first.
        if (c.drag)
            DragEvent(e.xcrossing.state, e.xcrossing.x_root, e.xcrossing.y_root);
        break;
    case ButtonPress:
    case ButtonRelease: {
        if (c.drag && e.xbutton.button == Button1) {
            // A new press means the drag's release came and went where no event of ours saw
            // it: the drag is over, and the press is one of its own.
            DragEvent(0u, e.xbutton.x_root, e.xbutton.y_root);
            if (e.type == ButtonRelease)
                break;
        }
        PlacedBy(e.xbutton.window, e.xbutton.x, e.xbutton.y, e.xbutton.x_root, e.xbutton.y_root,
                 e.xbutton.serial);
        Pointer(e.xbutton.x_root, e.xbutton.y_root);
        const bool down = e.type == ButtonPress;
        if (down && e.xbutton.button == Button1) {
            c.pressX = e.xbutton.x_root;
            c.pressY = e.xbutton.y_root;
            c.pressTime = e.xbutton.time;
        }
        switch (e.xbutton.button) {
        case Button1:
            InputMouseButton(VK_LBUTTON, down);
            break;
        case Button2:
            InputMouseButton(VK_MBUTTON, down);
            break;
        case Button3:
            InputMouseButton(VK_RBUTTON, down);
            break;
        case Button4:
            if (down)
                InputMouseWheel(120);
            break;
        case Button5:
            if (down)
                InputMouseWheel(-120);
            break;
        default:
            break;
        }
        break;
    }
    case KeyPress:
    case KeyRelease: {
        // A release followed at once by a press of the same key is the server's auto-repeat:
        // the key stays down, as a repeated WM_KEYDOWN.
        if (e.type == KeyRelease && XEventsQueued(c.dpy, QueuedAfterReading)) {
            XEvent next;
            XPeekEvent(c.dpy, &next);
            if (next.type == KeyPress && next.xkey.keycode == e.xkey.keycode &&
                next.xkey.time == e.xkey.time)
                break;
        }
        const KeySym sym = XkbKeycodeToKeysym(c.dpy, static_cast<KeyCode>(e.xkey.keycode), 0, 0);
        if (const UINT vk = VirtualKey(sym))
            InputKey(vk, e.type == KeyPress);
        break;
    }
    case Expose: {
        // The image or the picture still holds the window: the exposed part is put again.
        if (XWin* w = FindById(e.xexpose.window)) {
            const int s = c.scale;
            const RECT r{e.xexpose.x / s, e.xexpose.y / s,
                         (e.xexpose.x + e.xexpose.width + s - 1) / s,
                         (e.xexpose.y + e.xexpose.height + s - 1) / s};
            Reshow(*w, r);
            // Shown anew, perhaps where the window manager put its frame since.
            if (e.xexpose.count == 0)
                Replaced(*w);
        }
        break;
    }
    case ReparentNotify:
        if (XWin* w = FindById(e.xreparent.window)) {
            Frame(*w, e.xreparent.parent);
            Replaced(*w);
        }
        break;
    case ConfigureNotify:
        if (XWin* w = FindByFrame(e.xconfigure.window))
            Replaced(*w);
        else
            Configured(e.xconfigure);
        break;
    case MapNotify:
        if (XWin* w = FindById(e.xmap.window)) {
            w->viewable = true;
            // Mapped again while minimised: restored by the window manager, or without one
            // by whoever mapped it.
            if (w->iconic && e.xmap.serial >= w->stateAsked)
                InputMinimize(w->hwnd, false);
            Replaced(*w);
            if (c.focusWaits == w->hwnd)
                Activated(w->hwnd);
        }
        break;
    case UnmapNotify:
        if (XWin* w = FindById(e.xunmap.window))
            w->viewable = false;
        break;
    case PropertyNotify:
        if (XWin* w = FindById(e.xproperty.window);
            w && e.xproperty.atom == c.atoms.wmState && e.xproperty.state == PropertyNewValue)
            StateChanged(*w, e.xproperty.serial);
        break;
    case DestroyNotify:
        // A frame goes when the window manager lets the window go, or ends.
        if (XWin* w = FindByFrame(e.xdestroywindow.window)) {
            c.byFrame.erase(w->frame);
            w->frame = 0;
        }
        // Destroyed by another client: the window goes as if the application had closed it.
        if (XWin* w = FindById(e.xdestroywindow.window)) {
            const HWND hwnd = w->hwnd;
            Gone(*w);
            InputWindowGone(hwnd);
        }
        break;
    case FocusIn:
        if (XWin* w = FindById(e.xfocus.window); w && FreshFocus(e.xfocus)) {
            c.focused = w->id;
            c.activating = w->hwnd;
            InputActivate(w->hwnd, true);
            c.activating = nullptr;
        }
        break;
    case FocusOut:
        if (XWin* w = FindById(e.xfocus.window);
            w && FreshFocus(e.xfocus) && e.xfocus.detail != NotifyInferior) {
            if (c.focused == w->id)
                c.focused = 0;
            InputActivate(w->hwnd, false);
        }
        break;
    case ClientMessage:
        if (XWin* w = FindById(e.xclient.window);
            w && e.xclient.message_type == c.atoms.wmProtocols &&
            static_cast<Atom>(e.xclient.data.l[0]) == c.atoms.wmDelete)
            InputCloseRequest(w->hwnd);
        break;
    default:
        break;
    }
}

} // namespace

void Pointer(int rootX, int rootY) {
    Connection& c = X();
    const POINT p = Skin(rootX, rootY);
    // A press or release where the pointer already is moves nothing, as on any desktop.
    if (c.pointerKnown && p.x == c.pointer.x && p.y == c.pointer.y)
        return;
    c.pointer = p;
    c.pointerKnown = true;
    InputMouseMove(p.x, p.y);
}

bool CursorPos(POINT* at) {
    Connection& c = X();
    Window root = 0, child = 0;
    int rootX = 0, rootY = 0, x = 0, y = 0;
    unsigned int mask = 0;
    if (!XQueryPointer(c.dpy, c.root, &root, &child, &rootX, &rootY, &x, &y, &mask))
        return false;
    *at = Skin(rootX, rootY);
    return true;
}

void PollInput() {
    Connection& c = X();
    while (XPending(c.dpy)) {
        XEvent e;
        XNextEvent(c.dpy, &e);
        Handle(e);
    }
}

bool WaitInput(DWORD timeoutMs) {
    Connection& c = X();
    XFlush(c.dpy);
    if (!XPending(c.dpy)) {
        pollfd fd{ConnectionNumber(c.dpy), POLLIN, 0};
        // While the window manager drags a window, the release may reach no window of ours:
        // the pointer is looked at every little while.
        if (c.drag)
            timeoutMs = std::min<DWORD>(timeoutMs, kDragCheckMs);
        const int wait = timeoutMs == kWaitForever
                             ? -1
                             : static_cast<int>(std::min<DWORD>(timeoutMs, 0x7FFFFFFF));
        if (poll(&fd, 1, wait) < 0)
            return true;
        if (fd.revents & (POLLERR | POLLHUP | POLLNVAL))
            ConnectionLost();
    }
    PollInput();
    if (c.drag)
        CheckDrag();
    return true;
}

} // namespace veneer::backend::x11
