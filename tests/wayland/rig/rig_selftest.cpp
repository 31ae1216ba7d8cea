// The rig checked on each compositor with a client of the test's own (libwayland-client and
// xdg-shell, one wl_shm buffer of one colour, nothing of the library): the window shows in the
// picture where the compositor says it is, pointer and key input reach it at the right place,
// the close request arrives, and a killed compositor drops the connection.
#include <gtest/gtest.h>
#include <linux/input-event-codes.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "rig/compositor.h"
#include "rig/control.h"
#include "xdg-decoration-unstable-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

using wlrig::Compositor;
using wlrig::Kind;
using wlrig::Options;
using wlrig::Picture;
using wlrig::WaitFor;
using wlrig::WindowInfo;

// Runs a real Wayland client and the rig side by side in one thread and compares what the two
// report. Client binds the globals in Connect, maps one window in Show and records events in plain
// fields; these change only while events are dispatched, so the waits on them pass Pump to
// WaitFor. The tests look the window up with FindWindow, locate its pixels with FindColour, send
// input through the rig and read it back from Client. Each test is skipped where its compositor
// cannot start.
constexpr std::uint32_t kColour = 0xd03a7c; // in no compositor's background or theme
// Logical pixels. The sides differ, so a mix-up of width and height anywhere fails the size
// checks.
constexpr int kWidth = 200, kHeight = 150;
// FindWindow and Close know the window by this title alone.
constexpr const char* kTitle = "veneer rig self test";

// One toplevel of one colour, and everything the compositor tells it.
class Client {
public:
    // Used for keys as well, where button holds the key code. A state of 1 is pressed, 0 released,
    // for both.
    struct Button {
        std::uint32_t button, state;
    };

    // Every pointer is checked, so this also serves a client whose Connect or Show stopped
    // halfway. The order follows the protocol: decoration before toplevel, toplevel before
    // xdg_surface, and that before the wl_surface.
    ~Client() {
        if (decoration_)
            zxdg_toplevel_decoration_v1_destroy(decoration_);
        if (keyboard_)
            wl_keyboard_destroy(keyboard_);
        if (pointer_)
            wl_pointer_destroy(pointer_);
        if (toplevel_)
            xdg_toplevel_destroy(toplevel_);
        if (xdgSurface_)
            xdg_surface_destroy(xdgSurface_);
        if (buffer_)
            wl_buffer_destroy(buffer_);
        if (surface_)
            wl_surface_destroy(surface_);
        // These are only freed on the client's side; wl_proxy_destroy sends no request. The casts
        // let objects of different types share one loop.
        for (wl_proxy* global :
             {reinterpret_cast<wl_proxy*>(decorations_), reinterpret_cast<wl_proxy*>(wm_),
              reinterpret_cast<wl_proxy*>(shm_), reinterpret_cast<wl_proxy*>(compositor_),
              reinterpret_cast<wl_proxy*>(seat_), reinterpret_cast<wl_proxy*>(registry_)})
            if (global)
                wl_proxy_destroy(global);
        // Last, because all the proxies above belong to this connection.
        if (display_)
            wl_display_disconnect(display_);
    }

    bool Connect(const Compositor& c) {
        // An absolute path makes libwayland ignore XDG_RUNTIME_DIR, so the test's own environment
        // stays untouched.
        display_ = wl_display_connect((c.RuntimeDir() + "/" + c.WaylandDisplay()).c_str());
        if (!display_)
            return false;
        // libwayland keeps the pointer and does not copy the table, so the listeners in this class
        // are static and outlive the calls that install them.
        static const wl_registry_listener registryListener = {
            [](void* data, wl_registry* r, std::uint32_t name, const char* interface,
               std::uint32_t version) {
                static_cast<Client*>(data)->Global(r, name, interface, version);
            },
            [](void*, wl_registry*, std::uint32_t) {}};
        registry_ = wl_display_get_registry(display_);
        wl_registry_add_listener(registry_, &registryListener, this);
        // The first round trip delivers the globals, and Global binds them. The second delivers
        // what the bound objects send in turn, such as the seat's capabilities. The decoration
        // manager is not required here, as not every compositor offers it.
        return wlrig::SyncWithin(display_, 5000) && wlrig::SyncWithin(display_, 5000) &&
               compositor_ && shm_ && wm_ && seat_;
    }

