// The tooltip: creation, the hot-spot offset, its timers under the virtual clock, placement
// against the usable screen, re-showing when the mouse moves over it, and its paint.
#include <cstdlib>
#include <string>

#include "veneer/platform/backend/headless/desktop.h"
#include "veneer/platform/gdi/brush.h"
#include "veneer/platform/gdi/dc.h"
#include "veneer/platform/gdi/stockobj.h"
#include "veneer/platform/gdi/text.h"
#include "veneer/window/rtooltip.h"
#include "window_fixtures.h"

namespace veneer::test {
namespace {

class CTestTip : public CRToolTip {
public:
    using CRToolTip::CalculateHotSpotOffset;
    DWORD& HotSpot() { return m_dwHotSpotOffset; }
    DWORD ShowTimer() const { return m_dwShowTimerID; }
    DWORD HideTimer() const { return m_dwHideTimerID; }
    DWORD Delay() const { return m_dwShowDelay; }
    DWORD DisplayTime() const { return m_dwDisplayTime; }
};

std::string TextOf(const CWnd& w) {
    CString text;
    w.GetWindowText(text);
    return text.str();
}

CRect RectOf(const CWnd& w) {
    CRect r;
    w.GetWindowRect(&r);
    return r;
}

// What the tooltip measures: the text's extent in the stock GUI font.
CSize Extent(const char* text) {
    HDC dc = GetDC(nullptr);
    HGDIOBJ previous = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    RECT r{0, 0, 0, 0};
    DrawTextA(dc, text, -1, &r, DT_CALCRECT);
    SelectObject(dc, previous);
    ReleaseDC(nullptr, dc);
    return CSize(r.right - r.left, r.bottom - r.top);
}

class Tooltip : public DesktopTest {
protected:
    void SetUp() override {
        DesktopTest::SetUp();
        ASSERT_TRUE(tip.Create(0, nullptr));
        MoveCursor(300, 300);
    }
    // Moves the clock by ms and says whether the tooltip is up then.
    bool VisibleAfter(DWORD ms) {
        headless::Advance(ms);
        return tip.IsWindowVisible();
    }

