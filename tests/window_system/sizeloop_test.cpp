// Sizing a window with the mouse: by an edge or corner the window claims in its hit test, or
// on its own request from a press; the limits it reports; cancelling.
#include "veneer/platform/winsys/sizing.h"
#include "window_system_fixtures.h"

namespace wstest {
namespace {

using SizeLoop = WindowSystemTest;
using veneer::headless::Advance;
using veneer::headless::KeyDown;
using veneer::headless::KeyUp;
using veneer::headless::MouseDown;
using veneer::headless::MouseMove;
using veneer::headless::MouseUp;
using veneer::headless::Pump;

// Turns a rectangle into text such as "120,100-300,200", so one EXPECT_EQ compares all four edges
// and a failure prints both rectangles whole.
std::string Str(const RECT& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + "-" + std::to_string(r.right) +
           "," + std::to_string(r.bottom);
}

RECT WindowRect(HWND w) {
    RECT r{};
    GetWindowRect(w, &r);
    return r;
}

// Filled by the handler that ClaimAs installs, which holds it by reference, so it has to outlive
// the last message pumped to the window.
struct Sizing {
    std::vector<std::pair<WPARAM, RECT>> proposed;
    POINT minTrack{0, 0};
    POINT maxTrack{0, 0}; // 0: as the system proposes
};

// The window claims every point as the hit code, and logs and limits its sizing.
void ClaimAs(HWND w, LRESULT hit, Sizing& log) {
    // Replaces whatever override the window had. A second call changes the claimed edge while
    // proposals keep adding up in the same log.
    J().overrides[w] = [hit, &log](HWND, UINT m, WPARAM wp, LPARAM l, LRESULT* r) {
        if (m == WM_NCHITTEST) {
            *r = hit;
            return true;
        }
        // Logged only: the handler goes on to return false, so the proposed rectangle is left
        // unaltered.
        if (m == WM_SIZING)
            log.proposed.emplace_back(wp, *reinterpret_cast<RECT*>(l));
        if (m == WM_GETMINMAXINFO) {
            auto* info = reinterpret_cast<MINMAXINFO*>(l);
            // Only x decides whether a limit is set; one with x at 0 is ignored whatever its y.
            if (log.minTrack.x)
                info->ptMinTrackSize = log.minTrack;
            if (log.maxTrack.x)
                info->ptMaxTrackSize = log.maxTrack;
            *r = 0;
            return true;
        }
        return false;
    };
}

// Takes a screen point. The press, one move and the release are all given before Pump, so the
// sizing has its whole input waiting when it starts.
void Drag(POINT from, int dx, int dy) {
    MouseMove(from.x, from.y);
    MouseDown(VK_LBUTTON);
    MouseMove(from.x + dx, from.y + dy);
    MouseUp(VK_LBUTTON);
    Pump();
    // Puts a second of headless time between this click and the next drag in the same test.
    Advance(1000);
}

TEST_F(SizeLoop, EachEdgeAndCornerFollowsTheMouse) {
    struct Case {
        LRESULT hit;
        RECT after; // from 100,100-300,200 dragged by (+20, +10)
    };
    const std::vector<Case> cases = {
        {HTLEFT, {120, 100, 300, 200}},       {HTRIGHT, {100, 100, 320, 200}},
        {HTTOP, {100, 110, 300, 200}},        {HTBOTTOM, {100, 100, 300, 210}},
        {HTTOPLEFT, {120, 110, 300, 200}},    {HTTOPRIGHT, {100, 110, 320, 200}},
        {HTBOTTOMLEFT, {120, 100, 300, 210}}, {HTBOTTOMRIGHT, {100, 100, 320, 210}},
    };
    for (const Case& c : cases) {
        // Repeated for each case on top of the fixture's own run, so SetUp must bear being called
        // again.
        SetUp();
        HWND w = Popup(100, 100, 200, 100);
        Sizing log;
        ClaimAs(w, c.hit, log);
        J().Clear();
        // The point is well inside the window: the claimed hit code picks the edge, not the
        // position. For HTLEFT only dx counts, 100 + 20 = 120.
        Drag(POINT{150, 150}, 20, 10);
        EXPECT_EQ(Str(WindowRect(w)), Str(c.after)) << c.hit;
        ASSERT_EQ(log.proposed.size(), 1u) << c.hit;
        // The hit codes and the WMSZ_ values list the edges in the same order, so an offset
        // converts them: HTTOPLEFT is 13 - 10 + 1 = 4, WMSZ_TOPLEFT.
        EXPECT_EQ(log.proposed[0].first, static_cast<WPARAM>(c.hit - HTLEFT + WMSZ_LEFT));
        const std::vector<UINT> expected = {WM_NCLBUTTONDOWN, WM_SYSCOMMAND, WM_GETMINMAXINFO,
                                            WM_ENTERSIZEMOVE, WM_SIZING,     WM_SIZE,
                                            WM_EXITSIZEMOVE};
        EXPECT_EQ(J().Messages(w, {WM_NCLBUTTONDOWN, WM_SYSCOMMAND, WM_GETMINMAXINFO,
                                   WM_ENTERSIZEMOVE, WM_SIZING, WM_SIZE, WM_EXITSIZEMOVE}),
                  expected)
            << c.hit;
        EXPECT_EQ(GetCapture(), nullptr);
    }
}

TEST_F(SizeLoop, TheDraggedEdgeStopsAtTheWindowsLimits) {
    HWND w = Popup(100, 100, 200, 100);
    Sizing log;
    log.minTrack = POINT{50, 40};
    log.maxTrack = POINT{260, 130};
    ClaimAs(w, HTTOPLEFT, log);
    // Past the least size the far edges stay where they were.
    Drag(POINT{150, 150}, 400, 300);
    // The right and bottom edges hold, so the least size 50 by 40 gives left 300 - 50 = 250 and
    // top 200 - 40 = 160.
    EXPECT_EQ(Str(WindowRect(w)), Str(RECT{250, 160, 300, 200}));
    ClaimAs(w, HTBOTTOMRIGHT, log);
    // The press must hit the window as the first drag left it, 50 by 40 at 250,160. The largest
    // size then gives right 250 + 260 = 510 and bottom 160 + 130 = 290.
    Drag(POINT{260, 180}, 400, 400);
    EXPECT_EQ(Str(WindowRect(w)), Str(RECT{250, 160, 510, 290}));
}

TEST_F(SizeLoop, EscapeOrALostCapturePutsTheWindowBack) {
    for (bool escape : {true, false}) {
        SetUp();
        HWND w = Popup(100, 100, 200, 100);
        HWND other = Popup(400, 300, 50, 50);
        Sizing log;
        ClaimAs(w, HTBOTTOMRIGHT, log);
        // The ClaimAs handler is copied into the new one and still called, which keeps the hit
        // test claim and the log working.
        J().overrides[w] = [inner = J().overrides[w], other, escape](HWND h, UINT m, WPARAM wp,
                                                                     LPARAM l, LRESULT* r) {
            // Another window takes the mouse after the first step.
            if (!escape && m == WM_SIZE && wp == SIZE_RESTORED)
                SetCapture(other);
            return inner(h, m, wp, l, r);
        };
        MouseMove(150, 150);
        MouseDown(VK_LBUTTON);
        MouseMove(190, 170);
        if (escape)
            KeyDown(VK_ESCAPE);
        // Comes after the cancel, so it must not be proposed: the log holds just the first step,
        // to 190,170.
        MouseMove(220, 190);
        MouseUp(VK_LBUTTON);
        Pump();
        if (escape)
            KeyUp(VK_ESCAPE);
        EXPECT_EQ(Str(WindowRect(w)), Str(RECT{100, 100, 300, 200})) << escape;
        EXPECT_EQ(log.proposed.size(), 1u) << escape;
    }
}

TEST_F(SizeLoop, ASizeCommandFromAPressSizesByTheCornerItNames) {
    HWND w = Popup(100, 100, 200, 100);
    J().overrides[w] = [](HWND h, UINT m, WPARAM, LPARAM, LRESULT* r) {
        if (m != WM_LBUTTONDOWN)
            return false;
        ReleaseCapture();
        // The low bits of the command name the corner. From the press at 150,150 the left edge
        // goes to 100 - 30 = 70 and the bottom to 200 + 25 = 225.
        SendMessageA(h, WM_SYSCOMMAND, SC_SIZE | WMSZ_BOTTOMLEFT, 0);
        *r = 0;
        return true;
    };
    Drag(POINT{150, 150}, -30, 25);
    EXPECT_EQ(Str(WindowRect(w)), Str(RECT{70, 100, 300, 225}));
}

TEST_F(SizeLoop, AMinimisedOrMaximisedWindowIsNotSized) {
    for (DWORD state : {WS_MINIMIZE, WS_MAXIMIZE}) {
        SetUp();
        HWND w = Popup(100, 100, 200, 100, WS_POPUP | WS_VISIBLE | state);
        // Read after creation, since the minimised or maximised state may already have changed the
        // rectangle asked for.
        const RECT before = WindowRect(w);
        J().Clear();
        SendMessageA(w, WM_SYSCOMMAND, SC_SIZE | WMSZ_RIGHT, 0);
        EXPECT_EQ(J().Messages(w, {WM_ENTERSIZEMOVE}).size(), 0u) << state;
        EXPECT_EQ(Str(WindowRect(w)), Str(before)) << state;
    }
}

} // namespace
} // namespace wstest
