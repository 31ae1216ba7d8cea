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

#include "veneer/platform/base/types.h"
#include "veneer/platform/gdi/surface.h"

namespace veneer::x11 {

// An image the size of a window's device pixels, in shared memory when the server offers it.
struct Image {
    XImage* image = nullptr;
    XShmSegmentInfo shm{};
    bool shared = false;
    int width = 0;
    int height = 0;
};

struct XWin {
    Window id = 0;
    HWND hwnd = nullptr;
    bool mapped = false;
    bool tool = false;   // override-redirect: tooltips and other tool windows
    bool framed = false; // reparented into a window manager's frame
    RECT rect{};         // skin pixels, screen coordinates, as last told to the server
    Surface picture;     // the window as composed, skin pixels
    Image image;         // device pixels
};

struct Atoms {
    Atom wmProtocols, wmDelete, motifHints, netWmName, utf8, netWorkArea, netMoveResize,
        netWmWindowType, netTypeTooltip, netTypeNormal, netActiveWindow;
};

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
    Cursor arrow = 0, hidden = 0;
    std::unordered_map<HWND, std::unique_ptr<XWin>> byHandle;
    std::unordered_map<Window, XWin*> byId;
    // Time base of Now(): the monotonic clock when the backend opened.
    std::uint64_t startMs = 0;
    HWND grab = nullptr;
    // Where the server last put the pointer, skin pixels.
    POINT pointer{};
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

// Events (x11_input.cpp).
bool WaitInput(DWORD timeoutMs);
void PollInput();
bool CursorPos(POINT* at);

} // namespace veneer::x11
