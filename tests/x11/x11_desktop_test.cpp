// Several windows on real desktops: a bare X server, openbox, a second window manager
// (xfwm4 or metacity), and XWayland under weston. A plain pair (and three) of shaped windows:
// idle, they stay quiet (focus reports are never sent back to the server); clicks reach each
// one; a press on the background moves it and one on its grip sizes it, through the window
// manager where there is one; the desktop minimises and restores them and closes them; another
// client destroying one destroys it in the library; and they carry what a window manager and
// a taskbar read. Through XWayland their cut-outs show the desktop.
#include "x11test.h"

#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "veneer/platform/backend/internal/backend.h"
#include "veneer/platform/backend/x11/internal/x11.h"
#include "veneer/platform/gdi/brush.h"
#include "veneer/platform/gdi/ddb.h"
#include "veneer/platform/gdi/region.h"
#include "veneer/platform/winsys/sizing.h"

#include <X11/Xatom.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/shape.h>

namespace veneer::test {
namespace {

enum class Desk { Bare, Openbox, Second, XWayland };

std::string DeskName(const ::testing::TestParamInfo<Desk>& info) {
    switch (info.param) {
    case Desk::Bare:
        return "bare";
    case Desk::Openbox:
        return "openbox";
    case Desk::Second:
        return "second";
    default:
        return "xwayland";
    }
}

// The plain windows: 120 x 80 without their top-left 20 x 20 corner. A press on the left
// half is a click, on the right half moves the window, on the 12 x 12 grip in the bottom-right
// corner sizes it.
constexpr int kWidth = 120, kHeight = 80, kNotch = 20, kGrip = 12;

struct Record {
    POINT asked{}; // where the window was opened
    bool owned = false;
    int activations = 0;
    std::vector<std::string> log;
    HBRUSH brush = nullptr;
};

std::map<HWND, Record>& Records() {
    static std::map<HWND, Record> records;
    return records;
}

bool Logged(HWND h, const std::string& line) {
    const auto& log = Records()[h].log;
    return std::find(log.begin(), log.end(), line) != log.end();
}

std::string Pt(LPARAM l) {
    return std::to_string(static_cast<SHORT>(LOWORD(l))) + "," +
           std::to_string(static_cast<SHORT>(HIWORD(l)));
}

// The window's outline at a size: the rectangle without its top-left corner.
void Outline(HWND h, int width, int height) {
    HRGN whole = CreateRectRgn(0, 0, width, height);
    HRGN notch = CreateRectRgn(0, 0, kNotch, kNotch);
    CombineRgn(whole, whole, notch, RGN_DIFF);
    DeleteObject(notch);
    SetWindowRgn(h, whole, TRUE);
}

LRESULT PlainProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    Record& r = Records()[h];
    switch (message) {
    case WM_ACTIVATE:
        ++r.activations;
        break;
    case WM_LBUTTONDOWN: {
        const int x = static_cast<SHORT>(LOWORD(lParam)), y = static_cast<SHORT>(HIWORD(lParam));
        RECT c;
        GetClientRect(h, &c);
        if (x >= c.right - kGrip && y >= c.bottom - kGrip) {
            SendMessageA(h, WM_NCLBUTTONDOWN, HTBOTTOMRIGHT, 0);
            return 0;
        }
        if (x >= c.right / 2) {
            SendMessageA(h, WM_NCLBUTTONDOWN, HTCAPTION, 0);
            return 0;
        }
        r.log.push_back("down " + Pt(lParam));
        return 0;
    }
    case WM_LBUTTONUP:
        r.log.push_back("up " + Pt(lParam));
        return 0;
    case WM_SIZE:
        r.log.push_back(wParam == SIZE_MINIMIZED ? std::string("minimised")
                                                 : "size " + Pt(lParam));
        if (wParam != SIZE_MINIMIZED)
            Outline(h, LOWORD(lParam), HIWORD(lParam));
        break;
    case WM_DESTROY:
        r.log.push_back("destroyed");
        break;
    case WM_GETMINMAXINFO:
        reinterpret_cast<MINMAXINFO*>(lParam)->ptMinTrackSize = POINT{60, 40};
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(h, &ps);
        FillRect(dc, &ps.rcPaint, r.brush);
        EndPaint(h, &ps);
        return 0;
    }
    default:
        break;
    }
    return DefWindowProcA(h, message, wParam, lParam);
}

