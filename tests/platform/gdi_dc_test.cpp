/*
 * Checks the GDI calls for device contexts, regions, bitmaps, brushes, fonts and palettes by
 * drawing into in-memory surfaces and reading the pixels back. A surface usually starts in one
 * marker colour, and two helpers turn the pixels that differ from it into a bounding box or a
 * count, to be compared with arithmetic on the clip. The fixture records how many objects and DCs
 * are alive before a test and expects the same numbers after it, so every handle a test makes must
 * be given back. Screen and window DCs are reached through process-wide hooks, which the test that
 * sets them also clears.
 */
#include <gtest/gtest.h>

#include "veneer/platform/internal/gdi_hooks.h"
#include "veneer/platform/platform.h"

namespace {

using veneer::LiveDCCount;
using veneer::LiveGdiObjectCount;
using veneer::Surface;

// A pixel drawn in exactly this colour would count as untouched, so tests that use the helpers
// below must paint in other colours.
constexpr std::uint32_t kBlank = 0x123456;

// The surface pixels that differ from kBlank, as their bounding box.
CRect ChangedBox(const Surface& s) {
    // UnionRect ignores an empty rectangle, so this start does not pull the box towards (0, 0). A
    // surface nobody drew on gives back the empty box.
    CRect box(0, 0, 0, 0);
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x)
            if (s.At(x, y) != kBlank) {
                // Right and bottom edges are exclusive: pixel (3, 2) alone becomes the box (3, 2,
                // 4, 3).
                const RECT px{x, y, x + 1, y + 1};
                UnionRect(&box, &box, &px);
            }
    return box;
}

// Complements ChangedBox, which cannot see a hole or a notch inside the painted area.
int CountChanged(const Surface& s) {
    int n = 0;
    for (std::uint32_t p : s.pixels)
        n += p != kBlank;
    return n;
}

class DcTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A baseline rather than zero, because objects made before the test may still be alive.
        objects_ = LiveGdiObjectCount();
        dcs_ = LiveDCCount();
    }
    void TearDown() override {
        // A test that stops early at an ASSERT skips its own deletes, so a mismatch here can be
        // the consequence of an earlier failure and not a separate leak.
        EXPECT_EQ(LiveGdiObjectCount(), objects_);
        EXPECT_EQ(LiveDCCount(), dcs_);
    }
    std::size_t objects_ = 0, dcs_ = 0;
};

TEST_F(DcTest, SurfaceDcMapsOriginAndClips) {
    // The clip is relative to the DC's origin, not to the surface: 0 to 5 shifted by (3, 2) paints
    // 3 to 8 across and 2 to 7 down, while GetClipBox still answers in DC coordinates.
    Surface s(20, 10, kBlank);
    HRGN clip = CreateRectRgn(0, 0, 5, 5);
    HDC dc = veneer::CreateSurfaceDC(&s, POINT{3, 2}, clip);
    DeleteObject(clip); // the DC keeps its own copy
    ASSERT_NE(dc, nullptr);
    const RECT all{-100, -100, 100, 100};
    HBRUSH brush = CreateSolidBrush(RGB(0x10, 0x20, 0x30));
    EXPECT_EQ(FillRect(dc, &all, brush), 1);
    EXPECT_EQ(ChangedBox(s), CRect(3, 2, 8, 7));
    EXPECT_EQ(s.At(3, 2), 0x102030u); // COLORREF is BGR, surfaces RGB
    CRect box;
    EXPECT_EQ(GetClipBox(dc, &box), SIMPLEREGION);
    EXPECT_EQ(box, CRect(0, 0, 5, 5));
    DeleteObject(brush);
    EXPECT_TRUE(DeleteDC(dc));
    EXPECT_FALSE(DeleteDC(dc));
    EXPECT_EQ(veneer::CreateSurfaceDC(nullptr, POINT{0, 0}, nullptr), nullptr);
}

