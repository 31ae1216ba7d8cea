// A design-driven frame on each compositor: it appears with its shape, its picture equal to the
// headless desktop's pixel for pixel at output scales 1 and 2 and with nothing around it (no
// title bar, no border), sharp at a fractional scale; a click on a cut-out does not reach it
// while one on its button does, and the compositor's close request closes it.
#include <linux/input-event-codes.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "tests/support/bmpbuilder.h"
#include "veneer/platform/backend/headless/desktop.h"
#include "veneer/platform/backend/internal/backend.h"
#include "veneer/platform/backend/wayland/internal/wayland.h"
#include "veneer/platform/gdi/region.h"
#include "veneer/window/gmwerframe.h"
#include "wltest.h"

namespace veneer::test {
namespace {

using namespace veneer::backend;

constexpr WORD kButton = 7;
// The frame is 90 x 40, its corners rounded with a radius of 16, its button 16 x 12 at (10, 10).
constexpr int kW = 90, kH = 40;

class Frame : public CGMWERFrame {
public:
    std::vector<UINT> commands;
    std::vector<std::string> presses;
    unsigned short GetDesignID() override { return 1; }
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        commands.push_back(LOWORD(wParam));
        return CGMWERFrame::OnCommand(wParam, lParam);
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_LBUTTONDOWN)
            presses.push_back(std::to_string(static_cast<SHORT>(LOWORD(lParam))) + "," +
                              std::to_string(static_cast<SHORT>(HIWORD(lParam))));
        return CGMWERFrame::WindowProc(message, wParam, lParam);
    }
};

CDibEdit ButtonStrip() {
    const std::uint32_t colours[] = {0x2060C0, 0x40A0F0, 0x103060, 0x808080};
    Rows rows(12, std::vector<std::uint32_t>(4 * 16));
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 64; ++x)
            rows[y][x] = colours[x / 16];
    return DibFromRows(24, rows);
}

class WaylandFrame : public WlTest {
protected:
    void TearDown() override {
        frame_.reset();
        WlTest::TearDown();
    }
    void Load(int w = kW, int h = kH) {
        tagBUTTONEDIT button{};
        button.detail = Detail(101, 16, 12, 10, 10);
        LoadSkin({EntryLayout::FromDib(100, "back", Gradient(w, h)),
                  EntryLayout::FromDib(101, "button", ButtonStrip())},
                 {DesignLayout{1,
                               "main",
                               {},
                               FrameLayout{100, 0, 0},
                               std::vector<tagRGNDETAIL>{Step("RRCT", 0, 0, w, h, 16, 16)},
                               std::vector<ControlLayout>{ControlLayout{
                                   VMK_KIND_BUTTON, kButton, RecordBytes(button), "play", {}}}}});
    }
    Frame& Open(int x, int y) {
        frame_ = std::make_unique<Frame>();
        CRect rect(x, y, x + 10, y + 10);
        EXPECT_TRUE(frame_->Create("Veneer test", WS_POPUP | WS_VISIBLE, rect, nullptr, 0));
        return *frame_;
    }
    // The same frame at the same place on the headless desktop at this scale: its screenshot's
    // pixels of the frame.
    Rows Headless(int x, int y, int scale) {
        frame_.reset();
        headless::Reset(1024, 768);
        EXPECT_TRUE(headless::SetScale(scale));
        Open(x, y);
        headless::Pump();
        const Surface screen = headless::Screenshot();
        Rows rows(kH * scale, std::vector<std::uint32_t>(kW * scale));
        for (int r = 0; r < kH * scale; ++r)
            for (int c = 0; c < kW * scale; ++c)
                rows[r][c] = screen.At(x * scale + c, y * scale + r);
        return rows;
    }

    // The frame on the compositor is the headless desktop's, its cut-outs showing the
    // compositor's desktop; a frame's width around it is the desktop too, and the compositor
    // knows the window undecorated.
    void ExpectPictureOfHeadless(int scale) {
        Load();
        Frame& f = Open(40, 30);
        POINT at{};
        ASSERT_TRUE(Shown(f.GetSafeHwnd(), &at)) << "the frame never appeared";
        for (const wlrig::WindowInfo& w : compositor_->Windows())
            if (w.title == "Veneer test") {
                EXPECT_FALSE(w.decorated);
                EXPECT_EQ(w.width, kW);
                EXPECT_EQ(w.height, kH);
            }
        const int margin = 8 * scale;
        const POINT corner{at.x - margin, at.y - margin};
        const Rows around = Area(corner, kW * scale + 2 * margin, kH * scale + 2 * margin);
        SavePicture(around, std::string("frame-") + wlrig::KindName(GetParam()) + "-scale" +
                                std::to_string(scale));
        const Rows headless = Headless(40, 30, scale);
        ASSERT_EQ(around.size(), headless.size() + 2 * margin);
        const auto desktop = [&](int x, int y) { return desktop_.At(corner.x + x, corner.y + y); };
        int inside = 0, outside = 0;
        for (int y = 0; y < int(around.size()); ++y)
            for (int x = 0; x < int(around[y].size()); ++x) {
                const int fx = x - margin, fy = y - margin;
                const bool frameArea = fx >= 0 && fx < kW * scale && fy >= 0 && fy < kH * scale;
                if (frameArea && headless[fy][fx] != kDesktopColor) {
                    ++inside;
                    ASSERT_EQ(around[y][x], headless[fy][fx]) << fx << "," << fy;
                } else {
                    outside += frameArea;
                    ASSERT_EQ(around[y][x], desktop(x, y))
                        << "drawn where the frame shows the desktop, at " << fx << "," << fy;
                }
            }
        EXPECT_GT(outside, 0); // the rounded corners
        EXPECT_GT(inside, kW * kH * scale * scale / 2);
    }

