// The demo player as a user starts it (VENEER_BACKEND=x11, its player and the playlist the
// player owns) on a desktop of the test's own: bare, openbox, a second window manager and
// XWayland under weston. Idle it uses next to no processor time; it takes a click, a drag by
// its background, a size by the playlist's grip, its minimise button, a restore from the
// desktop and the desktop's close, and ends with success; a lost X server ends it with
// failure, and another client destroying its window ends it as a close does.
#include "x11test.h"

#include <thread>

#include <X11/Xutil.h>

namespace veneer::test {
namespace {

#ifdef VENEER_DEMO

enum class Desk { Bare, Openbox, Second, XWayland };

std::string DeskName(const ::testing::TestParamInfo<Desk>& info) {
    constexpr const char* kNames[] = {"bare", "openbox", "second", "xwayland"};
    return kNames[static_cast<int>(info.param)];
}

// The skins' layout (examples/player/skins/*/skin.toml): where on the player window its
// controls are, and the window's size.
constexpr POINT kPlay{190, 112}, kBackground{262, 20}, kMinimise{331, 20};
constexpr SIZE kPlayer{372, 140};
// Where the player opens its windows.
constexpr POINT kPlayerAt{40, 40}, kListAt{420, 40};

class DemoPlayer : public ::testing::TestWithParam<Desk> {
protected:
    void SetUp() override {
        if (GetParam() == Desk::XWayland) {
            if (!stage_.Start(1024, 768))
                GTEST_SKIP() << stage_.Why();
            display_ = stage_.Display();
            input_ = stage_.Outer();
        } else {
            if (!server_.Start(1024, 768))
                GTEST_SKIP() << "Xvfb cannot start here: " << server_.Why();
            display_ = input_ = server_.Display();
        }
        peer_ = XOpenDisplay(display_.c_str());
        ASSERT_NE(peer_, nullptr);
        if (Managed() && !wm_.Start(peer_, GetParam() == Desk::Openbox ? "openbox" : "second"))
            GTEST_SKIP() << wm_.Why();
        ASSERT_TRUE(demo_.Start(display_, {VENEER_DEMO}, {{"VENEER_BACKEND", "x11"}}));
        ASSERT_TRUE(demo_.WaitFor("Messages the application handles"));
        ASSERT_TRUE(Until([&] {
            player_ = One("Veneer Player");
            list_ = One("Playlist");
            return Viewable(peer_, player_) && Viewable(peer_, list_) &&
                   CPoint(PlaceOf(peer_, player_)) == kPlayerAt;
        }));
    }
    void TearDown() override {
        if (peer_)
            XCloseDisplay(peer_);
        wm_.Stop();
        stage_.Stop();
        server_.Stop();
    }

    bool Managed() const { return GetParam() == Desk::Openbox || GetParam() == Desk::Second; }

    // Waits for what the server says, with a deadline.
    static bool Until(const std::function<bool()>& done,
                      std::chrono::milliseconds limit = std::chrono::seconds(10)) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            if (std::chrono::steady_clock::now() > end)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return true;
    }
    Window One(const char* name) const {
        const std::vector<Window> found = WindowsNamed(peer_, name);
        return found.size() == 1 ? found[0] : 0;
    }
    std::string Hex(Window id) const {
        char text[32];
        std::snprintf(text, sizeof text, "0x%lx", id);
        return text;
    }
    int Input(const std::string& command) const {
        return std::system(("DISPLAY=" + input_ + " xdotool " + command).c_str());
    }
    int OnServer(const std::string& command) const {
        return std::system(("DISPLAY=" + display_ + " " + command).c_str());
    }
    // The pointer to (x, y) for a press; weston's nested backend passes a press on only after
    // the pointer entered its window anew.
    std::string PointerTo(POINT p) const {
        const std::string to = "mousemove " + std::to_string(p.x) + " " + std::to_string(p.y);
        return GetParam() == Desk::XWayland ? "mousemove 1060 780 " + to : to;
    }
    static POINT Add(POINT a, POINT b) { return POINT{a.x + b.x, a.y + b.y}; }
    SIZE SizeOf(Window id) const {
        Window root = 0;
        int x = 0, y = 0;
        unsigned w = 0, h = 0, border = 0, depth = 0;
        XGetGeometry(peer_, id, &root, &x, &y, &w, &h, &border, &depth);
        return SIZE{static_cast<LONG>(w), static_cast<LONG>(h)};
    }

    // Presses at from and moves to to, and one pixel short of it in turn, until arrived holds
    // (a window manager takes the pointer only once it has read the request); then releases.
    bool Drag(POINT from, POINT to, const std::function<bool()>& arrived) {
        if (Input(PointerTo(from) + " mousedown 1") != 0)
            return false;
        bool reached = false;
        for (int i = 0; !reached && i < 40; ++i) {
            Input("mousemove " + std::to_string(to.x - i % 2) + " " + std::to_string(to.y - i % 2));
            reached = Until(arrived, std::chrono::milliseconds(i % 2 ? 0 : 250));
        }
        Input("mouseup 1");
        // A window manager may hold the pointer a moment longer (xfwm4 does): the next press
        // would be its.
        return Until([&] { return PointerFree(peer_); }) && reached;
    }

