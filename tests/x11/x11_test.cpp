// The X11 backend against an X server of the test's own (Xvfb): a design-driven frame appears
// with its shape, the server shows the core's picture pixel for pixel at scales 1 and 2, and
// real pointer input (xdotool) reaches the sprites as it does on the headless desktop.
// GoogleTest comes before the X headers, whose macros (None, Bool) would break it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/bmpbuilder.h"
#include "tests/support/designbuilder.h"
#include "tests/support/skinbuilder.h"
#include "tests/support/tempdir.h"
#include "veneer/platform/backend/internal/backend.h"
#include "veneer/platform/backend/x11/internal/x11.h"
#include "veneer/platform/gdi/region.h"
#include "veneer/window/gmwerapp.h"
#include "veneer/window/gmwerframe.h"
#include "xserver.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/shape.h>

namespace veneer::test {
namespace {

using Rows = std::vector<std::vector<std::uint32_t>>;

XServer& Server() {
    static XServer server;
    return server;
}

// Starts the server once for the whole suite; every test skips, saying why, when it cannot.
class XEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        started = Server().Start(640, 480);
        if (started)
            setenv("DISPLAY", Server().Display().c_str(), 1);
    }
    void TearDown() override {
        SelectBackendByName("headless");
        Server().Stop();
    }
    static inline bool started = false;
};

class SkinApp : public CGMWERApp {
public:
    std::string path;
    void GetResourceFilePath(CString& out) override { out = path.c_str(); }
    int VerifyResourceInfo(CVMKInfo*) override { return 1; }
};

class Frame : public CGMWERFrame {
public:
    std::vector<UINT> commands;
    unsigned short GetDesignID() override { return 1; }
    // The skinned application's idiom: a press on the background moves the window.
    int LeftButtonDown(CSprite* hit) override {
        if (hit)
            return 1;
        SendMessage(WM_NCLBUTTONDOWN, HTCAPTION, 0);
        return 0;
    }
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        commands.push_back(LOWORD(wParam));
        return CGMWERFrame::OnCommand(wParam, lParam);
    }
};

CDibEdit Gradient(int w, int h) {
    Rows rows(h, std::vector<std::uint32_t>(w));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            rows[y][x] = (0x30 + x * 2) << 16 | (0x20 + y * 3) << 8 | 0x90;
    return DibFromRows(24, rows);
}

// Four button images side by side, each its own colour.
CDibEdit ButtonStrip() {
    const std::uint32_t colours[] = {0x2060C0, 0x40A0F0, 0x103060, 0x808080};
    Rows rows(12, std::vector<std::uint32_t>(4 * 16));
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 64; ++x)
            rows[y][x] = colours[x / 16];
    return DibFromRows(24, rows);
}

class X11Test : public ::testing::Test {
protected:
    void SetUp() override {
        if (!XEnvironment::started)
            GTEST_SKIP() << "Xvfb cannot start here: " << Server().Why();
        ASSERT_TRUE(SelectBackendByName("x11"));
        ResetWindowSystem();
        tagBUTTONEDIT button{};
        button.detail = Detail(101, 16, 12, 10, 10);
        const std::vector<EntryLayout> globals = {
            EntryLayout::FromDib(100, "back", Gradient(90, 40)),
            EntryLayout::FromDib(101, "button", ButtonStrip())};
        const DesignLayout design{1,
                                  "main",
                                  {},
                                  FrameLayout{100, 0, 0},
                                  std::vector<tagRGNDETAIL>{Step("RRCT", 0, 0, 90, 40, 16, 16)},
                                  std::vector<ControlLayout>{ControlLayout{
                                      VMK_KIND_BUTTON, 7, RecordBytes(button), "play", {}}}};
        WriteBytes(dir_.Path("skin.vmk"),
                   BuildSkin(InfoFields{}, &globals, BuildDesignGroup({design})).Bytes());
        app_.emplace();
        app_->path = dir_.Path("skin.vmk");
        ASSERT_EQ(app_->LoadApp(), 1);
        peer_ = XOpenDisplay(Server().Display().c_str());
        ASSERT_NE(peer_, nullptr);
    }
    void TearDown() override {
        frame_.reset();
        ResetWindowSystem();
        app_.reset();
        if (peer_)
            XCloseDisplay(peer_);
        SelectBackendByName("headless");
    }

