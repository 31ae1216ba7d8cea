/*
 * Checks the paths between DIBs and GDI: drawing onto a memory surface, building a DIB from a
 * bitmap handle, and making a palette from a DIB. Drawing tests read the surface back pixel by
 * pixel, and conversion tests read the result through PixelAt with y counted from the top. Every
 * test runs in a fixture that compares the counts of live GDI objects and DCs before and after, so
 * handles made along the way must be released before the test body ends.
 */
#include <gtest/gtest.h>

#include "tests/support/bmpbuilder.h"
#include "veneer/bitmap/dibpal.h"
#include "veneer/platform/platform.h"

using namespace veneer::test;

namespace {

// No TenLines pixel goes above 0x000904, so this background cannot be mistaken for a drawn pixel.
constexpr std::uint32_t kBlank = 0x123456;

// Locals of a test body are destroyed before TearDown runs, so CDC and CDibPal objects have
// already let go of their handles when the counts are compared.
class DisplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        objects_ = veneer::LiveGdiObjectCount();
        dcs_ = veneer::LiveDCCount();
    }
    void TearDown() override {
        EXPECT_EQ(veneer::LiveGdiObjectCount(), objects_);
        EXPECT_EQ(veneer::LiveDCCount(), dcs_);
    }
    std::size_t objects_ = 0, dcs_ = 0;
};

// Ten lines of five pixels, each pixel 0x00YY0X: its top-down row and column.
CDibEdit TenLines() {
    std::vector<std::vector<std::uint32_t>> rows;
    for (std::uint32_t y = 0; y < 10; ++y) {
        rows.emplace_back();
        for (std::uint32_t x = 0; x < 5; ++x)
            rows.back().push_back(y << 8 | x);
    }
    // The value names its own place: 0x000302 can only come from row 3, column 2, which makes a
    // flipped or shifted drawing visible.
    return DibFromRows(24, rows);
}