    XServer server_;
    XWaylandStage stage_;
    WindowManager wm_;
    std::string display_, input_;
    Display* peer_ = nullptr;
    Program demo_;
    Window player_ = 0, list_ = 0;
};

TEST_P(DemoPlayer, TakesClicksDragsResizesMinimisesAndClosesThroughTheDesktop) {
    // Window managers that honour the place asked put the playlist where the player opens it.
    if (Managed()) {
        EXPECT_EQ(CPoint(PlaceOf(peer_, list_)), CPoint(kListAt));
    }

    // Idle: a tenth of a second's clock tick, nothing else. Nothing to wait for, which is
    // what is measured.
    const long idle = demo_.CpuMs();
    std::this_thread::sleep_for(std::chrono::seconds(2));
    EXPECT_LT(demo_.CpuMs() - idle, 100) << "more than 5 % of the processor, idle";

    std::size_t from = demo_.Output().size();
    ASSERT_EQ(Input(PointerTo(Add(kPlayerAt, kPlay)) + " click 1"), 0);
    EXPECT_TRUE(demo_.WaitFor("-> playing", from));

    // By the background, 20 right and 150 down.
    const POINT moved{kPlayerAt.x + 20, kPlayerAt.y + 150};
    from = demo_.Output().size();
    EXPECT_TRUE(Drag(Add(kPlayerAt, kBackground), Add(moved, kBackground),
                     [&] { return CPoint(PlaceOf(peer_, player_)) == moved; }));
    EXPECT_TRUE(demo_.WaitFor("WM_MOVE            player at " + std::to_string(moved.x) + ", " +
                                  std::to_string(moved.y),
                              from));

    // The playlist by its grip, where weston's window manager did not put it somewhere of its
    // own (the plain windows' test sizes through it).
    if (GetParam() != Desk::XWayland) {
        const POINT list = PlaceOf(peer_, list_);
        const SIZE size = SizeOf(list_);
        const POINT grip{list.x + size.cx - 10, list.y + size.cy - 10};
        from = demo_.Output().size();
        EXPECT_TRUE(Drag(grip, POINT{grip.x + 30, grip.y + 24},
                         [&] { return SizeOf(list_).cx == size.cx + 30; }));
        EXPECT_TRUE(demo_.WaitFor("WM_SIZE            list   " + std::to_string(size.cx + 30) +
                                      " x " + std::to_string(size.cy + 24),
                                  from));
    }

    // The minimise button: the player goes, and its playlist with it; the desktop brings both
    // back.
    from = demo_.Output().size();
    ASSERT_EQ(Input(PointerTo(Add(moved, kMinimise)) + " click 1"), 0);
    EXPECT_TRUE(demo_.WaitFor("WM_SIZE            player minimised", from)) << demo_.Output();
    EXPECT_TRUE(Until([&] { return !Viewable(peer_, player_) && !Viewable(peer_, list_); }));
    if (Managed()) {
        EXPECT_EQ(WmState(peer_, player_), IconicState);
    }
    from = demo_.Output().size();
    ASSERT_EQ(OnServer(Managed() ? "wmctrl -i -a " + Hex(player_)
                                 : "xdotool windowmap " + Hex(player_)),
              0);
    EXPECT_TRUE(demo_.WaitFor("WM_SIZE            player " + std::to_string(kPlayer.cx) + " x " +
                                  std::to_string(kPlayer.cy),
                              from));
    EXPECT_TRUE(Until([&] { return Viewable(peer_, player_) && Viewable(peer_, list_); }));

    // Closed by the desktop: both windows go and the program ends with success.
    from = demo_.Output().size();
    if (Managed()) {
        ASSERT_EQ(OnServer("wmctrl -i -c " + Hex(player_)), 0);
    } else {
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = player_;
        e.xclient.message_type = XInternAtom(peer_, "WM_PROTOCOLS", False);
        e.xclient.format = 32;
        e.xclient.data.l[0] = static_cast<long>(XInternAtom(peer_, "WM_DELETE_WINDOW", False));
        XSendEvent(peer_, player_, False, NoEventMask, &e);
        XSync(peer_, False);
    }
    EXPECT_TRUE(demo_.WaitFor("WM_DESTROY         player", from));
    EXPECT_EQ(demo_.Wait(), 0) << demo_.Output();
}

TEST_P(DemoPlayer, EndsAsACloseWhenAnotherClientDestroysItsWindow) {
    const std::size_t from = demo_.Output().size();
    ASSERT_EQ(OnServer("xdotool windowclose " + Hex(player_)), 0);
    EXPECT_TRUE(demo_.WaitFor("WM_DESTROY         list", from));
    EXPECT_TRUE(demo_.WaitFor("WM_DESTROY         player", from));
    EXPECT_EQ(demo_.Wait(), 0) << demo_.Output();
}

INSTANTIATE_TEST_SUITE_P(On, DemoPlayer,
                         ::testing::Values(Desk::Bare, Desk::Openbox, Desk::Second, Desk::XWayland),
                         DeskName);

class LostServer : public DemoPlayer {};

// The display going away leaves the program nothing to show: it says so and fails.
TEST_P(LostServer, EndsTheDemoWithFailure) {
    XCloseDisplay(peer_);
    peer_ = nullptr;
    server_.Stop();
    EXPECT_NE(demo_.Wait(), 0);
    EXPECT_NE(demo_.Output().find("the X server closed the connection"), std::string::npos)
        << demo_.Output();
}

INSTANTIATE_TEST_SUITE_P(On, LostServer, ::testing::Values(Desk::Bare), DeskName);

#else

TEST(DemoPlayer, TakesClicksDragsResizesMinimisesAndClosesThroughTheDesktop) {
    GTEST_SKIP() << "built without the demo player (VENEER_BUILD_EXAMPLES, VENEER_BUILD_TOOLS)";
}

#endif // VENEER_DEMO

} // namespace
} // namespace veneer::test