TEST_F(DcTest, ClipCallsCombineAndReport) {
    Surface s(40, 40, kBlank);
    HDC dc = veneer::CreateSurfaceDC(&s, POINT{0, 0}, nullptr);
    CRect box;
    EXPECT_EQ(GetClipBox(dc, &box), SIMPLEREGION);
    EXPECT_EQ(box, CRect(0, 0, 40, 40));
    EXPECT_EQ(IntersectClipRect(dc, 10, 10, 30, 30), SIMPLEREGION);
    // The hole lies wholly inside the clip, so the rest is no longer one rectangle. The fill below
    // then covers 400 - 25 = 375 pixels, though the bounding box stays (10, 10, 30, 30).
    EXPECT_EQ(ExcludeClipRect(dc, 15, 15, 20, 20), COMPLEXREGION);
    const RECT all{0, 0, 40, 40};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    EXPECT_EQ(CountChanged(s), 20 * 20 - 5 * 5);
    EXPECT_EQ(s.At(16, 16), kBlank);
    HRGN r = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(GetClipRgn(dc, r), 1);
    EXPECT_EQ(GetRgnBox(r, &box), COMPLEXREGION);
    EXPECT_EQ(box, CRect(10, 10, 30, 30));
    // A region selected as an object becomes the clip; the result is its kind.
    HRGN away = CreateRectRgn(50, 50, 60, 60);
    // The surface ends at 40, so a region from 50 to 60 leaves nothing to draw on. For a region
    // SelectObject returns this kind as a number, not a previous handle to restore.
    EXPECT_EQ(reinterpret_cast<std::intptr_t>(SelectObject(dc, away)), NULLREGION);
    EXPECT_EQ(GetClipBox(dc, &box), NULLREGION);
    EXPECT_EQ(SelectClipRgn(dc, nullptr), SIMPLEREGION);
    // 0 means that no clip region is set, which differs from an empty one; the call above with
    // null removed it and opened the whole surface again.
    EXPECT_EQ(GetClipRgn(dc, r), 0);
    EXPECT_EQ(SelectClipRgn(nullptr, r), ERROR);
    DeleteObject(away);
    DeleteObject(r);
    DeleteDC(dc);
}

// The hook lambdas capture nothing, so they find the surface and leave their arguments through
// these globals.
Surface* g_screen = nullptr;
HWND g_lastWindow = nullptr;
// Neither TRUE nor FALSE, so a check cannot pass before the hook has run.
BOOL g_lastWhole = -1;

TEST_F(DcTest, ScreenAndWindowDcsGoThroughTheHooks) {
    // No screen hook is set yet, so the screen DC reports the built-in 1024 x 768 size; once one
    // is set, the size is that of its surface.
    HDC scratch = GetDC(nullptr);
    EXPECT_EQ(GetDeviceCaps(scratch, HORZRES), 1024);
    EXPECT_EQ(GetDeviceCaps(scratch, VERTRES), 768);
    EXPECT_EQ(GetDeviceCaps(scratch, BITSPIXEL), 32);
    EXPECT_EQ(GetDeviceCaps(scratch, SIZEPALETTE), 0);
    EXPECT_EQ(GetDeviceCaps(scratch, RASTERCAPS) & RC_PALETTE, 0);
    EXPECT_NE(GetDeviceCaps(scratch, RASTERCAPS) & RC_STRETCHDIB, 0);
    EXPECT_EQ(ReleaseDC(nullptr, scratch), 1);
    EXPECT_EQ(ReleaseDC(nullptr, scratch), 0);

    Surface screen(64, 48, kBlank);
    g_screen = &screen;
    veneer::gdi::SetScreenSurfaceHook([]() -> Surface* { return g_screen; });
    HDC dc = GetDC(nullptr);
    EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 64);
    const RECT r{1, 1, 2, 2};
    FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    EXPECT_EQ(screen.At(1, 1), 0xFFFFFFu);
    ReleaseDC(nullptr, dc);
    // Must be cleared before the test ends, since g_screen keeps the address of a local surface.
    // The window hook below is cleared for the same reason.
    veneer::gdi::SetScreenSurfaceHook(nullptr);

    // Any non-null value will do, as the hook only records the handle.
    HWND window = reinterpret_cast<HWND>(std::uintptr_t{0x1234});
    EXPECT_EQ(GetDC(window), nullptr); // no window system hooked in
    veneer::gdi::SetWindowDCHook([](HWND hwnd, BOOL whole) {
        g_lastWindow = hwnd;
        g_lastWhole = whole;
        return veneer::CreateSurfaceDC(g_screen, POINT{10, 10}, nullptr);
    });
    HDC client = GetDC(window);
    EXPECT_EQ(g_lastWindow, window);
    EXPECT_EQ(g_lastWhole, FALSE);
    HDC whole = GetWindowDC(window);
    EXPECT_EQ(g_lastWhole, TRUE);
    EXPECT_EQ(ReleaseDC(window, client), 1);
    EXPECT_EQ(ReleaseDC(window, whole), 1);
    veneer::gdi::SetWindowDCHook(nullptr);
    // A DC not obtained through GetDC is not released.
    HDC own = veneer::CreateSurfaceDC(&screen, POINT{0, 0}, nullptr);
    EXPECT_EQ(ReleaseDC(nullptr, own), 0);
    DeleteDC(own);
}