// The colours of the windows, one each.
constexpr COLORREF kColours[] = {RGB(200, 40, 40), RGB(40, 160, 40), RGB(220, 200, 40)};

// The processor time this process has used, in milliseconds.
long OwnCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec * 1000 + ts.tv_nsec / 1000000;
}

class Desktops : public ::testing::TestWithParam<Desk> {
protected:
    void SetUp() override {
        if (!XRunning())
            GTEST_SKIP() << "Xvfb cannot start here: " << Server().Why();
        display_ = input_ = Server().Display();
        if (GetParam() == Desk::XWayland) {
            if (!stage_.Start(640, 480))
                GTEST_SKIP() << stage_.Why();
            display_ = stage_.Display();
            input_ = stage_.Outer();
        }
        peer_ = XOpenDisplay(display_.c_str());
        ASSERT_NE(peer_, nullptr);
        if (GetParam() == Desk::Openbox || GetParam() == Desk::Second) {
            if (!wm_.Start(peer_, GetParam() == Desk::Openbox ? "openbox" : "second"))
                GTEST_SKIP() << wm_.Why();
        }
        setenv("DISPLAY", display_.c_str(), 1);
        backend::SelectBackendByName("headless");
        ASSERT_TRUE(backend::SelectBackendByName("x11"));
        backend::ResetWindowSystem();
        WNDCLASSA wc{};
        wc.lpfnWndProc = PlainProc;
        wc.lpszClassName = "DesktopPlain";
        wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
        ASSERT_NE(RegisterClassA(&wc), 0);
    }
    void TearDown() override {
        backend::ResetWindowSystem();
        for (auto& [h, r] : Records())
            if (r.brush)
                DeleteObject(r.brush);
        Records().clear();
        backend::SelectBackendByName("headless");
        setenv("DISPLAY", Server().Display().c_str(), 1);
        if (peer_)
            XCloseDisplay(peer_);
        wm_.Stop();
        stage_.Stop();
    }

    bool Managed() const { return GetParam() == Desk::Openbox || GetParam() == Desk::Second; }

    // Runs xdotool (or another tool) where input goes; its exit status.
    int Input(const std::string& command) const {
        return std::system(("DISPLAY=" + input_ + " " + command).c_str());
    }
    // The same where the windows are.
    int OnServer(const std::string& command) const {
        return std::system(("DISPLAY=" + display_ + " " + command).c_str());
    }

