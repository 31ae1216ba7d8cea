// The X11 backend's windows: one X window per top-level window, without decorations, shaped
// by the window's region, showing the core's picture of it.
//
// Pictures go to the server for the damaged rectangles only, through shared memory when the
// server offers it. At a presentation scale above 1 every skin pixel becomes a square of
// device pixels, and shapes are scaled the same way, so skins stay sharp.
#include <X11/Xatom.h>
#include <X11/extensions/shape.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "veneer/platform/backend/internal/backend.h"
#include "veneer/platform/backend/x11/internal/x11.h"
#include "veneer/platform/winsys/window.h"

namespace veneer::backend::x11 {
namespace {

void FreeImage(Image& img) {
    Connection& c = X();
    if (!img.image)
        return;
    if (img.shared) {
        XShmDetach(c.dpy, &img.shm);
        XSync(c.dpy, False);
        shmdt(img.shm.shmaddr);
        img.image->data = nullptr;
    }
    XDestroyImage(img.image);
    img = Image{};
}

// An image of w x h device pixels: shared memory when the server takes it, else ordinary.
void MakeImage(Image& img, int w, int h) {
    Connection& c = X();
    if (img.image && img.width == w && img.height == h)
        return;
    FreeImage(img);
    if (w <= 0 || h <= 0)
        return;
    if (c.shm) {
        img.image = XShmCreateImage(c.dpy, c.visual, c.depth, ZPixmap, nullptr, &img.shm, w, h);
        if (img.image) {
            img.shm.shmid = shmget(IPC_PRIVATE, static_cast<size_t>(img.image->bytes_per_line) * h,
                                   IPC_CREAT | 0600);
            img.shm.shmaddr = img.shm.shmid >= 0
                                  ? static_cast<char*>(shmat(img.shm.shmid, nullptr, 0))
                                  : reinterpret_cast<char*>(-1);
            if (img.shm.shmaddr != reinterpret_cast<char*>(-1)) {
                img.image->data = img.shm.shmaddr;
                img.shm.readOnly = False;
                LastError() = 0;
                XShmAttach(c.dpy, &img.shm);
                XSync(c.dpy, False);
                // Marked for removal at once: it goes when both sides have let go.
                shmctl(img.shm.shmid, IPC_RMID, nullptr);
                if (LastError() == 0) {
                    img.shared = true;
                    img.width = w;
                    img.height = h;
                    return;
                }
                shmdt(img.shm.shmaddr);
            } else if (img.shm.shmid >= 0) {
                shmctl(img.shm.shmid, IPC_RMID, nullptr);
            }
            img.image->data = nullptr;
            XDestroyImage(img.image);
            img.image = nullptr;
        }
        // A server that cannot share memory with us (a remote one) never will.
        c.shm = false;
    }
    img.image = XCreateImage(c.dpy, c.visual, c.depth, ZPixmap, 0, nullptr, w, h, 32, 0);
    if (!img.image)
        return;
    img.image->data =
        static_cast<char*>(std::calloc(static_cast<size_t>(img.image->bytes_per_line), h));
    if (!img.image->data) {
        XDestroyImage(img.image);
        img.image = nullptr;
        return;
    }
    img.width = w;
    img.height = h;
}

int Shift(unsigned long mask) {
    int s = 0;
    while (mask && !(mask & 1)) {
        mask >>= 1;
        ++s;
    }
    return s;
}

// 0x00RRGGBB as the visual stores it.
struct PixelFormat {
    int r, g, b;
    bool direct;
};

PixelFormat FormatOf(const Visual* v) {
    PixelFormat f{Shift(v->red_mask), Shift(v->green_mask), Shift(v->blue_mask), false};
    f.direct = f.r == 16 && f.g == 8 && f.b == 0;
    return f;
}

void Apply(XWin& w) {
    Connection& c = X();
    const int s = c.scale;
    w.configured = NextRequest(c.dpy);
    w.server = w.rect;
    XMoveResizeWindow(c.dpy, w.id, w.rect.left * s, w.rect.top * s,
                      std::max<int>(1, (w.rect.right - w.rect.left) * s),
                      std::max<int>(1, (w.rect.bottom - w.rect.top) * s));
}

// Asks the window manager for a window without decorations, placed where the library says.
void Decorate(XWin& w, const char* title) {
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
    Atom type = w.tool ? c.atoms.netTypeTooltip : c.atoms.netTypeNormal;
    XChangeProperty(c.dpy, w.id, c.atoms.netWmWindowType, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&type), 1);
    TitleChanged(w.hwnd, title);
}

} // namespace

