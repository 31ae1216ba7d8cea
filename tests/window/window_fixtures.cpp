/*
 * Gives each window test a desktop with a registered window class whose procedure logs
 * WM_MOUSEOUTOFSCOPE. SetUp has to run before Target, which creates windows of that class.
 * TargetProc writes into a single log shared by the tests, which SetUp and TearDown clear and
 * OutOfScopeOf filters by window.
 */
#include "window_fixtures.h"

#include "veneer/window/timerwnd.h"

namespace veneer::test {
namespace {

LRESULT TargetProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_MOUSEOUTOFSCOPE)
        OutOfScopeLog().push_back(OutOfScope{hwnd, GetTickCount(), wParam, lParam});
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

} // namespace

std::vector<OutOfScope>& OutOfScopeLog() {
    static std::vector<OutOfScope> log;
    return log;
}

std::vector<OutOfScope> OutOfScopeOf(HWND hwnd) {
    std::vector<OutOfScope> out;
    for (const OutOfScope& e : OutOfScopeLog())
        if (e.hwnd == hwnd)
            out.push_back(e);
    return out;
}

void DesktopTest::SetUp() {
    HeadlessTest::SetUp();
    OutOfScopeLog().clear();
    WNDCLASSA wc{};
    wc.lpfnWndProc = TargetProc;
    wc.lpszClassName = kTargetClass;
    ASSERT_NE(RegisterClassA(&wc), 0);
}

void DesktopTest::TearDown() {
    HeadlessTest::TearDown();
    OutOfScopeLog().clear();
}

HWND DesktopTest::Target(int x, int y, int w, int h, HWND parent, DWORD style) {
    // WS_POPUP and WS_CHILD exclude each other, so with a parent the default WS_POPUP | WS_VISIBLE
    // becomes WS_CHILD | WS_VISIBLE.
    if (parent)
        style = (style & ~WS_POPUP) | WS_CHILD;
    return CreateWindowExA(0, kTargetClass, "target", style, x, y, w, h, parent, nullptr, nullptr,
                           nullptr);
}

void DesktopTest::MoveCursor(int x, int y) {
    headless::MouseMove(x, y);
    headless::Pump();
}

} // namespace veneer::test