    bool OffersDecorations() const { return decorations_ != nullptr; }

    // Maps the toplevel with its buffer once the compositor configured it. Where the compositor
    // offers a choice, it asks to draw its own decoration, or with serverSide for the
    // compositor's title bar and border.
    bool Show(bool serverSide = false) {
        // A buffer may be attached only after the first configure has been acknowledged, so
        // mapping happens in this callback. Later configures are acknowledged and committed
        // without attaching again.
        static const xdg_surface_listener surfaceListener = {
            [](void* data, xdg_surface* s, std::uint32_t serial) {
                auto* self = static_cast<Client*>(data);
                xdg_surface_ack_configure(s, serial);
                if (!self->mapped_) {
                    wl_surface_attach(self->surface_, self->buffer_, 0, 0);
                    wl_surface_damage_buffer(self->surface_, 0, 0, kWidth, kHeight);
                    self->mapped_ = true;
                }
                // Needed for each configure, since an acknowledgement takes effect with the next
                // commit.
                wl_surface_commit(self->surface_);
            }};
        static const xdg_toplevel_listener toplevelListener = {
            [](void*, xdg_toplevel*, std::int32_t, std::int32_t, wl_array*) {},
            [](void* data, xdg_toplevel*) { static_cast<Client*>(data)->closeRequested = true; },
            [](void*, xdg_toplevel*, std::int32_t, std::int32_t) {},
            [](void*, xdg_toplevel*, wl_array*) {}};
        // Comes first because the configure callback attaches buffer_ and must find it ready.
        if (!MakeBuffer())
            return false;
        surface_ = wl_compositor_create_surface(compositor_);
        xdgSurface_ = xdg_wm_base_get_xdg_surface(wm_, surface_);
        xdg_surface_add_listener(xdgSurface_, &surfaceListener, this);
        toplevel_ = xdg_surface_get_toplevel(xdgSurface_);
        xdg_toplevel_add_listener(toplevel_, &toplevelListener, this);
        if (decorations_) {
            decoration_ =
                zxdg_decoration_manager_v1_get_toplevel_decoration(decorations_, toplevel_);
            // A request only; the compositor decides. The decoration test therefore waits until
            // the rig reports the result.
            zxdg_toplevel_decoration_v1_set_mode(
                decoration_, serverSide ? ZXDG_TOPLEVEL_DECORATION_V1_MODE_SERVER_SIDE
                                        : ZXDG_TOPLEVEL_DECORATION_V1_MODE_CLIENT_SIDE);
        }
        xdg_toplevel_set_title(toplevel_, kTitle);
        xdg_toplevel_set_app_id(toplevel_, "veneer.rigtest");
        // A fixed size: no compositor tiles or resizes it.
        xdg_toplevel_set_min_size(toplevel_, kWidth, kHeight);
        xdg_toplevel_set_max_size(toplevel_, kWidth, kHeight);
        // The initial commit carries no buffer. It asks the compositor for the first configure,
        // without which the window would never map.
        wl_surface_commit(surface_);
        // True means the buffer was committed, not that it is on the screen yet; the tests wait
        // for the picture separately. A broken connection ends the wait early.
        return WaitFor([&] { return mapped_ || failed_; }, [&] { Pump(); }) && !failed_;
    }

    // Dispatches events for a short while. After the first failure it does nothing more, so a dead
    // connection is not used again and failed_ stays set.
    void Pump() {
        if (!failed_ && !wlrig::DispatchFor(display_, 20))
            failed_ = true;
    }
    bool failed() const { return failed_; }

