// What the X11 tests share: the suite's X server (Xvfb, started once per test program), a
// fixture that runs the x11 backend on it with a connection of the test's own to read the
// server back, skins built in code, and ways to wait for the server's answer. Desktops (window
// managers, XWayland) are in desktop.h.
//
// GoogleTest comes before the X headers, whose macros (None, Bool) would break it.
#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/designbuilder.h"
#include "tests/support/picture.h"
#include "tests/support/serverskin.h"
#include "tests/support/skinbuilder.h"
#include "tests/support/tempdir.h"
#include "veneer/window/gmwerapp.h"
#include "desktop.h"
#include "xserver.h"

#include <X11/Xlib.h>

namespace veneer::test {

using Rows = std::vector<std::vector<std::uint32_t>>;

XServer& Server();
// Whether the suite's server runs; every X test skips, saying why, when it does not.
bool XRunning();

class SkinApp : public CGMWERApp {
public:
    std::string path;
    void GetResourceFilePath(CString& out) override { out = path.c_str(); }
    int VerifyResourceInfo(CVMKInfo*) override { return 1; }
};

// Runs the message loop until done() holds or the time is up; what done() says then. Tests
// wait for what they check this way, with a deadline, never for a fixed time.
bool PumpUntil(const std::function<bool()>& done,
               std::chrono::milliseconds limit = std::chrono::seconds(10));
// Has the server carry out everything the library asked and the library read all the server
// said, a few rounds, so that answers to answers are in too: what a check that something did
// not happen waits for.
void Drain();
// Runs a shell command line against the suite's server (xdotool ...); its exit status.
int XRun(const std::string& command);

// What the test's own connection reads of a window: whether it is mapped and viewable, where
// it stands on the screen (device pixels), its WM_STATE (-1 without one), and the top-level
// windows of the server with that name (looked for below the root and in frames).
bool Viewable(Display* d, Window id);
POINT PlaceOf(Display* d, Window id);
long WmState(Display* d, Window id);
std::vector<Window> WindowsNamed(Display* d, const std::string& name);
// Nobody holds the pointer: a window manager that took a drag has let it go.
bool PointerFree(Display* d);

// The x11 backend on the suite's server, a fresh window system, and peer_, the test's own
// connection to the server.
class XTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes a skin of those global bitmaps and designs and loads it as the application's.
    void LoadSkin(const std::vector<EntryLayout>& globals,
                  const std::vector<DesignLayout>& designs);
    static Window IdOf(HWND hwnd);
    // The window is mapped on the server, and the library has presented it.
    bool WaitShown(HWND hwnd);
    // The window's top-left corner on the screen, as the server has it (device pixels).
    POINT ServerPlace(Window id) const;
    // The server's picture of the window, as 0x00RRGGBB rows of device pixels.
    Rows ServerPicture(HWND hwnd, int scale) const;
    // The core's picture (what a headless screenshot shows), scaled; pixels outside the
    // window's shape are taken from server, so they stay out of a comparison.
    static Rows CorePicture(HWND hwnd, int scale, const Rows& server);

    ScratchDir dir_;
    std::optional<SkinApp> app_;
    Display* peer_ = nullptr;
};

// Picture helpers.

} // namespace veneer::test
