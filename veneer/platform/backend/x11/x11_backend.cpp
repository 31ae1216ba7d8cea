// The X11 backend: real windows on an X server. This file opens the connection and answers
// the clock and the screen; x11_windows.cpp carries windows and what a desktop knows of them
// to the server, x11_present.cpp their pictures, x11_input.cpp carries its events back,
// x11_cursor.cpp shows the cursor, x11_movesize.cpp hands moves and sizes to the window
// manager and x11_scale.cpp reads the desktop's scale.
#include <X11/Xatom.h>
#include <X11/extensions/shape.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include <unistd.h>

#include "veneer/platform/backend/internal/backend.h"
#include "veneer/platform/backend/x11/internal/x11.h"
#include "veneer/platform/winsys/window.h"

namespace veneer::backend::x11 {

// Built on first use and kept for the life of the process; Close resets its contents, so a
// reference to it stays valid across a reopen.
Connection& X() {
    static Connection connection;
    return connection;
}

// X errors arrive asynchronously: to check one request, set this to 0, issue the request, XSync,
// then read it.
int& LastError() {
    static int code = 0;
    return code;
}

XWin* Find(HWND hwnd) {
    auto it = X().byHandle.find(hwnd);
    return it == X().byHandle.end() ? nullptr : it->second.get();
}

// byId only borrows the windows that byHandle owns, so an entry must be erased from both maps
// together or this returns a dangling pointer.
XWin* FindById(Window id) {
    auto it = X().byId.find(id);
    return it == X().byId.end() ? nullptr : it->second;
}

std::vector<unsigned long> Property(Window window, Atom name, Atom type, long most) {
    Connection& c = X();
    Atom actual = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned long> items;
    if (XGetWindowProperty(c.dpy, window, name, 0, most, False, type, &actual, &format, &count,
                           &after, &data) == Success &&
        data && actual == type && format == 32) {
        const auto* v = reinterpret_cast<const unsigned long*>(data);
        items.assign(v, v + count);
    }
    if (data)
        XFree(data);
    return items;
}

XWin* FindByFrame(Window frame) {
    auto it = X().byFrame.find(frame);
    return it == X().byFrame.end() ? nullptr : it->second;
}

void Frame(XWin& w, Window parent) {
    Connection& c = X();
    Window outer = 0;
    for (Window at = parent; at && at != c.root;) {
        outer = at;
        Window root = 0, up = 0, *children = nullptr;
        unsigned n = 0;
        if (!XQueryTree(c.dpy, at, &root, &up, &children, &n))
            break;
        if (children)
            XFree(children);
        at = up;
    }
    w.framed = outer != 0;
    if (outer == w.frame)
        return;
    if (w.frame) {
        XSelectInput(c.dpy, w.frame, NoEventMask);
        c.byFrame.erase(w.frame);
    }
    w.frame = outer;
    if (outer) {
        XSelectInput(c.dpy, outer, StructureNotifyMask);
        c.byFrame[outer] = &w;
    }
}

bool WindowManagerRunning() {
    Connection& c = X();
    XWindowAttributes a{};
    return XGetWindowAttributes(c.dpy, c.root, &a) && (a.all_event_masks & SubstructureRedirectMask);
}

bool WindowManagerOffers(Atom feature) {
    Connection& c = X();
    // Its check window names itself: one that went away leaves a stale name on the root.
    const auto check = Property(c.root, c.atoms.netSupportingWmCheck, XA_WINDOW, 1);
    if (check.empty() || !check[0])
        return false;
    LastError() = 0;
    const auto self = Property(check[0], c.atoms.netSupportingWmCheck, XA_WINDOW, 1);
    if (LastError() || self.empty() || self[0] != check[0])
        return false;
    const auto supported = Property(c.root, c.atoms.netSupported, XA_ATOM, 4096);
    return std::find(supported.begin(), supported.end(), feature) != supported.end();
}

bool WindowManagerMinimizes() {
    Connection& c = X();
    if (!WindowManagerRunning())
        return false;
    // One that follows the desktop conventions says so; an older one only knows the iconic
    // state and keeps windows as icons.
    const auto check = Property(c.root, c.atoms.netSupportingWmCheck, XA_WINDOW, 1);
    return check.empty() || WindowManagerOffers(c.atoms.netStateHidden);
}

void ConnectionLost() {
    std::fprintf(stderr, "veneer: the X server closed the connection\n");
    std::exit(EXIT_FAILURE);
}

namespace {

// The monotonic clock does not jump when the wall clock is set, so timers based on it keep their
// distance.
std::uint64_t MonotonicMs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<std::uint64_t>(ts.tv_sec) * 1000u +
           static_cast<std::uint64_t>(ts.tv_nsec) / 1000000u;
}

// Each atom by its name, beside the field it fills.
constexpr struct {
    const char* name;
    Atom Atoms::*field;
} kAtoms[] = {
    {"WM_PROTOCOLS", &Atoms::wmProtocols},
    {"WM_DELETE_WINDOW", &Atoms::wmDelete},
    {"WM_STATE", &Atoms::wmState},
    {"WM_CHANGE_STATE", &Atoms::wmChangeState},
    {"_MOTIF_WM_HINTS", &Atoms::motifHints},
    {"UTF8_STRING", &Atoms::utf8},
    {"_NET_WM_NAME", &Atoms::netWmName},
    {"_NET_WM_ICON", &Atoms::netWmIcon},
    {"_NET_WM_PID", &Atoms::netWmPid},
    {"_NET_WM_STATE", &Atoms::netWmState},
    {"_NET_WM_STATE_SKIP_TASKBAR", &Atoms::netStateSkipTaskbar},
    {"_NET_WM_STATE_SKIP_PAGER", &Atoms::netStateSkipPager},
    {"_NET_WM_STATE_HIDDEN", &Atoms::netStateHidden},
    {"_NET_WORKAREA", &Atoms::netWorkArea},
    {"_NET_WM_MOVERESIZE", &Atoms::netMoveResize},
    {"_NET_WM_USER_TIME", &Atoms::netWmUserTime},
    {"_NET_WM_WINDOW_TYPE", &Atoms::netWmWindowType},
    {"_NET_WM_WINDOW_TYPE_TOOLTIP", &Atoms::netTypeTooltip},
    {"_NET_WM_WINDOW_TYPE_NORMAL", &Atoms::netTypeNormal},
    {"_NET_ACTIVE_WINDOW", &Atoms::netActiveWindow},
    {"_NET_SUPPORTED", &Atoms::netSupported},
    {"_NET_SUPPORTING_WM_CHECK", &Atoms::netSupportingWmCheck},
};

Atoms InternAtoms(::Display* dpy) {
    constexpr std::size_t n = sizeof kAtoms / sizeof kAtoms[0];
    char* names[n];
    for (std::size_t i = 0; i < n; ++i)
        names[i] = const_cast<char*>(kAtoms[i].name);
    Atom values[n];
    XInternAtoms(dpy, names, static_cast<int>(n), False, values);
    Atoms atoms{};
    for (std::size_t i = 0; i < n; ++i)
        atoms.*kAtoms[i].field = values[i];
    return atoms;
}

// Errors of requests that may fail harmlessly (a focus change on a window the window manager
// has not mapped yet, a shared-memory attach on a remote server, any request on a window
// another client destroyed) must not end the program.
int OnError(::Display*, XErrorEvent* e) {
    LastError() = e->error_code;
    return 0;
}

int OnConnectionError(::Display*) {
    ConnectionLost();
}

// The visual windows are made with: 32 bits with the alpha above red, green and blue where
// the server has one, so that a compositor that ignores shapes still shows the desktop
// through the cut-outs; the default visual otherwise.
void ChooseVisual(Connection& c) {
    c.visual = DefaultVisual(c.dpy, c.screen);
    c.depth = DefaultDepth(c.dpy, c.screen);
    XVisualInfo info{};
    if (XMatchVisualInfo(c.dpy, c.screen, 32, TrueColor, &info) && info.red_mask == 0xFF0000 &&
        info.green_mask == 0xFF00 && info.blue_mask == 0xFF) {
        c.visual = info.visual;
        c.depth = 32;
        c.colormap = XCreateColormap(c.dpy, c.root, c.visual, AllocNone);
        c.alpha = true;
    }
}

std::string HostName() {
    char host[256] = {};
    if (gethostname(host, sizeof host - 1) != 0)
        return std::string();
    return host;
}

bool Open() {
    Connection& c = X();
    if (c.dpy)
        return true;
    const char* name = std::getenv("DISPLAY");
    if (!name || !*name) {
        std::fprintf(stderr,
                     "veneer: the x11 backend needs an X display, and DISPLAY is not set\n");
        return false;
    }
    c.dpy = XOpenDisplay(name);
    if (!c.dpy) {
        std::fprintf(stderr, "veneer: cannot open X display \"%s\"\n", name);
        return false;
    }
    XSetErrorHandler(OnError);
    XSetIOErrorHandler(OnConnectionError);
    c.screen = DefaultScreen(c.dpy);
    c.root = RootWindow(c.dpy, c.screen);
    const Visual* standard = DefaultVisual(c.dpy, c.screen);
    const int depth = DefaultDepth(c.dpy, c.screen);
    if (standard->c_class != TrueColor || (depth != 24 && depth != 32)) {
        std::fprintf(stderr, "veneer: X display \"%s\" has no 24-bit true-colour visual\n", name);
        XCloseDisplay(c.dpy);
        c.dpy = nullptr;
        return false;
    }
    ChooseVisual(c);
    c.scale = DesktopScale(c.dpy);
    // A GC serves drawables of its own depth only.
    const Pixmap probe = XCreatePixmap(c.dpy, c.root, 1, 1, static_cast<unsigned>(c.depth));
    c.gc = XCreateGC(c.dpy, probe, 0, nullptr);
    XFreePixmap(c.dpy, probe);
    int event = 0, error = 0;
    c.shape = XShapeQueryExtension(c.dpy, &event, &error);
    c.shm = XShmQueryExtension(c.dpy);
    c.atoms = InternAtoms(c.dpy);
    c.host = HostName();
    static char empty[1] = {0};
    Pixmap blank = XCreateBitmapFromData(c.dpy, c.root, empty, 1, 1);
    XColor black{};
    c.hidden = XCreatePixmapCursor(c.dpy, blank, blank, &black, &black, 0, 0);
    XFreePixmap(c.dpy, blank);
    c.cursor = CursorFor(LoadCursorA(nullptr, IDC_ARROW));
    c.startMs = MonotonicMs();
    return true;
}

// A program not told which backend to use takes X11 when DISPLAY names a server; an
// unreachable one is then the clear error of Open, not a silent headless run.
bool Reachable() {
    const char* name = std::getenv("DISPLAY");
    return name && *name;
}

void Close() {
    Connection& c = X();
    if (!c.dpy)
        return;
    DestroyEveryWindow();
    FreeCursors();
    XFreeCursor(c.dpy, c.hidden);
    XFreeGC(c.dpy, c.gc);
    if (c.colormap)
        XFreeColormap(c.dpy, c.colormap);
    XCloseDisplay(c.dpy);
    c = Connection{};
}

DWORD Now() {
    // The cast keeps the low 32 bits, so the time wraps to 0 after about 49.7 days.
    return static_cast<DWORD>(MonotonicMs() - X().startMs);
}

int Scale() {
    return X().scale;
}

SIZE ScreenSize() {
    Connection& c = X();
    // Division rounds down: a screen 1367 device pixels wide at scale 2 is 683 skin pixels,
    // leaving one device column over.
    return SIZE{DisplayWidth(c.dpy, c.screen) / c.scale, DisplayHeight(c.dpy, c.screen) / c.scale};
}

// The window manager's idea of the usable screen, or the whole screen without one.
RECT WorkArea() {
    Connection& c = X();
    const SIZE screen = ScreenSize();
    RECT area{0, 0, screen.cx, screen.cy};
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // Asks for four 32-bit items, x, y, width and height; where the property holds a set for each
    // desktop, that is the first desktop's. A missing property or one of another format leaves the
    // whole screen as the answer.
    if (XGetWindowProperty(c.dpy, c.root, c.atoms.netWorkArea, 0, 4, False, XA_CARDINAL, &type,
                           &format, &count, &after, &data) == Success &&
        data && format == 32 && count >= 4) {
        // Xlib hands format 32 data over as an array of long, even where long is 64 bits wide.
        const long* v = reinterpret_cast<const long*>(data);
        // The edges are divided, not the width and height, so rounding does not add up. At scale
        // 2, y 27 and height 1053 give a top of 13 and a bottom of 1080 / 2 = 540; halving each
        // first would give 13 + 526 = 539.
        area = RECT{static_cast<LONG>(v[0] / c.scale), static_cast<LONG>(v[1] / c.scale),
                    static_cast<LONG>((v[0] + v[2]) / c.scale),
                    static_cast<LONG>((v[1] + v[3]) / c.scale)};
    }
    // Data can come back even when the checks above refuse it, so it is freed outside them.
    if (data)
        XFree(data);
    return area;
}

} // namespace

} // namespace veneer::backend::x11

namespace veneer::backend {

extern const Backend kX11Backend = {
    .name = "x11",
    .Open = x11::Open,
    .Close = x11::Close,
    .Reachable = x11::Reachable,
    .Now = x11::Now,
    .WaitInput = x11::WaitInput,
    .PollInput = x11::PollInput,
    .ScreenSize = x11::ScreenSize,
    .WorkArea = x11::WorkArea,
    .Scale = x11::Scale,
    .WindowCreated = x11::WindowCreated,
    .WindowDestroyed = x11::WindowDestroyed,
    .WindowMoved = x11::WindowMoved,
    .WindowShown = x11::WindowShown,
    .WindowRestacked = x11::WindowRestacked,
    .ShapeChanged = x11::ShapeChanged,
    .TitleChanged = x11::TitleChanged,
    .WindowMinimized = x11::WindowMinimized,
    .IconChanged = x11::IconChanged,
    .Present = x11::Present,
    .Activated = x11::Activated,
    .CaptureChanged = x11::CaptureChanged,
    .CursorChanged = x11::CursorChanged,
    .CursorPos = x11::CursorPos,
    .BeginMoveSize = x11::BeginMoveSize,
    .CancelMoveSize = x11::CancelMoveSize,
};

} // namespace veneer::backend
