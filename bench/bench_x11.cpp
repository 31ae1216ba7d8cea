// Presentation on X11, under an Xvfb the benchmark starts itself: the time from a damaged
// rectangle of the bench skin's frame to the server having it (library: the backend's Present
// of the rectangle, which composes the window's part and copies it into the shared image,
// XShmPutImage, an XSync round trip, and the events the server sent back read as the event
// loop reads them), against the least any present does: the same
// rectangle's pixels written into the shared image (one copy of each row, from a picture of
// the window held apart) and put with XShmPutImage, with the same round trip. with_paint adds
// the frame's own repaint of the rectangle before it (InvalidateRect + UpdateWindow). Without
// Xvfb or MIT-SHM the group is skipped and the reason printed.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "bench/bench_images.h"
#include "bench/bench_scene.h"
#include "bench/bench_skin.h"
#include "tests/x11/xserver.h"
#include "veneer/platform/backend/internal/backend.h"
#include "veneer/platform/backend/internal/entry.h"
#include "veneer/platform/backend/x11/internal/x11.h"

namespace {

using namespace bench;

void Skipped(const std::string& why) {
    std::string line = "present_x11: skipped: ";
    line += why;
    Note(line.c_str());
}

// The server, started on first use; empty with the reason when it cannot be.
bool Server(std::string& why) {
    static veneer::test::XServer server;
    static int state = 0; // 0 not tried, 1 running, -1 failed
    static std::string failure;
    if (!state) {
        state = server.Start(2048, 1200) ? 1 : -1;
        failure = server.Why();
        if (state > 0) {
            setenv("DISPLAY", server.Display().c_str(), 1);
            // One skin pixel per device pixel, so both sides put the same bytes.
            unsetenv("VENEER_SCALE");
            std::atexit([] {
                DropScene();
                veneer::backend::SelectBackendByName("headless");
                server.Stop();
            });
        } else {
            Skipped(failure);
        }
    }
    why = failure;
    return state > 0;
}

RECT Damage(int size) {
    if (!size)
        return RECT{0, 0, kSkinW, kSkinH};
    // Over the first button and the background around it.
    return RECT{kButtonX, kButtonY, kButtonX + size, kButtonY + size};
}

// The scene on X11 with its shared image ready; null after skipping the benchmark.
Scene* X11Scene(benchmark::State& state) {
    std::string why;
    if (!Server(why)) {
        state.SkipWithError(("skipped: " + why).c_str());
        return nullptr;
    }
    Scene* scene = GetScene(true, why);
    if (!scene) {
        Skipped(why);
        state.SkipWithError(("skipped: " + why).c_str());
        return nullptr;
    }
    scene->frame->InvalidateRect(nullptr, FALSE);
    scene->frame->UpdateWindow();
    XSync(veneer::backend::x11::X().dpy, False);
    const veneer::backend::x11::XWin* w = veneer::backend::x11::Find(scene->Window());
    if (!w || !w->mapped || !w->image.image || !w->image.shared) {
        const std::string reason = "the X server offers no shared-memory image for the window";
        Skipped(reason);
        state.SkipWithError(("skipped: " + reason).c_str());
        return nullptr;
    }
    return scene;
}

void Present(benchmark::State& state, int size, bool paint) {
    Scene* scene = X11Scene(state);
    if (!scene)
        return;
    const RECT r = Damage(size);
    Display* dpy = veneer::backend::x11::X().dpy;
    const auto present = veneer::backend::CurrentBackend().Present;
    const auto poll = veneer::backend::CurrentBackend().PollInput;
    for (auto _ : state) {
        if (paint) {
            scene->frame->InvalidateRect(&r, FALSE);
            scene->frame->UpdateWindow();
        } else {
            present(scene->Window(), r);
        }
        XSync(dpy, False);
        // The put's completion event, read as the event loop reads it: left queued, every
        // round's would pile up in Xlib's queue, which no application lets happen.
        if (poll)
            poll();
    }
    state.SetBytesProcessed(state.iterations() * AreaBytes(r.right - r.left, r.bottom - r.top, 32));
}

void WriteAndPut(benchmark::State& state, int size) {
    Scene* scene = X11Scene(state);
    if (!scene)
        return;
    const RECT r = Damage(size);
    veneer::backend::x11::Connection& c = veneer::backend::x11::X();
    const veneer::backend::x11::XWin* w = veneer::backend::x11::Find(scene->Window());
    // The window's pixels, as the window system holds them.
    veneer::Surface picture;
    veneer::backend::ComposeWindow(scene->Window(), picture);
    XImage* img = w->image.image;
    const auto width = static_cast<std::size_t>(r.right - r.left);
    for (auto _ : state) {
        for (LONG y = r.top; y < r.bottom; ++y)
            std::memcpy(img->data + static_cast<std::size_t>(y) * img->bytes_per_line +
                            4 * static_cast<std::size_t>(r.left),
                        picture.Row(y) + r.left, 4 * width);
        XShmPutImage(c.dpy, w->id, c.gc, img, r.left, r.top, r.left, r.top,
                     static_cast<unsigned>(width), static_cast<unsigned>(r.bottom - r.top), False);
        XSync(c.dpy, False);
    }
    state.SetBytesProcessed(state.iterations() * AreaBytes(r.right - r.left, r.bottom - r.top, 32));
}

int Register() {
    for (int size : {32, 256, 0}) {
        const std::string group =
            "present_x11_" +
            (size ? std::to_string(size) + "x" + std::to_string(size) : std::string("1920x1080"));
        benchmark::RegisterBenchmark((group + "/library").c_str(), Present, size, false);
        benchmark::RegisterBenchmark((group + "/with_paint").c_str(), Present, size, true);
        benchmark::RegisterBenchmark((group + "/xshmputimage").c_str(), WriteAndPut, size);
    }
    return 0;
}

const int registered = Register();

} // namespace
