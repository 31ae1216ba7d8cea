// Presentation on Wayland, under a headless weston the benchmark starts itself: the time from
// a damaged rectangle of the bench skin's frame (InvalidateRect and the frame's own repaint of
// it) to the compositor's release of the buffer that picture went up in, against a bare client
// of the same compositor that copies the same rectangle into a wl_shm buffer of the same size,
// commits it with the same damage and waits for the same release. Both keep two buffers and
// write only one the compositor has released. The compositor renders with GL (Mesa's software
// rasteriser does, without a GPU): its pixman renderer reads a wl_shm buffer in place for as
// long as it is shown, releasing it only when the next one comes, while GL copies it and lets
// go once it has. Both sides wait for that, so the figure is bounded below by the compositor's
// frame; the processor time beside it is each side's own work. Without weston the group is
// skipped and the reason printed.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <wayland-client.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include "bench/bench_images.h"
#include "bench/bench_scene.h"
#include "bench/bench_skin.h"
#include "veneer/platform/backend/internal/backend.h"
#include "veneer/platform/backend/wayland/internal/wayland.h"
#include "xdg-shell-client.h"

namespace {

using namespace bench;

constexpr int kWaitMs = 2000;

void Skipped(const std::string& why) {
    Note(("present_wayland: skipped: " + why).c_str());
}

bool Answers(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const bool ok = fd >= 0 &&
                    connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    if (fd >= 0)
        close(fd);
    return ok;
}

// A headless weston of the benchmark's own (GL renderer, no panel, no idle lock), on a socket
// in a runtime directory of its own.
class Weston {
public:
    bool Start(std::string& why) {
        if (std::system("command -v weston >/dev/null 2>&1") != 0) {
            why = "weston is not installed";
            return false;
        }
        char dir[] = "/tmp/veneer-bench-weston-XXXXXX";
        if (!mkdtemp(dir)) {
            why = "no runtime directory";
            return false;
        }
        dir_ = dir;
        std::ofstream(dir_ + "/weston.ini")
            << "[core]\nidle-time=0\n[shell]\npanel-position=none\nlocking=false\n";
        const std::string config = "--config=" + dir_ + "/weston.ini";
        const pid_t parent = getpid();
        pid_ = fork();
        if (pid_ == 0) {
            // Gone with the benchmark, however it ends.
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (getppid() != parent)
                _exit(1);
            setenv("XDG_RUNTIME_DIR", dir_.c_str(), 1);
            unsetenv("WAYLAND_DISPLAY");
            unsetenv("DISPLAY");
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, 1);
            dup2(null, 2);
            execlp("weston", "weston", "--backend=headless-backend.so", "--use-gl",
                   "--socket=veneer-bench", "--width=2048", "--height=1200", config.c_str(),
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < end) {
            if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
                pid_ = -1;
                break;
            }
            if (Answers(dir_ + "/veneer-bench"))
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        why = "weston did not start";
        return false;
    }
    void Stop() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
        pid_ = -1;
        if (!dir_.empty()) {
            std::error_code ec;
            std::filesystem::remove_all(dir_, ec);
        }
    }
    const std::string& Dir() const { return dir_; }

private:
    pid_t pid_ = -1;
    std::string dir_;
};

