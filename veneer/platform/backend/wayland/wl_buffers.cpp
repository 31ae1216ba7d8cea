// The Wayland backend's pictures: each window has two wl_shm ARGB8888 buffers, opaque inside
// the window's region and transparent outside it. A buffer the compositor holds is never
// written; the next picture goes into the other one once the compositor released it, and
// commits are paced by frame callbacks, so a burst of paints becomes one commit a frame.
//
// The buffer drawn into starts from the newer one: what was drawn since it was last drawn
// itself is copied from there, and only the new damage is composed and sent as damage.
// Pixels outside the region are never written after a buffer is cleared, which a shape
// change does, so they stay transparent. At one device pixel per skin pixel the window is
// composed straight into the buffer; at other scales into its picture, and each device pixel
// takes the skin pixel it falls on (no blending, so the skin stays sharp at 1.5 too).
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <algorithm>
#include <cstring>
#include <limits>

#include "veneer/platform/backend/internal/backend.h"
#include "veneer/platform/backend/wayland/internal/wayland.h"

namespace veneer::backend::wl {
namespace {

constexpr std::uint32_t kOpaque = 0xFF000000u;
// More damage rectangles than this are drawn as the one rectangle around them.
constexpr std::size_t kMostRects = 16;

LONG Width(const RECT& r) {
    return r.right - r.left;
}
LONG Height(const RECT& r) {
    return r.bottom - r.top;
}

void AddRect(std::vector<RECT>& list, const RECT& r) {
    if (IsRectEmpty(&r))
        return;
    for (RECT& have : list) {
        RECT both;
        UnionRect(&both, &have, &r);
        if (EqualRect(&both, &have))
            return;
        if (EqualRect(&both, &r)) {
            have = r;
            return;
        }
    }
    if (list.size() < kMostRects) {
        list.push_back(r);
        return;
    }
    RECT all = list[0];
    for (const RECT& have : list)
        UnionRect(&all, &all, &have);
    UnionRect(&all, &all, &r);
    list.assign(1, all);
}

void Released(void* data, wl_buffer*) {
    auto* b = static_cast<Buffer*>(data);
    b->busy = false;
    WlWin* w = b->window;
    if (b->retired) {
        auto& retired = w->retired;
        auto it = std::find_if(retired.begin(), retired.end(),
                               [b](const auto& r) { return r.get() == b; });
        if (it != retired.end()) {
            wl_buffer_destroy(b->buffer);
            munmap(b->pixels, b->bytes);
            retired.erase(it);
        }
        return;
    }
    // A picture may have been waiting for a free buffer.
    Draw(*w);
}
const wl_buffer_listener kBufferListener = {Released};

void FrameDone(void* data, wl_callback* callback, uint32_t) {
    auto* w = static_cast<WlWin*>(data);
    wl_callback_destroy(callback);
    if (w->frame == callback)
        w->frame = nullptr;
    Draw(*w);
}
const wl_callback_listener kFrameListener = {FrameDone};

void Free(Buffer& b) {
    if (b.buffer)
        wl_buffer_destroy(b.buffer);
    if (b.pixels)
        munmap(b.pixels, b.bytes);
    WlWin* w = b.window;
    b = Buffer{};
    b.window = w;
}

// A buffer of width x height device pixels in shared memory of its own, cleared.
bool Allocate(Buffer& b, int width, int height) {
    const std::uint64_t stride = static_cast<std::uint64_t>(width) * 4;
    const std::uint64_t bytes = stride * static_cast<std::uint64_t>(height);
    if (width <= 0 || height <= 0 || bytes > static_cast<std::uint64_t>(
                                                 std::numeric_limits<std::int32_t>::max()))
        return false;
    const int fd = memfd_create("veneer-window", MFD_CLOEXEC);
    if (fd < 0)
        return false;
    if (ftruncate(fd, static_cast<off_t>(bytes)) != 0) {
        close(fd);
        return false;
    }
    void* memory = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (memory == MAP_FAILED) {
        close(fd);
        return false;
    }
    wl_shm_pool* pool = wl_shm_create_pool(C().shm, fd, static_cast<int32_t>(bytes));
    b.buffer = wl_shm_pool_create_buffer(pool, 0, width, height, static_cast<int32_t>(stride),
                                         WL_SHM_FORMAT_ARGB8888);
    wl_shm_pool_destroy(pool);
    close(fd);
    wl_buffer_add_listener(b.buffer, &kBufferListener, &b);
    b.pixels = static_cast<std::uint32_t*>(memory);
    b.bytes = bytes;
    b.width = width;
    b.height = height;
    b.busy = false;
    b.whole = true;
    b.stale.clear();
    return true;
}

// The device columns (or rows) of a picture length skin pixels long: the skin pixel each
// shows, by its centre, and where each skin pixel starts.
void Sampling(int length, std::vector<int>& sample, std::vector<int>& start) {
    const int device = ToDevice(length);
    const long long scale = C().device;
    sample.resize(static_cast<std::size_t>(device));
    start.assign(static_cast<std::size_t>(length) + 1, device);
    for (int d = device - 1; d >= 0; --d) {
        const long long s = (2LL * d + 1) * kScaleUnit / (2 * scale);
        const int skin = static_cast<int>(std::min<long long>(s, length - 1));
        sample[d] = skin;
        start[skin] = d;
    }
    // A skin pixel no device pixel falls on (below one device pixel a skin pixel) starts where
    // the next one does.
    for (int s = length - 1; s >= 0; --s)
        start[s] = std::min(start[s], start[s + 1]);
}

// The device rectangle a skin rectangle covers.
RECT DeviceRect(const WlWin& w, const RECT& r) {
    return RECT{w.startX[r.left], w.startY[r.top], w.startX[r.right], w.startY[r.bottom]};
}

// Rectangles of the window's region inside r (skin pixels).
template <typename F>
void ForInside(const WlWin& w, const RECT& r, F&& f) {
    if (w.shape.empty()) {
        f(r);
        return;
    }
    for (const RECT& s : w.shape) {
        RECT in;
        if (IntersectRect(&in, &s, &r))
            f(in);
    }
}

// Composes r (skin pixels) of the window into the buffer: opaque inside the region, the rest
// of r left as it is (transparent).
void Compose(WlWin& w, Buffer& b, const RECT& r) {
    const int width = Width(w.rect), height = Height(w.rect);
    if (C().device == kScaleUnit) {
        ComposeWindowInto(w.hwnd, b.pixels, static_cast<std::size_t>(b.width), width, height, &r);
        ForInside(w, r, [&](const RECT& in) {
            for (LONG y = in.top; y < in.bottom; ++y) {
                std::uint32_t* row = b.pixels + static_cast<std::size_t>(y) * b.width;
                for (LONG x = in.left; x < in.right; ++x)
                    row[x] |= kOpaque;
            }
        });
        return;
    }
    ComposeWindow(w.hwnd, w.picture, &r);
    if (w.picture.width != width || w.picture.height != height)
        return;
    ForInside(w, r, [&](const RECT& in) {
        const RECT d = DeviceRect(w, in);
        for (LONG y = d.top; y < d.bottom; ++y) {
            const std::uint32_t* src = w.picture.Row(w.sampleY[y]);
            std::uint32_t* row = b.pixels + static_cast<std::size_t>(y) * b.width;
            for (LONG x = d.left; x < d.right; ++x)
                row[x] = src[w.sampleX[x]] | kOpaque;
        }
    });
}

// Copies r (skin pixels) from one buffer of the window to the other.
void CopyRect(const WlWin& w, const Buffer& from, Buffer& to, const RECT& r) {
    const RECT d = DeviceRect(w, r);
    for (LONG y = d.top; y < d.bottom; ++y)
        std::memcpy(to.pixels + static_cast<std::size_t>(y) * to.width + d.left,
                    from.pixels + static_cast<std::size_t>(y) * from.width + d.left,
                    static_cast<std::size_t>(d.right - d.left) * 4);
}

bool Ready(const WlWin& w) {
    return !C().lost && w.surface && w.shown && !w.frame && (!w.toplevel || w.configured);
}

// The buffer to draw into now: the one that is not on the screen, when the compositor has let
// go of it; at the window's device size.
Buffer* Back(WlWin& w, int width, int height) {
    for (int i = 0; i < 2; ++i) {
        Buffer& b = w.buffers[i];
        if (i == w.front || b.busy)
            continue;
        if (b.buffer && (b.width != width || b.height != height))
            Free(b);
        if (!b.buffer && !Allocate(b, width, height))
            return nullptr;
        return &b;
    }
    return nullptr;
}

} // namespace

void RequestFrame(WlWin& w) {
    w.frame = wl_surface_frame(w.surface);
    wl_callback_add_listener(w.frame, &kFrameListener, &w);
}

void Invalidate(WlWin& w) {
    for (Buffer& b : w.buffers)
        b.whole = true;
    AddRect(w.damage, RECT{0, 0, Width(w.rect), Height(w.rect)});
}

void FreeBuffers(WlWin& w) {
    for (Buffer& b : w.buffers)
        Free(b);
    for (auto& r : w.retired) {
        wl_buffer_destroy(r->buffer);
        munmap(r->pixels, r->bytes);
    }
    w.retired.clear();
    w.front = -1;
}

void Present(HWND hwnd, const RECT& damaged) {
    WlWin* w = Find(hwnd);
    if (!w || C().lost)
        return;
    const RECT bounds{0, 0, Width(w->rect), Height(w->rect)};
    RECT r;
    if (!IntersectRect(&r, &damaged, &bounds))
        return;
    AddRect(w->damage, r);
    Draw(*w);
}

void Draw(WlWin& w) {
    if (!Ready(w) || w.damage.empty())
        return;
    const int width = Width(w.rect), height = Height(w.rect);
    const int dw = ToDevice(width), dh = ToDevice(height);
    if (width <= 0 || height <= 0 || dw <= 0 || dh <= 0)
        return;
    // A buffer of another size, still held, goes once the compositor lets go of it.
    for (Buffer& b : w.buffers)
        if (b.buffer && b.busy && (b.width != dw || b.height != dh)) {
            auto old = std::make_unique<Buffer>(b);
            old->retired = true;
            wl_buffer_set_user_data(old->buffer, old.get());
            w.retired.push_back(std::move(old));
            WlWin* window = b.window;
            b = Buffer{};
            b.window = window;
            if (w.front == &b - w.buffers)
                w.front = -1;
        }
    Buffer* b = Back(w, dw, dh);
    if (!b)
        return; // both held: the next release draws
    if (static_cast<int>(w.sampleX.size()) != dw || static_cast<int>(w.sampleY.size()) != dh ||
        static_cast<int>(w.startX.size()) != width + 1 ||
        static_cast<int>(w.startY.size()) != height + 1) {
        Sampling(width, w.sampleX, w.startX);
        Sampling(height, w.sampleY, w.startY);
    }
    const int index = static_cast<int>(b - w.buffers);
    Buffer* newer = w.front >= 0 ? &w.buffers[w.front] : nullptr;
    const RECT all{0, 0, width, height};
    std::vector<RECT> damage;
    damage.swap(w.damage);
    const bool whole = b->whole || !newer || newer->width != dw || newer->height != dh;
    if (whole) {
        std::memset(b->pixels, 0, b->bytes);
        Compose(w, *b, all);
    } else {
        for (const RECT& r : b->stale)
            CopyRect(w, *newer, *b, r);
        for (const RECT& r : damage)
            Compose(w, *b, r);
    }
    b->whole = false;
    b->stale.clear();
    Buffer& other = w.buffers[1 - index];
    if (whole)
        other.stale.assign(1, all);
    else
        for (const RECT& r : damage)
            AddRect(other.stale, r);
    wl_surface_attach(w.surface, b->buffer, 0, 0);
    if (whole) {
        wl_surface_damage_buffer(w.surface, 0, 0, dw, dh);
    } else {
        for (const RECT& r : damage) {
            const RECT d = DeviceRect(w, r);
            wl_surface_damage_buffer(w.surface, d.left, d.top, d.right - d.left, d.bottom - d.top);
        }
    }
    RequestFrame(w);
    wl_surface_commit(w.surface);
    b->busy = true;
    w.front = index;
    Flush();
}

} // namespace veneer::backend::wl