    // Goes back to false when the pointer leaves, while x and y keep the last position; a position
    // is current only together with this flag.
    bool entered = false;
    double x = -1, y = -1; // the last pointer position, surface-local
    std::vector<Button> buttons;
    std::vector<Button> keys;
    bool keyboardFocus = false;
    // Set once and never cleared. The client does not close its window in answer, so the
    // connection stays up for the checks that follow.
    bool closeRequested = false;

private:
    void Global(wl_registry* r, std::uint32_t name, const char* interface, std::uint32_t version) {
        const std::string i = interface;
        // Version 4 is what gives the surface wl_surface_damage_buffer, which Show uses.
        if (i == wl_compositor_interface.name)
            compositor_ =
                static_cast<wl_compositor*>(wl_registry_bind(r, name, &wl_compositor_interface, 4));
        else if (i == wl_shm_interface.name)
            shm_ = static_cast<wl_shm*>(wl_registry_bind(r, name, &wl_shm_interface, 1));
        else if (i == xdg_wm_base_interface.name) {
            // A compositor may treat a client that leaves pings unanswered as hung, so they are
            // answered whenever events are dispatched.
            static const xdg_wm_base_listener ping = {
                [](void*, xdg_wm_base* wm, std::uint32_t serial) { xdg_wm_base_pong(wm, serial); }};
            wm_ = static_cast<xdg_wm_base*>(wl_registry_bind(r, name, &xdg_wm_base_interface, 1));
            xdg_wm_base_add_listener(wm_, &ping, this);
        } else if (i == zxdg_decoration_manager_v1_interface.name) {
            decorations_ = static_cast<zxdg_decoration_manager_v1*>(
                wl_registry_bind(r, name, &zxdg_decoration_manager_v1_interface, 1));
        } else if (i == wl_seat_interface.name && !seat_) {
            // Only the first seat is taken; binding another would overwrite the pointer the
            // destructor frees.
            static const wl_seat_listener seatListener = {
                [](void* data, wl_seat*, std::uint32_t caps) {
                    static_cast<Client*>(data)->Capabilities(caps);
                },
                [](void*, wl_seat*, const char*) {}};
            // Capped at 5 because the pointer listener ends with the events of that version. A
            // newer seat could send events for which the table has no entry; an older one is bound
            // at what it offers.
            seat_ = static_cast<wl_seat*>(
                wl_registry_bind(r, name, &wl_seat_interface, std::min(version, 5u)));
            wl_seat_add_listener(seat_, &seatListener, this);
        }
    }

    // The compositor may announce capabilities more than once, for instance when a pointer appears
    // later. The null checks create each device once; a capability that is withdrawn leaves its
    // object in place.
    void Capabilities(std::uint32_t caps) {
        static const wl_pointer_listener pointerListener = {
            [](void* data, wl_pointer*, std::uint32_t, wl_surface*, wl_fixed_t sx, wl_fixed_t sy) {
                auto* self = static_cast<Client*>(data);
                self->entered = true;
                // Wayland positions are fixed-point numbers with 8 fractional bits, so whole
                // pixels convert exactly and the tests may compare them with ==.
                self->x = wl_fixed_to_double(sx);
                self->y = wl_fixed_to_double(sy);
            },
            [](void* data, wl_pointer*, std::uint32_t, wl_surface*) {
                static_cast<Client*>(data)->entered = false;
            },
            [](void* data, wl_pointer*, std::uint32_t, wl_fixed_t sx, wl_fixed_t sy) {
                auto* self = static_cast<Client*>(data);
                self->x = wl_fixed_to_double(sx);
                self->y = wl_fixed_to_double(sy);
            },
            [](void* data, wl_pointer*, std::uint32_t, std::uint32_t, std::uint32_t button,
               std::uint32_t state) {
                static_cast<Client*>(data)->buttons.push_back({button, state});
            },
            [](void*, wl_pointer*, std::uint32_t, std::uint32_t, wl_fixed_t) {},
            [](void*, wl_pointer*) {},
            [](void*, wl_pointer*, std::uint32_t) {},
            [](void*, wl_pointer*, std::uint32_t, std::uint32_t) {},
            [](void*, wl_pointer*, std::uint32_t, std::int32_t) {},
            [](void*, wl_pointer*, std::uint32_t, std::int32_t) {}};
        // The keymap arrives as a file descriptor that now belongs to the client, so it is closed
        // even though the map is unused: the tests compare raw key codes. Keys already held on
        // entry come in the array and are not recorded.
        static const wl_keyboard_listener keyboardListener = {
            [](void*, wl_keyboard*, std::uint32_t, std::int32_t fd, std::uint32_t) { close(fd); },
            [](void* data, wl_keyboard*, std::uint32_t, wl_surface*, wl_array*) {
                static_cast<Client*>(data)->keyboardFocus = true;
            },
            [](void* data, wl_keyboard*, std::uint32_t, wl_surface*) {
                static_cast<Client*>(data)->keyboardFocus = false;
            },
            [](void* data, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t key,
               std::uint32_t state) {
                static_cast<Client*>(data)->keys.push_back({key, state});
            },
            [](void*, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t,
               std::uint32_t) {},
            [](void*, wl_keyboard*, std::int32_t, std::int32_t) {}};
        if ((caps & WL_SEAT_CAPABILITY_POINTER) && !pointer_) {
            pointer_ = wl_seat_get_pointer(seat_);
            wl_pointer_add_listener(pointer_, &pointerListener, this);
        }
        if ((caps & WL_SEAT_CAPABILITY_KEYBOARD) && !keyboard_) {
            keyboard_ = wl_seat_get_keyboard(seat_);
            wl_keyboard_add_listener(keyboard_, &keyboardListener, this);
        }
    }