    // A plain window at (x, y), shown, in the next colour.
    HWND Open(int x, int y, HWND owner = nullptr, DWORD style = WS_POPUP | WS_VISIBLE) {
        const std::size_t n = Records().size();
        HWND h = CreateWindowExA(0, "DesktopPlain", ("Plain " + std::to_string(n)).c_str(),
                                 style & ~WS_VISIBLE, x, y, kWidth, kHeight, owner, nullptr,
                                 nullptr, nullptr);
        EXPECT_NE(h, nullptr);
        Records()[h].brush = CreateSolidBrush(kColours[n % 3]);
        Records()[h].asked = POINT{x, y};
        Records()[h].owned = owner != nullptr;
        Outline(h, kWidth, kHeight);
        if (style & WS_VISIBLE) {
            ShowWindow(h, SW_SHOW);
            // weston's window manager, busy framing one window, can leave the next one's frame
            // at the corner of the screen for good (as the server has it; it shows it where
            // asked): one at a time there.
            if (GetParam() == Desk::XWayland)
                AllShown({h});
        }
        return h;
    }
    static Window IdOf(HWND h) {
        const backend::x11::XWin* w = backend::x11::Find(h);
        return w ? w->id : 0;
    }
    bool Shown(HWND h) const { return Viewable(peer_, IdOf(h)); }
    // The windows are shown where they were opened (weston's window manager places owned
    // windows where it likes), and the library has them where the server has them. weston
    // frames a window in the corner of the screen first and moves the frame afterwards.
    bool AllShown(const std::vector<HWND>& windows) {
        const bool shown = PumpUntil([&] {
            return std::all_of(windows.begin(), windows.end(), [&](HWND h) {
                const Record& r = Records()[h];
                if (r.owned && GetParam() == Desk::XWayland)
                    return Shown(h); // its frame's X place may never be told the server
                const CRect at = ServerRect(peer_, h);
                return Shown(h) && at == Rect(h) && at.TopLeft() == CPoint(r.asked);
            });
        });
        Drain();
        for (HWND h : windows) {
            const CRect at = ServerRect(peer_, h), core = Rect(h);
            EXPECT_TRUE(shown) << "shown " << Shown(h) << " server " << at.left << "," << at.top
                               << " " << at.Width() << "x" << at.Height() << " library "
                               << core.left << "," << core.top << " " << core.Width() << "x"
                               << core.Height() << " asked " << Records()[h].asked.x << ","
                               << Records()[h].asked.y;
        }
        return shown;
    }
    CRect Rect(HWND h) const {
        CRect r;
        ::GetWindowRect(h, &r);
        return r;
    }
    // The window's rectangle as the server has it.
    CRect ServerRect(Display* d, HWND h) const {
        Window root = 0;
        int x = 0, y = 0;
        unsigned width = 0, height = 0, border = 0, depth = 0;
        if (!XGetGeometry(d, IdOf(h), &root, &x, &y, &width, &height, &border, &depth))
            return CRect();
        const POINT at = PlaceOf(d, IdOf(h));
        return CRect(at.x, at.y, at.x + static_cast<int>(width), at.y + static_cast<int>(height));
    }
    std::string Hex(Window id) const {
        char text[32];
        std::snprintf(text, sizeof text, "0x%lx", id);
        return text;
    }

    // xdotool's steps that bring the pointer to (x, y) for a press. weston's nested backend
    // passes on one press only until the pointer enters its window again, so there the
    // pointer comes in from outside first.
    std::string PointerTo(int x, int y) const {
        const std::string to = "mousemove " + std::to_string(x) + " " + std::to_string(y);
        return GetParam() == Desk::XWayland ? "mousemove 700 520 " + to : to;
    }

    // Clicks at (x, y) of the window (window coordinates) and waits for the window to hear it.
    bool Click(HWND h, int x, int y) {
        const CRect r = Rect(h);
        const std::string at = std::to_string(x) + "," + std::to_string(y);
        if (Input("xdotool " + PointerTo(r.left + x, r.top + y) + " click 1") != 0)
            return false;
        return PumpUntil([&] { return Logged(h, "down " + at) && Logged(h, "up " + at); });
    }

    // Presses at from and drags to to. The library's handling of the press is the move or size
    // loop, which returns once the button is up, so this thread runs the library while
    // another moves the pointer: to `to` and one pixel short of it in turn, until `arrived`
    // says the server shows the window where the drag takes it (a window manager takes the
    // pointer only once it has read the request), and then releases.
    bool Drag(POINT from, POINT to, const std::function<bool(Display*)>& arrived,
              const std::function<bool()>& over) {
        if (Input("xdotool " + PointerTo(from.x, from.y) + " mousedown 1") != 0)
            return false;
        std::atomic<bool> released{false}, reached{false};
        std::thread hand([&] {
            Display* d = XOpenDisplay(display_.c_str());
            Display* pointer = XOpenDisplay(input_.c_str());
            const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            for (int i = 0; d && pointer && !reached && std::chrono::steady_clock::now() < end;
                 ++i) {
                const int back = i % 2;
                XTestFakeMotionEvent(pointer, -1, to.x - back, to.y - back, CurrentTime);
                XSync(pointer, False);
                const auto wait = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
                while (!back && !reached && std::chrono::steady_clock::now() < wait) {
                    reached = arrived(d);
                    if (!reached)
                        std::this_thread::sleep_for(std::chrono::milliseconds(10));
                }
            }
            if (d)
                XCloseDisplay(d);
            if (pointer)
                XCloseDisplay(pointer);
            Input("xdotool mouseup 1");
            released = true;
        });
        const bool done = PumpUntil([&] { return released && over(); }, std::chrono::seconds(20));
        hand.join();
        EXPECT_TRUE(reached) << "the window did not follow the drag";
        // A window manager may hold the pointer a moment longer (xfwm4 does): the next press
        // would be its.
        return PumpUntil([&] { return PointerFree(peer_); }) && done && reached;
    }