TEST_F(DcTest, SelectObjectGivesThePreviousObjectOfItsKind) {
    HDC mem = CreateCompatibleDC(nullptr);
    // A memory DC starts with a 1 x 1 monochrome bitmap.
    BITMAP bm{};
    ASSERT_EQ(GetObjectA(GetCurrentObject(mem, OBJ_BITMAP), sizeof bm, &bm), 24);
    EXPECT_EQ(bm.bmWidth, 1);
    EXPECT_EQ(bm.bmBitsPixel, 1);
    // Compatible with a memory DC means compatible with the bitmap selected in it. That is still
    // the 1 x 1 monochrome one, so this bitmap gets one bit per pixel too.
    HBITMAP mono = CreateCompatibleBitmap(mem, 8, 8);
    GetObjectA(mono, sizeof bm, &bm);
    EXPECT_EQ(bm.bmBitsPixel, 1);
    HBITMAP color = CreateBitmap(8, 8, 1, 32, nullptr);
    HGDIOBJ original = SelectObject(mem, color);
    EXPECT_NE(original, nullptr);
    EXPECT_EQ(SelectObject(mem, mono), color);
    // A bitmap serves one DC at a time.
    HDC other = CreateCompatibleDC(mem);
    EXPECT_EQ(SelectObject(other, mono), nullptr);
    EXPECT_NE(SelectObject(other, color), nullptr); // released by mem above
    // Bitmaps go only into memory DCs.
    Surface s(4, 4);
    HDC surfaceDc = veneer::CreateSurfaceDC(&s, POINT{0, 0}, nullptr);
    HBITMAP spare = CreateBitmap(1, 1, 1, 1, nullptr);
    EXPECT_EQ(SelectObject(surfaceDc, spare), nullptr);

    HFONT font = CreateFontA(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Sans");
    HGDIOBJ oldFont = SelectObject(mem, font);
    // With no buffer GetObjectA returns the size it would need, which shows that the object handed
    // back is a font.
    EXPECT_EQ(GetObjectA(oldFont, 0, nullptr), static_cast<int>(sizeof(LOGFONTA)));
    EXPECT_EQ(SelectObject(mem, oldFont), font);
    HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
    EXPECT_EQ(SelectObject(mem, brush), GetStockObject(WHITE_BRUSH));
    HPALETTE pal = CreateHalftonePalette(mem);
    EXPECT_EQ(SelectPalette(mem, pal, FALSE), GetStockObject(DEFAULT_PALETTE));
    // The return value counts remapped entries, and a 32-bit device without a palette has none to
    // remap.
    EXPECT_EQ(RealizePalette(mem), 0u);
    EXPECT_EQ(SelectObject(nullptr, brush), nullptr);

    // The DCs go first, so none of the objects is still selected when it is deleted and each goes
    // at once.
    DeleteDC(surfaceDc);
    DeleteDC(other);
    DeleteDC(mem);
    for (HGDIOBJ o :
         {static_cast<HGDIOBJ>(mono), static_cast<HGDIOBJ>(color), static_cast<HGDIOBJ>(font),
          static_cast<HGDIOBJ>(brush), static_cast<HGDIOBJ>(pal), static_cast<HGDIOBJ>(spare)})
        EXPECT_TRUE(DeleteObject(o));
}

TEST_F(DcTest, DeletingASelectedObjectWaitsForTheDc) {
    HDC mem = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateBitmap(4, 4, 1, 32, nullptr);
    HBRUSH brush = CreateSolidBrush(RGB(0, 0, 255));
    SelectObject(mem, bitmap);
    SelectObject(mem, brush);
    // Taken after both are selected, so it includes them. The count stays the same after
    // DeleteObject and drops by two only when the DC lets go.
    const std::size_t live = LiveGdiObjectCount();
    EXPECT_TRUE(DeleteObject(bitmap));
    EXPECT_TRUE(DeleteObject(brush));
    // Gone for every caller, yet the DC still draws into the bitmap safely.
    EXPECT_EQ(GetObjectA(bitmap, 0, nullptr), 0);
    EXPECT_FALSE(DeleteObject(bitmap));
    EXPECT_EQ(LiveGdiObjectCount(), live);
    // PATCOPY needs no source DC; it uses just the selected brush and bitmap, the two objects
    // already deleted.
    EXPECT_TRUE(BitBlt(mem, 0, 0, 4, 4, nullptr, 0, 0, PATCOPY));
    EXPECT_EQ(GetPixel(mem, 1, 1), RGB(0, 0, 255));
    DeleteDC(mem);
    EXPECT_EQ(LiveGdiObjectCount(), live - 2);
}

TEST_F(DcTest, MemoryDcKeepsWhatItsBitmapCanHold) {
    struct Case {
        UINT bits;
        COLORREF in, out;
    } cases[] = {
        {1, RGB(200, 180, 170), RGB(255, 255, 255)},
        {1, RGB(100, 20, 90), RGB(0, 0, 0)},
        {16, RGB(0x17, 0x2B, 0xFF), RGB(0x10, 0x28, 0xF8)},
        {32, RGB(0x17, 0x2B, 0xFF), RGB(0x17, 0x2B, 0xFF)},
        {8, RGB(0xFE, 0x01, 0x02), RGB(0xFF, 0, 0)},
    };
    for (const Case& c : cases) {
        HDC mem = CreateCompatibleDC(nullptr);
        HBITMAP bitmap = CreateBitmap(2, 2, 1, c.bits, nullptr);
        HGDIOBJ old = SelectObject(mem, bitmap);
        // SetPixel returns the colour as stored. At 16 bits the low bits are cleared, so 0x17
        // becomes 0x10 and 0xFF becomes 0xF8; at 8 bits the colour snaps to a palette entry, here
        // pure red.
        EXPECT_EQ(SetPixel(mem, 1, 0, c.in), c.out) << c.bits;
        SelectObject(mem, old);
        DeleteDC(mem);
        DeleteObject(bitmap);
    }
}

TEST_F(DcTest, BitBltCopiesBetweenAndWithinDcs) {
    Surface a(8, 8, kBlank), b(8, 8, 0);
    // Each pixel holds its own index, y * 8 + x, so a copied value tells where it came from: (5,
    // 6) is 53.
    for (int i = 0; i < 64; ++i)
        b.pixels[static_cast<size_t>(i)] = static_cast<std::uint32_t>(i);
    HDC da = veneer::CreateSurfaceDC(&a, POINT{1, 1}, nullptr);
    HDC db = veneer::CreateSurfaceDC(&b, POINT{0, 0}, nullptr);
    EXPECT_TRUE(BitBlt(da, 0, 0, 3, 2, db, 5, 6, SRCCOPY));
    EXPECT_EQ(ChangedBox(a), CRect(1, 1, 4, 3));
    EXPECT_EQ(a.At(1, 1), 6u * 8 + 5);
    EXPECT_EQ(a.At(3, 2), 7u * 8 + 7);
    // Overlapping copy within one surface reads the old pixels.
    EXPECT_TRUE(BitBlt(db, 1, 0, 7, 1, db, 0, 0, SRCCOPY));
    // Copying left to right in place would spread pixel 0 along the row; instead each pixel must
    // hold its left neighbour's old value.
    for (int x = 1; x < 8; ++x)
        EXPECT_EQ(b.At(x, 0), static_cast<std::uint32_t>(x - 1));
    EXPECT_FALSE(BitBlt(da, 0, 0, 1, 1, db, 0, 0, 0x00EE0086 /* SRCPAINT */));
    DeleteDC(da);
    DeleteDC(db);
}

TEST_F(DcTest, SystemColoursAndStockObjects) {
    EXPECT_EQ(GetSysColor(COLOR_INFOBK), RGB(255, 255, 225));
    EXPECT_EQ(GetSysColor(COLOR_INFOTEXT), RGB(0, 0, 0));
    EXPECT_EQ(GetSysColor(COLOR_WINDOW), RGB(255, 255, 255));
    // An unknown index gives 0, which is also black, so the value alone cannot reveal the error;
    // GetSysColorBrush returns null instead.
    EXPECT_EQ(GetSysColor(-1), 0u);
    EXPECT_EQ(GetSysColorBrush(99), nullptr);
    HBRUSH info = GetSysColorBrush(COLOR_INFOBK);
    LOGBRUSH lb{};
    ASSERT_EQ(GetObjectA(info, sizeof lb, &lb), static_cast<int>(sizeof lb));
    EXPECT_EQ(lb.lbColor, RGB(255, 255, 225));
    // Repeated calls share one brush that belongs to the system, which is why DeleteObject refuses
    // it.
    EXPECT_EQ(GetSysColorBrush(COLOR_INFOBK), info);
    EXPECT_FALSE(DeleteObject(info));

    WORD entries = 0;
    EXPECT_EQ(GetObjectA(GetStockObject(DEFAULT_PALETTE), sizeof entries, &entries), 2);
    EXPECT_EQ(entries, 20);
    LOGFONTA lf{};
    ASSERT_EQ(GetObjectA(GetStockObject(DEFAULT_GUI_FONT), sizeof lf, &lf), 60);
    EXPECT_EQ(lf.lfHeight, -11);
    EXPECT_FALSE(DeleteObject(GetStockObject(DEFAULT_GUI_FONT)));
    EXPECT_EQ(GetStockObject(7 /* pens are not provided */), nullptr);

    // Window classes give system colours as (HBRUSH)(index + 1).
    Surface s(2, 2, kBlank);
    HDC dc = veneer::CreateSurfaceDC(&s, POINT{0, 0}, nullptr);
    const RECT r{0, 0, 2, 2};
    // The added 1 keeps colour index 0 from looking like a null brush.
    EXPECT_EQ(FillRect(dc, &r, reinterpret_cast<HBRUSH>(std::uintptr_t{COLOR_INFOBK + 1})), 1);
    EXPECT_EQ(s.At(0, 0), 0xFFFFE1u);
    EXPECT_EQ(FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(NULL_BRUSH))), 1);
    DeleteDC(dc);
}