// The compositor, started on first use; false with the reason when it cannot be.
bool Server(std::string& why) {
    static Weston weston;
    static int state = 0; // 0 not tried, 1 running, -1 failed
    static std::string failure;
    if (!state) {
        state = weston.Start(failure) ? 1 : -1;
        if (state > 0) {
            setenv("WAYLAND_DISPLAY", "veneer-bench", 1);
            setenv("XDG_RUNTIME_DIR", weston.Dir().c_str(), 1);
            // One skin pixel per device pixel, so both sides write the same bytes.
            unsetenv("VENEER_SCALE");
            std::atexit([] {
                DropScene();
                veneer::backend::SelectBackendByName("headless");
                weston.Stop();
            });
        } else {
            weston.Stop();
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

// Runs the library's side of the connection until done() or the time is up.
bool LibraryUntil(const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        veneer::backend::CurrentBackend().WaitInput(5);
    }
    return true;
}

// The scene on Wayland, shown; null after skipping the benchmark.
Scene* WaylandScene(benchmark::State& state) {
    std::string why;
    if (!Server(why)) {
        state.SkipWithError(("skipped: " + why).c_str());
        return nullptr;
    }
    Scene* scene = GetScene(std::string("wayland"), why);
    if (!scene) {
        Skipped(why);
        state.SkipWithError(("skipped: " + why).c_str());
        return nullptr;
    }
    veneer::backend::wl::WlWin* w = veneer::backend::wl::Find(scene->Window());
    if (!w || !LibraryUntil([&] {
            veneer::backend::DispatchQueued();
            return w->configured && w->front >= 0 && !w->frame &&
                   !w->buffers[w->front].busy;
        })) {
        const std::string reason = "the compositor never showed the window";
        Skipped(reason);
        state.SkipWithError(("skipped: " + reason).c_str());
        return nullptr;
    }
    return scene;
}

void Present(benchmark::State& state, int size) {
    Scene* scene = WaylandScene(state);
    if (!scene)
        return;
    const RECT r = Damage(size);
    veneer::backend::wl::WlWin* w = veneer::backend::wl::Find(scene->Window());
    for (auto _ : state) {
        scene->frame->InvalidateRect(&r, FALSE);
        scene->frame->UpdateWindow();
        // Drawn and committed at once, unless the last frame is still on its way: then when
        // it is done; then the compositor lets go of that buffer.
        if (!LibraryUntil([&] { return w->damage.empty(); }) ||
            !LibraryUntil([&, b = &w->buffers[w->front]] { return !b->busy; })) {
            state.SkipWithError("the compositor did not release the buffer");
            return;
        }
    }
    state.SetBytesProcessed(state.iterations() * AreaBytes(r.right - r.left, r.bottom - r.top, 32));
}

// The bare client: a toplevel of the window's size whose two buffers hold the window's
// picture, made once.
class BareClient {
public:
    bool Open(const veneer::Surface& picture, std::string& why);
    ~BareClient() { Close(); }
    // Copies r of the picture into a released buffer, commits it with that damage and waits
    // for the compositor to release it.
    bool Present(const veneer::Surface& picture, const RECT& r);

private:
    struct Buffer {
        wl_buffer* buffer = nullptr;
        std::uint32_t* pixels = nullptr;
        bool busy = false;
    };
    void Close();
    bool Until(const std::function<bool()>& done);

    wl_display* display_ = nullptr;
    wl_compositor* compositor_ = nullptr;
    wl_shm* shm_ = nullptr;
    xdg_wm_base* base_ = nullptr;
    wl_surface* surface_ = nullptr;
    xdg_surface* xdgSurface_ = nullptr;
    xdg_toplevel* toplevel_ = nullptr;
    bool configured_ = false;
    Buffer buffers_[2];
    std::size_t bytes_ = 0;
    int width_ = 0, height_ = 0;
};

void BareGlobal(void* data, wl_registry* registry, uint32_t name, const char* iface, uint32_t) {
    auto* globals = static_cast<std::pair<wl_compositor**, std::pair<wl_shm**, xdg_wm_base**>>*>(data);
    if (std::strcmp(iface, wl_compositor_interface.name) == 0)
        *globals->first = static_cast<wl_compositor*>(
            wl_registry_bind(registry, name, &wl_compositor_interface, 4));
    else if (std::strcmp(iface, wl_shm_interface.name) == 0)
        *globals->second.first =
            static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
    else if (std::strcmp(iface, xdg_wm_base_interface.name) == 0)
        *globals->second.second =
            static_cast<xdg_wm_base*>(wl_registry_bind(registry, name, &xdg_wm_base_interface, 1));
}
void BareGlobalRemove(void*, wl_registry*, uint32_t) {}
const wl_registry_listener kBareRegistry = {BareGlobal, BareGlobalRemove};
void BarePing(void*, xdg_wm_base* base, uint32_t serial) {
    xdg_wm_base_pong(base, serial);
}
const xdg_wm_base_listener kBarePing = {BarePing};
void BareConfigure(void* data, xdg_surface* surface, uint32_t serial) {
    xdg_surface_ack_configure(surface, serial);
    *static_cast<bool*>(data) = true;
}
const xdg_surface_listener kBareSurface = {BareConfigure};
void BareToplevelConfigure(void*, xdg_toplevel*, int32_t, int32_t, wl_array*) {}
void BareToplevelClose(void*, xdg_toplevel*) {}
void BareBounds(void*, xdg_toplevel*, int32_t, int32_t) {}
void BareCapabilities(void*, xdg_toplevel*, wl_array*) {}
const xdg_toplevel_listener kBareToplevel = {BareToplevelConfigure, BareToplevelClose, BareBounds,
                                             BareCapabilities};
void BareRelease(void* data, wl_buffer*) {
    *static_cast<bool*>(data) = false;
}
const wl_buffer_listener kBareBuffer = {BareRelease};

bool BareClient::Until(const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end || wl_display_dispatch_pending(display_) < 0)
            return false;
        if (done())
            break;
        if (wl_display_flush(display_) < 0)
            return false;
        pollfd fd{wl_display_get_fd(display_), POLLIN, 0};
        if (wl_display_prepare_read(display_) != 0)
            continue;
        if (poll(&fd, 1, 5) > 0) {
            if (wl_display_read_events(display_) < 0)
                return false;
        } else {
            wl_display_cancel_read(display_);
        }
    }
    return true;
}