    // Closes the window as the desktop's close does: through the window manager where it has
    // the request, else as a window manager asks (WM_DELETE_WINDOW).
    void CloseFromDesktop(HWND h) {
        if (Managed()) {
            EXPECT_EQ(OnServer("wmctrl -i -c " + Hex(IdOf(h))), 0);
            return;
        }
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = IdOf(h);
        e.xclient.message_type = XInternAtom(peer_, "WM_PROTOCOLS", False);
        e.xclient.format = 32;
        e.xclient.data.l[0] = static_cast<long>(XInternAtom(peer_, "WM_DELETE_WINDOW", False));
        e.xclient.data.l[1] = CurrentTime;
        XSendEvent(peer_, IdOf(h), False, NoEventMask, &e);
        XSync(peer_, False);
    }

    std::string display_, input_;
    XWaylandStage stage_;
    WindowManager wm_;
    Display* peer_ = nullptr;
};

// Two focus changes in flight used to chase each other for ever: each focus report was taken
// as an activation and asked of the server again.
TEST_P(Desktops, IdleWindowsStayQuiet) {
    for (int count : {2, 3}) {
        SCOPED_TRACE(std::to_string(count) + " windows");
        std::vector<HWND> windows;
        for (int i = 0; i < count; ++i)
            windows.push_back(Open(40 + 170 * i, 60));
        ASSERT_TRUE(AllShown(windows));
        // The server's focus and the library's active window agree: the desktop is done
        // giving the new windows the focus.
        EXPECT_TRUE(PumpUntil([&] {
            Window focus = 0;
            int revert = 0;
            XGetInputFocus(peer_, &focus, &revert);
            return GetActiveWindow() && focus == IdOf(GetActiveWindow());
        }));
        Drain();
        for (HWND h : windows)
            Records()[h].activations = 0;
        const long cpu = OwnCpuMs(), server = CpuMsOf(Server().Pid());
        const long manager = wm_.Pid() > 0 ? CpuMsOf(wm_.Pid()) : 0;
        // Idle for a second: nothing to wait for, which is what is checked.
        PumpUntil([] { return false; }, std::chrono::seconds(1));
        int activations = 0;
        for (HWND h : windows)
            activations += Records()[h].activations;
        EXPECT_LE(activations, 2);
        EXPECT_LT(OwnCpuMs() - cpu, 150);
        EXPECT_LT(CpuMsOf(Server().Pid()) - server, 300);
        if (wm_.Pid() > 0) {
            EXPECT_LT(CpuMsOf(wm_.Pid()) - manager, 300);
        }
        for (HWND h : windows)
            DestroyWindow(h);
    }
}

TEST_P(Desktops, ClicksReachEachWindowAndABackgroundDragMovesIt) {
    const HWND a = Open(60, 60), b = Open(260, 60);
    ASSERT_TRUE(AllShown({a, b}));
    for (HWND h : {a, b, a}) {
        Records()[h].log.clear();
        EXPECT_TRUE(Click(h, 20, 40));
        EXPECT_TRUE(PumpUntil([&] { return GetActiveWindow() == h; }));
    }
    // Each window by its background, 30 right and 50 down.
    for (HWND h : {a, b}) {
        const CRect start = Rect(h);
        CRect want = start;
        want.OffsetRect(30, 50);
        ASSERT_TRUE(Drag(
            POINT{start.left + 90, start.top + 30}, POINT{start.left + 120, start.top + 80},
            [&](Display* d) { return ServerRect(d, h) == want; },
            [&] { return Rect(h) == want && GetAsyncKeyState(VK_LBUTTON) >= 0; }));
        EXPECT_EQ(ServerRect(peer_, h), want);
        EXPECT_EQ(GetCapture(), nullptr);
    }
    // Where they are now, they still take clicks.
    for (HWND h : {a, b}) {
        Records()[h].log.clear();
        EXPECT_TRUE(Click(h, 30, 50));
    }
}