TEST_F(DcTest, PalettesCountTheirEntries) {
    // Laid out like LOGPALETTE, which declares room for one entry only, but with space for three.
    struct {
        WORD palVersion, palNumEntries;
        PALETTEENTRY entries[3];
    } lp{0x300, 3, {{1, 2, 3, 0}, {4, 5, 6, 0}, {250, 250, 250, 0}}};
    HPALETTE pal = CreatePalette(reinterpret_cast<LOGPALETTE*>(&lp));
    ASSERT_NE(pal, nullptr);
    WORD count = 0;
    EXPECT_EQ(GetObjectA(pal, sizeof count, &count), 2);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(GetObjectA(pal, 1, &count), 0);
    // Entry 2 is off by 10, 5 and 5 in its channels, far closer than the two dark entries.
    EXPECT_EQ(GetNearestPaletteIndex(pal, RGB(240, 255, 255)), 2u);
    PALETTEENTRY e[3];
    // Five are asked for from index 1, but only entries 1 and 2 exist, so two are copied.
    EXPECT_EQ(GetPaletteEntries(pal, 1, 5, e), 2u);
    EXPECT_EQ(e[0].peGreen, 5);
    lp.palVersion = 0x200;
    EXPECT_EQ(CreatePalette(reinterpret_cast<LOGPALETTE*>(&lp)), nullptr);
    // Put back to the accepted version, so that the zero count alone causes the next refusal.
    lp.palVersion = 0x300;
    lp.palNumEntries = 0;
    EXPECT_EQ(CreatePalette(reinterpret_cast<LOGPALETTE*>(&lp)), nullptr);

    HPALETTE half = CreateHalftonePalette(nullptr);
    PALETTEENTRY all[256];
    ASSERT_EQ(GetPaletteEntries(half, 0, 256, all), 256u);
    for (int i = 0; i < 256; ++i) {
        // Packed with red on top to match the table; a COLORREF would have red in the low byte.
        const DWORD rgb =
            static_cast<DWORD>(all[i].peRed) << 16 | all[i].peGreen << 8 | all[i].peBlue;
        EXPECT_EQ(rgb, veneer::kHalftoneRgb[i]) << i;
    }
    DeleteObject(pal);
    DeleteObject(half);
}