bool BareClient::Open(const veneer::Surface& picture, std::string& why) {
    display_ = wl_display_connect(nullptr);
    if (!display_) {
        why = "the bare client cannot connect";
        return false;
    }
    std::pair<wl_compositor**, std::pair<wl_shm**, xdg_wm_base**>> globals{&compositor_,
                                                                           {&shm_, &base_}};
    wl_registry* registry = wl_display_get_registry(display_);
    wl_registry_add_listener(registry, &kBareRegistry, &globals);
    wl_display_roundtrip(display_);
    wl_registry_destroy(registry);
    if (!compositor_ || !shm_ || !base_) {
        why = "the compositor lacks a global the bare client needs";
        return false;
    }
    xdg_wm_base_add_listener(base_, &kBarePing, nullptr);
    width_ = picture.width;
    height_ = picture.height;
    surface_ = wl_compositor_create_surface(compositor_);
    xdgSurface_ = xdg_wm_base_get_xdg_surface(base_, surface_);
    xdg_surface_add_listener(xdgSurface_, &kBareSurface, &configured_);
    toplevel_ = xdg_surface_get_toplevel(xdgSurface_);
    xdg_toplevel_add_listener(toplevel_, &kBareToplevel, nullptr);
    wl_surface_commit(surface_);
    bytes_ = static_cast<std::size_t>(width_) * height_ * 4;
    for (Buffer& b : buffers_) {
        const int fd = memfd_create("bench-buffer", MFD_CLOEXEC);
        if (fd < 0 || ftruncate(fd, static_cast<off_t>(bytes_)) != 0) {
            why = "no shared memory for the bare client";
            return false;
        }
        b.pixels = static_cast<std::uint32_t*>(
            mmap(nullptr, bytes_, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0));
        wl_shm_pool* pool = wl_shm_create_pool(shm_, fd, static_cast<int32_t>(bytes_));
        b.buffer = wl_shm_pool_create_buffer(pool, 0, width_, height_, width_ * 4,
                                             WL_SHM_FORMAT_ARGB8888);
        wl_shm_pool_destroy(pool);
        close(fd);
        wl_buffer_add_listener(b.buffer, &kBareBuffer, &b.busy);
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x)
                b.pixels[static_cast<std::size_t>(y) * width_ + x] = picture.At(x, y) | 0xFF000000u;
    }
    if (!Until([&] { return configured_; })) {
        why = "the compositor never configured the bare client's window";
        return false;
    }
    // The first picture, whole.
    wl_surface_attach(surface_, buffers_[0].buffer, 0, 0);
    wl_surface_damage_buffer(surface_, 0, 0, width_, height_);
    wl_surface_commit(surface_);
    buffers_[0].busy = true;
    return true;
}

