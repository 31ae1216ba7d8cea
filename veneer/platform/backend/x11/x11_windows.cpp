// The X11 backend's windows: one X window per top-level window that is ever shown, without
// decorations, shaped by the window's region, and telling a window manager and a taskbar what
// they need: the owner a window belongs to, whether it takes the keyboard, its process and
// host, its title and icon, and its state (shown, minimised, withdrawn).
#include <X11/Xatom.h>
#include <X11/extensions/shape.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "veneer/platform/backend/internal/backend.h"
#include "veneer/platform/backend/x11/internal/x11.h"
#include "veneer/platform/winsys/window.h"

namespace veneer::backend::x11 {
namespace {

constexpr long kEvents = ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask |
                         KeyPressMask | KeyReleaseMask | StructureNotifyMask | FocusChangeMask |
                         EnterWindowMask | LeaveWindowMask | PropertyChangeMask;

void Apply(XWin& w) {
    Connection& c = X();
    const int s = c.scale;
    w.configured = NextRequest(c.dpy);
    w.server = w.rect;
    XMoveResizeWindow(c.dpy, w.id, w.rect.left * s, w.rect.top * s,
                      std::max<int>(1, (w.rect.right - w.rect.left) * s),
                      std::max<int>(1, (w.rect.bottom - w.rect.top) * s));
}

void SetCardinals(const XWin& w, Atom name, Atom type, const std::vector<long>& items) {
    Connection& c = X();
    XChangeProperty(c.dpy, w.id, name, type, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(items.data()),
                    static_cast<int>(items.size()));
}

void Realize(XWin& w);

// What a window manager and a taskbar read before the window first shows: no decorations, the
// library's place, the close protocol, the kind of window and whose it is.
void Describe(XWin& w) {
    Connection& c = X();
    struct {
        unsigned long flags, functions, decorations;
        long inputMode;
        unsigned long status;
    } motif{2, 0, 0, 0, 0};
    XChangeProperty(c.dpy, w.id, c.atoms.motifHints, c.atoms.motifHints, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&motif), 5);
    XSetWMProtocols(c.dpy, w.id, &c.atoms.wmDelete, 1);
    SetNormalHints(w);
    XClassHint cls{const_cast<char*>("veneer"), const_cast<char*>("Veneer")};
    XSetClassHint(c.dpy, w.id, &cls);
    SetCardinals(w, c.atoms.netWmWindowType, XA_ATOM,
                 {static_cast<long>(w.tool ? c.atoms.netTypeTooltip : c.atoms.netTypeNormal)});
    // Windows take the keyboard when the window manager gives it; a tool window never does.
    if (XWMHints* hints = XAllocWMHints()) {
        hints->flags = InputHint | StateHint;
        hints->input = w.tool ? False : True;
        hints->initial_state = NormalState;
        XSetWMHints(c.dpy, w.id, hints);
        XFree(hints);
    }
    SetCardinals(w, c.atoms.netWmPid, XA_CARDINAL, {static_cast<long>(getpid())});
    if (!c.host.empty()) {
        char* host = c.host.data();
        XTextProperty text{};
        if (XStringListToTextProperty(&host, 1, &text)) {
            XSetWMClientMachine(c.dpy, w.id, &text);
            XFree(text.value);
        }
    }
    // An owned window stands above its owner and goes with it; a taskbar lists the owner only.
    if (XWin* owner = Find(w.owner); owner && !w.tool) {
        Realize(*owner);
        if (owner->id)
            XSetTransientForHint(c.dpy, w.id, owner->id);
        SetCardinals(w, c.atoms.netWmState, XA_ATOM,
                     {static_cast<long>(c.atoms.netStateSkipTaskbar),
                      static_cast<long>(c.atoms.netStateSkipPager)});
    }
    char title[256] = {};
    GetWindowTextA(w.hwnd, title, sizeof title);
    TitleChanged(w.hwnd, title);
    IconChanged(w.hwnd);
}

// Makes the window's X window, unmapped, once it is needed.
void Realize(XWin& w) {
    Connection& c = X();
    if (w.id || w.gone)
        return;
    XSetWindowAttributes a{};
    a.background_pixmap = None;
    a.border_pixel = 0;
    a.colormap = c.colormap;
    a.override_redirect = w.tool ? True : False;
    a.event_mask = kEvents;
    a.cursor = c.cursor; // a hidden cursor stays hidden over new windows
    const int s = c.scale;
    unsigned long mask = CWBackPixmap | CWBorderPixel | CWOverrideRedirect | CWEventMask | CWCursor;
    if (c.colormap)
        mask |= CWColormap;
    w.id = XCreateWindow(c.dpy, c.root, w.rect.left * s, w.rect.top * s,
                         static_cast<unsigned>(std::max<int>(1, (w.rect.right - w.rect.left) * s)),
                         static_cast<unsigned>(std::max<int>(1, (w.rect.bottom - w.rect.top) * s)),
                         0, c.depth, InputOutput, c.visual, mask, &a);
    w.server = w.rect;
    c.byId[w.id] = &w;
    Describe(w);
    ShapeChanged(w.hwnd);
}

// A window manager told of a change of state by a message to the root window.
void SendToRoot(const XWin& w, Atom type, long a, long b) {
    Connection& c = X();
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = w.id;
    e.xclient.message_type = type;
    e.xclient.format = 32;
    e.xclient.data.l[0] = a;
    e.xclient.data.l[1] = b;
    XSendEvent(c.dpy, c.root, False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
}

} // namespace

void SetNormalHints(XWin& w) {
    Connection& c = X();
    if (!w.id)
        return;
    const int s = c.scale;
    XSizeHints hints{};
    hints.flags = USPosition | PPosition;
    hints.x = w.rect.left * s;
    hints.y = w.rect.top * s;
    // A window manager sizing the window keeps to whole skin pixels.
    if (s > 1) {
        hints.flags |= PResizeInc | PBaseSize;
        hints.width_inc = hints.height_inc = s;
    }
    if (w.minSize.cx > 0 && w.minSize.cy > 0) {
        hints.flags |= PMinSize;
        hints.min_width = w.minSize.cx * s;
        hints.min_height = w.minSize.cy * s;
    }
    if (w.maxSize.cx > 0 && w.maxSize.cy > 0) {
        hints.flags |= PMaxSize;
        hints.max_width = static_cast<int>(std::min<long>(w.maxSize.cx * long{s}, 0x7FFF));
        hints.max_height = static_cast<int>(std::min<long>(w.maxSize.cy * long{s}, 0x7FFF));
    }
    XSetWMNormalHints(c.dpy, w.id, &hints);
}

void WindowCreated(HWND hwnd) {
    Connection& c = X();
    TopLevelInfo info{};
    if (!DescribeTopLevel(hwnd, &info))
        return;
    auto w = std::make_unique<XWin>();
    w->hwnd = hwnd;
    w->owner = info.owner;
    w->rect = w->server = info.rect;
    w->shape = info.shape;
    w->tool = (GetWindowLongA(hwnd, GWL_EXSTYLE) & WS_EX_TOOLWINDOW) != 0;
    c.byHandle[hwnd] = std::move(w);
    if (info.visible)
        WindowShown(hwnd, true);
}

void Gone(XWin& w) {
    Connection& c = X();
    if (w.frame)
        c.byFrame.erase(w.frame);
    w.frame = 0;
    w.gone = true;
    w.mapped = false;
    if (c.focused == w.id)
        c.focused = 0;
    if (c.grab == w.hwnd)
        c.grab = nullptr; // the server ended the grab with the window
    c.byId.erase(w.id);
}

void WindowDestroyed(HWND hwnd) {
    Connection& c = X();
    XWin* w = Find(hwnd);
    if (!w)
        return;
    if (c.grab == hwnd) {
        XUngrabPointer(c.dpy, CurrentTime);
        c.grab = nullptr;
    }
    if (c.drag == hwnd)
        c.drag = nullptr;   // the window manager lets go of a window that is gone
    c.pointerKnown = false; // the pointer may have been over it, and no event says so
    if (c.activating == hwnd)
        c.activating = nullptr;
    if (c.focusWaits == hwnd)
        c.focusWaits = nullptr;
    FreeImage(w->image);
    if (w->frame) {
        XSelectInput(c.dpy, w->frame, NoEventMask);
        c.byFrame.erase(w->frame);
    }
    if (w->id && !w->gone) {
        if (c.focused == w->id)
            c.focused = 0;
        XDestroyWindow(c.dpy, w->id);
        XFlush(c.dpy);
        c.byId.erase(w->id);
    }
    c.byHandle.erase(hwnd);
}

void DestroyEveryWindow() {
    std::vector<HWND> all;
    for (auto& [h, w] : X().byHandle)
        all.push_back(h);
    for (HWND h : all)
        WindowDestroyed(h);
}

void WindowMoved(HWND hwnd, const RECT& rect) {
    XWin* w = Find(hwnd);
    if (!w)
        return;
    const bool resized = rect.right - rect.left != w->rect.right - w->rect.left ||
                         rect.bottom - rect.top != w->rect.bottom - w->rect.top;
    w->rect = rect;
    if (!w->id)
        return;
    // What the server reported is not asked of it again: answering a window manager's change
    // with a request of our own would fight the window manager's next one.
    if (!EqualRect(&rect, &w->server))
        Apply(*w);
    if (resized)
        ShapeChanged(hwnd);
    XFlush(X().dpy);
}

void WindowShown(HWND hwnd, bool shown) {
    Connection& c = X();
    XWin* w = Find(hwnd);
    if (!w || w->gone || w->mapped == shown)
        return;
    if (!shown) {
        w->mapped = false;
        w->iconic = false;
        if (!w->id)
            return;
        // Withdrawn, as a window manager understands it even of a window it holds minimised.
        w->stateAsked = NextRequest(c.dpy);
        XWithdrawWindow(c.dpy, w->id, c.screen);
        c.pointerKnown = false;
        XFlush(c.dpy);
        return;
    }
    Realize(*w);
    if (!w->id)
        return;
    w->mapped = true;
    const bool restoring = w->iconic;
    w->iconic = false;
    // The library's place stands over one the window was given while hidden. Asked again
    // unchanged it would move a window weston's window manager is about to frame into the
    // corner of the screen.
    if (!EqualRect(&w->rect, &w->server))
        Apply(*w);
    w->stateAsked = NextRequest(c.dpy);
    XMapRaised(c.dpy, w->id);
    // Mapping a minimised window asks its window manager to restore it; the active window
    // message also brings it to the front where mapping alone would not.
    if (restoring && !w->tool)
        SendToRoot(*w, c.atoms.netActiveWindow, 1, CurrentTime);
    const RECT whole{0, 0, w->rect.right - w->rect.left, w->rect.bottom - w->rect.top};
    Present(hwnd, whole);
    XFlush(c.dpy);
}

void WindowMinimized(HWND hwnd) {
    Connection& c = X();
    XWin* w = Find(hwnd);
    if (!w || w->gone || !w->id || w->iconic)
        return;
    const bool wasMapped = w->mapped;
    w->mapped = false;
    w->iconic = true;
    c.pointerKnown = false;
    w->stateAsked = NextRequest(c.dpy);
    // A window manager keeps it in its taskbar to be restored from there; without one there
    // is nowhere to keep it, and it hides.
    if (wasMapped && !w->tool && WindowManagerMinimizes())
        XIconifyWindow(c.dpy, w->id, c.screen);
    else
        XUnmapWindow(c.dpy, w->id);
    XFlush(c.dpy);
}

void WindowRestacked(HWND) {
    Connection& c = X();
    // The core's whole order, top first, as XRestackWindows takes it.
    std::vector<Window> order;
    const std::vector<HWND> bottomUp = TopLevelWindows();
    for (auto it = bottomUp.rbegin(); it != bottomUp.rend(); ++it)
        if (XWin* w = Find(*it); w && w->mapped && w->id)
            order.push_back(w->id);
    if (order.size() > 1)
        XRestackWindows(c.dpy, order.data(), static_cast<int>(order.size()));
    else if (order.size() == 1)
        XRaiseWindow(c.dpy, order[0]);
    XFlush(c.dpy);
}

void ShapeChanged(HWND hwnd) {
    Connection& c = X();
    XWin* w = Find(hwnd);
    TopLevelInfo info{};
    if (!w || !DescribeTopLevel(hwnd, &info))
        return;
    w->shape = info.shape;
    if (!w->id || w->gone)
        return;
    Reshaped(*w);
    if (!c.shape)
        return;
    const int s = c.scale;
    if (info.shape.empty()) {
        XShapeCombineMask(c.dpy, w->id, ShapeBounding, 0, 0, None, ShapeSet);
        XShapeCombineMask(c.dpy, w->id, ShapeInput, 0, 0, None, ShapeSet);
    } else {
        std::vector<XRectangle> rects;
        rects.reserve(info.shape.size());
        for (const RECT& r : info.shape)
            rects.push_back(XRectangle{static_cast<short>(r.left * s),
                                       static_cast<short>(r.top * s),
                                       static_cast<unsigned short>((r.right - r.left) * s),
                                       static_cast<unsigned short>((r.bottom - r.top) * s)});
        XShapeCombineRectangles(c.dpy, w->id, ShapeBounding, 0, 0, rects.data(),
                                static_cast<int>(rects.size()), ShapeSet, YXBanded);
        XShapeCombineRectangles(c.dpy, w->id, ShapeInput, 0, 0, rects.data(),
                                static_cast<int>(rects.size()), ShapeSet, YXBanded);
    }
    XFlush(c.dpy);
}

void TitleChanged(HWND hwnd, const char* title) {
    Connection& c = X();
    XWin* w = Find(hwnd);
    if (!w || !w->id || w->gone)
        return;
    const char* text = title ? title : "";
    XChangeProperty(c.dpy, w->id, c.atoms.netWmName, c.atoms.utf8, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(text),
                    static_cast<int>(std::strlen(text)));
    XStoreName(c.dpy, w->id, text);
}

void IconChanged(HWND hwnd) {
    Connection& c = X();
    XWin* w = Find(hwnd);
    if (!w || !w->id || w->gone || w->tool)
        return;
    const std::vector<WindowIcon> icons = DescribeIcons(hwnd);
    if (icons.empty()) {
        XDeleteProperty(c.dpy, w->id, c.atoms.netWmIcon);
        XFlush(c.dpy);
        return;
    }
    // Each picture as its width, its height and its pixels, one 32-bit item each (a long
    // apiece, as Xlib passes 32-bit properties).
    std::vector<long> items;
    for (const WindowIcon& icon : icons) {
        items.push_back(icon.width);
        items.push_back(icon.height);
        for (std::uint32_t p : icon.argb)
            items.push_back(static_cast<long>(p));
    }
    SetCardinals(*w, c.atoms.netWmIcon, XA_CARDINAL, items);
    XFlush(c.dpy);
}

void Activated(HWND hwnd) {
    Connection& c = X();
    XWin* w = Find(hwnd);
    c.focusWaits = nullptr;
    // An activation the server reported is not asked of it again: with two focus changes in
    // flight, each answer would ask for the other window, and the two would never settle.
    if (!w || hwnd == c.activating || !w->mapped || w->tool || !w->id || w->gone ||
        w->id == c.focused)
        return;
    // The server refuses the focus to a window it has not mapped yet (a window manager maps
    // it a moment after the library asked): it is asked for once it has.
    if (!w->viewable) {
        c.focusWaits = hwnd;
        return;
    }
    c.focusAsked = NextRequest(c.dpy);
    XSetInputFocus(c.dpy, w->id, RevertToParent, CurrentTime);
    XFlush(c.dpy);
}

void CaptureChanged(HWND hwnd) {
    Connection& c = X();
    if (c.grab && !hwnd) {
        XUngrabPointer(c.dpy, CurrentTime);
        c.grab = nullptr;
    }
    XWin* w = Find(hwnd);
    // While the window manager drags a window the pointer is its own.
    if (w && w->mapped && w->id && !c.drag) {
        XGrabPointer(c.dpy, w->id, False, kGrabEvents, GrabModeAsync, GrabModeAsync, None, None,
                     CurrentTime);
        c.grab = hwnd;
    }
    XFlush(c.dpy);
}

} // namespace veneer::backend::x11
