#include "x11test.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "tests/support/bmpbuilder.h"
#include "veneer/platform/backend/internal/backend.h"
#include "veneer/platform/backend/x11/internal/x11.h"
#include "veneer/platform/gdi/region.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

namespace veneer::test {
namespace {

bool started = false;

// Starts the server once for the whole program.
class XEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        started = Server().Start(640, 480);
        if (started)
            setenv("DISPLAY", Server().Display().c_str(), 1);
    }
    void TearDown() override {
        backend::SelectBackendByName("headless");
        Server().Stop();
    }
};

// How many items a window property has.
unsigned long PropertyCount(Display* d, Window w, const char* name) {
    Atom actual = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    XGetWindowProperty(d, w, XInternAtom(d, name, False), 0, 16, False, AnyPropertyType, &actual,
                       &format, &count, &after, &data);
    if (data)
        XFree(data);
    return count;
}

int IgnoreErrors(Display*, XErrorEvent*) {
    return 0;
}

} // namespace

XServer& Server() {
    static XServer server;
    return server;
}

bool XRunning() {
    return started;
}

bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        backend::DispatchQueued();
        if (done())
            return true;
        backend::CurrentBackend().WaitInput(10);
    }
    backend::DispatchQueued();
    return done();
}

int XRun(const std::string& command) {
    return Server().Run(command);
}

void XTest::SetUp() {
    if (!XRunning())
        GTEST_SKIP() << "Xvfb cannot start here: " << Server().Why();
    ASSERT_TRUE(backend::SelectBackendByName("x11"));
    backend::ResetWindowSystem();
    peer_ = XOpenDisplay(Server().Display().c_str());
    ASSERT_NE(peer_, nullptr);
}

void XTest::TearDown() {
    backend::ResetWindowSystem();
    app_.reset();
    if (peer_)
        XCloseDisplay(peer_);
    backend::SelectBackendByName("headless");
}

void XTest::LoadSkin(const std::vector<EntryLayout>& globals,
                     const std::vector<DesignLayout>& designs) {
    WriteBytes(dir_.Path("skin.vmk"),
               BuildSkin(InfoFields{}, &globals, BuildDesignGroup(designs)).Bytes());
    app_.emplace();
    app_->path = dir_.Path("skin.vmk");
    ASSERT_EQ(app_->LoadApp(), 1);
}

void XTest::Settle() {
    XSync(backend::x11::X().dpy, False);
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
    while (std::chrono::steady_clock::now() < end) {
        backend::DispatchQueued();
        backend::CurrentBackend().WaitInput(10);
    }
    backend::DispatchQueued();
}

void XTest::Drain() {
    for (int round = 0; round < 3; ++round) {
        XSync(backend::x11::X().dpy, False);
        backend::DispatchQueued();
    }
}

Window XTest::IdOf(HWND hwnd) {
    const backend::x11::XWin* w = backend::x11::Find(hwnd);
    return w ? w->id : 0;
}

POINT XTest::ServerPlace(Window id) const {
    int x = 0, y = 0;
    Window child = 0;
    XTranslateCoordinates(peer_, id, DefaultRootWindow(peer_), 0, 0, &x, &y, &child);
    return POINT{x, y};
}

Rows XTest::ServerPicture(HWND hwnd, int scale) const {
    RECT r;
    ::GetWindowRect(hwnd, &r);
    const int w = (r.right - r.left) * scale, h = (r.bottom - r.top) * scale;
    XImage* img = XGetImage(peer_, DefaultRootWindow(peer_), r.left * scale, r.top * scale,
                            static_cast<unsigned>(w), static_cast<unsigned>(h), AllPlanes, ZPixmap);
    Rows rows;
    if (!img)
        return rows;
    rows.assign(h, std::vector<std::uint32_t>(w));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            rows[y][x] = static_cast<std::uint32_t>(XGetPixel(img, x, y)) & 0xFFFFFF;
    XDestroyImage(img);
    return rows;
}

Rows XTest::CorePicture(HWND hwnd, int scale, const Rows& server) {
    Surface s;
    backend::ComposeWindow(hwnd, s);
    backend::TopLevelInfo info{};
    backend::DescribeTopLevel(hwnd, &info);
    HRGN shape = info.shape.empty() ? nullptr : CreateRegionFromRects(info.shape);
    Rows rows(s.height * scale, std::vector<std::uint32_t>(s.width * scale));
    for (int y = 0; y < s.height * scale; ++y)
        for (int x = 0; x < s.width * scale; ++x)
            rows[y][x] = (!shape || PtInRegion(shape, x / scale, y / scale))
                             ? s.At(x / scale, y / scale)
                             : server[y][x];
    if (shape)
        DeleteObject(shape);
    return rows;
}

WindowManager::~WindowManager() {
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
}

bool WindowManager::Start(Display* peer) {
    if (std::system("command -v openbox >/dev/null 2>&1") != 0) {
        why_ = "openbox is not installed";
        return false;
    }
    pid_ = Server().Spawn("exec openbox --sm-disable");
    // Ready once it answers: asked for the frame extents of a window of ours, it sets them.
    // Its announcement on the root window comes earlier, while it may still be busy starting
    // up; a window mapped before it reads its events would be taken over later and placed by
    // its own rules.
    const Window root = DefaultRootWindow(peer);
    const Window probe = XCreateSimpleWindow(peer, root, 0, 0, 1, 1, 0, 0, 0);
    const Atom request = XInternAtom(peer, "_NET_REQUEST_FRAME_EXTENTS", False);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    auto* previous = XSetErrorHandler(IgnoreErrors);
    bool ready = false;
    while (!ready && std::chrono::steady_clock::now() < end) {
        XWindowAttributes a{};
        XGetWindowAttributes(peer, root, &a);
        if (a.all_event_masks & SubstructureRedirectMask) {
            XEvent e{};
            e.xclient.type = ClientMessage;
            e.xclient.window = probe;
            e.xclient.message_type = request;
            e.xclient.format = 32;
            XSendEvent(peer, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
            XSync(peer, False);
            for (int i = 0; i < 20 && !ready; ++i) {
                ready = PropertyCount(peer, probe, "_NET_FRAME_EXTENTS") == 4;
                if (!ready)
                    ::usleep(10000);
            }
        } else {
            ::usleep(10000);
        }
    }
    XDestroyWindow(peer, probe);
    XSync(peer, False);
    XSetErrorHandler(previous);
    if (!ready)
        why_ = "openbox did not start";
    return ready;
}

CDibEdit Gradient(int w, int h) {
    Rows rows(h, std::vector<std::uint32_t>(w));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            rows[y][x] = (0x30 + x * 2 % 0xC0) << 16 | (0x20 + y * 3 % 0xC0) << 8 | 0x90;
    return DibFromRows(24, rows);
}

CDibEdit Solid(int w, int h, std::uint32_t rgb) {
    return DibFromRows(24, Rows(h, std::vector<std::uint32_t>(w, rgb)));
}

} // namespace veneer::test

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new veneer::test::XEnvironment);
    return RUN_ALL_TESTS();
}