    std::unique_ptr<Frame> frame_;
};

TEST_P(WaylandFrame, TheFrameShowsTheHeadlessPictureWithItsShapeAndNothingAround) {
    ExpectPictureOfHeadless(1);
}

TEST_P(WaylandFrame, AtOutputScaleTwoEverySkinPixelIsFourDevicePixels) {
    Start(wlrig::Options{1024, 768, 2.0, false});
    if (IsSkipped() || HasFatalFailure())
        return;
    EXPECT_EQ(CurrentBackend().Scale(), 2);
    ExpectPictureOfHeadless(2);
}

// At 1.5 the buffer is the device pixels the compositor shows, each taking the skin pixel it
// falls on: the 240 x 160 frame is 360 x 240 device pixels, every one inside its region one of
// the skin's own colours, none a blend of two.
TEST_P(WaylandFrame, AtAFractionalScaleTheSkinStaysSharp) {
    if (GetParam() != wlrig::Kind::KWin)
        GTEST_SKIP() << "only KWin offers fractional scales";
    Start(wlrig::Options{1280, 800, 1.5, false});
    if (IsSkipped() || HasFatalFailure())
        return;
    Load(240, 160);
    Frame& f = Open(40, 30);
    POINT at{};
    ASSERT_TRUE(PlaceOf(f.GetSafeHwnd(), &at));
    // The skin's colours, as the core composes the frame; the picture is sharp once the
    // compositor has told the fractional scale and the frame is drawn again.
    Surface skin;
    ComposeWindow(f.GetSafeHwnd(), skin);
    const std::set<std::uint32_t> colours(skin.pixels.begin(), skin.pixels.end());
    TopLevelInfo info{};
    DescribeTopLevel(f.GetSafeHwnd(), &info);
    HRGN shape = CreateRegionFromRects(info.shape);
    Rows shown;
    int blended = 0, inside = 0;
    const bool sharp = PumpUntil([&] {
        shown = Area(at, 360, 240);
        blended = inside = 0;
        for (int y = 0; y < 240; ++y)
            for (int x = 0; x < 360; ++x)
                // Away from the outline, where the compositor's edge may be antialiased.
                if (PtInRegion(shape, x * 2 / 3, y * 2 / 3) &&
                    PtInRegion(shape, (x + 1) * 2 / 3, (y + 1) * 2 / 3)) {
                    ++inside;
                    blended += !colours.count(shown[y][x]);
                }
        return inside > 0 && blended == 0;
    });
    DeleteObject(shape);
    SavePicture(shown, "frame-kwin-scale1.5");
    EXPECT_TRUE(sharp) << blended << " of " << inside << " device pixels are not the skin's";
    EXPECT_EQ(CurrentBackend().Scale(), 1);
}

TEST_P(WaylandFrame, ACutOutLetsClicksThroughAndTheButtonTakesThem) {
    Load();
    Frame& f = Open(40, 30);
    POINT at{};
    ASSERT_TRUE(Shown(f.GetSafeHwnd(), &at));
    // The top-left corner is outside the rounded region: the click goes to the desktop.
    ASSERT_TRUE(MovePointer(at.x + 1, at.y + 1));
    ASSERT_TRUE(compositor_->PointerButton(BTN_LEFT, true));
    ASSERT_TRUE(compositor_->PointerButton(BTN_LEFT, false));
    ASSERT_TRUE(MovePointer(at.x + 18, at.y + 16));
    ASSERT_TRUE(compositor_->PointerButton(BTN_LEFT, true));
    ASSERT_TRUE(compositor_->PointerButton(BTN_LEFT, false));
    EXPECT_TRUE(PumpUntil([&] { return !f.commands.empty(); }));
    EXPECT_EQ(f.commands, (std::vector<UINT>{kButton}));
    EXPECT_EQ(f.presses, (std::vector<std::string>{"18,16"}));
}

TEST_P(WaylandFrame, TheCompositorsCloseRequestClosesTheFrame) {
    Load();
    Frame& f = Open(40, 30);
    const HWND hwnd = f.GetSafeHwnd();
    POINT at{};
    ASSERT_TRUE(Shown(hwnd, &at));
    if (!compositor_->Close("Veneer test")) {
        if (GetParam() == wlrig::Kind::Weston)
            GTEST_SKIP() << "weston has no way to ask a window to close";
        FAIL() << "the compositor did not take the close request";
    }
    EXPECT_TRUE(PumpUntil([&] { return !::IsWindow(hwnd); }));
}

INSTANTIATE_TEST_SUITE_P(On, WaylandFrame, AllCompositors(), CompositorName);

} // namespace
} // namespace veneer::test
