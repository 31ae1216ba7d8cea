// The X11 backend's shared state. Each top-level window of the core is one X window; the
// core's surfaces are the picture, and this backend only carries them to the server and
// carries the server's events back as input.
#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>

#include <cstdint>
#include <memory>
#include <unordered_map>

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
    Window id = 0;
    HWND hwnd = nullptr;
    bool mapped = false;
    bool tool = false;   // override-redirect: tooltips and other tool windows
    bool framed = false; // reparented into a window manager's frame
    RECT rect{};         // skin pixels, screen coordinates, as the core has it
    RECT server{};       // the same, as last told to the server or reported by it
    // The first request serial after the last place or size asked of the server: reports
    // made before it tell of a place the window is leaving.
    unsigned long configured = 0;
    // The limits a size handed to the window manager keeps (skin pixels; 0: none).
    SIZE minSize{}, maxSize{};
    Surface picture; // the window as composed, skin pixels
    Image image;     // device pixels
};

struct Atoms {
    Atom wmProtocols, wmDelete, motifHints, netWmName, utf8, netWorkArea, netMoveResize,
        netWmWindowType, netTypeTooltip, netTypeNormal, netActiveWindow, netSupported,
        netSupportingWmCheck;
};

// What a pointer grab for the capture reports.
constexpr unsigned kGrabEvents = ButtonPressMask | ButtonReleaseMask | PointerMotionMask;

struct Connection {
    ::Display* dpy = nullptr;
    int screen = 0;
    Window root = 0;
    Visual* visual = nullptr;
    int depth = 0;
    GC gc = nullptr;
    int scale = 1;
    bool shm = false;
    bool shape = false;
    Atoms atoms{};
    Cursor hidden = 0;
    // The cursor the application set, as the X cursor every window of ours shows.
    Cursor cursor = 0;
    // Cursors made from the cursor font, by shape.
    std::unordered_map<unsigned, Cursor> fontCursors;
    std::unordered_map<HWND, std::unique_ptr<XWin>> byHandle;
    std::unordered_map<Window, XWin*> byId;
    // Time base of Now(): the monotonic clock when the backend opened.
    std::uint64_t startMs = 0;
    HWND grab = nullptr;
    // Where the pointer was last handed to the core, skin pixels (once known).
    POINT pointer{};
    bool pointerKnown = false;
    // Where the left button last went down, device pixels of the root window.
    int pressX = 0, pressY = 0;
    // The window whose move or size the window manager has, until the button comes up.
    HWND drag = nullptr;
};

Connection& X();
// The code of the last X error since it was cleared; requests that may fail harmlessly are
// checked this way instead of ending the program.
int& LastError();
XWin* Find(HWND hwnd);
XWin* FindById(Window id);

// Window lifecycle and presentation (x11_windows.cpp).
void WindowCreated(HWND hwnd);
void WindowDestroyed(HWND hwnd);
void WindowMoved(HWND hwnd, const RECT& rect);
void WindowShown(HWND hwnd, bool shown);
void WindowRestacked(HWND hwnd);
void ShapeChanged(HWND hwnd);
void TitleChanged(HWND hwnd, const char* title);
void Present(HWND hwnd, const RECT& damaged);
void Activated(HWND hwnd);
void CaptureChanged(HWND hwnd);
void CursorChanged(HCURSOR cursor);
void DestroyEveryWindow();
// Puts the part of the window's picture inside rect (window skin pixels) on the screen.
void Put(XWin& w, const RECT& rect);
// Shows the part of the window inside rect again after an exposure.
void Reshow(XWin& w, const RECT& rect);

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
// during a drag the window manager has: the drag ends and the core gets the release. A
// release delivered to the window itself (released) means the window manager never had the
// button, and is told to stop.
void DragEvent(unsigned state, bool released, int rootX, int rootY);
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
