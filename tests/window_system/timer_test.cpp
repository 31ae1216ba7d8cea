// Timers under the virtual clock: order, repetition, replacement and removal.
#include "window_system_fixtures.h"

namespace wstest {
namespace {

using Timers = WindowSystemTest;

// Takes the journal's WM_TIMER entries of one window, in delivery order, as pairs of the tick
// count at delivery and the timer's id, which WM_TIMER carries in wParam.
std::vector<std::pair<DWORD, WPARAM>> Fired(HWND w) {
    std::vector<std::pair<DWORD, WPARAM>> out;
    for (const Logged& e : J().entries)
        if (e.hwnd == w && e.message == WM_TIMER)
            out.emplace_back(e.time, e.wParam);
    return out;
}

TEST_F(Timers, FireInDueOrderAndRepeatAtTheirPeriod) {
    HWND w = Popup(0, 0, 10, 10);
    EXPECT_EQ(SetTimer(w, 1, 100, nullptr), 1u);
    EXPECT_EQ(SetTimer(w, 2, 250, nullptr), 2u);
    // One tick short of the first due time, so an early delivery would show.
    veneer::headless::Advance(99);
    EXPECT_TRUE(Fired(w).empty());
    // 99 + 451 = 550. At 500 both timers fall due, the fifth time for timer 1 and the second for
    // timer 2, and timer 1 is expected first.
    veneer::headless::Advance(451); // to 550
    const std::vector<std::pair<DWORD, WPARAM>> expected = {
        {100, 1}, {200, 1}, {250, 2}, {300, 1}, {400, 1}, {500, 1}, {500, 2},
    };
    EXPECT_EQ(Fired(w), expected);
    EXPECT_EQ(veneer::headless::Now(), 550u);
}

TEST_F(Timers, EqualDueTimesKeepTheOrderTheyWereSetIn) {
    HWND a = Popup(0, 0, 10, 10);
    HWND b = Popup(0, 0, 10, 10);
    // b is set first though a was made first, so the order of creation cannot pass for the order
    // of setting. Both rounds, at 50 and at 100, must keep it.
    SetTimer(b, 1, 50, nullptr);
    SetTimer(a, 1, 50, nullptr);
    veneer::headless::Advance(100);
    const auto pairs = J().Pairs({WM_TIMER});
    EXPECT_EQ(pairs, (std::vector<std::pair<HWND, UINT>>{
                         {b, WM_TIMER}, {a, WM_TIMER}, {b, WM_TIMER}, {a, WM_TIMER}}));
}

TEST_F(Timers, ResetKillAndDeadWindows) {
    HWND w = Popup(0, 0, 10, 10);
    SetTimer(w, 5, 100, nullptr);
    veneer::headless::Advance(60);
    SetTimer(w, 5, 100, nullptr); // restarts: next at 160
    veneer::headless::Advance(100);
    EXPECT_EQ(Fired(w), (std::vector<std::pair<DWORD, WPARAM>>{{160, 5}}));
    EXPECT_TRUE(KillTimer(w, 5));
    EXPECT_FALSE(KillTimer(w, 5));
    veneer::headless::Advance(500);
    EXPECT_EQ(Fired(w).size(), 1u);
    // A period of 0 counts as the minimum, so the clock still moves.
    SetTimer(w, 6, 0, nullptr);
    // The journal still holds the entry from 160, so a count of 4 means three new ones in 30 ms,
    // which is a period of 10 ms.
    veneer::headless::Advance(30);
    EXPECT_EQ(Fired(w).size(), 4u);
    // Timers end with their window.
    DestroyWindow(w);
    DWORD due;
    // Timer 6 was not killed, so destroying the window has to be what removed it.
    EXPECT_FALSE(veneer::backend::NextTimerDue(&due));
    EXPECT_EQ(SetTimer(w, 1, 10, nullptr), 0u);
}

std::vector<DWORD> threadTicks;
void ThreadTimer(HWND hwnd, UINT message, UINT_PTR, DWORD time) {
    EXPECT_EQ(hwnd, nullptr);
    EXPECT_EQ(message, WM_TIMER);
    threadTicks.push_back(time);
}

TEST_F(Timers, ThreadTimersCallTheirCallback) {
    threadTicks.clear();
    // Without a window the id passed in is not used; the returned one is needed to kill the timer.
    // In 100 ms a period of 40 fires at 40 and 80, and 120 is still to come.
    const UINT_PTR id = SetTimer(nullptr, 0, 40, &ThreadTimer);
    EXPECT_NE(id, 0u);
    veneer::headless::Advance(100);
    EXPECT_EQ(threadTicks, (std::vector<DWORD>{40, 80}));
    EXPECT_TRUE(KillTimer(nullptr, id));
}

} // namespace
} // namespace wstest
