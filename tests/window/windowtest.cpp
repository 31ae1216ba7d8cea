/*
 * Runs each window test on a reset desktop, with a message-recording window class and a directory
 * on disk. TargetProc appends each WM_MOUSEOUTOFSCOPE to a shared log, which OutOfScopeOf narrows
 * to one window. SetUp registers the class that Target needs; TearDown empties the log and deletes
 * the directory.
 */
#include "windowtest.h"

#include <fstream>
#include <unistd.h>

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
    headless::Reset(kScreenWidth, kScreenHeight);
    OutOfScopeLog().clear();
    WNDCLASSA wc{};
    wc.lpfnWndProc = TargetProc;
    wc.lpszClassName = kTargetClass;
    ASSERT_NE(RegisterClassA(&wc), 0);

    // Canonical, so that a path built here is byte for byte what an opened file reports.
    const auto base = std::filesystem::canonical(std::filesystem::temp_directory_path());
    // The process id separates runs going on at the same time, the test name separates differently
    // named tests within a run.
    dir_ = base / ("veneer-window-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Process ids get reused, so leftovers of a run that ended before TearDown are cleared first.
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
}

void DesktopTest::TearDown() {
    headless::Reset(kScreenWidth, kScreenHeight);
    OutOfScopeLog().clear();
    std::filesystem::remove_all(dir_);
}

HWND DesktopTest::Target(int x, int y, int w, int h, HWND parent, DWORD style) {
    // A child window can't also be WS_POPUP, so that bit is dropped; the others, such as
    // WS_VISIBLE, stay.
    if (parent)
        style = (style & ~WS_POPUP) | WS_CHILD;
    return CreateWindowExA(0, kTargetClass, "target", style, x, y, w, h, parent, nullptr, nullptr,
                           nullptr);
}

void DesktopTest::MoveCursor(int x, int y) {
    headless::MouseMove(x, y);
    headless::Pump();
}

void DesktopTest::WriteBytes(const std::string& path, const std::vector<BYTE>& bytes) {
    // Opening replaces any earlier content, and binary mode rules out newline translation.
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

} // namespace veneer::test