    CTestTip tip;
};

TEST_F(Tooltip, CreateMakesAHiddenToolWindowBelowTheArrow) {
    EXPECT_EQ(tip.CalculateHotSpotOffset(), 21u);
    EXPECT_EQ(tip.HotSpot(), 21u);
    EXPECT_EQ(tip.Delay(), 500u);
    EXPECT_EQ(tip.DisplayTime(), 5000u);
    EXPECT_EQ(tip.ShowTimer(), 0u);
    EXPECT_EQ(tip.HideTimer(), 0u);
    EXPECT_FALSE(tip.IsWindowVisible());
    EXPECT_EQ(tip.GetStyle() & (WS_POPUP | WS_BORDER | WS_CHILD), WS_POPUP | WS_BORDER);
    EXPECT_EQ(tip.GetExStyle() & WS_EX_TOOLWINDOW, WS_EX_TOOLWINDOW);
    WNDCLASSA wc{};
    ASSERT_TRUE(GetClassInfoA(nullptr, "ToolTipBase", &wc));
    EXPECT_EQ(wc.style, 0x0Bu);
    EXPECT_EQ(wc.hbrBackground, GetSysColorBrush(COLOR_INFOBK));

    // A second tooltip finds the class registered and is owned by the window given.
    const HWND owner = Target(10, 10, 100, 100);
    CTestTip second;
    ASSERT_TRUE(second.Create(WS_DISABLED, CWnd::FromHandle(owner)));
    EXPECT_EQ(GetWindow(second.m_hWnd, GW_OWNER), owner);
    EXPECT_TRUE(second.GetStyle() & WS_DISABLED);

    // Only a change of the cursors measures the arrow again.
    tip.HotSpot() = 5;
    tip.SendMessage(WM_SETTINGCHANGE, 0x2F, 0);
    EXPECT_EQ(tip.HotSpot(), 5u);
    tip.SendMessage(WM_SETTINGCHANGE, SPI_SETCURSORS, 0);
    EXPECT_EQ(tip.HotSpot(), 21u);
}

TEST_F(Tooltip, AppearsOnceTheMouseRestsForTheDelayAndGoesAfterTheDisplayTime) {
    tip.Show("Hello");
    for (int i = 0; i < 10; ++i) {
        EXPECT_FALSE(VisibleAfter(100));
        tip.UpdateToolTipTimer();
    }
    EXPECT_FALSE(VisibleAfter(499));
    EXPECT_TRUE(VisibleAfter(1));
    EXPECT_EQ(TextOf(tip), "Hello");
    EXPECT_EQ(RectOf(tip).TopLeft(), CPoint(300, 321)); // just below the arrow's picture
    EXPECT_EQ(tip.ShowTimer(), 0u);

    // Up: neither Show nor UpdateToolTipTimer changes the text or restarts the display time.
    EXPECT_TRUE(VisibleAfter(3000));
    tip.Show("Other");
    tip.UpdateToolTipTimer();
    EXPECT_EQ(TextOf(tip), "Hello");
    EXPECT_TRUE(VisibleAfter(1999));
    EXPECT_FALSE(VisibleAfter(1));
    EXPECT_EQ(tip.HideTimer(), 0u);

    // Show(null) brings the same text back; Hide cancels a pending delay.
    tip.Show(nullptr);
    EXPECT_TRUE(VisibleAfter(500));
    EXPECT_EQ(TextOf(tip), "Hello");
    tip.Hide();
    EXPECT_FALSE(tip.IsWindowVisible());
    tip.Show("Again");
    EXPECT_FALSE(VisibleAfter(400));
    tip.Hide();
    EXPECT_FALSE(VisibleAfter(5000));
    EXPECT_EQ(tip.ShowTimer(), 0u);
}

TEST_F(Tooltip, DelayAndDisplayTimeSettings) {
    // A new delay restarts a pending one with the new length.
    tip.Show("Hello");
    EXPECT_FALSE(VisibleAfter(150));
    tip.SetTimerDelay(200);
    EXPECT_FALSE(VisibleAfter(199));
    EXPECT_TRUE(VisibleAfter(1));

    // Without a display time the tooltip stays until it is hidden.
    tip.Hide();
    tip.SetTimerHide(0);
    tip.Show(nullptr);
    EXPECT_TRUE(VisibleAfter(200));
    EXPECT_EQ(tip.HideTimer(), 0u);
    EXPECT_TRUE(VisibleAfter(60000));
    tip.Hide();
    EXPECT_FALSE(tip.IsWindowVisible());

    // A display time starts its timer at once; when it runs out it hides, and with that
    // cancels, whatever is pending.
    tip.SetTimerHide(3000);
    EXPECT_NE(tip.HideTimer(), 0u);
    EXPECT_FALSE(VisibleAfter(2900));
    tip.Show(nullptr);
    EXPECT_FALSE(VisibleAfter(100));
    EXPECT_EQ(tip.ShowTimer(), 0u);
    EXPECT_EQ(tip.HideTimer(), 0u);
    EXPECT_FALSE(VisibleAfter(1000));
    // Shown again, it stays the new display time.
    tip.Show(nullptr);
    EXPECT_TRUE(VisibleAfter(200));
    EXPECT_TRUE(VisibleAfter(2999));
    EXPECT_FALSE(VisibleAfter(1));
}

TEST_F(Tooltip, PlacementKeepsTheTooltipOnTheUsableScreen) {
    const char* text = "Tooltip text here";
    const CSize e = Extent(text);
    ASSERT_GT(e.cx, 40);
    ASSERT_LT(e.cx, 180);
    ASSERT_GT(e.cy, 6);
    const int w = e.cx + 7;
    const int h = e.cy + 4;
    // Cursor at (1000, 700), offset 20.
    struct Case {
        const char* name;
        int screenWidth, screenHeight;
        CPoint topLeft;
    };
    const Case cases[] = {
        {"fits below the cursor", 1200, 900, {1000, 720}},
        {"near the bottom: just above the cursor", 1200, 730, {1000, 700 - h}},
        {"near the right: shifted left to the edge", 1040, 900, {1040 - w, 720}},
        {"near both", 1040, 730, {1040 - w, 700 - h}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        headless::Reset(c.screenWidth, c.screenHeight);
        CTestTip t;
        ASSERT_TRUE(t.Create(0, nullptr));
        t.HotSpot() = 20;
        MoveCursor(1000, 700);
        t.Show(text);
        headless::Advance(500);
        ASSERT_TRUE(t.IsWindowVisible());
        EXPECT_EQ(RectOf(t), CRect(c.topLeft, CSize(w, h)));
    }
}

TEST_F(Tooltip, MouseOverTheTooltipSendsItBackToTheNewCursorPosition) {
    tip.Show("Hello");
    ASSERT_TRUE(VisibleAfter(500));
    const CRect first = RectOf(tip);
    ASSERT_EQ(first.TopLeft(), CPoint(300, 321));

    MoveCursor(first.left + 10, first.top + 2);
    EXPECT_FALSE(tip.IsWindowVisible());
    EXPECT_FALSE(VisibleAfter(499));
    EXPECT_TRUE(VisibleAfter(1));
    EXPECT_EQ(TextOf(tip), "Hello");
    EXPECT_EQ(RectOf(tip).TopLeft(), CPoint(first.left + 10, first.top + 2 + 21));
}

TEST_F(Tooltip, PaintsTheTextOnTheTooltipBackground) {
    tip.Show("Hello");
    ASSERT_TRUE(VisibleAfter(500));
    headless::Pump();
    CRect client;
    tip.GetClientRect(&client);
    tip.ClientToScreen(&client);
    ASSERT_FALSE(client.IsRectEmpty());

    const Surface screen = headless::Screenshot();
    // COLORREF is 0x00BBGGRR, the screenshot 0x00RRGGBB.
    auto toScreen = [](COLORREF c) { return (c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF); };
    const std::uint32_t background = toScreen(GetSysColor(COLOR_INFOBK));
    // Text is anti-aliased: count pixels within a quarter of full scale of the ink.
    const std::uint32_t ink = toScreen(GetSysColor(COLOR_INFOTEXT));
    auto nearInk = [ink](std::uint32_t p) {
        for (int shift : {0, 8, 16})
            if (std::abs(static_cast<int>(p >> shift & 0xFF) -
                         static_cast<int>(ink >> shift & 0xFF)) > 0x40)
                return false;
        return true;
    };
    int inkPixels = 0;
    for (int y = client.top; y < client.bottom; ++y)
        for (int x = client.left; x < client.right; ++x) {
            const std::uint32_t p = screen.At(x, y);
            if (x < client.left + 2) {
                EXPECT_EQ(p, background) << x << "," << y; // the text starts 2 pixels in
            }
            inkPixels += nearInk(p);
        }
    EXPECT_GT(inkPixels, 10);
    EXPECT_EQ(screen.At(client.right - 1, client.bottom - 1), background);
}

} // namespace
} // namespace veneer::test