    Frame& Open(int x, int y) {
        frame_ = std::make_unique<Frame>();
        CRect rect(x, y, x + 10, y + 10);
        EXPECT_TRUE(frame_->Create("Veneer test", WS_POPUP | WS_VISIBLE, rect, nullptr, 0));
        Settle();
        return *frame_;
    }
    // Runs the message loop until the condition holds or a second has passed.
    static bool PumpUntil(const std::function<bool()>& done) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (std::chrono::steady_clock::now() < end) {
            DispatchQueued();
            if (done())
                return true;
            CurrentBackend().WaitInput(10);
        }
        DispatchQueued();
        return done();
    }
    // Lets the server and the core catch up with each other.
    void Settle() {
        XSync(x11::X().dpy, False);
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
        while (std::chrono::steady_clock::now() < end) {
            DispatchQueued();
            CurrentBackend().WaitInput(10);
        }
        DispatchQueued();
    }
    Window IdOf(const Frame& f) const { return x11::Find(f.GetSafeHwnd())->id; }

    // The server's picture of the window, as 0x00RRGGBB rows of device pixels.
    Rows ServerPicture(const Frame& f, int scale) {
        CRect r;
        ::GetWindowRect(f.GetSafeHwnd(), &r);
        XImage* img = XGetImage(peer_, DefaultRootWindow(peer_), r.left * scale, r.top * scale,
                                static_cast<unsigned>(r.Width() * scale),
                                static_cast<unsigned>(r.Height() * scale), AllPlanes, ZPixmap);
        Rows rows;
        if (!img)
            return rows;
        rows.assign(r.Height() * scale, std::vector<std::uint32_t>(r.Width() * scale));
        for (int y = 0; y < r.Height() * scale; ++y)
            for (int x = 0; x < r.Width() * scale; ++x)
                rows[y][x] = static_cast<std::uint32_t>(XGetPixel(img, x, y)) & 0xFFFFFF;
        XDestroyImage(img);
        return rows;
    }
    // The core's picture (what a headless screenshot shows), scaled; pixels outside the
    // window's shape are left out of the comparison.
    static Rows CorePicture(const Frame& f, int scale, const Rows& server) {
        Surface s;
        ComposeWindow(f.GetSafeHwnd(), s);
        TopLevelInfo info{};
        DescribeTopLevel(f.GetSafeHwnd(), &info);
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

    ScratchDir dir_;
    std::optional<SkinApp> app_;
    std::unique_ptr<Frame> frame_;
    Display* peer_ = nullptr;
};

TEST_F(X11Test, TheWindowHasItsShapeAndShowsTheCorePicture) {
    Frame& f = Open(40, 30);
    const Window id = IdOf(f);
    int count = 0, order = 0;
    XRectangle* rects = XShapeGetRectangles(peer_, id, ShapeBounding, &count, &order);
    ASSERT_NE(rects, nullptr);
    HRGN rgn = CreateRectRgn(0, 0, 0, 0);
    ASSERT_NE(::GetWindowRgn(f.GetSafeHwnd(), rgn), ERROR);
    const std::vector<RECT> want = GetRegionRects(rgn);
    DeleteObject(rgn);
    ASSERT_EQ(static_cast<size_t>(count), want.size());
    for (int i = 0; i < count; ++i) {
        EXPECT_EQ(rects[i].x, want[i].left);
        EXPECT_EQ(rects[i].y, want[i].top);
        EXPECT_EQ(rects[i].x + rects[i].width, want[i].right);
        EXPECT_EQ(rects[i].y + rects[i].height, want[i].bottom);
    }
    XFree(rects);
    const Rows server = ServerPicture(f, 1);
    EXPECT_EQ(server, CorePicture(f, 1, server));
}

TEST_F(X11Test, RealClicksReachTheButton) {
    Frame& f = Open(100, 80);
    ASSERT_EQ(Server().Run("xdotool mousemove 115 95 click 1"), 0);
    EXPECT_TRUE(PumpUntil([&] { return !f.commands.empty(); }));
    EXPECT_EQ(f.commands, (std::vector<UINT>{7}));
    // Pressed and released outside: no command.
    ASSERT_EQ(Server().Run("xdotool mousemove 115 95 mousedown 1 mousemove 300 300 mouseup 1"), 0);
    Settle();
    EXPECT_EQ(f.commands, (std::vector<UINT>{7}));
}

