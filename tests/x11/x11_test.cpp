// The X11 backend against an X server of the test's own (Xvfb): a design-driven frame appears
// with its shape, the server shows the core's picture pixel for pixel at scales 1 and 2, real
// clicks reach a button, a background drag moves the window, quick moves of the library's own
// are not taken back from the server's late reports, and the close request closes it; under a
// window manager the window is undecorated and where the library put it.
#include "x11test.h"

#include <memory>
#include <string>
#include <vector>

#include "tests/support/bmpbuilder.h"
#include "veneer/platform/backend/internal/backend.h"
#include "veneer/platform/backend/x11/internal/x11.h"
#include "veneer/platform/gdi/region.h"
#include "veneer/platform/winsys/internal/wndcore.h"
#include "veneer/window/gmwerframe.h"

#include <X11/Xatom.h>
#include <X11/extensions/shape.h>

namespace veneer::test {
namespace {

std::string Str(const RECT& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + "-" + std::to_string(r.right) +
           "," + std::to_string(r.bottom);
}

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
    // Every place and size the window was given, in order.
    std::vector<std::string> placed;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        const LRESULT result = CGMWERFrame::WindowProc(message, wParam, lParam);
        if (message == WM_WINDOWPOSCHANGED) {
            RECT r;
            ::GetWindowRect(m_hWnd, &r);
            placed.push_back(Str(r));
        }
        return result;
    }
};

// Four button images side by side, each its own colour.
CDibEdit ButtonStrip() {
    const std::uint32_t colours[] = {0x2060C0, 0x40A0F0, 0x103060, 0x808080};
    Rows rows(12, std::vector<std::uint32_t>(4 * 16));
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 64; ++x)
            rows[y][x] = colours[x / 16];
    return DibFromRows(24, rows);
}

class X11Test : public XTest {
protected:
    void SetUp() override {
        XTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        tagBUTTONEDIT button{};
        button.detail = Detail(101, 16, 12, 10, 10);
        LoadSkin({EntryLayout::FromDib(100, "back", Gradient(90, 40)),
                  EntryLayout::FromDib(101, "button", ButtonStrip())},
                 {DesignLayout{1,
                               "main",
                               {},
                               FrameLayout{100, 0, 0},
                               std::vector<tagRGNDETAIL>{Step("RRCT", 0, 0, 90, 40, 16, 16)},
                               std::vector<ControlLayout>{ControlLayout{
                                   VMK_KIND_BUTTON, 7, RecordBytes(button), "play", {}}}}});
    }
    void TearDown() override {
        frame_.reset();
        XTest::TearDown();
    }

    Frame& Open(int x, int y) {
        frame_ = std::make_unique<Frame>();
        CRect rect(x, y, x + 10, y + 10);
        EXPECT_TRUE(frame_->Create("Veneer test", WS_POPUP | WS_VISIBLE, rect, nullptr, 0));
        EXPECT_TRUE(WaitShown(frame_->GetSafeHwnd()));
        return *frame_;
    }
    static Window IdOf(const Frame& f) { return XTest::IdOf(f.GetSafeHwnd()); }
    Rows ServerPicture(const Frame& f, int scale) const {
        return XTest::ServerPicture(f.GetSafeHwnd(), scale);
    }
    static Rows CorePicture(const Frame& f, int scale, const Rows& server) {
        return XTest::CorePicture(f.GetSafeHwnd(), scale, server);
    }

    std::unique_ptr<Frame> frame_;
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
    ASSERT_EQ(XRun("xdotool mousemove 115 95 click 1"), 0);
    EXPECT_TRUE(PumpUntil([&] { return !f.commands.empty(); }));
    EXPECT_EQ(f.commands, (std::vector<UINT>{7}));
    // Pressed and released outside: no command, once the release is in.
    ASSERT_EQ(XRun("xdotool mousemove 115 95 mousedown 1 mousemove 300 300 mouseup 1"), 0);
    EXPECT_TRUE(PumpUntil([&] {
        return winsys::S().cursor.x == 300 && winsys::S().cursor.y == 300 &&
               GetAsyncKeyState(VK_LBUTTON) >= 0 && GetCapture() == nullptr;
    }));
    Drain();
    EXPECT_EQ(f.commands, (std::vector<UINT>{7}));
}

TEST_F(X11Test, AtScaleTwoEverySkinPixelIsASquare) {
    backend::SelectBackendByName("headless");
    setenv("VENEER_SCALE", "2", 1);
    const bool selected = backend::SelectBackendByName("x11");
    unsetenv("VENEER_SCALE");
    ASSERT_TRUE(selected);
    backend::ResetWindowSystem();
    Frame& f = Open(20, 20);
    const Rows server = ServerPicture(f, 2);
    EXPECT_EQ(server, CorePicture(f, 2, server));
    // Input is divided: device (2 * 35, 2 * 35) is skin pixel (35, 35), on the button.
    ASSERT_EQ(XRun("xdotool mousemove 70 70 click 1"), 0);
    EXPECT_TRUE(PumpUntil([&] { return !f.commands.empty(); }));
    EXPECT_EQ(f.commands, (std::vector<UINT>{7}));
}