bool BareClient::Present(const veneer::Surface& picture, const RECT& r) {
    Buffer* b = !buffers_[0].busy ? &buffers_[0] : !buffers_[1].busy ? &buffers_[1] : nullptr;
    if (!b && !Until([&] { return !buffers_[0].busy || !buffers_[1].busy; }))
        return false;
    if (!b)
        b = !buffers_[0].busy ? &buffers_[0] : &buffers_[1];
    for (LONG y = r.top; y < r.bottom; ++y)
        std::memcpy(b->pixels + static_cast<std::size_t>(y) * width_ + r.left,
                    picture.Row(y) + r.left, static_cast<std::size_t>(r.right - r.left) * 4);
    wl_surface_attach(surface_, b->buffer, 0, 0);
    wl_surface_damage_buffer(surface_, r.left, r.top, r.right - r.left, r.bottom - r.top);
    wl_surface_commit(surface_);
    b->busy = true;
    return Until([&] { return !b->busy; });
}

void BareClient::Close() {
    for (Buffer& b : buffers_) {
        if (b.buffer)
            wl_buffer_destroy(b.buffer);
        if (b.pixels)
            munmap(b.pixels, bytes_);
        b = Buffer{};
    }
    if (toplevel_)
        xdg_toplevel_destroy(toplevel_);
    if (xdgSurface_)
        xdg_surface_destroy(xdgSurface_);
    if (surface_)
        wl_surface_destroy(surface_);
    if (base_)
        xdg_wm_base_destroy(base_);
    if (shm_)
        wl_shm_destroy(shm_);
    if (compositor_)
        wl_compositor_destroy(compositor_);
    if (display_)
        wl_display_disconnect(display_);
    display_ = nullptr;
    toplevel_ = nullptr;
    xdgSurface_ = nullptr;
    surface_ = nullptr;
    base_ = nullptr;
    shm_ = nullptr;
    compositor_ = nullptr;
}

void Bare(benchmark::State& state, int size) {
    Scene* scene = WaylandScene(state);
    if (!scene)
        return;
    // The same picture the library shows, composed once.
    static veneer::Surface picture;
    if (picture.width != kSkinW)
        veneer::backend::ComposeWindow(scene->Window(), picture);
    static BareClient* client = nullptr;
    if (!client) {
        std::string why;
        client = new BareClient;
        if (!client->Open(picture, why)) {
            Skipped(why);
            state.SkipWithError(("skipped: " + why).c_str());
            return;
        }
        std::atexit([] { delete client; });
    }
    const RECT r = Damage(size);
    for (auto _ : state)
        if (!client->Present(picture, r)) {
            state.SkipWithError("the compositor did not release the bare client's buffer");
            return;
        }
    state.SetBytesProcessed(state.iterations() * AreaBytes(r.right - r.left, r.bottom - r.top, 32));
}

int Register() {
    for (int size : {32, 256, 0}) {
        const std::string group =
            "present_wayland_" +
            (size ? std::to_string(size) + "x" + std::to_string(size) : std::string("1920x1080"));
        benchmark::RegisterBenchmark((group + "/library").c_str(), Present, size);
        benchmark::RegisterBenchmark((group + "/wl_shm").c_str(), Bare, size);
    }
    return 0;
}

const int registered = Register();

} // namespace
