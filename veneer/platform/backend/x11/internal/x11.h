// The X11 backend's shared state. Each top-level window of the core that is ever shown is one
// X window; the core's surfaces are the picture, and this backend only carries them to the
// server and carries the server's events back as input.
#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "veneer/platform/base/geometry.h"
#include "veneer/platform/base/types.h"
#include "veneer/platform/gdi/surface.h"

namespace veneer::backend::x11 {

// An image the size of a window's device pixels, in shared memory when the server offers it.
struct Image {
    XImage* image = nullptr;
    XShmSegmentInfo shm{};
    bool shared = false;
    int width = 0;
    int height = 0;
    // The request that last put the shared image: until the server has processed it, it may
    // still be reading the memory, which must not be written.
    unsigned long putSerial = 0;
    // The image holds the whole window as composed (one device pixel per skin pixel on a
    // visual laid out as the core's pixels): the window is composed straight into it.
    bool composed = false;
};

struct XWin {
    // The X window, made when the window is first shown (0 until then): a window that never
    // shows, such as a timer's, is nothing on the server.
    Window id = 0;
    HWND hwnd = nullptr;
    HWND owner = nullptr;
    bool mapped = false;  // shown, as the library asked
    bool viewable = false; // mapped on the server (by a window manager, when there is one)
    bool iconic = false;  // minimised by the library or the window manager
    bool gone = false;    // destroyed on the server by another client
    bool tool = false;    // override-redirect: tooltips and other tool windows
    bool framed = false;  // reparented into a window manager's frame
    // The outermost window of that frame, below the root: its moves move the window, and a
    // window manager need not tell the window (weston's does not).
    Window frame = 0;
    RECT rect{};          // skin pixels, screen coordinates, as the core has it
    RECT server{};        // the same, as last told to the server or reported by it
    std::vector<RECT> shape; // the window region (window skin pixels); empty: the rectangle
    // The first request serial after the last place or size asked of the server: reports
    // made before it tell of a place the window is leaving.
    unsigned long configured = 0;
    // The same for the last map, unmap or iconify: window-manager state reports older than it
    // tell of a state the window is leaving.
    unsigned long stateAsked = 0;
    // The limits a size handed to the window manager keeps (skin pixels; 0: none).
    SIZE minSize{}, maxSize{};
    Surface picture; // the window as composed, skin pixels
    Image image;     // device pixels
};

// Every atom the backend uses, each named once in the table that fills it (x11_backend.cpp).
struct Atoms {
    Atom wmProtocols, wmDelete, wmState, wmChangeState, motifHints, utf8, netWmName, netWmIcon,
        netWmPid, netWmState, netStateSkipTaskbar, netStateSkipPager, netStateHidden, netWorkArea, netMoveResize, netWmUserTime,
        netWmWindowType, netTypeTooltip, netTypeNormal, netActiveWindow, netSupported,
        netSupportingWmCheck;
};

// What a pointer grab for the capture reports.
constexpr unsigned kGrabEvents = ButtonPressMask | ButtonReleaseMask | PointerMotionMask;

struct Connection {
    ::Display* dpy = nullptr;
    int screen = 0;
    Window root = 0;
    // The visual top-level windows are made with: a 32-bit one with alpha where the server
    // has it (a compositor then shows the desktop through the cut-outs), else the default.
    Visual* visual = nullptr;
    int depth = 0;
    Colormap colormap = 0; // the visual's own; 0 for the default visual
    bool alpha = false;
    GC gc = nullptr;
    int scale = 1;
    bool shm = false;
    bool shape = false;
    Atoms atoms{};
    std::string host; // WM_CLIENT_MACHINE
    Cursor hidden = 0;
    // The cursor the application set, as the X cursor every window of ours shows.
    Cursor cursor = 0;
    // Cursors made from the cursor font, by shape.
    std::unordered_map<unsigned, Cursor> fontCursors;
    std::unordered_map<HWND, std::unique_ptr<XWin>> byHandle;
    std::unordered_map<Window, XWin*> byId;
    std::unordered_map<Window, XWin*> byFrame;
    // Time base of Now(): the monotonic clock when the backend opened.
    std::uint64_t startMs = 0;
    HWND grab = nullptr;
    // Where the pointer was last handed to the core, skin pixels (once known).
    POINT pointer{};
    bool pointerKnown = false;
    // Where and when the left button last went down, device pixels of the root window.
    int pressX = 0, pressY = 0;
    Time pressTime = CurrentTime;
    // The window whose move or size the window manager has, until the button comes up.
    HWND drag = nullptr;
    // The keyboard focus: the window of ours the server last said has it (0: none), the
    // first serial after the library last asked for it (reports older than that are stale),
    // and the window whose activation the server reported while the core takes it in.
    Window focused = 0;
    unsigned long focusAsked = 0;
    HWND activating = nullptr;
    // The window activated before the server mapped it: it is given the focus once it is.
    HWND focusWaits = nullptr;
};

Connection& X();
// The code of the last X error since it was cleared; requests that may fail harmlessly are
// checked this way instead of ending the program.
int& LastError();
XWin* Find(HWND hwnd);
XWin* FindById(Window id);
// The window a window manager's frame holds.
XWin* FindByFrame(Window frame);
// Follows the window's frame after a reparent: the outermost window below the root holding it
// (none when the parent is the root).
void Frame(XWin& w, Window parent);
// A window property of 32-bit items, or nothing.
std::vector<unsigned long> Property(Window window, Atom name, Atom type, long most);
// A window manager runs on the screen (it redirects the root window's children).
bool WindowManagerRunning();
// A window manager that follows the desktop conventions runs and lists feature among those it
// supports (_NET_SUPPORTED).
bool WindowManagerOffers(Atom feature);
// A window manager runs that keeps minimised windows to be restored (some, such as weston's,
// ignore the request and would leave the window on the screen).
bool WindowManagerMinimizes();
// The connection broke: says so and ends the program (nothing can be shown any more).
[[noreturn]] void ConnectionLost();

// The presentation scale the desktop asks for (x11_scale.cpp): VENEER_SCALE, else GDK_SCALE,
// else Xft.dpi of the server's resources; a value that cannot be read is reported and
// skipped.
int DesktopScale(::Display* dpy);

// Window lifecycle and properties (x11_windows.cpp).
void WindowCreated(HWND hwnd);
void WindowDestroyed(HWND hwnd);
void WindowMoved(HWND hwnd, const RECT& rect);
void WindowShown(HWND hwnd, bool shown);
void WindowMinimized(HWND hwnd);
void WindowRestacked(HWND hwnd);
void ShapeChanged(HWND hwnd);
void TitleChanged(HWND hwnd, const char* title);
void IconChanged(HWND hwnd);
void Activated(HWND hwnd);
void CaptureChanged(HWND hwnd);
void CursorChanged(HCURSOR cursor);
void DestroyEveryWindow();
// Another client destroyed the window: it is forgotten on the server's side.
void Gone(XWin& w);

// Pictures (x11_present.cpp).
void Present(HWND hwnd, const RECT& damaged);
// Shows the part of the window inside rect again after an exposure.
void Reshow(XWin& w, const RECT& rect);
// Lets go of the window's image.
void FreeImage(Image& img);
// The window's shape changed: the next picture is the whole window.
void Reshaped(XWin& w);

// Events (x11_input.cpp).
bool WaitInput(DWORD timeoutMs);
void PollInput();
bool CursorPos(POINT* at);
// Hands the pointer at (rootX, rootY) (device pixels) to the core, unless it is there already.
void Pointer(int rootX, int rootY);

// The window manager's moves and sizes (x11_movesize.cpp).
bool BeginMoveSize(HWND hwnd, WPARAM edge, SIZE minSize, SIZE maxSize);
void CancelMoveSize(HWND hwnd);
// An event or a look at the pointer showed the left button up (button state as X reports it)
// during a drag the window manager has: the drag ends and the core gets the release.
void DragEvent(unsigned state, int rootX, int rootY);
// Asks the server whether the button of a drag the window manager has is still down.
void CheckDrag();
// The window's size hints: where the library places it, its size limits, and the scale's
// steps.
void SetNormalHints(XWin& w);

// Cursors (x11_cursor.cpp): the X cursor showing an application's cursor (the hidden one for
// null), and the cursor-font shape of a cursor the window system hands out (the arrow's
// for any it does not know).
Cursor CursorFor(HCURSOR cursor);
unsigned CursorFontShape(HCURSOR cursor);
void FreeCursors();

} // namespace veneer::backend::x11