    bool MakeBuffer() {
        // Four bytes per pixel: 800 bytes a row, 120000 for the 150 rows.
        const int stride = kWidth * 4;
        const std::size_t size = std::size_t(stride) * kHeight;
        const int fd = memfd_create("veneer-rig-selftest", MFD_CLOEXEC);
        if (fd < 0 || ftruncate(fd, static_cast<off_t>(size)) != 0)
            return false;
        // Shared, so that what is written here lands in the memory the compositor will map from
        // the same descriptor.
        void* data = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        if (data == MAP_FAILED) {
            close(fd);
            return false;
        }
        // XRGB8888 ignores the top byte; filling it with ff makes the words 0xffd03a7c.
        std::fill_n(static_cast<std::uint32_t*>(data), std::size_t(kWidth) * kHeight,
                    0xff000000u | kColour);
        // Only this mapping goes; the memory lives on through the descriptor.
        munmap(data, size);
        wl_shm_pool* pool = wl_shm_create_pool(shm_, fd, static_cast<std::int32_t>(size));
        buffer_ =
            wl_shm_pool_create_buffer(pool, 0, kWidth, kHeight, stride, WL_SHM_FORMAT_XRGB8888);
        // The buffer keeps the pool's memory alive, so the pool can go at once. libwayland
        // duplicated the descriptor when the request was queued, so closing ours is no loss even
        // before a flush.
        wl_shm_pool_destroy(pool);
        close(fd);
        return buffer_ != nullptr;
    }

    // All start as null, which the destructor, the capability checks and the tests at the end of
    // Connect rely on.
    wl_display* display_ = nullptr;
    wl_registry* registry_ = nullptr;
    wl_compositor* compositor_ = nullptr;
    wl_shm* shm_ = nullptr;
    xdg_wm_base* wm_ = nullptr;
    zxdg_decoration_manager_v1* decorations_ = nullptr;
    zxdg_toplevel_decoration_v1* decoration_ = nullptr;
    wl_seat* seat_ = nullptr;
    wl_pointer* pointer_ = nullptr;
    wl_keyboard* keyboard_ = nullptr;
    wl_surface* surface_ = nullptr;
    xdg_surface* xdgSurface_ = nullptr;
    xdg_toplevel* toplevel_ = nullptr;
    wl_buffer* buffer_ = nullptr;
    // Set in the first configure and never cleared, so the buffer is attached once.
    bool mapped_ = false;
    bool failed_ = false;
};

// The parameter of RigSelfTest: one compositor at one scale.
struct Case {
    Kind kind;
    double scale;
};

// GoogleTest finds this by argument-dependent lookup and uses it in failure messages, where it
// would otherwise print the raw bytes.
void PrintTo(const Case& c, std::ostream* os) {
    *os << wlrig::KindName(c.kind) << " at scale " << c.scale;
}

// Test names may hold only letters, digits and underscores, so the point becomes an underscore:
// 1.5 gives "_scale1_5", 2 gives "_scale2". Only one decimal is kept, so 1.25 would read as
// "_scale1_2"; names in a suite must stay distinct.
std::string CaseName(const testing::TestParamInfo<Case>& info) {
    const double s = info.param.scale;
    return std::string(wlrig::KindName(info.param.kind)) + "_scale" +
           (s == std::floor(s) ? std::to_string(int(s))
                               : std::to_string(int(s)) + "_" + std::to_string(int(s * 10) % 10));
}

std::string KindParamName(const testing::TestParamInfo<Kind>& param) {
    return wlrig::KindName(param.param);
}

