// What a backend presents: the screen composed in a damaged rectangle only, and the headless
// desktop's presentation scale (pictures magnified by whole pixels, input divided).
#include "window_system_fixtures.h"

#include <climits>
#include <string>

#include "veneer/platform/gdi/dc.h"
#include "veneer/platform/gdi/region.h"

namespace wstest {
namespace {

using veneer::Surface;
namespace headless = veneer::headless;

constexpr std::uint32_t kUntouched = 0x00ABCDEF;

// Overlapping windows, shaped ones, a shaped child wider than its shaped parent, a window
// partly off the screen and a hidden one, each filled with a picture of its own, so that a
// pixel from the wrong window or the wrong place shows.
class Scene : public WindowSystemTest {
protected:
    void SetUp() override {
        WindowSystemTest::SetUp();
        below = Popup(10, 10, 120, 90);
        above = Popup(60, 40, 100, 100);
        SetWindowRgn(above, CreateEllipticRgn(0, 0, 100, 100), FALSE);
        child = Child(above, 20, 30, 90, 20);
        SetWindowRgn(child, CreateRoundRectRgn(0, 0, 90, 20, 12, 12), FALSE);
        corner = Popup(600, 450, 80, 60);
        hidden = Popup(200, 200, 50, 50, WS_POPUP);
        headless::Pump();
        int tag = 1;
        for (HWND w : {below, above, child, corner, hidden})
            Paint(w, tag++);
    }

    static void Paint(HWND w, int tag) {
        RECT r;
        GetWindowRect(w, &r);
        HDC dc = GetWindowDC(w);
        for (int y = 0; y < r.bottom - r.top; ++y)
            for (int x = 0; x < r.right - r.left; ++x)
                SetPixel(dc, x, y,
                         RGB(static_cast<BYTE>(tag * 40), static_cast<BYTE>(x * 2),
                             static_cast<BYTE>(y * 2)));
        ReleaseDC(w, dc);
    }

