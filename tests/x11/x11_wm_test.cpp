// Windows on the test's own X server with and without a window manager: the tooltip appears
// after its delay on the real clock, below the cursor, and goes again, standing above its
// frame under openbox; and under openbox a background drag moves the window, and a drag on a
// resizable frame's grip sizes it, through the window manager (_NET_WM_MOVERESIZE), the
// library hearing of the new place and size from the server.
#include "x11test.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/bmpbuilder.h"
#include "veneer/platform/backend/internal/backend.h"
#include "veneer/platform/backend/x11/internal/x11.h"
#include "veneer/platform/base/resource.h"
#include "veneer/platform/framework/cwinapp.h"
#include "veneer/platform/gdi/region.h"
#include "veneer/platform/winsys/sizing.h"
#include "veneer/window/gmwerframe.h"
#include "veneer/window/gmwresizeframe.h"

#include <X11/Xatom.h>
#include <X11/extensions/shape.h>

namespace veneer::test {
namespace {

constexpr WORD kButton = 7, kGrip = 20;
constexpr UINT kTipText = 3001;

// What the window heard of its moving and sizing, in order.
void Note(std::vector<std::string>& log, UINT message, LPARAM lParam) {
    const auto a = std::to_string(static_cast<SHORT>(LOWORD(lParam)));
    const auto b = std::to_string(static_cast<SHORT>(HIWORD(lParam)));
    switch (message) {
    case WM_ENTERSIZEMOVE:
        log.push_back("enter");
        break;
    case WM_EXITSIZEMOVE:
        log.push_back("exit");
        break;
    case WM_MOVING:
        log.push_back("moving");
        break;
    case WM_SIZING:
        log.push_back("sizing");
        break;
    case WM_MOVE:
        log.push_back("move " + a + "," + b);
        break;
    case WM_SIZE:
        log.push_back("size " + a + "," + b);
        break;
    default:
        break;
    }
}

bool Has(const std::vector<std::string>& log, const std::string& line) {
    return std::find(log.begin(), log.end(), line) != log.end();
}

// A press on the background moves the window, as skinned applications do it.
class Frame : public CGMWERFrame {
public:
    std::vector<std::string> log;
    unsigned short GetDesignID() override { return 1; }
    int LeftButtonDown(CSprite* hit) override {
        if (hit)
            return 1;
        SendMessage(WM_NCLBUTTONDOWN, HTCAPTION, 0);
        return 0;
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        Note(log, message, lParam);
        return CGMWERFrame::WindowProc(message, wParam, lParam);
    }
};

// A press on the grip sizes the window by its bottom-right corner.
class SizingFrame : public CGMWReSizeFrame {
public:
    std::vector<std::string> log;
    unsigned short GetDesignID() override { return 1; }
    int GetTileInfo(int tile, UINT* id, CRect* rect) override {
        // Corners of 10, edges and centre of 4, of a 100 x 60 design.
        static const CRect tiles[9] = {{0, 0, 10, 10},   {90, 0, 100, 10}, {90, 50, 100, 60},
                                       {0, 50, 10, 60},  {10, 0, 14, 10},  {90, 10, 100, 14},
                                       {10, 50, 14, 60}, {0, 10, 10, 14},  {10, 10, 14, 14}};
        *id = 0;
        *rect = tiles[tile];
        return 1;
    }
    int LeftButtonDown(CSprite* hit) override {
        if (!hit || hit->GetID() != kGrip)
            return 1;
        ReleaseCapture();
        SendMessage(WM_NCLBUTTONDOWN, HTBOTTOMRIGHT, 0);
        return 0;
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        Note(log, message, lParam);
        return CGMWReSizeFrame::WindowProc(message, wParam, lParam);
    }
};

CDibEdit Pattern(int w, int h) {
    Rows rows(h, std::vector<std::uint32_t>(w));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            rows[y][x] = (x * 7 % 256) << 16 | (y * 5 % 256) << 8 | 0x33;
    return DibFromRows(24, rows);
}

class WindowManagerTest : public XTest {
protected:
    void TearDown() override {
        frame_.reset();
        sizing_.reset();
        XTest::TearDown();
    }

