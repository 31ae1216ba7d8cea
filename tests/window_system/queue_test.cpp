// Sent against posted messages, the order a reader sees the queue in, and the quit request.
#include "window_system_fixtures.h"

namespace wstest {
namespace {

using Queue = WindowSystemTest;
constexpr UINT kA = WM_APP + 1, kB = WM_APP + 2, kC = WM_APP + 3;

TEST_F(Queue, SentRunsAtOncePostedWaitsInOrder) {
    HWND w = Popup(0, 0, 10, 10);
    veneer::headless::Pump();
    J().Clear();
    EXPECT_TRUE(PostMessageA(w, kA, 1, 0));
    EXPECT_TRUE(PostMessageA(w, kC, 2, 0));
    EXPECT_EQ(SendMessageA(w, kB, 0, 0), 0);
    EXPECT_EQ(J().Messages(w), (std::vector<UINT>{kB}));
    veneer::headless::Pump();
    EXPECT_EQ(J().Messages(w), (std::vector<UINT>{kB, kA, kC}));
    // A message that a handler posts arrives after those already waiting.
    J().Clear();
    J().overrides[w] = [](HWND h, UINT m, WPARAM, LPARAM, LRESULT*) {
        if (m == kA)
            PostMessageA(h, kC, 0, 0);
        return false;
    };
    PostMessageA(w, kA, 0, 0);
    PostMessageA(w, kB, 0, 0);
    veneer::headless::Pump();
    EXPECT_EQ(J().Messages(w), (std::vector<UINT>{kA, kB, kC}));
}

TEST_F(Queue, PostedThenInputThenPaintThenTimer) {
    HWND w = Popup(0, 0, 100, 100);
    veneer::headless::Pump();
    // Both timers fall due at 10 ms; the first one fills the queue with every other kind of
    // message, which all come before the second, still due, timer.
    SetTimer(w, 7, 10, nullptr);
    SetTimer(w, 8, 10, nullptr);
    J().overrides[w] = [](HWND h, UINT m, WPARAM id, LPARAM, LRESULT*) {
        if (m == WM_TIMER && id == 7) {
            KillTimer(h, 7);
            InvalidateRect(h, nullptr, FALSE);
            veneer::headless::MouseMove(5, 5);
            PostMessageA(h, kA, 0, 0);
        }
        if (m == WM_TIMER && id == 8)
            KillTimer(h, 8);
        return false;
    };
    J().Clear();
    veneer::headless::Advance(10);
    EXPECT_EQ(J().Messages(w, {kA, WM_MOUSEMOVE, WM_PAINT, WM_TIMER}),
              (std::vector<UINT>{WM_TIMER, kA, WM_MOUSEMOVE, WM_PAINT, WM_TIMER}));
}

TEST_F(Queue, DeadWindowsAndQuit) {
    HWND w = Popup(0, 0, 10, 10);
    PostMessageA(w, kA, 0, 0);
    DestroyWindow(w);
    EXPECT_FALSE(PostMessageA(w, kA, 0, 0));
    EXPECT_EQ(SendMessageA(w, kA, 0, 0), 0);
    MSG msg;
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)); // the queued one went too

    // Thread messages carry no window and are still delivered by the queue.
    EXPECT_TRUE(PostMessageA(nullptr, kB, 3, 0));
    PostQuitMessage(42);
    ASSERT_TRUE(GetMessageA(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, kB);
    EXPECT_EQ(msg.hwnd, nullptr);
    EXPECT_FALSE(GetMessageA(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, WM_QUIT);
    EXPECT_EQ(msg.wParam, 42u);
    // With nothing that could ever arrive, the headless loop ends instead of hanging.
    EXPECT_FALSE(GetMessageA(&msg, nullptr, 0, 0));
}

int timerCalls = 0;
void CountingTimer(HWND, UINT, UINT_PTR, DWORD) {
    ++timerCalls;
}

TEST_F(Queue, ForgedTimerCallbackIsNeverCalled) {
    HWND w = Popup(0, 0, 10, 10);
    timerCalls = 0;
    // A timer message naming a callback no live timer registered is delivered to the window
    // as data.
    const MSG forged{w, WM_TIMER, 5, reinterpret_cast<LPARAM>(&CountingTimer), 0, {}};
    J().Clear();
    DispatchMessageA(&forged);
    EXPECT_EQ(timerCalls, 0);
    EXPECT_EQ(J().Messages(w), (std::vector<UINT>{WM_TIMER}));
    // The registered one is called, without the window procedure.
    SetTimer(w, 5, 100, &CountingTimer);
    J().Clear();
    DispatchMessageA(&forged);
    EXPECT_EQ(timerCalls, 1);
    EXPECT_TRUE(J().Messages(w).empty());
}

} // namespace
} // namespace wstest
