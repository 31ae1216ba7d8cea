#include "wltest.h"

#include <cstdlib>
#include <filesystem>

#include "tests/support/bmpbuilder.h"
#include "veneer/platform/backend/headless/desktop.h"
#include "veneer/platform/backend/headless/internal/imagefile.h"
#include "veneer/platform/backend/internal/backend.h"
#include "veneer/platform/gdi/region.h"
#include "veneer/platform/winsys/window.h"

namespace veneer::test {
namespace {

std::unique_ptr<wlrig::Compositor>& SuiteCompositor() {
    static std::unique_ptr<wlrig::Compositor> compositor;
    return compositor;
}

std::string& WhyNot() {
    static std::string why;
    return why;
}

// Starts the compositor once for the whole program.
class WlEnvironment : public ::testing::Environment {
public:
    void SetUp() override { SuiteCompositor() = wlrig::Compositor::Start(wlrig::Options{}, &WhyNot()); }
    void TearDown() override {
        SelectBackendByName("headless");
        SuiteCompositor().reset();
    }
};

} // namespace

wlrig::Compositor* Suite() {
    return SuiteCompositor().get();
}

const std::string& SuiteWhyNot() {
    return WhyNot();
}

bool PumpUntil(const std::function<bool()>& done, int limitMs) {
    return wlrig::WaitFor(
        [&] {
            DispatchQueued();
            return done();
        },
        [] { CurrentBackend().WaitInput(10); }, limitMs);
}

void WlTest::Use(wlrig::Compositor* compositor, const std::string& whyNot) {
    if (!compositor)
        GTEST_SKIP() << "no compositor here: " << whyNot;
    compositor_ = compositor;
    // Chosen by name first: a backend already running stays on the compositor it opened on.
    ASSERT_TRUE(SelectBackendByName("headless"));
    ResetWindowSystem();
    compositor->UseInThisProcess();
    ASSERT_TRUE(SelectBackendByName("wayland"));
    ResetWindowSystem();
}

void WlTest::TearDown() {
    ResetWindowSystem();
    app_.reset();
    SelectBackendByName("headless");
}

void WlTest::LoadSkin(const std::vector<EntryLayout>& globals,
                      const std::vector<DesignLayout>& designs) {
    WriteBytes(dir_.Path("skin.vmk"),
               BuildSkin(InfoFields{}, &globals, BuildDesignGroup(designs)).Bytes());
    app_.emplace();
    app_->path = dir_.Path("skin.vmk");
    ASSERT_EQ(app_->LoadApp(), 1);
}

Rows WlTest::CorePicture(HWND hwnd, int scale, std::vector<std::vector<bool>>* inside) {
    Surface s;
    ComposeWindow(hwnd, s);
    TopLevelInfo info{};
    DescribeTopLevel(hwnd, &info);
    HRGN shape = info.shape.empty() ? nullptr : CreateRegionFromRects(info.shape);
    Rows rows(s.height * scale, std::vector<std::uint32_t>(s.width * scale));
    inside->assign(s.height * scale, std::vector<bool>(s.width * scale));
    for (int y = 0; y < s.height * scale; ++y)
        for (int x = 0; x < s.width * scale; ++x) {
            rows[y][x] = s.At(x / scale, y / scale);
            (*inside)[y][x] = !shape || PtInRegion(shape, x / scale, y / scale);
        }
    if (shape)
        DeleteObject(shape);
    return rows;
}

bool WlTest::FindShown(HWND hwnd, int scale, Shown* shown, int limitMs) {
    std::vector<std::vector<bool>> inside;
    return PumpUntil(
        [&] {
            const Rows want = CorePicture(hwnd, scale, &inside);
            if (want.empty() || want[0].empty())
                return false;
            const int h = static_cast<int>(want.size()), w = static_cast<int>(want[0].size());
            // A few points inside the region, spread over it, then every pixel.
            std::vector<POINT> probes;
            for (int y = 0; y < h; y += std::max(1, h / 5))
                for (int x = 0; x < w; x += std::max(1, w / 5))
                    if (inside[y][x])
                        probes.push_back(POINT{x, y});
            wlrig::Picture p;
            if (probes.empty() || !compositor_->Screenshot(&p))
                return false;
            for (int top = 0; top + h <= p.height; ++top)
                for (int left = 0; left + w <= p.width; ++left) {
                    bool match = true;
                    for (const POINT& q : probes)
                        if (p.At(left + q.x, top + q.y) != want[q.y][q.x] &&
                            !UnderPointer(left + q.x, top + q.y)) {
                            match = false;
                            break;
                        }
                    for (int y = 0; match && y < h; ++y)
                        for (int x = 0; match && x < w; ++x)
                            if (inside[y][x] && p.At(left + x, top + y) != want[y][x] &&
                                !UnderPointer(left + x, top + y))
                                match = false;
                    if (match) {
                        shown->at = POINT{left, top};
                        shown->rows = Area(shown->at, w, h);
                        return true;
                    }
                }
            return false;
        },
        limitMs);
}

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

bool WlTest::ShowsAt(const Rows& want, const std::vector<std::vector<bool>>& inside, POINT at) {
    if (want.empty())
        return false;
    const Rows now = Area(at, static_cast<int>(want[0].size()), static_cast<int>(want.size()));
    if (now.size() != want.size())
        return false;
    for (size_t y = 0; y < want.size(); ++y)
        for (size_t x = 0; x < want[y].size(); ++x)
            if (inside[y][x] && now[y][x] != want[y][x] &&
                !UnderPointer(at.x + static_cast<int>(x), at.y + static_cast<int>(y))) {
                return false;
            }
    return true;
}

bool WlTest::MovePointer(int x, int y) {
    // A move to where the pointer is already is no move at all, and a window that appeared
    // under the pointer would hear of it only with the next one.
    if (x == pointerX_ && y == pointerY_ && !compositor_->PointerMove(x + 1, y))
        return false;
    pointerX_ = x;
    pointerY_ = y;
    return compositor_->PointerMove(x, y);
}

bool WlTest::UnderPointer(int x, int y) const {
    // A theme's cursor of 32 pixels with its shadow, the hot spot anywhere in it.
    return x >= pointerX_ - 36 && x < pointerX_ + 40 && y >= pointerY_ - 36 && y < pointerY_ + 40;
}

CDibEdit Gradient(int w, int h) {
    Rows rows(h, std::vector<std::uint32_t>(w));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            rows[y][x] = (0x30 + x * 2 % 0xC0) << 16 | (0x20 + y * 3 % 0xC0) << 8 | 0x90;
    return DibFromRows(24, rows);
}

CDibEdit Solid(int w, int h, std::uint32_t rgb) {
    return DibFromRows(24, Rows(h, std::vector<std::uint32_t>(w, rgb)));
}

void SavePicture(const Rows& rows, const std::string& name) {
    if (rows.empty())
        return;
    std::error_code ec;
    std::filesystem::create_directories(WAYLAND_PICTURES, ec);
    const std::string path = std::string(WAYLAND_PICTURES) + "/" + name + ".png";
    Surface s(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x)
            s.Row(y)[x] = rows[y][x];
    WriteBytes(path, headless::EncodePng(s));
}

} // namespace veneer::test

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Until a test names its backend, the headless one, whatever display the environment names.
    veneer::headless::Reset();
    ::testing::AddGlobalTestEnvironment(new veneer::test::WlEnvironment);
    return RUN_ALL_TESTS();
}