    HWND below = nullptr, above = nullptr, child = nullptr, corner = nullptr, hidden = nullptr;
};

using Damage = Scene;

// Inside the damaged rectangle the pixels are those of a full composition; outside it the
// picture is left exactly as it was.
void ExpectComposedOnlyIn(const Surface& part, const Surface& full, const RECT& damaged) {
    ASSERT_EQ(part.width, full.width);
    ASSERT_EQ(part.height, full.height);
    int wrong = 0;
    for (int y = 0; y < full.height; ++y)
        for (int x = 0; x < full.width; ++x) {
            const bool inside = PtInRect(&damaged, POINT{x, y});
            const std::uint32_t expected = inside ? full.At(x, y) : kUntouched;
            if (part.At(x, y) != expected && ++wrong <= 3)
                ADD_FAILURE() << "pixel " << x << "," << y << (inside ? " inside" : " outside");
        }
    EXPECT_EQ(wrong, 0);
}

const RECT kDamages[] = {
    {0, 0, 640, 480},     // the whole screen
    {50, 30, 170, 150},   // across both windows, the ellipse and the child
    {75, 65, 140, 95},    // inside the child's rounded ends
    {590, 440, 700, 500}, // past the screen's corner
    {-10, -10, 15, 15},   // before its origin
    {100, 100, 100, 140}, // empty
    {700, 500, 800, 600}, // off the screen
    {205, 205, 215, 215}, // over the hidden window only
    {129, 99, 131, 101},  // a few pixels on an edge
};

TEST_F(Damage, ScreenCompositionInADamagedRectangleMatchesTheFullOne) {
    Surface full;
    veneer::backend::ComposeScreen(full, headless::kDesktopColor);
    const RECT screen{0, 0, 640, 480};
    for (const RECT& d : kDamages) {
        SCOPED_TRACE(std::to_string(d.left) + "," + std::to_string(d.top) + "," +
                     std::to_string(d.right) + "," + std::to_string(d.bottom));
        Surface part(640, 480, kUntouched);
        veneer::backend::ComposeScreen(part, headless::kDesktopColor, &d);
        RECT inside;
        IntersectRect(&inside, &d, &screen);
        ExpectComposedOnlyIn(part, full, inside);
    }
}

TEST_F(Damage, WindowCompositionInADamagedRectangleMatchesTheFullOne) {
    // Outside its region a window's picture keeps what it had, in the full composition too.
    Surface full(100, 100, kUntouched);
    veneer::backend::ComposeWindow(above, full);
    ASSERT_NE(full.At(50, 50), kUntouched);
    ASSERT_EQ(full.At(1, 1), kUntouched);
    const RECT bounds{0, 0, 100, 100};
    for (RECT d : kDamages) {
        OffsetRect(&d, -60, -40); // screen rectangles as the window's own
        SCOPED_TRACE(std::to_string(d.left) + "," + std::to_string(d.top));
        Surface part(100, 100, kUntouched);
        veneer::backend::ComposeWindow(above, part, &d);
        RECT inside;
        IntersectRect(&inside, &d, &bounds);
        ExpectComposedOnlyIn(part, full, inside);
    }
}

TEST_F(Damage, AFullCompositionReplacesEverythingAndResizesToTheScreen) {
    Surface full;
    veneer::backend::ComposeScreen(full, headless::kDesktopColor);
    Surface stale(640, 480, kUntouched);
    veneer::backend::ComposeScreen(stale, headless::kDesktopColor);
    EXPECT_EQ(stale.pixels, full.pixels);
    Surface small(3, 3, kUntouched);
    const RECT all{0, 0, 640, 480};
    veneer::backend::ComposeScreen(small, headless::kDesktopColor, &all);
    EXPECT_EQ(small.pixels, full.pixels);
}

using Scale = Scene;

TEST_F(Scale, ScreenshotsShowEachSkinPixelAsABlock) {
    const Surface one = headless::Screenshot();
    for (int scale : {2, 3, 1}) {
        SCOPED_TRACE(scale);
        ASSERT_TRUE(headless::SetScale(scale));
        EXPECT_EQ(headless::Scale(), scale);
        EXPECT_EQ(veneer::backend::PresentationScale(), scale);
        // The window system still works in skin pixels.
        EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 640);
        const Surface shot = headless::Screenshot();
        ASSERT_EQ(shot.width, 640 * scale);
        ASSERT_EQ(shot.height, 480 * scale);
        int wrong = 0;
        for (int y = 0; y < shot.height; ++y)
            for (int x = 0; x < shot.width; ++x)
                wrong += shot.At(x, y) != one.At(x / scale, y / scale);
        EXPECT_EQ(wrong, 0);
    }
}

TEST_F(Scale, InputIsDividedDownToSkinPixels) {
    struct Case {
        int scale;
        POINT device;
        POINT skin;
    };
    const Case cases[] = {
        {2, {60, 100}, {30, 50}}, {2, {61, 101}, {30, 50}}, {3, {90, 150}, {30, 50}},
        {3, {92, 152}, {30, 50}}, {1, {30, 50}, {30, 50}},  {2, {-1, -2}, {-1, -1}},
        {2, {-3, 0}, {-2, 0}},    {3, {-3, -4}, {-1, -2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.scale) + ": " + std::to_string(c.device.x) + "," +
                     std::to_string(c.device.y));
        ASSERT_TRUE(headless::SetScale(c.scale));
        J().Clear();
        headless::MouseMove(c.device.x, c.device.y);
        headless::MouseDown(VK_LBUTTON);
        headless::MouseUp(VK_LBUTTON);
        headless::Pump();
        POINT at;
        ASSERT_TRUE(GetCursorPos(&at));
        EXPECT_EQ(at.x, c.skin.x);
        EXPECT_EQ(at.y, c.skin.y);
        if (c.skin.x < 0)
            continue;
        // The click lands on the window under the skin pixel, at that pixel.
        const auto downs = J().Pairs({WM_LBUTTONDOWN});
        ASSERT_EQ(downs.size(), 1u);
        EXPECT_EQ(downs[0].first, below);
        for (const Logged& e : J().entries)
            if (e.message == WM_LBUTTONDOWN) {
                EXPECT_EQ(static_cast<SHORT>(LOWORD(e.lParam)), c.skin.x - 10);
                EXPECT_EQ(static_cast<SHORT>(HIWORD(e.lParam)), c.skin.y - 10);
            }
    }
}

TEST_F(Scale, OnlyWholeScalesFromOneToThreeAreTaken) {
    ASSERT_TRUE(headless::SetScale(2));
    for (int bad : {0, 4, -1, -2, INT_MIN, INT_MAX})
        EXPECT_FALSE(headless::SetScale(bad)) << bad;
    EXPECT_EQ(headless::Scale(), 2);
    headless::Reset(640, 480);
    EXPECT_EQ(headless::Scale(), 1);
    // A device screen that an int cannot measure is refused too.
    headless::Reset(1'000'000'000, 1);
    EXPECT_TRUE(headless::SetScale(2));
    EXPECT_FALSE(headless::SetScale(3));
    EXPECT_EQ(headless::Scale(), 2);
    headless::Reset(640, 480);
}

} // namespace
} // namespace wstest