    // A 90 x 40 frame whose button (16 x 12 at 10, 10) has a tooltip.
    Frame& OpenFrame(int x, int y) {
        EXPECT_TRUE(AddStringResource(AfxGetResourceHandle(), kTipText, "Play"));
        tagBUTTONEDIT button{};
        button.detail = Detail(101, 16, 12, 10, 10);
        button.detail.wToolTipID = kTipText;
        LoadSkin({EntryLayout::FromDib(100, "back", Gradient(90, 40)),
                  EntryLayout::FromDib(101, "button", Solid(64, 12, 0x2060C0))},
                 {DesignLayout{1,
                               "main",
                               {},
                               FrameLayout{100, 0, VMK_TOOLTIP_AUTOHIDE},
                               {},
                               std::vector<ControlLayout>{ControlLayout{
                                   VMK_KIND_BUTTON, kButton, RecordBytes(button), "play", {}}}}});
        frame_ = std::make_unique<Frame>();
        CRect rect(x, y, x + 10, y + 10);
        EXPECT_TRUE(frame_->Create("Veneer frame", WS_POPUP | WS_VISIBLE, rect, nullptr, 0));
        EXPECT_TRUE(WaitViewable(frame_->GetSafeHwnd()));
        return *frame_;
    }
    // A resizable 100 x 60 frame with a 4 x 4 grip in its bottom-right corner.
    SizingFrame& OpenSizing(int x, int y) {
        tagSPRITEDETAIL grip = Detail(101, 4, 4, 94, 54);
        grip.dwAlignX = grip.dwAlignY = 3; // follows the right and bottom edges
        LoadSkin({EntryLayout::FromDib(101, "grip", Solid(4, 4, 0xC0C000))},
                 {DesignLayout{
                     1,
                     "resizable",
                     std::vector<EntryLayout>{EntryLayout::FromDib(8, "back", Pattern(100, 60))},
                     FrameLayout{8, 1, 0},
                     {},
                     std::vector<ControlLayout>{
                         ControlLayout{VMK_KIND_SPRITE, kGrip, RecordBytes(grip), "grip", {}}}}});
        sizing_ = std::make_unique<SizingFrame>();
        CRect rect(x, y, x + 30, y + 30);
        EXPECT_TRUE(sizing_->Create("Veneer sizing", WS_POPUP | WS_VISIBLE, rect, nullptr, 0));
        EXPECT_TRUE(WaitViewable(sizing_->GetSafeHwnd()));
        return *sizing_;
    }

    bool Viewable(HWND hwnd) const {
        XWindowAttributes a{};
        return IdOf(hwnd) && XGetWindowAttributes(peer_, IdOf(hwnd), &a) &&
               a.map_state == IsViewable;
    }
    bool WaitViewable(HWND hwnd) {
        return PumpUntil([&] { return Viewable(hwnd); });
    }
    bool MovePointer(int x, int y) {
        if (XRun("xdotool mousemove " + std::to_string(x) + " " + std::to_string(y)) != 0)
            return false;
        return PumpUntil([&] { return GetCursorPos(&at_) && at_.x == x && at_.y == y; });
    }
    // Root windows from the bottom of the stack: the window itself, or the frame a window
    // manager put it in.
    std::vector<Window> Stack() const {
        Window root = 0, parent = 0, *children = nullptr;
        unsigned n = 0;
        XQueryTree(peer_, DefaultRootWindow(peer_), &root, &parent, &children, &n);
        std::vector<Window> order(children, children + n);
        if (children)
            XFree(children);
        return order;
    }
    Window Outermost(Window id) const {
        for (;;) {
            Window root = 0, parent = 0, *children = nullptr;
            unsigned n = 0;
            if (!XQueryTree(peer_, id, &root, &parent, &children, &n))
                return id;
            if (children)
                XFree(children);
            if (parent == root)
                return id;
            id = parent;
        }
    }
    // The tooltip comes up after its delay, just below the cursor, over the frame; true with
    // its window when it did.
    HWND TooltipAppears(Frame& f, int x, int y) {
        const HWND tip = f.GetToolTip() ? f.GetToolTip()->GetSafeHwnd() : nullptr;
        EXPECT_NE(tip, nullptr);
        if (!tip)
            return nullptr;
        // The delay starts once the library sees the pointer there, which is after now.
        const DWORD rested = GetTickCount();
        EXPECT_TRUE(MovePointer(x, y));
        DWORD shown = 0;
        EXPECT_TRUE(PumpUntil([&] {
            if (!shown && ::IsWindowVisible(tip))
                shown = GetTickCount();
            return shown && Viewable(tip);
        }));
        EXPECT_GE(shown - rested, CRToolTip::kDefaultShowDelay);
        // Where the library put it, just below the arrow's picture, is where the server has
        // it, showing the library's picture.
        RECT r;
        ::GetWindowRect(tip, &r);
        EXPECT_EQ(r.left, x);
        EXPECT_EQ(r.top, y + 21);
        const POINT place = ServerPlace(IdOf(tip));
        EXPECT_EQ(place.x, r.left);
        EXPECT_EQ(place.y, r.top);
        const Rows server = ServerPicture(tip, 1);
        EXPECT_EQ(server, CorePicture(tip, 1, server));
        char text[16] = {};
        ::GetWindowTextA(tip, text, sizeof text);
        EXPECT_STREQ(text, "Play");
        return tip;
    }

