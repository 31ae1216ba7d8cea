// Shared fixture of the window tests: a fresh headless desktop per test, a recording window
// class for the windows that global mouse tracking tells, and a temporary directory.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/desktop.h"
#include "tests/support/tempdir.h"
#include "veneer/platform/backend/headless/desktop.h"
#include "veneer/platform/winsys/window.h"

namespace veneer::test {

// One message 0xD29 as its receiver saw it.
struct OutOfScope {
    HWND hwnd;
    DWORD time;
    WPARAM wParam;
    LPARAM lParam;
};

std::vector<OutOfScope>& OutOfScopeLog();
// The log's entries for one window.
std::vector<OutOfScope> OutOfScopeOf(HWND hwnd);

constexpr const char* kTargetClass = "OutOfScopeTarget";

class DesktopTest : public HeadlessTest {
protected:
    static constexpr int kScreenWidth = 1024;
    static constexpr int kScreenHeight = 768;

    DesktopTest() : HeadlessTest(kScreenWidth, kScreenHeight) {}

    void SetUp() override;
    void TearDown() override;

    // A window of the recording class; top-level unless parent is given.
    HWND Target(int x, int y, int w, int h, HWND parent = nullptr,
                DWORD style = WS_POPUP | WS_VISIBLE);
    // Moves the cursor and lets the move arrive.
    static void MoveCursor(int x, int y);
    // A path inside the test's own directory.
    std::string Path(const char* name) const { return scratch_.Path(name); }

private:
    ScratchDir scratch_;
};

} // namespace veneer::test