TEST_P(Desktops, TheGripSizesEachWindow) {
    const HWND a = Open(60, 60), b = Open(260, 60);
    ASSERT_TRUE(AllShown({a, b}));
    for (HWND h : {a, b}) {
        const CRect start = Rect(h);
        // weston's window manager sizes by more than the pointer moved; the others keep to it.
        const auto sized = [&](const CRect& r) {
            return GetParam() == Desk::XWayland
                       ? r.Width() > kWidth && r.Height() > kHeight && r.TopLeft() == start.TopLeft()
                       : r == CRect(start.left, start.top, start.right + 40, start.bottom + 30);
        };
        ASSERT_TRUE(Drag(POINT{start.right - 6, start.bottom - 6},
                         POINT{start.right + 34, start.bottom + 24},
                         [&](Display* d) { return sized(ServerRect(d, h)); },
                         [&] { return sized(Rect(h)) && GetAsyncKeyState(VK_LBUTTON) >= 0; }));
        const CRect now = Rect(h);
        EXPECT_TRUE(PumpUntil([&] { return ServerRect(peer_, h) == Rect(h); }));
        EXPECT_TRUE(Logged(h, "size " + std::to_string(now.Width()) + "," +
                                  std::to_string(now.Height())));
        // The outline grew with it: the grip's corner takes input at the new size.
        int count = 0, order = 0;
        XRectangle* rects = XShapeGetRectangles(peer_, IdOf(h), ShapeInput, &count, &order);
        ASSERT_NE(rects, nullptr);
        ASSERT_GT(count, 0);
        const XRectangle& last = rects[count - 1];
        EXPECT_EQ(last.x + last.width, now.Width());
        EXPECT_EQ(last.y + last.height, now.Height());
        XFree(rects);
    }
}

TEST_P(Desktops, MinimisedWindowsComeBackFromTheDesktop) {
    const HWND a = Open(60, 60), b = Open(260, 60), owned = Open(100, 170, a);
    ASSERT_TRUE(AllShown({a, b, owned}));
    const Window id = IdOf(a);
    // Minimised by the application: kept by the window manager to be restored, or hidden
    // where there is none that keeps windows; what the window owns goes with it.
    ShowWindow(a, SW_MINIMIZE);
    EXPECT_TRUE(IsIconic(a));
    EXPECT_TRUE(Logged(a, "minimised"));
    EXPECT_TRUE(PumpUntil([&] { return !Shown(a) && !Shown(owned); }));
    if (Managed()) {
        EXPECT_TRUE(PumpUntil([&] { return WmState(peer_, id) == IconicState; }));
    }
    EXPECT_TRUE(Shown(b));
    // Restored from the desktop: its taskbar's request, or a map where nothing keeps it.
    Records()[a].log.clear();
    ASSERT_EQ(OnServer(Managed() ? "wmctrl -i -a " + Hex(id) : "xdotool windowmap " + Hex(id)), 0);
    EXPECT_TRUE(PumpUntil([&] { return !IsIconic(a) && Shown(a) && Shown(owned); }));
    EXPECT_TRUE(Logged(a, "size 120,80"));
    if (!Managed())
        return;
    // Minimised by the window manager (a key of its own, say): the library hears of it, and
    // restores it itself.
    Records()[a].log.clear();
    ASSERT_EQ(OnServer("xdotool windowminimize " + Hex(id)), 0);
    EXPECT_TRUE(PumpUntil([&] { return IsIconic(a) && !IsWindowVisible(owned); }));
    EXPECT_TRUE(Logged(a, "minimised"));
    ShowWindow(a, SW_RESTORE);
    EXPECT_TRUE(PumpUntil([&] {
        return Shown(a) && Shown(owned) && WmState(peer_, id) == NormalState;
    }));
    EXPECT_TRUE(Shown(b));
}