// Skips the test, with the reason, only when the compositor cannot start here.
#define START_OR_SKIP(var, kind, options)                                                          \
    std::string why_;                                                                              \
    auto var = Compositor::Start(kind, options, &why_);                                            \
    if (!var)                                                                                      \
        GTEST_SKIP() << wlrig::KindName(kind) << " cannot run here: " << why_;

// The first window with exactly this title. No result can also mean that the list could not be
// read, so callers put this inside a wait.
std::optional<WindowInfo> FindWindow(Compositor& c, const std::string& title) {
    for (const WindowInfo& w : c.Windows())
        if (w.title == title)
            return w;
    return std::nullopt;
}

// The bounding box and count of the pixels of that colour.
struct Found {
    // The start values are beyond any picture, so the first match replaces them all; with a count
    // of 0 the edges mean nothing. right and bottom are exclusive.
    int count = 0, left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
};
// Matches exactly, so blended edge pixels are not counted. Columns 10 to 209 give left 10 and
// right 210, a width of 200.
Found FindColour(const Picture& p, std::uint32_t colour) {
    Found f;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            if (p.At(x, y) == colour) {
                // The box spans all matches, even separate ones; only together with the count does
                // it describe a solid area.
                ++f.count;
                f.left = std::min(f.left, x);
                f.top = std::min(f.top, y);
                f.right = std::max(f.right, x + 1);
                f.bottom = std::max(f.bottom, y + 1);
            }
    return f;
}

class RigSelfTest : public testing::TestWithParam<Case> {};

