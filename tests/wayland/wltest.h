// What the Wayland backend's tests share: a fixture that starts a compositor of the test's
// own (weston, sway or KWin, the test's parameter) and runs the wayland backend on it, skins
// built in code, and finding a window in the compositor's picture: the compositor tells where
// its toplevels are, and an owned window is where its owner and its offset put it.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "rig/compositor.h"
#include "tests/support/designbuilder.h"
#include "tests/support/picture.h"
#include "tests/support/serverskin.h"
#include "tests/support/skinbuilder.h"
#include "tests/support/tempdir.h"
#include "veneer/bitmap/dibedit.h"
#include "veneer/window/gmwerapp.h"

namespace veneer::test {

using Rows = std::vector<std::vector<std::uint32_t>>;

// Every compositor of the rig, for INSTANTIATE_TEST_SUITE_P, and the test names they give.
inline auto AllCompositors() {
    return ::testing::Values(wlrig::Kind::Weston, wlrig::Kind::Sway, wlrig::Kind::KWin);
}
std::string CompositorName(const ::testing::TestParamInfo<wlrig::Kind>& info);

class SkinApp : public CGMWERApp {
public:
    std::string path;
    void GetResourceFilePath(CString& out) override { out = path.c_str(); }
    int VerifyResourceInfo(CVMKInfo*) override { return 1; }
};

// Runs the message loop until done() holds or the time is up; what done() says then.
bool PumpUntil(const std::function<bool()>& done, int limitMs = 5000);

// A window's picture as the core composes it, every skin pixel scale x scale device pixels,
// with where its region is.
struct Expected {
    Rows rows;
    std::vector<std::vector<bool>> inside;
};

class WlTest : public ::testing::TestWithParam<wlrig::Kind> {
protected:
    void SetUp() override { Start(wlrig::Options{}); }
    void TearDown() override;
    // Starts the test's compositor (skipping the test when it cannot run here) and the wayland
    // backend on it; the output's picture before any window is desktop_.
    void Start(const wlrig::Options& options);

    void LoadSkin(const std::vector<EntryLayout>& globals,
                  const std::vector<DesignLayout>& designs);
    Expected Expect(HWND hwnd) const;
    // Where the compositor says the toplevel window is (device pixels), once it has it.
    bool PlaceOf(HWND hwnd, POINT* at, int limitMs = 10000);
    // Whether the compositor shows the picture at `at` (device pixels) inside its region,
    // leaving out what may be under the pointer; safe on any thread, since it reads only the
    // compositor.
    bool ShowsAt(const Expected& e, POINT at);
    // Waits until the toplevel window is shown where the compositor says, with the core's
    // picture; its place then.
    bool Shown(HWND hwnd, POINT* at, int limitMs = 10000);
    // The compositor's pixels of a w x h area at `at` (device pixels).
    Rows Area(POINT at, int w, int h);
    // Moves the compositor's pointer to a device pixel, remembering where: some compositors
    // draw the pointer into the pictures they give, and comparisons leave it out.
    bool MovePointer(int x, int y);
    bool UnderPointer(int x, int y) const;
    // Device pixels of the output per logical pixel.
    double scale_ = 1;
    int Scaled(int skin) const { return static_cast<int>(skin * scale_); }

    std::unique_ptr<wlrig::Compositor> compositor_;
    wlrig::Picture desktop_;
    std::atomic<int> pointerX_{-1000}, pointerY_{-1000};
    ScratchDir dir_;
    std::optional<SkinApp> app_;
};

// A picture as a PNG file named name.png in the build's folder of the suite's pictures, for
// looking at.
void SavePicture(const Rows& rows, const std::string& name);

} // namespace veneer::test
