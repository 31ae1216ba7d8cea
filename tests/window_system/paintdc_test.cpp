// Painting through device contexts: erasing with the class brush, the paint clip, client
// and window DCs, the composed screen of overlapping shaped windows, and the arrow cursor.
#include "window_system_fixtures.h"

#include <cstring>

#include "veneer/platform/framework/wnddc.h"
#include "veneer/platform/gdi/brush.h"
#include "veneer/platform/gdi/ddb.h"
#include "veneer/platform/gdi/region.h"
#include "veneer/platform/gdi/stretchdib.h"

namespace wstest {
namespace {

constexpr std::uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF;

class PaintDC : public WindowSystemTest {
protected:
    std::vector<HBRUSH> brushes;

    void TearDown() override {
        WindowSystemTest::TearDown();
        for (HBRUSH b : brushes)
            DeleteObject(b);
    }
    // A class of that background colour (0x00RRGGBB) whose paints draw nothing.
    const char* BrushClass(const char* name, std::uint32_t rgb) {
        HBRUSH brush = CreateSolidBrush(
            RGB(static_cast<BYTE>(rgb >> 16), static_cast<BYTE>(rgb >> 8), static_cast<BYTE>(rgb)));
        brushes.push_back(brush);
        WNDCLASSA wc{};
        wc.lpfnWndProc = RecorderProc;
        wc.hbrBackground = brush;
        wc.lpszClassName = name;
        EXPECT_NE(RegisterClassA(&wc), 0);
        return name;
    }
    static std::uint32_t At(int x, int y) { return veneer::headless::Screenshot().At(x, y); }
    static void Fill(HDC dc, RECT r, std::uint32_t rgb) {
        HBRUSH b = CreateSolidBrush(
            RGB(static_cast<BYTE>(rgb >> 16), static_cast<BYTE>(rgb >> 8), static_cast<BYTE>(rgb)));
        FillRect(dc, &r, b);
        DeleteObject(b);
    }
};

TEST_F(PaintDC, EraseFillsExactlyTheUpdateAreaWithTheClassBrush) {
    HWND w = Popup(10, 10, 60, 30, WS_POPUP | WS_VISIBLE, BrushClass("RedBack", kRed));
    veneer::headless::Pump();
    EXPECT_EQ(At(10, 10), kRed);
    EXPECT_EQ(At(69, 39), kRed);
    EXPECT_EQ(At(70, 40), veneer::headless::kDesktopColor);
    {
        CClientDC dc(CWnd::FromHandle(w));
        Fill(dc, RECT{0, 0, 60, 30}, kGreen);
    }
    const RECT a{0, 0, 10, 10}, b{30, 0, 40, 10};
    InvalidateRect(w, &a, FALSE);
    veneer::headless::Pump();
    EXPECT_EQ(At(15, 15), kGreen); // no erase asked for
    InvalidateRect(w, &a, TRUE);
    InvalidateRect(w, &b, TRUE);
    veneer::headless::Pump();
    EXPECT_EQ(At(15, 15), kRed);
    EXPECT_EQ(At(45, 15), kRed);
    EXPECT_EQ(At(30, 15), kGreen); // between the two: inside the box, outside the area
    EXPECT_EQ(At(15, 25), kGreen);
}

TEST_F(PaintDC, PaintClipIsTheUpdateAreaAndFEraseTellsWhoErases) {
    HWND plain = Popup(0, 0, 50, 50);
    std::vector<BOOL> fErase;
    RECT clipBox{};
    J().overrides[plain] = [&](HWND h, UINT m, WPARAM, LPARAM, LRESULT* r) {
        if (m != WM_PAINT)
            return false;
        CPaintDC dc(CWnd::FromHandle(h));
        fErase.push_back(dc.m_ps.fErase);
        GetClipBox(dc, &clipBox);
        Fill(dc, RECT{0, 0, 50, 50}, kBlue); // only the update area takes it
        *r = 0;
        return true;
    };
    veneer::headless::Pump();
    ASSERT_EQ(fErase.size(), 1u);
    EXPECT_TRUE(fErase[0]); // no class brush: the window must erase itself
    {
        CClientDC dc(CWnd::FromHandle(plain));
        Fill(dc, RECT{0, 0, 50, 50}, kGreen);
    }
    const RECT part{5, 6, 20, 30};
    InvalidateRect(plain, &part, FALSE);
    veneer::headless::Pump();
    EXPECT_FALSE(fErase.back());
    EXPECT_TRUE(EqualRect(&clipBox, &part));
    EXPECT_EQ(At(5, 6), kBlue);
    EXPECT_EQ(At(20, 6), kGreen);
    EXPECT_EQ(veneer::LiveDCCount(), 0u);
}

TEST_F(PaintDC, ClientAndWindowDCsStartWhereTheirAreasDo) {
    HWND w = Popup(100, 100, 20, 20, WS_POPUP | WS_VISIBLE | WS_BORDER, BrushClass("G", kGreen));
    veneer::headless::Pump();
    EXPECT_EQ(At(100, 100), 0x000000u); // the border
    EXPECT_EQ(At(101, 101), kGreen);
    {
        CClientDC client(CWnd::FromHandle(w));
        Fill(client, RECT{0, 0, 1, 1}, kBlue);
        Fill(client, RECT{-5, -5, 0, 30}, kRed); // clipped to the client area
        CWindowDC whole(CWnd::FromHandle(w));
        Fill(whole, RECT{19, 19, 20, 20}, kRed);
    }
    EXPECT_EQ(At(101, 101), kBlue);
    EXPECT_EQ(At(100, 101), 0x000000u);
    EXPECT_EQ(At(119, 119), kRed);
    EXPECT_EQ(veneer::LiveDCCount(), 0u);
}

TEST_F(PaintDC, ScreenshotComposesOverlappingShapedWindowsInZOrder) {
    HWND a = Popup(10, 10, 50, 50, WS_POPUP | WS_VISIBLE, BrushClass("A", kRed));
    HWND b = Popup(40, 40, 60, 60, WS_POPUP | WS_VISIBLE, BrushClass("B", kBlue));
    SetWindowRgn(b, CreateEllipticRgn(0, 0, 60, 60), TRUE);
    HWND child = Child(b, 20, 20, 100, 10); // wider than its parent: cut to it
    {
        veneer::headless::Pump();
        CClientDC dc(CWnd::FromHandle(child));
        Fill(dc, RECT{0, 0, 100, 10}, kGreen);
    }
    struct Case {
        int x, y;
        std::uint32_t expected;
    };
    const Case cases[] = {
        {45, 45, kRed},                            // b's cut-away corner over a
        {55, 50, kBlue},                           // b over a
        {95, 95, veneer::headless::kDesktopColor}, // b's corner over nothing
        {70, 65, kGreen},                          // the child
        {99, 60, veneer::headless::kDesktopColor}, // the child beyond b's ellipse
        {15, 15, kRed},
    };
    for (const Case& c : cases)
        EXPECT_EQ(At(c.x, c.y), c.expected) << c.x << "," << c.y;
    SetWindowPos(a, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(At(55, 50), kRed);
    ShowWindow(a, SW_HIDE);
    EXPECT_EQ(At(15, 15), veneer::headless::kDesktopColor);
    EXPECT_EQ(At(55, 50), kBlue);
}

TEST_F(PaintDC, ADCThatOutlivesItsWindowStillDrawsIntoValidMemory) {
    HWND w = Popup(0, 0, 30, 30);
    {
        CClientDC dc(CWnd::FromHandle(w));
        DestroyWindow(w);
        Fill(dc, RECT{0, 0, 30, 30}, kRed); // lands nowhere visible, and nowhere unsafe
        EXPECT_EQ(At(5, 5), veneer::headless::kDesktopColor);
    }
    EXPECT_EQ(veneer::LiveDCCount(), 0u);
}

TEST(Cursor, StandardArrowHasColourBitmapTipHotSpotAndElevenBlankRows) {
    HCURSOR arrow = LoadCursorA(nullptr, IDC_ARROW);
    ASSERT_NE(arrow, nullptr);
    // The other standard cursors are the desktop's own shapes, with no picture here.
    ICONINFO info{};
    HCURSOR ibeam = LoadCursorA(nullptr, IDC_IBEAM);
    ASSERT_NE(ibeam, nullptr);
    EXPECT_FALSE(GetIconInfo(ibeam, &info));
    const auto before = veneer::LiveGdiObjectCount();
    ASSERT_TRUE(GetIconInfo(arrow, &info));
    EXPECT_FALSE(info.fIcon);
    EXPECT_EQ(info.xHotspot, 0u);
    EXPECT_EQ(info.yHotspot, 0u);
    ASSERT_NE(info.hbmColor, nullptr);
    BITMAP bm{};
    ASSERT_EQ(GetObjectA(info.hbmMask, sizeof bm, &bm), static_cast<int>(sizeof bm));
    EXPECT_EQ(bm.bmWidth, 32);
    EXPECT_EQ(bm.bmHeight, 32);
    EXPECT_EQ(bm.bmBitsPixel, 1);
    // The mask as a bottom-up 1-bit DIB, one 32-bit word per row, as the tooltip reads it.
    struct {
        BITMAPINFOHEADER header;
        RGBQUAD colours[2];
    } bmi{};
    bmi.header = {sizeof(BITMAPINFOHEADER), 32, 32, 1, 1, BI_RGB, 0, 0, 0, 0, 0};
    std::uint32_t rows[32];
    HDC screen = GetDC(nullptr);
    ASSERT_EQ(GetDIBits(screen, info.hbmMask, 0, 32, rows, reinterpret_cast<BITMAPINFO*>(&bmi),
                        DIB_RGB_COLORS),
              32);
    ReleaseDC(nullptr, screen);
    int blank = 0;
    while (blank < 32 && rows[blank] == 0xFFFFFFFFu)
        ++blank;
    EXPECT_EQ(blank, 11);
    EXPECT_EQ(32 - static_cast<int>(info.yHotspot) - blank, 21);
    DeleteObject(info.hbmMask);
    DeleteObject(info.hbmColor);
    EXPECT_EQ(veneer::LiveGdiObjectCount(), before);
    EXPECT_FALSE(GetIconInfo(arrow, nullptr));
}

} // namespace
} // namespace wstest