TEST_P(Desktops, TheDesktopsCloseClosesEachWindow) {
    const HWND a = Open(60, 60), b = Open(260, 60);
    ASSERT_TRUE(AllShown({a, b}));
    CloseFromDesktop(b);
    EXPECT_TRUE(PumpUntil([&] { return !IsWindow(b); }));
    EXPECT_TRUE(Logged(b, "destroyed"));
    EXPECT_TRUE(Click(a, 20, 40));
    CloseFromDesktop(a);
    EXPECT_TRUE(PumpUntil([&] { return !IsWindow(a); }));
}

TEST_P(Desktops, AWindowDestroyedByAnotherClientGoesFromTheLibrary) {
    const HWND a = Open(60, 60), b = Open(260, 60), owned = Open(280, 170, b);
    ASSERT_TRUE(AllShown({a, b, owned}));
    // As xdotool windowclose does it.
    XDestroyWindow(peer_, IdOf(b));
    XSync(peer_, False);
    EXPECT_TRUE(PumpUntil([&] { return !IsWindow(b) && !IsWindow(owned); }));
    EXPECT_TRUE(Logged(b, "destroyed"));
    // The other one runs on, and takes clicks.
    EXPECT_TRUE(Click(a, 20, 40));
}

TEST_P(Desktops, WindowsTellTheDesktopWhatItNeeds) {
    const HWND a = Open(60, 60), owned = Open(100, 170, a);
    const HWND hidden = Open(300, 60, nullptr, WS_POPUP);
    ASSERT_TRUE(AllShown({a, owned}));
    // A window never shown is nothing on the server.
    EXPECT_EQ(IdOf(hidden), 0u);
    const auto cardinals = [&](Window w, const char* name, Atom type) {
        Atom actual = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        std::vector<long> items;
        if (XGetWindowProperty(peer_, w, XInternAtom(peer_, name, False), 0, 100000, False, type,
                               &actual, &format, &count, &after, &data) == Success &&
            data && format == 32)
            // Xlib hands 32-bit items back as longs, sign-extended.
            for (unsigned long i = 0; i < count; ++i)
                items.push_back(reinterpret_cast<long*>(data)[i] & 0xFFFFFFFFL);
        if (data)
            XFree(data);
        return items;
    };
    for (HWND h : {a, owned}) {
        XWMHints* hints = XGetWMHints(peer_, IdOf(h));
        ASSERT_NE(hints, nullptr);
        EXPECT_TRUE(hints->flags & InputHint);
        EXPECT_TRUE(hints->input);
        XFree(hints);
        EXPECT_EQ(cardinals(IdOf(h), "_NET_WM_PID", XA_CARDINAL), std::vector<long>{getpid()});
        XTextProperty machine{};
        ASSERT_TRUE(XGetWMClientMachine(peer_, IdOf(h), &machine));
        char host[256] = {};
        gethostname(host, sizeof host - 1);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(machine.value), machine.nitems), host);
        XFree(machine.value);
    }
    // The owned window belongs to its owner, and a taskbar lists the owner alone.
    Window owner = 0;
    ASSERT_TRUE(XGetTransientForHint(peer_, IdOf(owned), &owner));
    EXPECT_EQ(owner, IdOf(a));
    Window none = 0;
    EXPECT_FALSE(XGetTransientForHint(peer_, IdOf(a), &none));
    // weston's window manager keeps a state of its own instead.
    const auto state = cardinals(IdOf(owned), "_NET_WM_STATE", XA_ATOM);
    if (GetParam() != Desk::XWayland) {
        EXPECT_NE(std::find(state.begin(), state.end(),
                            static_cast<long>(XInternAtom(peer_, "_NET_WM_STATE_SKIP_TASKBAR", False))),
                  state.end());
    }

    // An icon, from a picture and its mask, as the desktop shows it: opaque where the mask is
    // black.
    constexpr int n = 16;
    std::vector<std::uint32_t> colour(n * n);
    std::vector<BYTE> mask(n * 2, 0);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
            colour[y * n + x] = static_cast<std::uint32_t>(x * 16) << 16 | y * 16;
    for (int y = 0; y < n; ++y)
        mask[y * 2 + 1] = 0xFF; // the right half shows the desktop
    HBITMAP hbmColour = CreateBitmap(n, n, 1, 32, colour.data());
    HBITMAP hbmMask = CreateBitmap(n, n, 1, 1, mask.data());
    ICONINFO info{TRUE, 0, 0, hbmMask, hbmColour};
    HICON icon = CreateIconIndirect(&info);
    DeleteObject(hbmColour);
    DeleteObject(hbmMask);
    ASSERT_NE(icon, nullptr);
    SendMessageA(a, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
    EXPECT_EQ(reinterpret_cast<HICON>(SendMessageA(a, WM_GETICON, ICON_BIG, 0)), icon);
    std::vector<long> want = {n, n};
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
            want.push_back(x < 8 ? static_cast<long>(0xFF000000u | colour[y * n + x]) : 0);
    EXPECT_TRUE(PumpUntil([&] {
        XSync(backend::x11::X().dpy, False);
        return cardinals(IdOf(a), "_NET_WM_ICON", XA_CARDINAL) == want;
    })) << ::testing::PrintToString(cardinals(IdOf(a), "_NET_WM_ICON", XA_CARDINAL));
    // Gone with the icon (openbox then puts an icon of its own there).
    DestroyIcon(icon);
    EXPECT_TRUE(PumpUntil([&] {
        XSync(backend::x11::X().dpy, False);
        return cardinals(IdOf(a), "_NET_WM_ICON", XA_CARDINAL) != want;
    }));
}

