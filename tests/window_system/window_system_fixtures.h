// Shared fixture of the window-system tests: a fresh 640 x 480 headless desktop per test and a
// window class whose procedure records every message.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <vector>

#include "tests/support/desktop.h"
#include "veneer/platform/backend/headless/desktop.h"
#include "veneer/platform/backend/internal/backend.h"
#include "veneer/platform/winsys/window.h"

namespace wstest {

struct Logged {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
};

// A handler may answer a message itself (return true with the result set).
using Override = std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT*)>;

struct Journal {
    std::vector<Logged> entries;
    std::map<HWND, Override> overrides;
    Override classOverride; // for windows that have no handle yet (creation messages)

    // The messages (only those in keep, when given) in order.
    std::vector<UINT> Messages(HWND hwnd = nullptr, std::vector<UINT> keep = {}) const;
    std::vector<std::pair<HWND, UINT>> Pairs(std::vector<UINT> keep) const;
    void Clear() { entries.clear(); }
};

Journal& J();

constexpr const char* kClass = "Recorder";
constexpr const char* kDblClass = "RecorderDbl";

LRESULT RecorderProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

class WindowSystemTest : public veneer::test::HeadlessTest {
protected:
    WindowSystemTest() : HeadlessTest(640, 480) {}
    void SetUp() override;
    void TearDown() override;

    // A top-level popup (visible unless style says otherwise) of the recording class.
    HWND Popup(int x, int y, int w, int h, DWORD style = WS_POPUP | WS_VISIBLE,
               const char* cls = kClass, HWND owner = nullptr);
    HWND Child(HWND parent, int x, int y, int w, int h, DWORD style = WS_CHILD | WS_VISIBLE,
               UINT id = 0);
};

} // namespace wstest