TEST_F(DcTest, FrameworkWrappersOwnTheirHandles) {
    {
        CPalette pal;
        EXPECT_EQ(pal.GetEntryCount(), 0);
        ASSERT_TRUE(pal.CreateHalftonePalette(nullptr));
        EXPECT_EQ(pal.GetEntryCount(), 256);
        EXPECT_FALSE(pal.CreateHalftonePalette(nullptr)); // holds one already
        CBrush brush(RGB(1, 2, 3));
        CFont font;
        EXPECT_TRUE(font.CreatePointFont(90, "DejaVu Sans"));
        LOGFONTA lf{};
        font.GetLogFont(&lf);
        // The size is in tenths of a point: 9 points at 96 pixels per inch is 9 * 96 / 72 = 12,
        // negative because it measures the character height.
        EXPECT_EQ(lf.lfHeight, -12);
        CRgn a, b;
        a.CreateRectRgn(0, 0, 10, 10);
        b.CreateRectRgn(5, 5, 15, 15);
        EXPECT_EQ(a.CombineRgn(&a, &b, RGN_OR), COMPLEXREGION);

        Surface s(16, 16, kBlank);
        CDC dc;
        // The wrapper takes over the DC and deletes it. The surface is declared first, so it
        // outlives the DC that draws into it.
        dc.Attach(veneer::CreateSurfaceDC(&s, POINT{0, 0}, nullptr));
        CFont* previous = dc.SelectObject(&font);
        ASSERT_NE(previous, nullptr);
        EXPECT_EQ(previous->m_hObject, GetStockObject(SYSTEM_FONT));
        EXPECT_EQ(dc.SelectObject(previous)->m_hObject, font.m_hObject);
        EXPECT_EQ(dc.SelectObject(&a), COMPLEXREGION);
        dc.FillSolidRect(0, 0, 16, 16, RGB(9, 9, 9));
        // The two squares overlap in 5 x 5 pixels, so 175 are painted, not the 225 of their
        // bounding box.
        EXPECT_EQ(CountChanged(s), 10 * 10 + 10 * 10 - 5 * 5);
        EXPECT_EQ(dc.GetBkColor(), RGB(9, 9, 9));
        EXPECT_EQ(CDC::FromHandle(dc.GetSafeHdc())->m_hDC, dc.m_hDC);
        CDC mem;
        EXPECT_TRUE(mem.CreateCompatibleDC(&dc));
        CBitmap bitmap;
        EXPECT_TRUE(bitmap.CreateCompatibleBitmap(&dc, 4, 4));
        BITMAP bm{};
        bitmap.GetBitmap(&bm);
        EXPECT_EQ(bm.bmBitsPixel, 32);
        CBitmap* old = mem.SelectObject(&bitmap);
        // Locals are destroyed in reverse order, so the bitmap goes before its DC; putting the old
        // one back first frees it from the selection.
        mem.SelectObject(old);
    } // every wrapper deletes what it holds
    // The pointers SelectObject returned may be temporary wrappers from this map, so it is emptied
    // only after their last use.
    CGdiObject::DeleteTempMap();
}

} // namespace