TEST_F(X11Test, AtScaleTwoEverySkinPixelIsASquare) {
    SelectBackendByName("headless");
    setenv("VENEER_SCALE", "2", 1);
    const bool selected = SelectBackendByName("x11");
    unsetenv("VENEER_SCALE");
    ASSERT_TRUE(selected);
    ResetWindowSystem();
    Frame& f = Open(20, 20);
    const Rows server = ServerPicture(f, 2);
    EXPECT_EQ(server, CorePicture(f, 2, server));
    // Input is divided: device (2 * 35, 2 * 35) is skin pixel (35, 35), on the button.
    ASSERT_EQ(Server().Run("xdotool mousemove 70 70 click 1"), 0);
    EXPECT_TRUE(PumpUntil([&] { return !f.commands.empty(); }));
    EXPECT_EQ(f.commands, (std::vector<UINT>{7}));
}

TEST_F(X11Test, TheCloseRequestClosesTheWindow) {
    Frame& f = Open(200, 200);
    const HWND hwnd = f.GetSafeHwnd();
    InputCloseRequest(hwnd);
    EXPECT_TRUE(PumpUntil([&] { return !::IsWindow(hwnd); }));
}

TEST_F(X11Test, ABackgroundDragMovesTheWindow) {
    Frame& f = Open(100, 100);
    ASSERT_EQ(Server().Run("xdotool mousemove 170 130 mousedown 1 mousemove 200 150 "
                           "mousemove 230 170 mouseup 1"),
              0);
    CRect r;
    EXPECT_TRUE(PumpUntil([&] {
        ::GetWindowRect(f.GetSafeHwnd(), &r);
        return r.left == 160 && r.top == 140;
    })) << r.left
        << "," << r.top;
    // The server has it there too.
    Settle();
    int x = 0, y = 0;
    Window child = 0;
    XTranslateCoordinates(peer_, IdOf(f), DefaultRootWindow(peer_), 0, 0, &x, &y, &child);
    EXPECT_EQ(x, 160);
    EXPECT_EQ(y, 140);
}

// Under a real window manager: no decoration around the window, the window where the library
// put it, and a background drag still moving it.
TEST_F(X11Test, UnderAWindowManagerTheWindowIsUndecoratedAndWhereItWasPut) {
    if (std::system("command -v openbox >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "openbox is not installed";
    const pid_t wm = Server().Spawn("exec openbox --sm-disable");
    // The window manager is ready once it announces itself on the root window; a window made
    // before that would be taken over later and placed by the window manager's own rules.
    const Atom check = XInternAtom(peer_, "_NET_SUPPORTING_WM_CHECK", False);
    bool ready = false;
    for (int i = 0; i < 500 && !ready; ++i) {
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        ready =
            XGetWindowProperty(peer_, DefaultRootWindow(peer_), check, 0, 1, False, AnyPropertyType,
                               &type, &format, &count, &after, &data) == Success &&
            count == 1;
        if (data)
            XFree(data);
        if (!ready)
            ::usleep(10000);
    }
    ASSERT_TRUE(ready) << "openbox did not start";
    ::usleep(200000);
    Frame& f = Open(120, 90);
    Settle();
    int x = 0, y = 0;
    Window child = 0;
    XTranslateCoordinates(peer_, IdOf(f), DefaultRootWindow(peer_), 0, 0, &x, &y, &child);
    EXPECT_EQ(x, 120);
    EXPECT_EQ(y, 90);
    // The window manager's frame around it, if any, is exactly the window's size.
    Window root = 0, parent = 0, *children = nullptr;
    unsigned n = 0;
    XQueryTree(peer_, IdOf(f), &root, &parent, &children, &n);
    if (children)
        XFree(children);
    XWindowAttributes outer{};
    XGetWindowAttributes(peer_, parent, &outer);
    if (parent != root) {
        EXPECT_EQ(outer.width, 90);
        EXPECT_EQ(outer.height, 40);
    }
    ASSERT_EQ(Server().Run("xdotool mousemove 190 120 mousedown 1 mousemove 210 130 "
                           "mousemove 230 140 mouseup 1"),
              0);
    CRect r;
    EXPECT_TRUE(PumpUntil([&] {
        ::GetWindowRect(f.GetSafeHwnd(), &r);
        return r.left == 160 && r.top == 110;
    })) << r.left
        << "," << r.top;
    kill(wm, SIGTERM);
    waitpid(wm, nullptr, 0);
}

} // namespace
} // namespace veneer::test

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new veneer::test::XEnvironment);
    return RUN_ALL_TESTS();
}
