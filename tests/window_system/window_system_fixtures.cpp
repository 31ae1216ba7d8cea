/*
 * Records the messages that the test windows receive in one shared journal and lets a test answer
 * them itself. RecorderProc logs a message, then tries the window's own override, then the class
 * override, and leaves the rest to DefWindowProcA. SetUp empties the journal and registers both
 * window classes, so it has to run before Popup or Child makes a window.
 */
#include "window_system_fixtures.h"

#include <algorithm>

namespace wstest {

Journal& J() {
    static Journal journal;
    return journal;
}

std::vector<UINT> Journal::Messages(HWND hwnd, std::vector<UINT> keep) const {
    std::vector<UINT> out;
    for (const Logged& e : entries)
        if ((!hwnd || e.hwnd == hwnd) &&
            (keep.empty() || std::find(keep.begin(), keep.end(), e.message) != keep.end()))
            out.push_back(e.message);
    return out;
}

std::vector<std::pair<HWND, UINT>> Journal::Pairs(std::vector<UINT> keep) const {
    std::vector<std::pair<HWND, UINT>> out;
    // An empty keep selects nothing here, whereas in Messages it selects everything.
    for (const Logged& e : entries)
        if (std::find(keep.begin(), keep.end(), e.message) != keep.end())
            out.emplace_back(e.hwnd, e.message);
    return out;
}

LRESULT RecorderProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Journal& j = J();
    // Logged before a handler runs, so an answered message is recorded too, and messages sent from
    // inside the handler come after it.
    j.entries.push_back(Logged{hwnd, message, wParam, lParam, GetTickCount()});
    LRESULT result = 0;
    auto it = j.overrides.find(hwnd);
    if (it != j.overrides.end() && it->second && it->second(hwnd, message, wParam, lParam, &result))
        return result;
    if (j.classOverride && j.classOverride(hwnd, message, wParam, lParam, &result))
        return result;
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

void WindowSystemTest::SetUp() {
    HeadlessTest::SetUp();
    J() = Journal{};
    WNDCLASSA wc{};
    wc.lpfnWndProc = RecorderProc;
    wc.lpszClassName = kClass;
    ASSERT_NE(RegisterClassA(&wc), 0);
    wc.style = CS_DBLCLKS;
    wc.lpszClassName = kDblClass;
    ASSERT_NE(RegisterClassA(&wc), 0);
}

void WindowSystemTest::TearDown() {
    HeadlessTest::TearDown();
    // Emptied after the base's teardown, so what is logged during that goes too, as do overrides
    // that captured the test's locals.
    J() = Journal{};
}

HWND WindowSystemTest::Popup(int x, int y, int w, int h, DWORD style, const char* cls, HWND owner) {
    return CreateWindowExA(0, cls, "popup", style, x, y, w, h, owner, nullptr, nullptr, nullptr);
}

HWND WindowSystemTest::Child(HWND parent, int x, int y, int w, int h, DWORD style, UINT id) {
    return CreateWindowExA(0, kClass, "child", style, x, y, w, h, parent,
                           reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), nullptr, nullptr);
}

} // namespace wstest
