// The X11 backend: real windows on an X server. This file opens the connection and answers
// the clock and the screen; x11_windows.cpp carries windows and pictures to the server,
// x11_input.cpp carries its events back, x11_cursor.cpp shows the cursor and x11_movesize.cpp
// hands moves and sizes to the window manager.
#include <X11/Xatom.h>
#include <X11/extensions/shape.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "veneer/platform/backend/internal/backend.h"
#include "veneer/platform/backend/x11/internal/x11.h"
#include "veneer/platform/winsys/window.h"

namespace veneer::backend::x11 {

Connection& X() {
    static Connection connection;
    return connection;
}

int& LastError() {
    static int code = 0;
    return code;
}

XWin* Find(HWND hwnd) {
    auto it = X().byHandle.find(hwnd);
    return it == X().byHandle.end() ? nullptr : it->second.get();
}

XWin* FindById(Window id) {
    auto it = X().byId.find(id);
    return it == X().byId.end() ? nullptr : it->second;
}

namespace {

std::uint64_t MonotonicMs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<std::uint64_t>(ts.tv_sec) * 1000u +
           static_cast<std::uint64_t>(ts.tv_nsec) / 1000000u;
}

// VENEER_SCALE: 1, 2 or 3; anything else is refused rather than guessed.
bool ReadScale(int* scale) {
    const char* text = std::getenv("VENEER_SCALE");
    if (!text || !*text) {
        *scale = 1;
        return true;
    }
    if ((text[0] == '1' || text[0] == '2' || text[0] == '3') && text[1] == '\0') {
        *scale = text[0] - '0';
        return true;
    }
    std::fprintf(stderr, "veneer: VENEER_SCALE must be 1, 2 or 3, not \"%s\"\n", text);
    return false;
}

// Errors of requests that may fail harmlessly (a focus change on a window the window manager
// has not mapped yet, a shared-memory attach on a remote server) must not end the program.
int OnError(::Display*, XErrorEvent* e) {
    LastError() = e->error_code;
    return 0;
}

bool Open() {
    Connection& c = X();
    if (c.dpy)
        return true;
    int scale = 1;
    if (!ReadScale(&scale))
        return false;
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
    c.scale = scale;
    c.screen = DefaultScreen(c.dpy);
    c.root = RootWindow(c.dpy, c.screen);
    c.visual = DefaultVisual(c.dpy, c.screen);
    c.depth = DefaultDepth(c.dpy, c.screen);
    if (c.visual->c_class != TrueColor || (c.depth != 24 && c.depth != 32)) {
        std::fprintf(stderr, "veneer: X display \"%s\" has no 24-bit true-colour visual\n", name);
        XCloseDisplay(c.dpy);
        c.dpy = nullptr;
        return false;
    }
    c.gc = XCreateGC(c.dpy, c.root, 0, nullptr);
    int event = 0, error = 0;
    c.shape = XShapeQueryExtension(c.dpy, &event, &error);
    c.shm = XShmQueryExtension(c.dpy);
    const char* names[] = {"WM_PROTOCOLS",
                           "WM_DELETE_WINDOW",
                           "_MOTIF_WM_HINTS",
                           "_NET_WM_NAME",
                           "UTF8_STRING",
                           "_NET_WORKAREA",
                           "_NET_WM_MOVERESIZE",
                           "_NET_WM_WINDOW_TYPE",
                           "_NET_WM_WINDOW_TYPE_TOOLTIP",
                           "_NET_WM_WINDOW_TYPE_NORMAL",
                           "_NET_ACTIVE_WINDOW",
                           "_NET_SUPPORTED",
                           "_NET_SUPPORTING_WM_CHECK"};
    Atom atoms[sizeof names / sizeof names[0]];
    XInternAtoms(c.dpy, const_cast<char**>(names), sizeof names / sizeof names[0], False, atoms);
    c.atoms = Atoms{atoms[0], atoms[1], atoms[2], atoms[3],  atoms[4],  atoms[5], atoms[6],
                    atoms[7], atoms[8], atoms[9], atoms[10], atoms[11], atoms[12]};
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
    XCloseDisplay(c.dpy);
    c = Connection{};
}

DWORD Now() {
    return static_cast<DWORD>(MonotonicMs() - X().startMs);
}

int Scale() {
    return X().scale;
}

SIZE ScreenSize() {
    Connection& c = X();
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
    if (XGetWindowProperty(c.dpy, c.root, c.atoms.netWorkArea, 0, 4, False, XA_CARDINAL, &type,
                           &format, &count, &after, &data) == Success &&
        data && format == 32 && count >= 4) {
        const long* v = reinterpret_cast<const long*>(data);
        area = RECT{static_cast<LONG>(v[0] / c.scale), static_cast<LONG>(v[1] / c.scale),
                    static_cast<LONG>((v[0] + v[2]) / c.scale),
                    static_cast<LONG>((v[1] + v[3]) / c.scale)};
    }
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
    .Present = x11::Present,
    .Activated = x11::Activated,
    .CaptureChanged = x11::CaptureChanged,
    .CursorChanged = x11::CursorChanged,
    .CursorPos = x11::CursorPos,
    .BeginMoveSize = x11::BeginMoveSize,
    .CancelMoveSize = x11::CancelMoveSize,
};

} // namespace veneer::backend
