// The X11 backend's pictures: the core's picture of a window goes to the server for the
// damaged rectangles only, through shared memory when the server offers it. At a
// presentation scale above 1 every skin pixel becomes a square of device pixels, so skins
// stay sharp.
//
// On a visual with alpha every pixel inside the window's region is opaque and every one
// outside it clear: a compositor that draws the window's whole rectangle (XWayland hands it
// its compositor so) then shows the desktop through the cut-outs, while the shape still
// keeps input and servers without compositing to the region.
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "veneer/platform/backend/internal/entry.h"
#include "veneer/platform/backend/x11/internal/x11.h"

namespace veneer::backend::x11 {
namespace {

constexpr std::uint32_t kOpaque = 0xFF000000u;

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
    img.image = XCreateImage(c.dpy, c.visual, static_cast<unsigned>(c.depth), ZPixmap, 0, nullptr,
                             static_cast<unsigned>(w), static_cast<unsigned>(h), 32, 0);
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

// The image's alpha inside area (window skin pixels): opaque in the window's region, clear
// outside it. Only pixels of the region are written anew by a composition, so the clear
// part needs writing only when every pixel of the area was (clear set).
void Opacity(XWin& w, const RECT& area, bool clear) {
    Connection& c = X();
    XImage* img = w.image.image;
    if (!c.alpha || !img)
        return;
    const int s = c.scale;
    const auto row = [&](LONG y) {
        return reinterpret_cast<std::uint32_t*>(img->data +
                                                static_cast<size_t>(y) * img->bytes_per_line);
    };
    if (clear)
        for (LONG y = area.top * s; y < area.bottom * s; ++y) {
            std::uint32_t* p = row(y);
            for (LONG x = area.left * s; x < area.right * s; ++x)
                p[x] &= ~kOpaque;
        }
    const RECT whole{0, 0, w.rect.right - w.rect.left, w.rect.bottom - w.rect.top};
    const auto fill = [&](const RECT& r) {
        RECT in;
        if (!IntersectRect(&in, &r, &area))
            return;
        for (LONG y = in.top * s; y < in.bottom * s; ++y) {
            std::uint32_t* p = row(y);
            for (LONG x = in.left * s; x < in.right * s; ++x)
                p[x] |= kOpaque;
        }
    };
    if (w.shape.empty())
        fill(whole);
    for (const RECT& r : w.shape)
        fill(r);
}

// Puts the part of the window's picture inside rect (window skin pixels) on the screen.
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
    Opacity(w, area, true);
    Send(w, left * s, top * s, right * s, bottom * s);
}

} // namespace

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

void Reshaped(XWin& w) {
    Connection& c = X();
    const int s = c.scale;
    const int width = w.rect.right - w.rect.left, height = w.rect.bottom - w.rect.top;
    if (!c.alpha)
        return; // the shape alone says what shows
    if (!w.image.image || w.image.width != width * s || w.image.height != height * s) {
        // A new image comes with the next picture, which then covers the whole window.
        w.image.composed = false;
        return;
    }
    // The picture stands; only what of it shows changed.
    WaitForServer(w.image);
    Opacity(w, RECT{0, 0, width, height}, true);
    if (w.mapped && w.id)
        Send(w, 0, 0, width * s, height * s);
}

void Present(HWND hwnd, const RECT& damaged) {
    XWin* w = Find(hwnd);
    if (!w || !w->mapped || !w->id)
        return;
    if (X().scale == 1 && Format().direct) {
        // The window is composed straight into the image the server reads: one copy of the
        // damaged pixels fewer than through the picture. A new image takes the whole window.
        const int width = w->rect.right - w->rect.left, height = w->rect.bottom - w->rect.top;
        MakeImage(w->image, width, height);
        if (XImage* img = w->image.image) {
            WaitForServer(w->image);
            const bool whole = !w->image.composed;
            const RECT all{0, 0, width, height};
            RECT area;
            if (Clip(whole ? all : damaged, width, height, &area) &&
                ComposeWindowInto(hwnd, reinterpret_cast<std::uint32_t*>(img->data),
                                  static_cast<std::size_t>(img->bytes_per_line) / 4, width, height,
                                  &area)) {
                w->image.composed = true;
                Opacity(*w, area, whole);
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

} // namespace veneer::backend::x11
