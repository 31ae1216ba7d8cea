// Global mouse tracking: the hidden timer window tells registered windows, every 100 ms,
// that the cursor is not over them.
#include "veneer/window/gmwapp.h"
#include "window_fixtures.h"

namespace veneer::test {
namespace {

using GlobalMouse = DesktopTest;

// Keeps the order in which the messages were logged, so one vector comparison checks their count,
// spacing and sequence together.
std::vector<DWORD> Times(const std::vector<OutOfScope>& posts) {
    std::vector<DWORD> out;
    for (const OutOfScope& p : posts)
        out.push_back(p.time);
    return out;
}

TEST_F(GlobalMouse, TimerWindowLivesFromInitToExitInstance) {
    CGMWApp app;
    ASSERT_EQ(AfxGetApp(), &app);
    ASSERT_TRUE(app.InitInstance());
    // Copied out while the window exists, so the same handle can still be tested after
    // ExitInstance has destroyed it.
    const HWND timer = app.m_TimerWnd.m_hWnd;
    ASSERT_TRUE(IsWindow(timer));
    EXPECT_FALSE(IsWindowVisible(timer));
    // The whole style word is compared, not one bit, so an extra flag such as WS_VISIBLE fails
    // here too.
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(timer, GWL_STYLE)), WS_POPUP);
    char title[32] = {};
    GetWindowTextA(timer, title, sizeof title);
    EXPECT_STREQ(title, "GlobalTimerWnd");
    WNDCLASSA wc{};
    ASSERT_TRUE(GetClassInfoA(nullptr, "GlobalTimer", &wc));
    EXPECT_EQ(wc.style, 0x0Bu);
    RECT r;
    GetWindowRect(timer, &r);
    EXPECT_EQ(CRect(r), CRect(0, 0, 1, 1));

    const HWND w = Target(100, 100, 50, 50);
    // The cursor is not moved in this test, so the two posts expected after 200 ms depend on it
    // starting outside this window.
    ASSERT_TRUE(app.RegisterWindowGlobalMouse(w));
    // Nothing here deletes the node; the test expects the list to be empty once ExitInstance has
    // run.
    auto* node = new CDibEditNode;
    node->SetID(7);
    app.m_DibEditList.AppendNode(node);
    EXPECT_EQ(app.FindDibNode(7), node);
    headless::Advance(200);
    EXPECT_EQ(OutOfScopeOf(w).size(), 2u);

    EXPECT_EQ(app.ExitInstance(), 0);
    EXPECT_FALSE(IsWindow(timer));
    EXPECT_EQ(app.m_DibEditList.GetCount(), 0u);
    // Long enough for five more ticks. The log was not cleared, so a total still at 2 means none
    // of them posted.
    headless::Advance(500);
    EXPECT_EQ(OutOfScopeOf(w).size(), 2u);
}

TEST_F(GlobalMouse, PostsEveryTickUnlessTheCursorIsOverTheWindowItself) {
    CGMWApp app;
    ASSERT_TRUE(app.InitInstance());
    const HWND w = Target(100, 100, 200, 150);
    // Child positions are relative to the parent: this one covers screen x and y from 110 up to
    // 160, the hidden one x from 200 up to 250.
    const HWND child = Target(10, 10, 50, 50, w);
    Target(100, 10, 50, 50, w, WS_CHILD); // hidden: its area counts as the window's own
    ASSERT_NE(child, nullptr);
    ASSERT_TRUE(app.RegisterWindowGlobalMouse(w));

    struct Case {
        const char* where;
        POINT cursor;
        bool posted;
        WORD x, y; // the client point as 16-bit values
    };
    // Expected points are the cursor minus the window's origin (100, 100). For (40, 70) that is
    // (-60, -30), which as 16-bit values is 0xFFC4 and 0xFFE2.
    const Case cases[] = {
        {"over the window", {150, 200}, false, 0, 0},
        {"over the hidden child", {210, 120}, false, 0, 0},
        {"over the visible child", {120, 125}, true, 20, 25},
        {"left of and above the window", {40, 70}, true, 0xFFC4, 0xFFE2},
        {"right of and below the window", {700, 500}, true, 600, 400},
        {"at the screen origin", {0, 0}, true, 0xFF9C, 0xFF9C},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        MoveCursor(c.cursor.x, c.cursor.y);
        // Cleared after the move, so only ticks from the coming 300 ms are counted for this case.
        OutOfScopeLog().clear();
        const DWORD start = headless::Now();
        headless::Advance(300);
        const std::vector<OutOfScope> posts = OutOfScopeOf(w);
        if (!c.posted) {
            EXPECT_TRUE(posts.empty());
            continue;
        }
        // Not once on leaving but on every tick, with the timer's 100 ms period.
        ASSERT_EQ(posts.size(), 3u);
        // The timer has been running since InitInstance, so a case can start anywhere within a
        // period. Only the first tick's window is known; the later two are measured from it.
        const DWORD first = posts[0].time;
        EXPECT_GT(first, start);
        EXPECT_LE(first, start + 100);
        EXPECT_EQ(Times(posts), (std::vector<DWORD>{first, first + 100, first + 200}));
        for (const OutOfScope& p : posts) {
            EXPECT_EQ(p.wParam, 0u);
            // x is in the low word and y in the high word, so (-60, -30) arrives as 0xFFE2FFC4.
            EXPECT_EQ(p.lParam, MAKELPARAM(c.x, c.y));
        }
        // The child is not registered and hears nothing.
        EXPECT_TRUE(OutOfScopeOf(child).empty());
    }
}

