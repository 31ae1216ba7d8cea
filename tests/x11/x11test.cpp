/*
 * Drives the X11 tests against one private X server. A global environment starts the server before
 * the tests and stops it after them; each XTest selects the x11 backend, resets the window system
 * and opens peer_, a second connection that reads the server's state independently of the
 * library's own. The wait helpers pump the library's messages on the calling thread, so a test
 * acts, waits and then compares. ServerPicture and CorePicture return rows of the same layout for
 * that comparison.
 */
#include "x11test.h"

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
        // The tests' pictures are at one device pixel per skin pixel, whatever the desktop
        // the tests run from asks for.
        unsetenv("VENEER_SCALE");
        unsetenv("GDK_SCALE");
        started = Server().Start(640, 480);
        if (started)
            setenv("DISPLAY", Server().Display().c_str(), 1);
    }
    void TearDown() override {
        // The backend changes before the server stops, because Xlib ends the process when a
        // connection still in use loses its server.
        backend::SelectBackendByName("headless");
        Server().Stop();
    }
};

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
    // A last dispatch and check let a condition that came true during the final wait count, and
    // give a zero limit one evaluation.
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
    // TearDown also runs after a skipped or failed SetUp, when peer_ may still be null.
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

void Drain() {
    for (int round = 0; round < 3; ++round) {
        // XSync returns once the server has handled the requests and their events are queued;
        // False keeps those events for PollInput. Handlers run by DispatchQueued may send new
        // requests, which the next round covers.
        XSync(backend::x11::X().dpy, False);
        backend::CurrentBackend().PollInput();
        backend::DispatchQueued();
    }
}

bool Viewable(Display* d, Window id) {
    XWindowAttributes a{};
    // Id 0 is refused first, since asking about it raises an X error. IsViewable also needs mapped
    // ancestors, so a window in an unmapped frame does not count.
    return id && XGetWindowAttributes(d, id, &a) && a.map_state == IsViewable;
}

POINT PlaceOf(Display* d, Window id) {
    int x = 0, y = 0;
    Window child = 0;
    XTranslateCoordinates(d, id, DefaultRootWindow(d), 0, 0, &x, &y, &child);
    return POINT{x, y};
}

long WmState(Display* d, Window id) {
    const Atom state = XInternAtom(d, "WM_STATE", False);
    Atom actual = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    long value = -1;
    // Format 32 items arrive as longs, even where a long has 64 bits; a missing property or
    // another type leaves -1.
    if (XGetWindowProperty(d, id, state, 0, 2, False, state, &actual, &format, &count, &after,
                           &data) == Success &&
        data && format == 32 && count >= 1)
        value = reinterpret_cast<const long*>(data)[0];
    if (data)
        XFree(data);
    return value;
}

namespace {

// Only children without a name are entered, so nothing inside a named window is found. With depth
// starting at 0 and recursion below 3, windows up to four levels under the root are examined.
void FindNamed(Display* d, Window under, const std::string& name, int depth,
               std::vector<Window>& found) {
    Window root = 0, parent = 0, *children = nullptr;
    unsigned n = 0;
    if (!XQueryTree(d, under, &root, &parent, &children, &n))
        return;
    for (unsigned i = 0; i < n; ++i) {
        char* text = nullptr;
        if (XFetchName(d, children[i], &text) && text) {
            if (name == text)
                found.push_back(children[i]);
            XFree(text);
        } else if (depth < 3) {
            // A window manager's frame holds the window.
            FindNamed(d, children[i], name, depth + 1, found);
        }
    }
    if (children)
        XFree(children);
}

} // namespace

std::vector<Window> WindowsNamed(Display* d, const std::string& name) {
    std::vector<Window> found;
    FindNamed(d, DefaultRootWindow(d), name, 0, found);
    return found;
}

bool PointerFree(Display* d) {
    const bool free = XGrabPointer(d, DefaultRootWindow(d), False, ButtonPressMask, GrabModeAsync,
                                   GrabModeAsync, None, None, CurrentTime) == GrabSuccess;
    if (free)
        XUngrabPointer(d, CurrentTime);
    // The ungrab must reach the server before returning, or this probe itself could block the next
    // client's grab.
    XSync(d, False);
    return free;
}

bool XTest::WaitShown(HWND hwnd) {
    const bool shown = PumpUntil([&] { return Viewable(peer_, IdOf(hwnd)); });
    Drain();
    return shown;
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
    // Reading from the root includes whatever covers the window; the rectangle must lie within the
    // screen or the request fails. At scale 2, a window from (10,20) to (110,70) is read as 200 by
    // 100 pixels at (20,40).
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
    // Integer division maps device pixels back: at scale 2, x = 5 reads skin column 2. For a
    // shaped window, server must cover the whole scaled surface, as outside pixels are read at the
    // same position.
    for (int y = 0; y < s.height * scale; ++y)
        for (int x = 0; x < s.width * scale; ++x)
            rows[y][x] = (!shape || PtInRegion(shape, x / scale, y / scale))
                             ? s.At(x / scale, y / scale)
                             : server[y][x];
    if (shape)
        DeleteObject(shape);
    return rows;
}

} // namespace veneer::test

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new veneer::test::XEnvironment);
    return RUN_ALL_TESTS();
}