void SetNormalHints(XWin& w) {
    Connection& c = X();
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
    w->rect = w->server = info.rect;
    w->tool = (GetWindowLongA(hwnd, GWL_EXSTYLE) & WS_EX_TOOLWINDOW) != 0;
    XSetWindowAttributes a{};
    a.background_pixmap = None;
    a.override_redirect = w->tool ? True : False;
    a.event_mask = ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask |
                   KeyPressMask | KeyReleaseMask | StructureNotifyMask | FocusChangeMask |
                   EnterWindowMask | LeaveWindowMask;
    a.cursor = c.cursor; // a hidden cursor stays hidden over new windows
    const int s = c.scale;
    w->id = XCreateWindow(c.dpy, c.root, info.rect.left * s, info.rect.top * s,
                          std::max<int>(1, (info.rect.right - info.rect.left) * s),
                          std::max<int>(1, (info.rect.bottom - info.rect.top) * s), 0, c.depth,
                          InputOutput, c.visual,
                          CWBackPixmap | CWOverrideRedirect | CWEventMask | CWCursor, &a);
    char title[256] = {};
    GetWindowTextA(hwnd, title, sizeof title);
    XWin& ref = *w;
    c.byId[w->id] = w.get();
    c.byHandle[hwnd] = std::move(w);
    Decorate(ref, title);
    ShapeChanged(hwnd);
    if (info.visible)
        WindowShown(hwnd, true);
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
    FreeImage(w->image);
    XDestroyWindow(c.dpy, w->id);
    XFlush(c.dpy);
    c.byId.erase(w->id);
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
    if (!w || w->mapped == shown)
        return;
    w->mapped = shown;
    if (shown) {
        // A window manager may have moved it while hidden; the library's place stands.
        Apply(*w);
        XMapRaised(c.dpy, w->id);
        const RECT whole{0, 0, w->rect.right - w->rect.left, w->rect.bottom - w->rect.top};
        Present(hwnd, whole);
    } else {
        XUnmapWindow(c.dpy, w->id);
        c.pointerKnown = false;
    }
    XFlush(c.dpy);
}

void WindowRestacked(HWND) {
    Connection& c = X();
    // The core's whole order, top first, as XRestackWindows takes it.
    std::vector<Window> order;
    const std::vector<HWND> bottomUp = TopLevelWindows();
    for (auto it = bottomUp.rbegin(); it != bottomUp.rend(); ++it)
        if (XWin* w = Find(*it); w && w->mapped)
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
    if (!w || !c.shape || !DescribeTopLevel(hwnd, &info))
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
    if (!w)
        return;
    const char* text = title ? title : "";
    XChangeProperty(c.dpy, w->id, c.atoms.netWmName, c.atoms.utf8, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(text),
                    static_cast<int>(std::strlen(text)));
    XStoreName(c.dpy, w->id, text);
}

namespace {

const PixelFormat& Format() {
    static const PixelFormat format = FormatOf(X().visual);
    return format;
}

// The completion event of the last put, read with the other events, usually says the server
// is done with the shared memory; only when it has not come yet is a round trip paid.
void WaitForServer(Image& image) {
    Connection& c = X();
    if (image.shared && image.putSerial && LastKnownRequestProcessed(c.dpy) < image.putSerial)
        XSync(c.dpy, False);
}

// Sends the image's part inside rect (device pixels, within the image) to the window.
void Send(XWin& w, int left, int top, int right, int bottom) {
    Connection& c = X();
    XImage* img = w.image.image;
    const auto width = static_cast<unsigned>(right - left);
    const auto height = static_cast<unsigned>(bottom - top);
    if (w.image.shared) {
        w.image.putSerial = NextRequest(c.dpy);
        XShmPutImage(c.dpy, w.id, c.gc, img, left, top, left, top, width, height, True);
    } else {
        XPutImage(c.dpy, w.id, c.gc, img, left, top, left, top, width, height);
    }
    // Not flushed here: the request leaves with the next flush, when the window system waits
    // for input (WaitInput flushes first) or anything waits for the server, as a toolkit's
    // drawing does. A paint that presents several rectangles then reaches the server in one
    // write, and one asking at once when the server has its pixels pays one round trip, not a
    // write and then the trip.
}

// rect cut to a width x height picture; false when nothing is left.
bool Clip(const RECT& rect, int width, int height, RECT* out) {
    *out = RECT{std::max<LONG>(0, rect.left), std::max<LONG>(0, rect.top),
                std::min<LONG>(width, rect.right), std::min<LONG>(height, rect.bottom)};
    return out->right > out->left && out->bottom > out->top;
}

} // namespace