INSTANTIATE_TEST_SUITE_P(On, Desktops,
                         ::testing::Values(Desk::Bare, Desk::Openbox, Desk::Second, Desk::XWayland),
                         DeskName);

// Where the compositor ignores shapes.
class Compositors : public Desktops {};

// weston draws a window's whole rectangle, shapes or not: outside the region the window is
// clear, so the desktop shows through the cut-out. Elsewhere the shape alone cuts it.
TEST_P(Compositors, TheCutOutShowsTheDesktop) {
    const HWND a = Open(140, 100);
    ASSERT_TRUE(AllShown({a}));
    Display* outer = XOpenDisplay(input_.c_str());
    ASSERT_NE(outer, nullptr);
    const auto pixel = [&](int x, int y) {
        XImage* img = XGetImage(outer, DefaultRootWindow(outer), x, y, 1, 1, AllPlanes, ZPixmap);
        const unsigned long p = img ? XGetPixel(img, 0, 0) & 0xFFFFFF : 0;
        if (img)
            XDestroyImage(img);
        return p;
    };
    const CRect r = ServerRect(peer_, a);
    // The window's own colour, once weston shows it, and the desktop in its cut-out.
    EXPECT_TRUE(PumpUntil([&] { return pixel(r.left + 60, r.top + 40) == 0xC82828; }));
    // weston shadows the windows it manages, so the desktop shows darker there, but shows.
    const unsigned long cut = pixel(r.left + 5, r.top + 5);
    for (int shift : {16, 8, 0}) {
        const unsigned long have = cut >> shift & 0xFF;
        const unsigned long desktop = XWaylandStage::kBackground >> shift & 0xFF;
        EXPECT_LE(have, desktop) << std::hex << cut;
        EXPECT_GE(have * 2, desktop) << std::hex << cut;
    }
    XCloseDisplay(outer);
}

INSTANTIATE_TEST_SUITE_P(On, Compositors, ::testing::Values(Desk::XWayland), DeskName);

} // namespace
} // namespace veneer::test