TEST_F(DisplayTest, DrawMapsPictureRectanglesThroughBottomUpLines) {
    CDibEdit dib = TenLines();
    struct Case {
        const char* what;
        std::optional<CRect> dest, source;
        // Surface pixel (x, y) shows picture pixel (x - dx, y - dy + sy) inside `at`.
        CRect at;
        // For the second case, surface pixel (1, 1) shows picture pixel (1 - 1, 1 - 1 + 2) = (0,
        // 2), whose value is 0x000200. In the third, row 6 shows 6 - 6 + 2 = 2, because source
        // rows 2 to 4 of ten convert to 10 - 4 = 6 up to 10 - 2 = 8.
        int dx, dy, sy;
    } cases[] = {
        {"whole picture at its own size", std::nullopt, std::nullopt, {0, 0, 5, 10}, 0, 0, 0},
        {"rows 2 and 3 to (1, 1)", CRect(1, 1, 6, 3), CRect(0, 2, 5, 4), {1, 1, 6, 3}, 1, 1, 2},
        // Without a destination the converted source rectangle (0, 6, 5, 8) is used.
        {"null destination", std::nullopt, CRect(0, 2, 5, 4), {0, 6, 5, 8}, 0, 6, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new surface for each case keeps pixels drawn by the case before from counting as drawn
        // now.
        veneer::Surface s(8, 12, kBlank);
        HDC dc = veneer::CreateSurfaceDC(&s, POINT{0, 0}, nullptr);
        dib.Draw(dc, c.dest ? &*c.dest : nullptr, c.source ? &*c.source : nullptr);
        for (int y = 0; y < s.height; ++y)
            for (int x = 0; x < s.width; ++x) {
                const std::uint32_t want =
                    c.at.PtInRect(CPoint(x, y))
                        ? static_cast<std::uint32_t>((y - c.dy + c.sy) << 8 | (x - c.dx))
                        : kBlank;
                EXPECT_EQ(s.At(x, y), want) << x << "," << y;
            }
        DeleteDC(dc);
    }
}

TEST_F(DisplayTest, DrawThroughCdcStretchesAndIgnoresEmptyPictures) {
    CDibEdit dib = TenLines();
    veneer::Surface s(10, 20, kBlank);
    CDC dc;
    // The CDC takes over the DC and releases it in its destructor. It is declared after the
    // surface, so it goes first, while the surface it draws on still exists.
    dc.Attach(veneer::CreateSurfaceDC(&s, POINT{0, 0}, nullptr));
    const CRect dest(0, 0, 10, 20), source(0, 0, 5, 10);
    dib.Draw(dc, &dest, &source);
    // Both directions are doubled, so surface (9, 19) falls on picture (4, 9), and (2, 3) on (1,
    // 1).
    EXPECT_EQ(s.At(9, 19), 9u << 8 | 4);
    EXPECT_EQ(s.At(2, 3), 1u << 8 | 1);
    CDib empty;
    // Copied after the first drawing, so the later comparisons are against the stretched picture,
    // not a blank surface.
    veneer::Surface before = s;
    empty.Draw(dc, &dest, nullptr);
    EXPECT_EQ(s.pixels, before.pixels);
    // Rectangles whose sizes overflow draw nothing rather than wrapping.
    const CRect huge(INT_MIN, 0, INT_MAX, 10);
    dib.Draw(dc, &huge, &source);
    EXPECT_EQ(s.pixels, before.pixels);
}

TEST_F(DisplayTest, CreateDIBFromBitmapOfEachDepth) {
    {
        SCOPED_TRACE("1 bit");
        // 0xA0 0x40 is 10100000 01 for the first ten pixels. These 2-byte rows differ from a DIB's
        // 4-byte row alignment, so the rows cannot be taken over as one block.
        const BYTE bits[] = {0xA0, 0x40, 0x01, 0x80}; // 10 x 2, rows padded to 2 bytes
        HBITMAP bitmap = CreateBitmap(10, 2, 1, 1, bits);
        CDib dib;
        ASSERT_EQ(dib.CreateDIBFromBitmap(bitmap, nullptr, DIBFMT_RGB555), DIBERR_NONE);
        EXPECT_EQ(dib.GetBitCount(), 1);
        EXPECT_EQ(dib.GetNumColorEntry(), 2);
        EXPECT_EQ(dib.GetColorTabAddress()[1].rgbGreen, 0xFF);
        const std::vector<std::uint32_t> top = {1, 0, 1, 0, 0, 0, 0, 0, 0, 1};
        for (int x = 0; x < 10; ++x)
            EXPECT_EQ(PixelAt(dib, x, 0), top[x]) << x;
        // Pixels 7 and 8 are the last bit of 0x01 and the first of 0x80, so this row checks the
        // step from one byte to the next.
        EXPECT_EQ(PixelAt(dib, 7, 1), 1u);
        EXPECT_EQ(PixelAt(dib, 8, 1), 1u);
        EXPECT_EQ(PixelAt(dib, 0, 1), 0u);
        DeleteObject(bitmap);
    }
    {
        SCOPED_TRACE("8 bits through a palette");
        const BYTE bits[] = {249, 250, 252, 255}; // halftone red, green, blue, white
        HBITMAP bitmap = CreateBitmap(4, 1, 1, 8, bits);
        // LOGPALETTE declares room for a single entry; this struct has the same start and space
        // for four, and is cast when passed on.
        struct {
            WORD version, count;
            PALETTEENTRY e[4];
        } lp{0x300, 4, {{0, 0, 255, 0}, {255, 0, 0, 0}, {255, 255, 255, 0}, {0, 255, 0, 0}}};
        HPALETTE pal = CreatePalette(reinterpret_cast<LOGPALETTE*>(&lp));
        CDib dib;
        ASSERT_EQ(dib.CreateDIBFromBitmap(bitmap, pal, DIBFMT_RGB555), DIBERR_NONE);
        EXPECT_EQ(dib.GetBitCount(), 8);
        EXPECT_EQ(dib.GetNumColorEntry(), 256);
        EXPECT_EQ(dib.GetColorTabAddress()[3].rgbGreen, 0xFF);
        // The colours are looked up again in the palette, where blue is 0, red 1, white 2 and
        // green 3, so red 249 becomes 1 and green 250 becomes 3.
        EXPECT_EQ(PixelAt(dib, 0, 0), 1u);
        EXPECT_EQ(PixelAt(dib, 1, 0), 3u);
        EXPECT_EQ(PixelAt(dib, 2, 0), 0u);
        EXPECT_EQ(PixelAt(dib, 3, 0), 2u);
        // With no palette, the default one: the display's halftone colours.
        ASSERT_EQ(dib.CreateDIBFromBitmap(bitmap, nullptr, DIBFMT_RGB555), DIBERR_NONE);
        EXPECT_EQ(PixelAt(dib, 0, 0), 249u);
        EXPECT_EQ(PixelAt(dib, 3, 0), 255u);
        DeleteObject(pal);
        DeleteObject(bitmap);
    }
    {
        SCOPED_TRACE("32 bits become 24, 16 bits take the format's layout");
        const DWORD pixels[] = {0x00123456, 0x00F8FC08, 0x00000000, 0x00FFFFFF};
        HBITMAP bitmap = CreateBitmap(2, 2, 1, 32, pixels);
        CDib dib;
        ASSERT_EQ(dib.CreateDIBFromBitmap(bitmap, nullptr, DIBFMT_RGB565), DIBERR_NONE);
        EXPECT_EQ(dib.GetBitCount(), 24);
        // The 5-6-5 request has no effect here, because the result is 24 bits deep and carries no
        // masks.
        EXPECT_EQ(dib.GetCompression(), BI_RGB);
        EXPECT_EQ(PixelAt(dib, 0, 0), 0x123456u);
        EXPECT_EQ(PixelAt(dib, 1, 1), 0xFFFFFFu);
        DeleteObject(bitmap);
        const WORD sixteen[] = {0xF81F, 0x07E0};
        bitmap = CreateBitmap(2, 1, 1, 16, sixteen);
        ASSERT_EQ(dib.CreateDIBFromBitmap(bitmap, nullptr, DIBFMT_RGB565), DIBERR_NONE);
        EXPECT_EQ(dib.GetBitCount(), 16);
        EXPECT_EQ(dib.GetCompression(), BI_BITFIELDS);
        EXPECT_EQ(reinterpret_cast<DWORD*>(dib.GetColorTabAddress())[0], 0xF800u);
        EXPECT_EQ(PixelAt(dib, 0, 0), 0xF81Fu);
        ASSERT_EQ(dib.CreateDIBFromBitmap(bitmap, nullptr, DIBFMT_RGB555), DIBERR_NONE);
        EXPECT_EQ(dib.GetCompression(), BI_RGB);
        // Full green is 63 in the six bits of 0x07E0 and 31 in five bits, so the pixel is
        // converted to 0x03E0, not copied.
        EXPECT_EQ(PixelAt(dib, 1, 0), 0x1Fu << 5);
        DeleteObject(bitmap);
    }
}

TEST_F(DisplayTest, CreateDIBFromBitmapFailuresKeepTheImage) {
    CDibEdit dib = TenLines();
    const Snapshot before = Snap(dib);
    EXPECT_EQ(dib.CreateDIBFromBitmap(nullptr, nullptr, DIBFMT_RGB555), DIBERR_BADBITMAP);
    // The handle was valid once, which makes this a different case from null: the deleted object
    // must be recognised as gone.
    HBITMAP gone = CreateBitmap(2, 2, 1, 32, nullptr);
    DeleteObject(gone);
    EXPECT_EQ(dib.CreateDIBFromBitmap(gone, nullptr, DIBFMT_RGB555), DIBERR_BADBITMAP);
    // A handle of another kind is not a bitmap either.
    HBRUSH brush = CreateSolidBrush(0);
    EXPECT_EQ(dib.CreateDIBFromBitmap(reinterpret_cast<HBITMAP>(brush), nullptr, DIBFMT_RGB555),
              DIBERR_BADBITMAP);
    DeleteObject(brush);
    EXPECT_EQ(Snap(dib), before);
}

TEST_F(DisplayTest, DibPalFromColourTablesAndTrueColour) {
    {
        BmpLayout layout;
        layout.width = 4;
        layout.height = 2;
        layout.bitCount = 8;
        layout.clrUsed = 16;
        const std::vector<BYTE> file = BuildBmp(layout);
        CMemFile stream(file.data(), file.size());
        CDib dib;
        ASSERT_EQ(dib.Load(stream, FALSE), DIBERR_NONE);
        CDibPal pal;
        // Before Create no palette is attached, and the count must be 0 instead of failing.
        EXPECT_EQ(pal.GetNumColor(), 0);
        ASSERT_NE(pal.Create(dib), 0);
        EXPECT_EQ(pal.GetNumColor(), 16);
        PALETTEENTRY e[16];
        ASSERT_EQ(pal.GetPaletteEntries(0, 16, e), 16u);
        const RGBQUAD* table = dib.GetColorTabAddress();
        for (int i = 0; i < 16; ++i) {
            EXPECT_EQ(e[i].peRed, table[i].rgbRed) << i;
            EXPECT_EQ(e[i].peGreen, table[i].rgbGreen) << i;
            EXPECT_EQ(e[i].peBlue, table[i].rgbBlue) << i;
            EXPECT_EQ(e[i].peFlags, 0) << i;
        }
        // A second palette is refused, and not leaked.
        const std::size_t live = veneer::LiveGdiObjectCount();
        EXPECT_EQ(pal.Create(dib), 0);
        EXPECT_EQ(veneer::LiveGdiObjectCount(), live);
        EXPECT_EQ(pal.GetNumColor(), 16);
    }
    {
        CDibEdit dib = TenLines();
        CDibPal pal;
        ASSERT_NE(pal.Create(dib), 0);
        // A 24-bit picture has no colour table to copy, so the palette gets the 256 halftone
        // colours.
        EXPECT_EQ(pal.GetNumColor(), 256);
        PALETTEENTRY e;
        pal.GetPaletteEntries(22, 1, &e);
        EXPECT_EQ(static_cast<DWORD>(e.peRed) << 16 | e.peGreen << 8 | e.peBlue,
                  veneer::kHalftoneRgb[22]);
    }
    CDib empty;
    CDibPal pal;
    // An empty picture must not leave a palette behind: the result is 0 and no handle is attached.
    EXPECT_EQ(pal.Create(empty), 0);
    EXPECT_EQ(pal.m_hObject, nullptr);
}

} // namespace
