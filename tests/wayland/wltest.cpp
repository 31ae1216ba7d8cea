/*
 * Connects the library to a compositor started for the test's parameter and compares what that
 * compositor shows with what the library composes. A test calls Start, then LoadSkin, then opens a
 * window and waits with Shown or PlaceOf, which keep the message queue moving through PumpUntil.
 * Places and areas are in device pixels, and scale_ converts between them and the logical pixels
 * of the windows and the skin. TearDown leaves the headless backend selected for whatever runs
 * next.
 */
#include "wltest.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "tests/support/bmpbuilder.h"
#include "veneer/platform/backend/headless/desktop.h"
#include "veneer/platform/backend/headless/internal/imagefile.h"
#include "veneer/platform/backend/internal/backend.h"
#include "veneer/platform/gdi/region.h"
#include "veneer/platform/winsys/window.h"

namespace veneer::test {

using namespace veneer::backend;

std::string CompositorName(const ::testing::TestParamInfo<wlrig::Kind>& info) {
    return wlrig::KindName(info.param);
}

// Queued messages are dispatched before each check, on the calling thread, so a condition may
// depend on what the window has just handled.
bool PumpUntil(const std::function<bool()>& done, int limitMs) {
    return wlrig::WaitFor(
        [&] {
            DispatchQueued();
            return done();
        },
        [] { CurrentBackend().WaitInput(10); }, limitMs);
}

void WlTest::Start(const wlrig::Options& options) {
    // Chosen by name first: a backend already running stays on the compositor it opened on.
    ASSERT_TRUE(SelectBackendByName("headless"));
    ResetWindowSystem();
    // The old compositor is destroyed only after the switch to the headless backend above.
    compositor_.reset();
    std::string why;
    compositor_ = wlrig::Compositor::Start(GetParam(), options, &why);
    // The skip, like the assertions, returns from this function only, so a test that calls Start
    // itself must check IsSkipped() and HasFatalFailure() before going on.
    if (!compositor_)
        GTEST_SKIP() << wlrig::KindName(GetParam()) << " cannot run here: " << why;
    scale_ = options.scale;
    // Taken before the wayland backend is selected, so it holds the desktop without the test's
    // window, the reference for cut-outs and surroundings.
    ASSERT_TRUE(compositor_->Screenshot(&desktop_));
    // The environment has to point at the new compositor before the backend is selected.
    compositor_->UseInThisProcess();
    ASSERT_TRUE(SelectBackendByName("wayland"));
    ResetWindowSystem();
}

// The windows and the app go while the compositor still exists, and its log is read before it is
// destroyed.
void WlTest::TearDown() {
    ResetWindowSystem();
    app_.reset();
    SelectBackendByName("headless");
    if (HasFailure() && compositor_)
        std::fprintf(stderr, "--- the compositor's log ---\n%s\n", compositor_->Log().c_str());
    compositor_.reset();
}

void WlTest::LoadSkin(const std::vector<EntryLayout>& globals,
                      const std::vector<DesignLayout>& designs) {
    WriteBytes(dir_.Path("skin.vmk"),
               BuildSkin(InfoFields{}, &globals, BuildDesignGroup(designs)).Bytes());
    app_.emplace();
    app_->path = dir_.Path("skin.vmk");
    ASSERT_EQ(app_->LoadApp(), 1);
}

// Builds the expected device pixels by taking, for each, the skin pixel it falls on. At scale 1.5,
// device columns 0 to 5 take skin columns 0, 0, 1, 2, 2, 3. The std::min keeps the last column and
// row within the surface if the scaled size was rounded up.
Expected WlTest::Expect(HWND hwnd) const {
    Surface s;
    ComposeWindow(hwnd, s);
    TopLevelInfo info{};
    DescribeTopLevel(hwnd, &info);
    // An empty shape means no region, and then every pixel counts as inside.
    HRGN shape = info.shape.empty() ? nullptr : CreateRegionFromRects(info.shape);
    const int w = Scaled(s.width), h = Scaled(s.height);
    Expected e;
    e.rows.assign(h, std::vector<std::uint32_t>(w));
    e.inside.assign(h, std::vector<bool>(w));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int sx = std::min(s.width - 1, static_cast<int>(x / scale_));
            const int sy = std::min(s.height - 1, static_cast<int>(y / scale_));
            e.rows[y][x] = s.At(sx, sy);
            e.inside[y][x] = !shape || PtInRegion(shape, sx, sy);
        }
    if (shape)
        DeleteObject(shape);
    return e;
}