// The window appears in the picture, exactly where and as large as the compositor says, in
// device pixels; pointer, buttons and keys arrive where the rig aimed them; the compositor's
// close request reaches it.
TEST_P(RigSelfTest, WindowPictureInputAndClose) {
    const Case c = GetParam();
    Options options;
    options.scale = c.scale;
    // Declares why_ in this scope, so it can stand once per test, and returns from the test when
    // it skips.
    START_OR_SKIP(rig, c.kind, options);
    // Declared after the rig and so destroyed before it, while the compositor is still there to
    // talk to.
    Client client;
    ASSERT_TRUE(client.Connect(*rig)) << rig->Log();
    ASSERT_TRUE(client.Show()) << rig->Log();
    auto pump = [&] { client.Pump(); };

    std::optional<WindowInfo> w;
    // The condition stores the window it finds in w, which the rest of the test uses. The width is
    // part of it because a window can be listed before it has its size.
    ASSERT_TRUE(WaitFor([&] { return (w = FindWindow(*rig, kTitle)) && w->width == kWidth; }, pump))
        << rig->Log();
    EXPECT_EQ(w->height, kHeight);
    // Show was called without serverSide, so no compositor may have put a frame around this
    // window.
    EXPECT_FALSE(w->decorated);
    EXPECT_EQ(w->appId, "veneer.rigtest");

    // The whole window in its colour, at its place times the scale. A fractional scale may
    // blend the edge pixels, never the inside.
    Picture picture;
    // Filled inside the wait below, so the failure message can tell how many pixels the last
    // picture had.
    Found f;
    const bool whole = std::floor(c.scale) == c.scale;
    // The least number of exact pixels. At scale 2 it is 400 * 300 = 120000, the whole window. At
    // 1.5 the window is 300 by 225, and one pixel may be lost at each edge: 298 * 223 = 66454.
    const int inside = whole ? int(kWidth * c.scale) * int(kHeight * c.scale)
                             : int(kWidth * c.scale - 2) * int(kHeight * c.scale - 2);
    ASSERT_TRUE(WaitFor(
        [&] {
            return rig->Screenshot(&picture) && (f = FindColour(picture, kColour)).count >= inside;
        },
        pump))
        << "found " << f.count << " of the window's pixels\n"
        << rig->Log();
    // The picture is in device pixels, while the options, the window list and the pointer
    // positions are logical.
    EXPECT_EQ(picture.width, int(std::lround(options.width * c.scale)));
    EXPECT_EQ(picture.height, int(std::lround(options.height * c.scale)));
    // Whole scales must match exactly. At a fractional one each edge may be off by one pixel, so a
    // place gets a tolerance of 1 and a size, with its two edges, 2.
    EXPECT_NEAR(f.left, w->x * c.scale, whole ? 0 : 1);
    EXPECT_NEAR(f.top, w->y * c.scale, whole ? 0 : 1);
    EXPECT_NEAR(f.right - f.left, kWidth * c.scale, whole ? 0 : 2);
    EXPECT_NEAR(f.bottom - f.top, kHeight * c.scale, whole ? 0 : 2);

    // Two places inside, each arriving at its own surface-local position.
    for (const auto& [dx, dy] : {std::pair{10, 12}, std::pair{kWidth - 7, kHeight - 9}}) {
        // No scale enters here: the rig takes logical positions, and the surface sees them less
        // the window's own place. The second point, 193,141, lies near the far corner, where a
        // wrong scale would show most.
        ASSERT_TRUE(rig->PointerMove(w->x + dx, w->y + dy));
        EXPECT_TRUE(
            WaitFor([&] { return client.entered && client.x == dx && client.y == dy; }, pump))
            << "pointer at " << client.x << "," << client.y << " for " << dx << "," << dy;
    }
    // The pointer still rests on the second point, inside the window, so the click belongs to this
    // client.
    ASSERT_TRUE(rig->PointerButton(BTN_LEFT, true));
    ASSERT_TRUE(rig->PointerButton(BTN_LEFT, false));
    ASSERT_TRUE(WaitFor([&] { return client.buttons.size() >= 2; }, pump));
    // The wait accepts two or more, so that a surplus event is reported here as a wrong count and
    // not as a timeout.
    ASSERT_EQ(client.buttons.size(), 2u);
    EXPECT_EQ(client.buttons[0].button, unsigned(BTN_LEFT));
    EXPECT_EQ(client.buttons[0].state, unsigned(WL_POINTER_BUTTON_STATE_PRESSED));
    EXPECT_EQ(client.buttons[1].state, unsigned(WL_POINTER_BUTTON_STATE_RELEASED));

    // Keys go to the focused surface only, so sending them any earlier could lose the first ones.
    ASSERT_TRUE(WaitFor([&] { return client.keyboardFocus; }, pump));
    for (const int key : {KEY_LEFTSHIFT, KEY_A}) {
        ASSERT_TRUE(rig->Key(key, true));
    }
    // Released in the reverse order, which the expected list below spells out as code and state.
    // Nothing stays pressed for what follows.
    for (const int key : {KEY_A, KEY_LEFTSHIFT}) {
        ASSERT_TRUE(rig->Key(key, false));
    }
    ASSERT_TRUE(WaitFor([&] { return client.keys.size() >= 4; }, pump));
    ASSERT_EQ(client.keys.size(), 4u);
    const unsigned expected[4][2] = {
        {KEY_LEFTSHIFT, 1}, {KEY_A, 1}, {KEY_A, 0}, {KEY_LEFTSHIFT, 0}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(client.keys[i].button, expected[i][0]) << i;
        EXPECT_EQ(client.keys[i].state, expected[i][1]) << i;
    }

    if (c.kind == Kind::Weston) {
        EXPECT_FALSE(rig->Close(kTitle)) << "weston has no close request for the rig to send";
    } else {
        // Tried while the window is open: a title that matches nothing must give false.
        EXPECT_FALSE(rig->Close("no such window"));
        ASSERT_TRUE(rig->Close(kTitle));
        // Close returning true means the request was sent; its arrival at the client has to be
        // waited for.
        EXPECT_TRUE(WaitFor([&] { return client.closeRequested; }, pump));
    }
    EXPECT_FALSE(client.failed());
}

// A window the compositor decorates is reported so, its place still that of its own content.
class RigDecorationTest : public testing::TestWithParam<Kind> {};

TEST_P(RigDecorationTest, ServerSideDecorationIsReported) {
    // The comparisons below use logical numbers directly on the picture, so they need one device
    // pixel for each logical one.
    START_OR_SKIP(rig, GetParam(), Options());
    Client client;
    ASSERT_TRUE(client.Connect(*rig));
    // Required, not skipped: without the protocol the client could not ask for a server-side
    // frame.
    ASSERT_TRUE(client.OffersDecorations());
    ASSERT_TRUE(client.Show(true));
    std::optional<WindowInfo> w;
    ASSERT_TRUE(WaitFor([&] { return (w = FindWindow(*rig, kTitle)) && w->decorated; },
                        [&] { client.Pump(); }))
        << rig->Log();
    // Still the content's own size; a title bar counted in would make the height larger than 150.
    EXPECT_EQ(w->width, kWidth);
    EXPECT_EQ(w->height, kHeight);
    Picture picture;
    Found f;
    ASSERT_TRUE(WaitFor(
        [&] {
            // An exact count of 30000, so a frame that covered part of the content would fail.
            return rig->Screenshot(&picture) &&
                   (f = FindColour(picture, kColour)).count == kWidth * kHeight;
        },
        [&] { client.Pump(); }));
    EXPECT_EQ(f.left, w->x);
    EXPECT_EQ(f.top, w->y);
}