// Tracking's timer is always due again, yet neither the desktop's clock nor the program's own
// loop hangs on it: Advance stops at the time asked for even with a quit pending, and Run
// returns with the quit's code.
TEST_F(GlobalMouse, TrackingKeepsNeitherTheClockNorTheLoopFromEnding) {
    CGMWApp app;
    ASSERT_TRUE(app.InitInstance());
    const HWND w = Target(100, 100, 50, 50);
    ASSERT_TRUE(app.RegisterWindowGlobalMouse(w));
    MoveCursor(500, 500);

    PostQuitMessage(3);
    const DWORD start = headless::Now();
    headless::Advance(1000);
    EXPECT_EQ(headless::Now(), start + 1000);
    EXPECT_TRUE(OutOfScopeOf(w).empty()); // nothing is delivered past the quit
    EXPECT_EQ(app.Run(), 3);

    // A program that quits from a timer while tracking runs: Run returns then.
    ASSERT_TRUE(app.InitInstance());
    ASSERT_TRUE(app.RegisterWindowGlobalMouse(w));
    SetTimer(nullptr, 0, 250, [](HWND, UINT, UINT_PTR id, DWORD) {
        KillTimer(nullptr, id);
        PostQuitMessage(4);
    });
    EXPECT_EQ(app.Run(), 4);
    EXPECT_EQ(headless::Now(), start + 1250);
    EXPECT_FALSE(OutOfScopeOf(w).empty());
}

TEST_F(GlobalMouse, EachRegistrationIsToldAndRemovedOnItsOwn) {
    CGMWApp app;
    ASSERT_TRUE(app.InitInstance());
    const HWND a = Target(0, 0, 50, 50);
    const HWND b = Target(100, 0, 50, 50);
    const HWND never = Target(200, 0, 50, 50);
    ASSERT_TRUE(app.RegisterWindowGlobalMouse(a));
    ASSERT_TRUE(app.RegisterWindowGlobalMouse(b));
    ASSERT_TRUE(app.RegisterWindowGlobalMouse(a));
    // Outside all three windows, so a missing post can only come from registration, not from the
    // cursor.
    MoveCursor(500, 500);

    headless::Advance(100);
    std::vector<HWND> order;
    for (const OutOfScope& p : OutOfScopeLog())
        order.push_back(p.hwnd);
    EXPECT_EQ(order, (std::vector<HWND>{a, b, a})); // registration order, a twice

    EXPECT_EQ(app.UnRegisterWindowGlobalMouse(never), 0);
    EXPECT_EQ(app.UnRegisterWindowGlobalMouse(nullptr), 0);
    // Removes one of the two registrations of a, so the next tick still reaches it once.
    EXPECT_EQ(app.UnRegisterWindowGlobalMouse(a), 1);
    OutOfScopeLog().clear();
    headless::Advance(100);
    EXPECT_EQ(OutOfScopeOf(a).size(), 1u);
    EXPECT_EQ(OutOfScopeOf(b).size(), 1u);
    EXPECT_EQ(app.UnRegisterWindowGlobalMouse(a), 1);
    // Both registrations are gone by now, so a further removal finds nothing and returns 0, as for
    // a window never registered.
    EXPECT_EQ(app.UnRegisterWindowGlobalMouse(a), 0);
    OutOfScopeLog().clear();
    headless::Advance(100);
    EXPECT_TRUE(OutOfScopeOf(a).empty());
    // Removing a, even once too often, leaves the registration of b in place.
    EXPECT_EQ(OutOfScopeOf(b).size(), 1u);
}

} // namespace
} // namespace veneer::test