    // Presses at `from` and drags to `to`. The library's handling of the press is the move or
    // size loop, which returns once the button is up, so this thread runs the library while
    // another moves the pointer: to `to` and one pixel short of it in turn, until `arrived`
    // says the server shows the window where the drag takes it (the window manager takes
    // the pointer only once it has read the request), and then releases.
    bool Drag(POINT from, POINT to, const std::function<bool(Display*)>& arrived,
              const std::function<bool()>& over) {
        if (XRun("xdotool mousemove " + std::to_string(from.x) + " " + std::to_string(from.y) +
                 " mousedown 1") != 0)
            return false;
        std::atomic<bool> released{false}, reached{false};
        std::thread hand([&] {
            Display* d = XOpenDisplay(Server().Display().c_str());
            const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            for (int i = 0; d && !reached && std::chrono::steady_clock::now() < end; ++i) {
                const int back = i % 2;
                XRun("xdotool mousemove " + std::to_string(to.x - back) + " " +
                     std::to_string(to.y - back));
                const auto wait = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
                while (!back && !reached && std::chrono::steady_clock::now() < wait) {
                    reached = arrived(d);
                    if (!reached)
                        std::this_thread::sleep_for(std::chrono::milliseconds(10));
                }
            }
            if (d)
                XCloseDisplay(d);
            XRun("xdotool mouseup 1");
            released = true;
        });
        const bool done = PumpUntil([&] { return released && over(); }, std::chrono::seconds(20));
        hand.join();
        EXPECT_TRUE(reached) << "the window manager did not take the drag";
        return done && reached;
    }

    std::unique_ptr<Frame> frame_;
    std::unique_ptr<SizingFrame> sizing_;
    POINT at_{};
};

// A window manager of the test's own that maps and configures windows as asked, offers
// _NET_WM_MOVERESIZE, and only writes down the requests it gets: what a real one does with
// them depends on when it reads them, which the test cannot choose.
class RecordingWindowManager {
public:
    ~RecordingWindowManager() {
        stop_ = true;
        if (thread_.joinable())
            thread_.join();
    }
    bool Start() {
        thread_ = std::thread([this] { Run(); });
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!ready_ && !stop_ && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return ready_;
    }
    // The directions of the _NET_WM_MOVERESIZE requests, in order.
    std::vector<long> Requests() {
        std::lock_guard<std::mutex> lock(mutex_);
        return requests_;
    }

private:
    void Run() {
        Display* d = XOpenDisplay(Server().Display().c_str());
        if (!d) {
            stop_ = true;
            return;
        }
        const Window root = DefaultRootWindow(d);
        const Window check = XCreateSimpleWindow(d, root, -10, -10, 1, 1, 0, 0, 0);
        const Atom wmCheck = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", False);
        const Atom moveResize = XInternAtom(d, "_NET_WM_MOVERESIZE", False);
        XChangeProperty(d, root, wmCheck, XA_WINDOW, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&check), 1);
        XChangeProperty(d, check, wmCheck, XA_WINDOW, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&check), 1);
        XChangeProperty(d, root, XInternAtom(d, "_NET_SUPPORTED", False), XA_ATOM, 32,
                        PropModeReplace, reinterpret_cast<const unsigned char*>(&moveResize), 1);
        XSelectInput(d, root, SubstructureRedirectMask | SubstructureNotifyMask);
        XSync(d, False);
        ready_ = true;
        while (!stop_) {
            while (XPending(d)) {
                XEvent e;
                XNextEvent(d, &e);
                if (e.type == MapRequest) {
                    XMapWindow(d, e.xmaprequest.window);
                } else if (e.type == ConfigureRequest) {
                    XWindowChanges wc{e.xconfigurerequest.x,      e.xconfigurerequest.y,
                                      e.xconfigurerequest.width,  e.xconfigurerequest.height,
                                      e.xconfigurerequest.border_width,
                                      e.xconfigurerequest.above, e.xconfigurerequest.detail};
                    XConfigureWindow(d, e.xconfigurerequest.window,
                                     static_cast<unsigned>(e.xconfigurerequest.value_mask), &wc);
                } else if (e.type == ClientMessage && e.xclient.message_type == moveResize) {
                    std::lock_guard<std::mutex> lock(mutex_);
                    requests_.push_back(e.xclient.data.l[2]);
                }
            }
            XFlush(d);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        XDeleteProperty(d, root, wmCheck);
        XDeleteProperty(d, root, XInternAtom(d, "_NET_SUPPORTED", False));
        XDestroyWindow(d, check);
        XCloseDisplay(d);
    }