// The window is matched by title alone and the first match wins, so titles on one compositor need
// to differ.
bool WlTest::PlaceOf(HWND hwnd, POINT* at, int limitMs) {
    char title[256] = {};
    GetWindowTextA(hwnd, title, sizeof title);
    return PumpUntil(
        [&] {
            for (const wlrig::WindowInfo& w : compositor_->Windows())
                if (w.title == title) {
                    *at = POINT{Scaled(w.x), Scaled(w.y)};
                    return true;
                }
            return false;
        },
        limitMs);
}

bool WlTest::Shown(HWND hwnd, POINT* at, int limitMs) {
    return PumpUntil(
        [&] {
            // The compositor may still be placing it.
            return PlaceOf(hwnd, at, 0) && ShowsAt(Expect(hwnd), *at);
        },
        limitMs);
}

// Pixels beyond the screen stay 0. A failed screenshot gives no rows at all, which ShowsAt notices
// by the differing count.
Rows WlTest::Area(POINT at, int w, int h) {
    wlrig::Picture p;
    Rows rows;
    if (!compositor_->Screenshot(&p))
        return rows;
    rows.assign(h, std::vector<std::uint32_t>(w, 0));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (at.x + x >= 0 && at.y + y >= 0 && at.x + x < p.width && at.y + y < p.height)
                rows[y][x] = p.At(at.x + x, at.y + y);
    return rows;
}

bool WlTest::ShowsAt(const Expected& e, POINT at) {
    if (e.rows.empty())
        return false;
    const Rows now = Area(at, static_cast<int>(e.rows[0].size()), static_cast<int>(e.rows.size()));
    if (now.size() != e.rows.size())
        return false;
    // Only pixels inside the shape and away from the pointer are compared, since the cursor may be
    // drawn into the screenshot.
    for (size_t y = 0; y < e.rows.size(); ++y)
        for (size_t x = 0; x < e.rows[y].size(); ++x)
            if (e.inside[y][x] && now[y][x] != e.rows[y][x] &&
                !UnderPointer(at.x + static_cast<int>(x), at.y + static_cast<int>(y)))
                return false;
    return true;
}

// Takes device pixels and remembers them for UnderPointer, but sends logical ones: at scale 1.5, x
// = 58 is sent as 39.
bool WlTest::MovePointer(int x, int y) {
    // A move to where the pointer is already is no move at all, and a window that appeared
    // under the pointer would hear of it only with the next one.
    const int lx = static_cast<int>(std::lround(x / scale_)),
              ly = static_cast<int>(std::lround(y / scale_));
    if (x == pointerX_ && y == pointerY_ && !compositor_->PointerMove(lx + 1, ly))
        return false;
    pointerX_ = x;
    pointerY_ = y;
    return compositor_->PointerMove(lx, ly);
}

bool WlTest::UnderPointer(int x, int y) const {
    // A theme's cursor of 32 logical pixels with its shadow, the hot spot anywhere in it.
    const int reach = Scaled(40);
    return x >= pointerX_ - reach && x < pointerX_ + reach && y >= pointerY_ - reach &&
           y < pointerY_ + reach;
}

void SavePicture(const Rows& rows, const std::string& name) {
    if (rows.empty())
        return;
    std::error_code ec;
    std::filesystem::create_directories(WAYLAND_PICTURES, ec);
    const std::string path = std::string(WAYLAND_PICTURES) + "/" + name + ".png";
    // The width comes from the first row, so all rows must be of that length.
    Surface s(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x)
            s.Row(y)[x] = rows[y][x];
    WriteBytes(path, veneer::backend::headless::EncodePng(s));
}

} // namespace veneer::test

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Until a test names its backend, the headless one, whatever display the environment names.
    veneer::headless::Reset();
    return RUN_ALL_TESTS();
}