// With VENEER_SCALE unset the scale is the desktop's: GDK_SCALE, else Xft.dpi in the server's
// resources (the whole part of dpi / 96, 1 to 3). VENEER_SCALE still says it for the library;
// a value that cannot be read is reported and the next source taken.
TEST_F(X11Test, TheScaleComesFromTheDesktop) {
    const struct {
        const char* own;
        const char* gtk;
        const char* dpi; // null: no Xft.dpi
        int scale;
        bool reported;
    } cases[] = {
        {nullptr, nullptr, nullptr, 1, false}, {nullptr, nullptr, "96", 1, false},
        {nullptr, nullptr, "144", 1, false},   {nullptr, nullptr, "192", 2, false},
        {nullptr, nullptr, "288", 3, false},   {nullptr, nullptr, "400", 3, false},
        {nullptr, nullptr, "dense", 1, true},  {nullptr, nullptr, "-96", 1, true},
        {nullptr, "2", "96", 2, false},        {nullptr, "many", "288", 3, true},
        {"3", "2", "192", 3, false},           {"1", nullptr, "288", 1, false},
        {"7", nullptr, "192", 2, true},
    };
    const Window root = DefaultRootWindow(peer_);
    const Atom resources = XInternAtom(peer_, "RESOURCE_MANAGER", False);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.own ? c.own : "-") + " " + (c.gtk ? c.gtk : "-") + " " +
                     (c.dpi ? c.dpi : "-"));
        backend::SelectBackendByName("headless");
        if (c.dpi) {
            const std::string text = std::string("Xft.dpi:\t") + c.dpi + "\nXft.antialias:\t1\n";
            XChangeProperty(peer_, root, resources, XA_STRING, 8, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(text.data()),
                            static_cast<int>(text.size()));
        } else {
            XDeleteProperty(peer_, root, resources);
        }
        XSync(peer_, False);
        const auto set = [](const char* name, const char* value) {
            if (value)
                setenv(name, value, 1);
            else
                unsetenv(name);
        };
        set("VENEER_SCALE", c.own);
        set("GDK_SCALE", c.gtk);
        ::testing::internal::CaptureStderr();
        const bool selected = backend::SelectBackendByName("x11");
        const std::string said = ::testing::internal::GetCapturedStderr();
        unsetenv("VENEER_SCALE");
        unsetenv("GDK_SCALE");
        ASSERT_TRUE(selected);
        EXPECT_EQ(backend::PresentationScale(), c.scale);
        EXPECT_EQ(said.find("ignored") != std::string::npos, c.reported) << said;
    }
    XDeleteProperty(peer_, root, resources);
    XSync(peer_, False);
}

TEST_F(X11Test, TheCloseRequestClosesTheWindow) {
    Frame& f = Open(200, 200);
    const HWND hwnd = f.GetSafeHwnd();
    backend::InputCloseRequest(hwnd);
    EXPECT_TRUE(PumpUntil([&] { return !::IsWindow(hwnd); }));
}

TEST_F(X11Test, ABackgroundDragMovesTheWindow) {
    Frame& f = Open(100, 100);
    ASSERT_EQ(XRun("xdotool mousemove 170 130 mousedown 1 mousemove 200 150 "
                   "mousemove 230 170 mouseup 1"),
              0);
    CRect r;
    EXPECT_TRUE(PumpUntil([&] {
        ::GetWindowRect(f.GetSafeHwnd(), &r);
        return r.left == 160 && r.top == 140;
    })) << r.left
        << "," << r.top;
    // The server has it there too.
    EXPECT_TRUE(PumpUntil([&] {
        const POINT at = ServerPlace(IdOf(f));
        return at.x == 160 && at.y == 140;
    }));
}

// Moves and sizes asked faster than the server reports them: each report of one already left
// behind must not be taken for a change by someone else, which would put the window back
// there and start the chase again.
TEST_F(X11Test, TheLibrarysOwnMovesAreNotTakenBackFromTheServer) {
    Frame& f = Open(50, 50);
    f.placed.clear();
    const HWND h = f.GetSafeHwnd();
    const RECT steps[] = {{80, 60, 170, 100}, {80, 60, 200, 130}, {120, 90, 180, 120}};
    std::vector<std::string> want;
    for (const RECT& r : steps) {
        ::SetWindowPos(h, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                       SWP_NOZORDER | SWP_NOACTIVATE);
        want.push_back(Str(r));
    }
    Drain();
    EXPECT_EQ(f.placed, want);
    const POINT place = ServerPlace(IdOf(f));
    EXPECT_EQ(place.x, 120);
    EXPECT_EQ(place.y, 90);
}

// Under a real window manager: no decoration around the window, the window where the library
// put it, and a drag that was over before the library read its press (so the window manager
// could not take it) still moving the window, by the library's own loop.
TEST_F(X11Test, UnderAWindowManagerTheWindowIsUndecoratedAndWhereItWasPut) {
    WindowManager wm;
    if (!wm.Start(peer_))
        GTEST_SKIP() << wm.Why();
    Frame& f = Open(120, 90);
    // The window manager's frame goes where the library asked, once it has placed it.
    EXPECT_TRUE(PumpUntil([&] {
        const POINT at = ServerPlace(IdOf(f));
        return at.x == 120 && at.y == 90;
    }));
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
    ASSERT_EQ(XRun("xdotool mousemove 190 120 mousedown 1 mousemove 210 130 "
                   "mousemove 230 140 mouseup 1"),
              0);
    CRect r;
    EXPECT_TRUE(PumpUntil([&] {
        ::GetWindowRect(f.GetSafeHwnd(), &r);
        return r.left == 160 && r.top == 110;
    })) << r.left
        << "," << r.top;
}

} // namespace
} // namespace veneer::test