// The compositors listed here must offer the decoration protocol, as the test asserts it.
INSTANTIATE_TEST_SUITE_P(Compositors, RigDecorationTest, testing::Values(Kind::Sway, Kind::KWin),
                         KindParamName);

// A killed compositor drops the client's connection; the rig says it no longer runs.
TEST_P(RigSelfTest, KillDropsTheConnection) {
    const Case c = GetParam();
    Options options;
    options.scale = c.scale;
    START_OR_SKIP(rig, c.kind, options);
    Client client;
    ASSERT_TRUE(client.Connect(*rig));
    ASSERT_TRUE(client.Show());
    EXPECT_TRUE(rig->Running());
    rig->Kill();
    // Checked without waiting: Kill must not return before the process has ended.
    EXPECT_FALSE(rig->Running());
    // The client notices only when it next uses the connection, which is what Pump does here.
    EXPECT_TRUE(WaitFor([&] { return client.failed(); }, [&] { client.Pump(); }));
    Picture picture;
    // On a dead compositor the rig's calls have to return false. The position 1,1 is on the
    // screen, so the refusal is due to the dead process and not to the range check.
    EXPECT_FALSE(rig->Screenshot(&picture));
    EXPECT_FALSE(rig->PointerMove(1, 1));
}

// Every case runs both RigSelfTest tests. 1.5 is the one that takes the paths with tolerances.
INSTANTIATE_TEST_SUITE_P(Compositors, RigSelfTest,
                         testing::Values(Case{Kind::Weston, 1}, Case{Kind::Weston, 2},
                                         Case{Kind::Sway, 1}, Case{Kind::Sway, 2},
                                         Case{Kind::KWin, 1}, Case{Kind::KWin, 2},
                                         Case{Kind::KWin, 1.5}),
                         CaseName);

// With XWayland asked for, DISPLAY reaches an X server whose windows the compositor manages.
class RigXwaylandTest : public testing::TestWithParam<Kind> {};

TEST_P(RigXwaylandTest, XDisplayShowsXWindows) {
    Options options;
    options.xwayland = true;
    START_OR_SKIP(rig, GetParam(), options);
    ASSERT_FALSE(rig->XDisplay().empty());
    // Opened on the rig's display by name, not through the DISPLAY variable, so the window cannot
    // land on the user's desktop.
    Display* x = XOpenDisplay(rig->XDisplay().c_str());
    ASSERT_NE(x, nullptr) << rig->XDisplay();
    const Window window =
        XCreateSimpleWindow(x, DefaultRootWindow(x), 0, 0, 160, 120, 0, 0, 0xff000000u | kColour);
    XStoreName(x, window, "veneer rig x window");
    XMapWindow(x, window);
    // Xlib buffers requests; without a flush the window might not be created until something else
    // needs a reply.
    XFlush(x);
    std::optional<WindowInfo> w;
    // XSync keeps the X connection moving while the window list is polled. EXPECT lets the test go
    // on after a failure, so that the display is closed below; hence the check of w.
    EXPECT_TRUE(WaitFor([&] { return (w = FindWindow(*rig, "veneer rig x window")).has_value(); },
                        [&] { XSync(x, False); }))
        << rig->Log();
    // Both frame X windows with a title bar of their own, which the place includes.
    if (w) {
        EXPECT_TRUE(w->decorated);
        // A frame may have no side borders, so the width may stay at 160, but a title bar always
        // adds to the height.
        EXPECT_GE(w->width, 160);
        EXPECT_GT(w->height, 120);
    }
    // Closed while the server still runs: Xlib's default handler ends the whole process when a
    // connection it uses is broken.
    XCloseDisplay(x);
}

INSTANTIATE_TEST_SUITE_P(Compositors, RigXwaylandTest, testing::Values(Kind::Weston, Kind::KWin),
                         KindParamName);

} // namespace
