// The core's side of a move or size that a window manager takes over, on the headless desktop
// with a backend that plays the window manager: asked with the window's limits, it reports
// the new place and size while the core waits for the button, the application running; the
// window hears WM_MOVE and WM_SIZE but never WM_MOVING, WM_SIZING or the release; a lost
// capture calls the window manager off and puts the window back. A backend that declines, or
// a move from the keyboard, gets the core's own loop, which takes input that arrives while it
// runs for itself rather than letting it reach the window.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/desktop.h"
#include "veneer/platform/backend/headless/desktop.h"
#include "veneer/platform/backend/internal/backend.h"
#include "veneer/platform/winsys/sizing.h"
#include "veneer/platform/winsys/window.h"

namespace veneer::backend {
extern const Backend kHeadlessBackend;
}

namespace veneer::test {
namespace {

// The desktop's side once the core has asked it to take a drag: one step each time the core
// looks for input that has arrived, each step taken once it says it could be (true).
struct Desk {
    bool takes = true;
    int begun = 0, cancelled = 0;
    WPARAM edge = 99;
    SIZE minSize{}, maxSize{};
    std::deque<std::function<bool()>> script;
};
Desk& D() {
    static Desk desk;
    return desk;
}

void Step() {
    if (D().begun && !D().script.empty() && D().script.front()())
        D().script.pop_front();
}

std::vector<std::string>& Log() {
    static std::vector<std::string> log;
    return log;
}

// A step that can always be taken.
std::function<bool()> Then(std::function<void()> f) {
    return [f] {
        f();
        return true;
    };
}

// A step taken once the window has heard `line` last.
std::function<bool()> After(std::string line, std::function<void()> f) {
    return [line, f] {
        if (Log().empty() || Log().back() != line)
            return false;
        f();
        return true;
    };
}

const backend::Backend& Probe() {
    static const backend::Backend probe = [] {
        backend::Backend b = backend::kHeadlessBackend;
        b.name = "probe";
        b.PollInput = Step;
        // A wait with an end lets the clock run on to it; an endless one takes the next step.
        b.WaitInput = [](DWORD ms) {
            if (ms != backend::kWaitForever || !D().begun || D().script.empty())
                return backend::kHeadlessBackend.WaitInput(ms);
            Step();
            return true;
        };
        b.BeginMoveSize = [](HWND, WPARAM edge, SIZE minSize, SIZE maxSize) {
            ++D().begun;
            D().edge = edge;
            D().minSize = minSize;
            D().maxSize = maxSize;
            return D().takes;
        };
        b.CancelMoveSize = [](HWND) { ++D().cancelled; };
        return b;
    }();
    return probe;
}

std::string Pt(LPARAM l) {
    return std::to_string(static_cast<SHORT>(LOWORD(l))) + "," +
           std::to_string(static_cast<SHORT>(HIWORD(l)));
}

// What hit code a press asks the window to be moved or sized by.
LRESULT& PressAs() {
    static LRESULT hit = HTCAPTION;
    return hit;
}

// The window whose messages the log keeps.
HWND& Watched() {
    static HWND watched = nullptr;
    return watched;
}

LRESULT Proc(HWND hwnd, UINT m, WPARAM w, LPARAM l) {
    if (hwnd != Watched()) {
        if (m == WM_LBUTTONDOWN || m == WM_LBUTTONUP)
            Log().push_back(m == WM_LBUTTONDOWN ? "other down" : "other up");
        return DefWindowProcA(hwnd, m, w, l);
    }
    switch (m) {
    case WM_LBUTTONDOWN:
        // As skinned windows do it: the press asks to be moved or sized.
        ReleaseCapture();
        SendMessageA(hwnd, WM_NCLBUTTONDOWN, static_cast<WPARAM>(PressAs()), 0);
        return 0;
    case WM_GETMINMAXINFO: {
        auto* info = reinterpret_cast<MINMAXINFO*>(l);
        info->ptMinTrackSize = POINT{30, 20};
        info->ptMaxTrackSize = POINT{300, 200};
        return 0;
    }
    case WM_ENTERSIZEMOVE:
        Log().push_back("enter");
        break;
    case WM_EXITSIZEMOVE:
        Log().push_back("exit");
        break;
    case WM_MOVING:
        Log().push_back("moving");
        break;
    case WM_SIZING:
        Log().push_back("sizing");
        break;
    case WM_MOVE:
        Log().push_back("move " + Pt(l));
        break;
    case WM_SIZE:
        Log().push_back("size " + Pt(l));
        break;
    case WM_MOUSEMOVE:
        Log().push_back("mouse " + Pt(l));
        break;
    case WM_LBUTTONUP:
        Log().push_back("up");
        break;
    case WM_CAPTURECHANGED:
        Log().push_back("capture lost");
        break;
    case WM_APP:
        Log().push_back("posted");
        break;
    case WM_TIMER:
        Log().push_back("timer");
        KillTimer(hwnd, w);
        break;
    default:
        break;
    }
    return DefWindowProcA(hwnd, m, w, l);
}

class HandOver : public HeadlessTest {
protected:
    HandOver() : HeadlessTest(640, 480) {}
    void SetUp() override {
        HeadlessTest::SetUp();
        ASSERT_TRUE(backend::SelectBackend(Probe()));
        D() = Desk{};
        Log().clear();
        PressAs() = HTCAPTION;
        WNDCLASSA wc{};
        wc.lpfnWndProc = Proc;
        wc.lpszClassName = "HandOver";
        ASSERT_NE(RegisterClassA(&wc), 0);
        window_ = CreateWindowExA(0, "HandOver", "", WS_POPUP | WS_VISIBLE, 50, 40, 100, 60,
                                  nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(window_, nullptr);
        Watched() = window_;
        headless::Pump();
        Log().clear();
    }
    void TearDown() override {
        D() = Desk{};
        HeadlessTest::TearDown(); // back on the headless backend
    }
    // A press on the window; what the desktop then does is in the script.
    void Press(int x, int y) {
        headless::MouseMove(x, y);
        headless::Pump();
        Log().clear();
        headless::MouseDown(VK_LBUTTON);
        headless::Pump();
    }
    RECT Rect() const {
        RECT r{};
        GetWindowRect(window_, &r);
        return r;
    }

    HWND window_ = nullptr;
};

TEST_F(HandOver, TheWindowManagersMoveIsWaitedForAndReported) {
    D().script = {
        Then([] {
            backend::InputMouseMove(80, 60);
        }), // the window manager's drag, none of the window's
        Then([this] {
            backend::InputWindowResized(window_, RECT{70, 50, 170, 110});
        }),
        Then([this] { PostMessageA(window_, WM_APP, 0, 0); }),
        After("posted", [this] { SetTimer(window_, 1, 200, nullptr); }),
        Then([this] {
            backend::InputWindowResized(window_, RECT{90, 70, 190, 130});
        }),
        After("timer", [] { backend::InputMouseButton(VK_LBUTTON, false); }),
    };
    const DWORD start = headless::Now();
    Press(60, 50);
    EXPECT_EQ(D().begun, 1);
    EXPECT_EQ(D().edge, 0u);
    // The timer came due while the core waited for the button (the clock ran on to it).
    EXPECT_EQ(Log(), (std::vector<std::string>{"enter", "move 70,50", "posted", "move 90,70",
                                               "timer", "capture lost", "exit"}));
    EXPECT_GE(headless::Now() - start, 200u);
    const RECT r = Rect();
    EXPECT_EQ(r.left, 90);
    EXPECT_EQ(r.top, 70);
    EXPECT_EQ(r.right, 190);
    EXPECT_EQ(r.bottom, 130);
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_GE(GetKeyState(VK_LBUTTON), 0);
    EXPECT_EQ(D().cancelled, 0);
}

TEST_F(HandOver, TheWindowManagersSizeGetsTheLimitsAndReportsEachChangeOnce) {
    PressAs() = HTBOTTOMRIGHT;
    D().script = {
        Then([this] {
            backend::InputWindowResized(window_, RECT{50, 40, 180, 120});
        }),
        // By the top-left corner: place and size in one change.
        Then([this] {
            backend::InputWindowResized(window_, RECT{40, 30, 180, 120});
        }),
        Then([this] {
            backend::InputWindowResized(window_, RECT{40, 30, 180, 120});
        }), // nothing new
        Then([] { backend::InputMouseButton(VK_LBUTTON, false); }),
    };
    Press(140, 90);
    EXPECT_EQ(D().begun, 1);
    EXPECT_EQ(D().edge, WMSZ_BOTTOMRIGHT);
    EXPECT_EQ(D().minSize.cx, 30);
    EXPECT_EQ(D().minSize.cy, 20);
    EXPECT_EQ(D().maxSize.cx, 300);
    EXPECT_EQ(D().maxSize.cy, 200);
    EXPECT_EQ(Log(), (std::vector<std::string>{"enter", "size 130,80", "move 40,30", "size 140,90",
                                               "capture lost", "exit"}));
}

TEST_F(HandOver, ALostCaptureCallsTheWindowManagerOffAndPutsTheWindowBack) {
    const HWND other = CreateWindowExA(0, "HandOver", "", WS_POPUP | WS_VISIBLE, 300, 300, 20, 20,
                                       nullptr, nullptr, nullptr, nullptr);
    D().script = {
        Then([this] {
            backend::InputWindowResized(window_, RECT{70, 50, 170, 110});
        }),
        Then([other] { SetCapture(other); }),
    };
    Press(60, 50);
    EXPECT_EQ(D().cancelled, 1);
    const RECT r = Rect();
    EXPECT_EQ(r.left, 50);
    EXPECT_EQ(r.top, 40);
    EXPECT_EQ(Log(), (std::vector<std::string>{"enter", "move 70,50", "capture lost", "move 50,40",
                                               "exit"}));
}

// The release and the next click reach the core together, as when the window manager let the
// pointer go just before the click: the drag ends at the release, and the click is the other
// window's.
TEST_F(HandOver, InputAfterTheReleaseIsTheApplicationsAgain) {
    const HWND other = CreateWindowExA(0, "HandOver", "", WS_POPUP | WS_VISIBLE, 300, 300, 20, 20,
                                       nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(other, nullptr);
    D().script = {
        Then([this] {
            backend::InputWindowResized(window_, RECT{70, 50, 170, 110});
        }),
        Then([] {
            backend::InputMouseButton(VK_LBUTTON, false);
            backend::InputMouseMove(310, 310);
            backend::InputMouseButton(VK_LBUTTON, true);
            backend::InputMouseButton(VK_LBUTTON, false);
        }),
    };
    Press(60, 50);
    headless::Pump();
    EXPECT_EQ(Log(), (std::vector<std::string>{"enter", "move 70,50", "capture lost", "exit",
                                               "other down", "other up"}));
}

TEST_F(HandOver, WithoutAWindowManagerTheCoresLoopTakesTheInputThatArrivesWhileItRuns) {
    D().takes = false;
    // Each event arrives only when the loop looks for more, as a real display's do.
    D().script = {
        Then([] { backend::InputMouseMove(70, 55); }),
        Then([] { backend::InputMouseMove(90, 65); }),
        Then([] { backend::InputMouseButton(VK_LBUTTON, false); }),
    };
    Press(60, 50);
    EXPECT_EQ(D().begun, 1);
    const RECT r = Rect();
    EXPECT_EQ(r.left, 80);
    EXPECT_EQ(r.top, 55);
    // The loop took the moves and the release: none reached the window.
    EXPECT_EQ(Log(), (std::vector<std::string>{"enter", "moving", "move 60,45", "moving",
                                               "move 80,55", "capture lost", "exit"}));
}

TEST_F(HandOver, AMoveFromTheKeyboardIsNeverHandedOver) {
    SendMessageA(window_, WM_SYSCOMMAND, SC_MOVE, 0);
    EXPECT_EQ(D().begun, 0);
}

} // namespace
} // namespace veneer::test