    std::thread thread_;
    std::atomic<bool> stop_{false}, ready_{false};
    std::mutex mutex_;
    std::vector<long> requests_;
};

// The release comes before the window manager has taken the drag, with the pointer already off
// the library's windows, so that no event of theirs tells of it: a window manager that reads
// the request only then would move the window until the next click. The library sees the
// release itself and calls the drag off.
TEST_F(WindowManagerTest, ADragReleasedBeforeTheWindowManagerTookItIsCalledOff) {
    RecordingWindowManager wm;
    ASSERT_TRUE(wm.Start());
    Frame& f = OpenFrame(100, 80);
    const HWND hwnd = f.GetSafeHwnd();
    ASSERT_EQ(XRun("xdotool mousemove 170 100 mousedown 1"), 0);
    std::atomic<bool> released{false};
    std::thread hand([&] {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (wm.Requests().empty() && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        XRun("xdotool mousemove 500 400 mouseup 1");
        released = true;
    });
    EXPECT_TRUE(PumpUntil([&] {
        return released && GetAsyncKeyState(VK_LBUTTON) >= 0 && wm.Requests().size() >= 2;
    }));
    hand.join();
    EXPECT_EQ(wm.Requests(), (std::vector<long>{8, 11})); // the move, then its cancel
    CRect r;
    ::GetWindowRect(hwnd, &r);
    EXPECT_EQ(r.TopLeft(), CPoint(100, 80));
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(WindowManagerTest, TheTooltipAppearsAfterItsDelayAndHides) {
    Frame& f = OpenFrame(100, 80);
    ASSERT_TRUE(MovePointer(150, 100)); // the background
    const HWND tip = TooltipAppears(f, 118, 96);
    ASSERT_NE(tip, nullptr);
    // Off the button it goes at once.
    ASSERT_TRUE(MovePointer(160, 105));
    EXPECT_TRUE(PumpUntil([&] { return !::IsWindowVisible(tip) && !Viewable(tip); }));
    // Back on, it comes again, and goes by itself after its display time.
    ASSERT_NE(TooltipAppears(f, 120, 98), nullptr);
    const DWORD armed = GetTickCount();
    f.GetToolTip()->SetTimerHide(300);
    EXPECT_TRUE(PumpUntil([&] { return !::IsWindowVisible(tip) && !Viewable(tip); }));
    EXPECT_GE(GetTickCount() - armed, 300u);
}

TEST_F(WindowManagerTest, UnderAWindowManagerTheTooltipStandsAboveTheFrame) {
    WindowManager wm;
    if (!wm.Start(peer_))
        GTEST_SKIP() << wm.Why();
    Frame& f = OpenFrame(100, 80);
    ASSERT_TRUE(MovePointer(150, 100));
    // A click on the background raises the frame first, as the window manager and the
    // library both see it.
    ASSERT_EQ(XRun("xdotool click 1"), 0);
    const HWND tip = TooltipAppears(f, 118, 96);
    ASSERT_NE(tip, nullptr);
    const std::vector<Window> stack = Stack();
    const auto frame = std::find(stack.begin(), stack.end(), Outermost(IdOf(f.GetSafeHwnd())));
    const auto above = std::find(stack.begin(), stack.end(), Outermost(IdOf(tip)));
    ASSERT_NE(frame, stack.end());
    ASSERT_NE(above, stack.end());
    EXPECT_GT(above - stack.begin(), frame - stack.begin());
}

TEST_F(WindowManagerTest, UnderAWindowManagerABackgroundDragMovesTheWindowThroughIt) {
    WindowManager wm;
    if (!wm.Start(peer_))
        GTEST_SKIP() << wm.Why();
    Frame& f = OpenFrame(120, 90);
    const HWND hwnd = f.GetSafeHwnd();
    const Window id = IdOf(hwnd);
    f.log.clear();
    // 40 right and 20 down from a press on the background.
    ASSERT_TRUE(Drag(
        POINT{190, 120}, POINT{230, 140},
        [&](Display* d) {
            int x = 0, y = 0;
            Window child = 0;
            return XTranslateCoordinates(d, id, DefaultRootWindow(d), 0, 0, &x, &y, &child) &&
                   x == 160 && y == 110;
        },
        // On a loaded machine the window manager's last report may come after the release.
        [&] { return Has(f.log, "exit") && Has(f.log, "move 160,110"); }));
    CRect r;
    ::GetWindowRect(hwnd, &r);
    EXPECT_EQ(r, CRect(160, 110, 250, 150));
    // The window manager moved it: the library asked the window nothing on the way, and heard
    // of the new place last.
    EXPECT_EQ(f.log.front(), "enter") << testing::PrintToString(f.log);
    EXPECT_FALSE(Has(f.log, "moving"));
    const auto lastMove = std::find_if(f.log.rbegin(), f.log.rend(), [](const std::string& e) {
        return e.rfind("move ", 0) == 0;
    });
    ASSERT_NE(lastMove, f.log.rend());
    EXPECT_EQ(*lastMove, "move 160,110");
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_GE(GetAsyncKeyState(VK_LBUTTON), 0);
    // The library's idea of the window and the server's agree, and the window still takes
    // clicks where it now is.
    const POINT place = ServerPlace(id);
    EXPECT_EQ(place.x, 160);
    EXPECT_EQ(place.y, 110);
    const auto before = f.log.size();
    ASSERT_EQ(XRun("xdotool mousemove 200 130 click 1"), 0);
    EXPECT_TRUE(PumpUntil([&] { return Has(f.log, "exit") && f.log.size() > before; }));
}

TEST_F(WindowManagerTest, UnderAWindowManagerTheGripSizesTheWindowThroughIt) {
    WindowManager wm;
    if (!wm.Start(peer_))
        GTEST_SKIP() << wm.Why();
    SizingFrame& f = OpenSizing(100, 80);
    const HWND hwnd = f.GetSafeHwnd();
    const Window id = IdOf(hwnd);
    f.log.clear();
    // From the grip, 40 right and 30 down: 140 x 90.
    ASSERT_TRUE(Drag(
        POINT{195, 135}, POINT{235, 165},
        [&](Display* d) {
            Window root = 0;
            int x = 0, y = 0;
            unsigned w = 0, h = 0, border = 0, depth = 0;
            return XGetGeometry(d, id, &root, &x, &y, &w, &h, &border, &depth) && w == 140 &&
                   h == 90;
        },
        [&] { return Has(f.log, "exit") && Has(f.log, "size 140,90"); }));
    CRect r;
    ::GetWindowRect(hwnd, &r);
    EXPECT_EQ(r, CRect(100, 80, 240, 170));
    EXPECT_FALSE(Has(f.log, "sizing"));
    EXPECT_TRUE(Has(f.log, "size 140,90"));
    // The frame was built again at the new size: the grip followed the corner, the
    // background is the new size, and the server shows the library's picture and outline.
    CRect grip;
    f.FindSprite(kGrip)->GetSpritePos(grip);
    EXPECT_EQ(grip.TopLeft(), CPoint(134, 84));
    EXPECT_EQ(f.GetBackGroundDibOrgPtr()->GetWidth(), 140);
    EXPECT_EQ(f.GetBackGroundDibOrgPtr()->GetHeight(), 90);
    Drain();
    const Rows server = ServerPicture(hwnd, 1);
    EXPECT_EQ(server, CorePicture(hwnd, 1, server));
    int count = 0, order = 0;
    XRectangle* rects = XShapeGetRectangles(peer_, id, ShapeBounding, &count, &order);
    ASSERT_NE(rects, nullptr);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(
        CRect(rects[0].x, rects[0].y, rects[0].x + rects[0].width, rects[0].y + rects[0].height),
        CRect(0, 0, 140, 90));
    XFree(rects);

    // Far up and left from the grip: the window manager keeps the frame's least size, its
    // corner tiles side by side, and the button comes up over the desktop, away from the
    // window.
    f.log.clear();
    ASSERT_TRUE(Drag(
        POINT{236, 166}, POINT{86, 66},
        [&](Display* d) {
            Window root = 0;
            int x = 0, y = 0;
            unsigned w = 0, h = 0, border = 0, depth = 0;
            return XGetGeometry(d, id, &root, &x, &y, &w, &h, &border, &depth) && w == 20 &&
                   h == 20;
        },
        [&] { return Has(f.log, "exit"); }));
    ::GetWindowRect(hwnd, &r);
    EXPECT_EQ(r, CRect(100, 80, 120, 100));
    EXPECT_TRUE(Has(f.log, "size 20,20"));
    EXPECT_GE(GetAsyncKeyState(VK_LBUTTON), 0);
}

} // namespace
} // namespace veneer::test