void Present(HWND hwnd, const RECT& damaged) {
    XWin* w = Find(hwnd);
    if (!w || !w->mapped)
        return;
    if (X().scale == 1 && Format().direct) {
        // The window is composed straight into the image the server reads: one copy of the
        // damaged pixels fewer than through the picture. A new image takes the whole window.
        const int width = w->rect.right - w->rect.left, height = w->rect.bottom - w->rect.top;
        MakeImage(w->image, width, height);
        if (XImage* img = w->image.image) {
            WaitForServer(w->image);
            const RECT all{0, 0, width, height};
            RECT area;
            if (Clip(w->image.composed ? damaged : all, width, height, &area) &&
                ComposeWindowInto(hwnd, reinterpret_cast<std::uint32_t*>(img->data),
                                  static_cast<std::size_t>(img->bytes_per_line) / 4, width, height,
                                  &area)) {
                w->image.composed = true;
                Send(*w, area.left, area.top, area.right, area.bottom);
                return;
            }
        }
    }
    ComposeWindow(hwnd, w->picture, &damaged);
    Put(*w, damaged);
}

void Reshow(XWin& w, const RECT& rect) {
    RECT area;
    if (w.image.composed && w.image.image) {
        if (Clip(rect, w.image.width, w.image.height, &area))
            Send(w, area.left, area.top, area.right, area.bottom);
    } else if (w.picture.width == 0) {
        Present(w.hwnd, rect);
    } else {
        Put(w, rect);
    }
}

void Put(XWin& w, const RECT& rect) {
    Connection& c = X();
    const int s = c.scale;
    const int pw = w.picture.width, ph = w.picture.height;
    RECT area;
    if (!Clip(rect, pw, ph, &area))
        return;
    const int left = area.left, top = area.top, right = area.right, bottom = area.bottom;
    MakeImage(w.image, pw * s, ph * s);
    if (!w.image.image)
        return;
    XImage* img = w.image.image;
    WaitForServer(w.image);
    // Only the rectangle comes from the picture now; the rest is no longer known to match.
    w.image.composed = false;
    const PixelFormat& format = Format();
    for (int y = top; y < bottom; ++y) {
        const std::uint32_t* src = w.picture.Row(y);
        for (int dy = 0; dy < s; ++dy) {
            auto* dst = reinterpret_cast<std::uint32_t*>(
                img->data + static_cast<size_t>(y * s + dy) * img->bytes_per_line);
            // On a direct visual at scale 1 the picture's pixels are the image's: one copy.
            if (format.direct && s == 1) {
                std::memcpy(dst + left, src + left, static_cast<size_t>(right - left) * 4);
                continue;
            }
            for (int x = left; x < right; ++x) {
                std::uint32_t p = src[x];
                if (!format.direct)
                    p = ((p >> 16 & 0xFF) << format.r) | ((p >> 8 & 0xFF) << format.g) |
                        ((p & 0xFF) << format.b);
                for (int dx = 0; dx < s; ++dx)
                    dst[x * s + dx] = p;
            }
        }
    }
    Send(w, left * s, top * s, right * s, bottom * s);
}

void Activated(HWND hwnd) {
    Connection& c = X();
    XWin* w = Find(hwnd);
    if (!w || !w->mapped || w->tool)
        return;
    // Refused while a window manager has not mapped the window yet; focus then follows
    // the window manager's own choice.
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
    if (w && w->mapped && !c.drag) {
        XGrabPointer(c.dpy, w->id, False, kGrabEvents, GrabModeAsync, GrabModeAsync, None, None,
                     CurrentTime);
        c.grab = hwnd;
    }
    XFlush(c.dpy);
}

} // namespace veneer::backend::x11
