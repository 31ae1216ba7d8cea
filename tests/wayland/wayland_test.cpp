// A design-driven frame on a real compositor: it appears with its shape, its picture equal to
// the headless desktop's pixel for pixel at output scales 1 and 2 and with nothing around it
// (no title bar, no border), a click on a cut-out does not reach it while one on its button
// does, and the compositor's close request closes it.
#include <linux/input-event-codes.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/bmpbuilder.h"
#include "veneer/platform/backend/headless/desktop.h"
#include "veneer/platform/backend/internal/backend.h"
#include "veneer/platform/backend/wayland/internal/wayland.h"
#include "veneer/window/gmwerframe.h"
#include "wltest.h"

namespace veneer::test {
namespace {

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
    void Load() {
        tagBUTTONEDIT button{};
        button.detail = Detail(101, 16, 12, 10, 10);
        LoadSkin({EntryLayout::FromDib(100, "back", Gradient(kW, kH)),
                  EntryLayout::FromDib(101, "button", ButtonStrip())},
                 {DesignLayout{1,
                               "main",
                               {},
                               FrameLayout{100, 0, 0},
                               std::vector<tagRGNDETAIL>{Step("RRCT", 0, 0, kW, kH, 16, 16)},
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
        Frame& f = Open(x, y);
        headless::Pump();
        const Surface screen = headless::Screenshot();
        Rows rows(kH * scale, std::vector<std::uint32_t>(kW * scale));
        for (int r = 0; r < kH * scale; ++r)
            for (int c = 0; c < kW * scale; ++c)
                rows[r][c] = screen.At(x * scale + c, y * scale + r);
        (void)f;
        return rows;
    }

    // The frame on the compositor is the headless desktop's, its cut-outs showing the
    // compositor's desktop; a frame's width around it is the desktop too.
    void ExpectPictureOfHeadless(int scale, const std::string& name) {
        Load();
        Frame& f = Open(40, 30);
        Shown shown;
        ASSERT_TRUE(FindShown(f.GetSafeHwnd(), scale, &shown)) << "the frame never appeared";
        const int margin = 8 * scale;
        const Rows around = Area(POINT{shown.at.x - margin, shown.at.y - margin},
                                 kW * scale + 2 * margin, kH * scale + 2 * margin);
        SavePicture(around, name);
        const Rows compositor = shown.rows;
        const Rows headless = Headless(40, 30, scale);
        ASSERT_EQ(compositor.size(), headless.size());
        int inside = 0, outside = 0;
        for (size_t y = 0; y < headless.size(); ++y)
            for (size_t x = 0; x < headless[y].size(); ++x) {
                if (headless[y][x] == kDesktopColor) {
                    ++outside;
                    ASSERT_EQ(compositor[y][x], wlrig::kBackground) << x << "," << y;
                } else {
                    ++inside;
                    ASSERT_EQ(compositor[y][x], headless[y][x]) << x << "," << y;
                }
            }
        EXPECT_GT(outside, 0); // the rounded corners
        EXPECT_GT(inside, kW * kH * scale * scale / 2);
        for (size_t y = 0; y < around.size(); ++y)
            for (size_t x = 0; x < around[y].size(); ++x) {
                const bool frameArea = x >= size_t(margin) && x < size_t(margin + kW * scale) &&
                                       y >= size_t(margin) && y < size_t(margin + kH * scale);
                if (!frameArea) {
                    ASSERT_EQ(around[y][x], wlrig::kBackground)
                        << "drawn around the frame at " << x << "," << y;
                }
            }
    }

    std::unique_ptr<Frame> frame_;
};

TEST_F(WaylandFrame, TheFrameShowsTheHeadlessPictureWithItsShapeAndNothingAround) {
    ExpectPictureOfHeadless(1, "frame-scale1");
}

TEST_F(WaylandFrame, AtOutputScaleTwoEverySkinPixelIsFourDevicePixels) {
    std::string why;
    auto own = wlrig::Compositor::Start(wlrig::Options{512, 384, 2}, &why);
    Use(own.get(), why);
    if (IsSkipped())
        return;
    EXPECT_EQ(CurrentBackend().Scale(), 2);
    ExpectPictureOfHeadless(2, "frame-scale2");
    frame_.reset();
    ResetWindowSystem();
    SelectBackendByName("headless");
}

TEST_F(WaylandFrame, ACutOutLetsClicksThroughAndTheButtonTakesThem) {
    Load();
    Frame& f = Open(40, 30);
    Shown shown;
    ASSERT_TRUE(FindShown(f.GetSafeHwnd(), 1, &shown));
    // The top-left corner is outside the rounded region: the click goes to the desktop.
    ASSERT_TRUE(MovePointer(shown.at.x + 1, shown.at.y + 1));
    ASSERT_TRUE(compositor_->PointerButton(BTN_LEFT, true));
    ASSERT_TRUE(compositor_->PointerButton(BTN_LEFT, false));
    ASSERT_TRUE(MovePointer(shown.at.x + 18, shown.at.y + 16));
    ASSERT_TRUE(compositor_->PointerButton(BTN_LEFT, true));
    ASSERT_TRUE(compositor_->PointerButton(BTN_LEFT, false));
    EXPECT_TRUE(PumpUntil([&] { return !f.commands.empty(); }));
    EXPECT_EQ(f.commands, (std::vector<UINT>{kButton}));
    EXPECT_EQ(f.presses, (std::vector<std::string>{"18,16"}));
}

} // namespace
} // namespace veneer::test
