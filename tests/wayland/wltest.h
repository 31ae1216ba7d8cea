// What the Wayland tests share: the suite's compositor (started once per test program), a
// fixture that runs the wayland backend on it, skins built in code, and finding a window in
// the compositor's picture, since no Wayland compositor tells a client where its windows are.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/designbuilder.h"
#include "tests/support/skinbuilder.h"
#include "tests/support/tempdir.h"
#include "veneer/bitmap/dibedit.h"
#include "veneer/window/gmwerapp.h"
#include "weston.h"

namespace veneer::test {

using Rows = std::vector<std::vector<std::uint32_t>>;

// The suite's compositor, or null with the reason when it cannot start.
wlrig::Compositor* Suite();
const std::string& SuiteWhyNot();

class SkinApp : public CGMWERApp {
public:
    std::string path;
    void GetResourceFilePath(CString& out) override { out = path.c_str(); }
    int VerifyResourceInfo(CVMKInfo*) override { return 1; }
};

// Runs the message loop until done() holds or the time is up; what done() says then.
bool PumpUntil(const std::function<bool()>& done, int limitMs = 5000);

// A window as the compositor shows it: where it is on the output (device pixels) and its
// pixels there.
struct Shown {
    POINT at{};
    Rows rows;
};

// The wayland backend on a compositor (the suite's unless SetUp is given another), a fresh
// window system.
class WlTest : public ::testing::Test {
protected:
    void SetUp() override { Use(Suite(), SuiteWhyNot()); }
    void TearDown() override;
    // Runs the backend on this compositor, skipping the test when there is none.
    void Use(wlrig::Compositor* compositor, const std::string& whyNot);

    void LoadSkin(const std::vector<EntryLayout>& globals,
                  const std::vector<DesignLayout>& designs);
    // The window's picture as the core composes it, every skin pixel scale x scale device
    // pixels, with where its region is.
    static Rows CorePicture(HWND hwnd, int scale, std::vector<std::vector<bool>>* inside);
    // Waits until the compositor shows the window's picture somewhere, and says where.
    bool FindShown(HWND hwnd, int scale, Shown* shown, int limitMs = 5000);
    // The compositor's pixels of a w x h area at `at`.
    Rows Area(POINT at, int w, int h);
    // Whether the compositor shows the picture at `at` (device pixels) inside its region;
    // safe on any thread, since it reads only the compositor.
    bool ShowsAt(const Rows& want, const std::vector<std::vector<bool>>& inside, POINT at);
    // Moves the compositor's pointer, remembering where: some compositors draw the pointer
    // into the pictures they give, and comparisons leave its picture out.
    bool MovePointer(int x, int y);
    // Whether (x, y) on the output may be under the pointer's picture.
    bool UnderPointer(int x, int y) const;

    wlrig::Compositor* compositor_ = nullptr;
    std::atomic<int> pointerX_{-1000}, pointerY_{-1000};
    ScratchDir dir_;
    std::optional<SkinApp> app_;
};

CDibEdit Gradient(int w, int h);
CDibEdit Solid(int w, int h, std::uint32_t rgb);
// A picture as a PNG file named name.png in the build's folder of the suite's pictures, for
// looking at.
void SavePicture(const Rows& rows, const std::string& name);

} // namespace veneer::test
