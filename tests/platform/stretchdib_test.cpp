/*
 * Draws small bitmaps onto in-memory surfaces through StretchDIBits and compares the result, pixel
 * by pixel, with values worked out separately. The usual path is DibFromRows, which takes rows top
 * first, then a Surface filled with kBlank, a DC made over it, the call itself, and reads through
 * At. Source y counts from the bottom of the picture while test rows and surface count from the
 * top, and much of the arithmetic converts between the two. One test leaves StretchDIBits out and
 * runs the 24-bit row kernels directly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "tests/support/bmpbuilder.h"
#include "veneer/platform/base/cpufeatures.h"
#include "veneer/platform/gdi/internal/run24.h"
#include "veneer/platform/platform.h"

using namespace veneer::test;

namespace {

constexpr std::uint32_t kBlank = 0x123456;

// The surface pixel a DIB pixel value (in DibFromRows' encoding) shows as.
std::uint32_t Shown(const CDib& dib, std::uint32_t v, bool rgb565) {
    switch (dib.GetBitCount()) {
    case 1:
    case 4:
    case 8: {
        const RGBQUAD q = dib.GetColorTabAddress()[v];
        return static_cast<std::uint32_t>(q.rgbRed) << 16 | q.rgbGreen << 8 | q.rgbBlue;
    }
    case 16:
        // Channels move to the top of their bytes and the low bits stay zero, so white comes out
        // as 0xF8FCF8 in 5-6-5 and 0xF8F8F8 in 5-5-5. The value 0x1234 gives 0x1044A0 in the first
        // layout (fields 2, 17, 20) and 0x2088A0 in the second (4, 17, 20).
        return rgb565 ? (v >> 11 & 31) << 19 | (v >> 5 & 63) << 10 | (v & 31) << 3
                      : (v >> 10 & 31) << 19 | (v >> 5 & 31) << 11 | (v & 31) << 3;
    default:
        return v & 0xFFFFFF;
    }
}

struct Depth {
    int bits;
    bool rgb565;
    std::vector<std::vector<std::uint32_t>> rows; // top row first
};

// Rows are five pixels wide, so at each depth below 32 bits the data ends short of the four-byte
// boundary DIB rows are padded to: 15 bytes become 16 at 24 bits, 10 become 12 at 16 bits.
std::vector<Depth> Depths() {
    return {
        {1, false, {{1, 0, 1, 1, 0}, {0, 1, 0, 0, 1}, {1, 1, 0, 1, 0}}},
        {4, false, {{1, 15, 3, 7, 0}, {9, 2, 14, 5, 11}, {4, 6, 8, 10, 12}}},
        {8, false, {{1, 200, 3, 255, 0}, {9, 2, 140, 5, 11}, {4, 6, 8, 10, 99}}},
        {16,
         false,
         {{0x7FFF, 0x001F, 0x03E0, 0x7C00, 0x1234}, {1, 2, 3, 4, 5}, {0x4321, 6, 7, 8, 9}}},
        {16,
         true,
         {{0xFFFF, 0x001F, 0x07E0, 0xF800, 0x1234}, {1, 2, 3, 4, 5}, {0x8421, 6, 7, 8, 9}}},
        {24,
         false,
         {{0xFF0000, 0x00FF00, 0x0000FF, 0x123456, 1}, {2, 3, 4, 5, 6}, {7, 8, 9, 10, 0xABCDEF}}},
        {32,
         false,
         {{0xFFFF0000, 0x0000FF00, 0x800000FF, 0x123456, 1},
          {2, 3, 4, 5, 6},
          {7, 8, 9, 10, 0xABCDEF}}},
    };
}

TEST(StretchDIBits, EveryDepthCopiesOneToOneWithBottomUpRows) {
    for (const Depth& d : Depths()) {
        SCOPED_TRACE(d.bits * 10 + d.rgb565);
        const CDibEdit dib = DibFromRows(d.bits, d.rows, d.rgb565);
        veneer::Surface s(9, 6, kBlank);
        // The origin moves drawing one column right, so destination x 2 lands on surface column 3.
        // Blank margins remain on all four sides.
        HDC dc = veneer::CreateSurfaceDC(&s, POINT{1, 0}, nullptr);
        // The whole picture: the source rectangle starts at the bottom line (0).
        EXPECT_EQ(StretchDIBits(dc, 2, 1, 5, 3, 0, 0, 5, 3, dib.GetBmpBitsAddress(),
                                dib.GetBmpInfoAddress(), DIB_RGB_COLORS, SRCCOPY),
                  3);
        for (int y = 0; y < s.height; ++y)
            for (int x = 0; x < s.width; ++x) {
                const bool inside = x >= 3 && x < 8 && y >= 1 && y < 4;
                const std::uint32_t want =
                    inside ? Shown(dib, d.rows[y - 1][x - 3], d.rgb565) : kBlank;
                EXPECT_EQ(s.At(x, y), want) << x << "," << y;
            }
        DeleteDC(dc);
    }
}

// In a ten-line picture, line n from the bottom is row 9 - n. Counting source y from the top
// instead would put 6 and 7 on the surface.
TEST(StretchDIBits, SourceLinesCountFromTheBottom) {
    // Ten lines, each pixel carrying its top-down row number.
    std::vector<std::vector<std::uint32_t>> rows;
    for (std::uint32_t y = 0; y < 10; ++y)
        rows.push_back({y, y, y});
    const CDibEdit dib = DibFromRows(24, rows);
    veneer::Surface s(3, 2, kBlank);
    HDC dc = veneer::CreateSurfaceDC(&s, POINT{0, 0}, nullptr);
    // Bottom-up lines 6 and 7 are top-down rows 3 and 2; the higher line is drawn on top.
    StretchDIBits(dc, 0, 0, 3, 2, 0, 6, 3, 2, dib.GetBmpBitsAddress(), dib.GetBmpInfoAddress(),
                  DIB_RGB_COLORS, SRCCOPY);
    EXPECT_EQ(s.At(0, 0), 2u);
    EXPECT_EQ(s.At(2, 1), 3u);
    DeleteDC(dc);
}

// Unscaled 24-bit transfers take a row-at-a-time path, with a kernel per SIMD level; every
// width, source column and clipped edge must still land each pixel exactly at each level the
// processor has, and nothing beside the area is touched.
TEST(StretchDIBits, UnscaledTwentyFourBitRowsAtEveryWidthAndOffset) {
    constexpr int kW = 23, kH = 3;
    std::vector<std::vector<std::uint32_t>> rows(kH, std::vector<std::uint32_t>(kW));
    // The sums x * 97 + y * 31 are all different in a 23 by 3 picture, and the odd factor keeps
    // them different after the mask, so a pixel taken from the wrong place shows. For x 1, y 0 the
    // value is 97 * 0x010307 = 0x6225A7.
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            rows[y][x] = static_cast<std::uint32_t>((x * 97 + y * 31) * 0x010307u) & 0xFFFFFF;
    const CDibEdit dib = DibFromRows(24, rows);
    // Puts the ceiling back however the test ends.
    struct Ceiling {
        // SetSimdCeiling returns the ceiling it replaces, so this initialiser saves the old value
        // while setting a new one.
        veneer::SimdLevel saved = veneer::SetSimdCeiling(veneer::SimdLevel::Avx2);
        ~Ceiling() { veneer::SetSimdCeiling(saved); }
    } ceiling;
    for (veneer::SimdLevel level :
         {veneer::SimdLevel::None, veneer::SimdLevel::Sse2, veneer::SimdLevel::Avx2}) {
        veneer::SetSimdCeiling(level);
        if (veneer::ActiveSimdLevel() != level)
            continue;
        SCOPED_TRACE("SIMD level " + std::to_string(static_cast<int>(level)));
        for (int srcX = 0; srcX < 5; ++srcX) {
            for (int width = 1; width + srcX <= kW; ++width) {
                // At -2 the first two source columns fall off the surface's left edge; with widths
                // 1 and 2 nothing is left to draw.
                for (int destX : {-2, 0, 3}) {
                    veneer::Surface s(kW + 4, kH, kBlank);
                    HDC dc = veneer::CreateSurfaceDC(&s, POINT{0, 0}, nullptr);
                    StretchDIBits(dc, destX, 0, width, kH, srcX, 0, width, kH,
                                  dib.GetBmpBitsAddress(), dib.GetBmpInfoAddress(), DIB_RGB_COLORS,
                                  SRCCOPY);
                    DeleteDC(dc);
                    for (int y = 0; y < kH; ++y) {
                        for (int x = 0; x < s.width; ++x) {
                            // Source column shown at surface column x: with destX -2 and srcX 3, x
                            // 0 shows column 5. Outside the run this index may lie off the row, so
                            // rows is read only when inside holds.
                            const int from = x - destX + srcX;
                            const bool inside = x - destX >= 0 && x - destX < width;
                            ASSERT_EQ(s.At(x, y), inside ? rows[y][from] : kBlank)
                                << "source x " << srcX << " width " << width << " dest x " << destX
                                << " at " << x << "," << y;
                        }
                    }
                }
            }
        }
    }
}

// Each level's run kernels, the one written around the caches included, against the pixels
// worked out by hand: every count, every alignment of the destination (the streaming kernel
// starts its stores at a 32-byte boundary), nothing written before or after the run.
TEST(StretchDIBits, RunKernelsAtEveryLevelCountAndAlignment) {
    // Written pixels have a zero top byte, so the guard cannot be mistaken for one, whatever the
    // source bytes are.
    constexpr std::uint32_t kGuard = 0xDEADBEEF;
    // Runs start at byte 3 and use at most 210 bytes, which leaves source bytes on both sides. All
    // 240 bytes differ, because 37 is odd, so a byte taken from the wrong place shows.
    std::vector<BYTE> source(3 * 80);
    for (std::size_t i = 0; i < source.size(); ++i)
        source[i] = static_cast<BYTE>(i * 37 + 11);
    for (veneer::SimdLevel level :
         {veneer::SimdLevel::None, veneer::SimdLevel::Sse2, veneer::SimdLevel::Avx2}) {
        // Set and put back at once: the ceiling is needed just to learn whether the processor has
        // the level. The kernels below are taken from kRun24 by level, not through the active one.
        const veneer::SimdLevel saved = veneer::SetSimdCeiling(level);
        const bool have = veneer::ActiveSimdLevel() == level;
        veneer::SetSimdCeiling(saved);
        if (!have)
            continue;
        const auto& kernels = veneer::gdi::kRun24.At(level);
        for (int stream = 0; stream < 2; ++stream)
            for (int n = 0; n <= 70; ++n)
                for (int offset = 0; offset < 8; ++offset) {
                    alignas(32) std::uint32_t out[96];
                    std::fill(std::begin(out), std::end(out), kGuard);
                    (stream ? kernels.stream : kernels.run)(source.data() + 3, n, out + offset);
                    veneer::gdi::FinishStreams();
                    for (int i = 0; i < 96; ++i) {
                        const int k = i - offset;
                        const BYTE* p = source.data() + 3 + 3 * k;
                        // Source bytes run blue, green, red. The run's first pixel takes bytes 3
                        // to 5, which are 0x7A, 0x9F and 0xC4, and becomes 0xC49F7A.
                        const std::uint32_t want =
                            k >= 0 && k < n
                                ? static_cast<std::uint32_t>(p[2]) << 16 | p[1] << 8 | p[0]
                                : kGuard;
                        ASSERT_EQ(out[i], want)
                            << "level " << static_cast<int>(level) << " stream " << stream << " n "
                            << n << " offset " << offset << " at " << i;
                    }
                }
    }
}

TEST(StretchDIBits, StretchesShrinksAndMirrorsByNearestNeighbour) {
    const CDibEdit dib = DibFromRows(24, {{1, 2, 3, 4}, {5, 6, 7, 8}});
    auto draw = [&](int w, int h, int srcW) {
        veneer::Surface s(8, 8, kBlank);
        HDC dc = veneer::CreateSurfaceDC(&s, POINT{0, 0}, nullptr);
        const int x = w < 0 ? -w : 0;
        StretchDIBits(dc, x, 0, w, h, 0, 0, srcW, 2, dib.GetBmpBitsAddress(),
                      dib.GetBmpInfoAddress(), DIB_RGB_COLORS, SRCCOPY);
        DeleteDC(dc);
        return s;
    };
    const veneer::Surface grown = draw(8, 4, 4);
    EXPECT_EQ(grown.At(0, 0), 1u);
    EXPECT_EQ(grown.At(1, 1), 1u);
    EXPECT_EQ(grown.At(2, 0), 2u);
    EXPECT_EQ(grown.At(7, 3), 8u);
    EXPECT_EQ(grown.At(0, 4), kBlank);
    // Shrinking keeps the pixel under each destination centre: columns 1 and 3 of the
    // bottom line.
    const veneer::Surface shrunk = draw(2, 1, 4);
    // The centre of destination column 0 maps to 0.5 * 4 / 2 = 1 and that of column 1 to 3;
    // vertically 0.5 * 2 / 1 = 1 picks the second row.
    EXPECT_EQ(shrunk.At(0, 0), 6u);
    EXPECT_EQ(shrunk.At(1, 0), 8u);
    EXPECT_EQ(shrunk.At(2, 0), kBlank);
    const veneer::Surface mirrored = draw(-4, 2, 4);
    EXPECT_EQ(mirrored.At(0, 0), 4u);
    EXPECT_EQ(mirrored.At(3, 1), 5u);
}

TEST(StretchDIBits, ClippedToSurfaceRegionAndSource) {
    const CDibEdit dib = DibFromRows(
        24, std::vector<std::vector<std::uint32_t>>(8, std::vector<std::uint32_t>(8, 0xFF)));
    veneer::Surface s(10, 10, kBlank);
    HRGN clip = CreateRectRgn(0, 0, 4, 10);
    HRGN more = CreateRectRgn(6, 6, 20, 20);
    // The union is not a rectangle; clipping to its bounding box would let pixels such as (5, 8)
    // through.
    CombineRgn(clip, clip, more, RGN_OR);
    HDC dc = veneer::CreateSurfaceDC(&s, POINT{0, 0}, clip);
    HRGN user = CreateRectRgn(2, 0, 10, 10);
    // The selected region narrows the one given to CreateSurfaceDC and does not replace it:
    // columns 0 and 1 drop out because of user, columns 4 and 5 because of clip.
    SelectClipRgn(dc, user);
    // Far off the surface on both sides, and a source rectangle reaching past the picture.
    StretchDIBits(dc, -2, -2, 14, 14, -2, -2, 14, 14, dib.GetBmpBitsAddress(),
                  dib.GetBmpInfoAddress(), DIB_RGB_COLORS, SRCCOPY);
    // Columns map 1:1 to the picture's 0..7; the top of the destination shows line 11, so
    // the picture's top line (7) lands on row 2.
    int drawn = 0;
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) {
            const bool inClip = (x >= 2 && x < 4) || (x >= 6 && y >= 6);
            const bool inPicture = x < 8 && y >= 2;
            EXPECT_EQ(s.At(x, y) != kBlank, inClip && inPicture) << x << "," << y;
            drawn += s.At(x, y) != kBlank;
        }
    EXPECT_EQ(drawn, 2 * 8 + 2 * 4);
    DeleteObject(clip);
    DeleteObject(more);
    DeleteObject(user);
    DeleteDC(dc);
}

TEST(StretchDIBits, RefusesWhatItCannotRead) {
    CDibEdit dib = DibFromRows(24, {{1, 2}});
    veneer::Surface s(4, 4, kBlank);
    HDC dc = veneer::CreateSurfaceDC(&s, POINT{0, 0}, nullptr);
    BITMAPINFO* bmi = dib.GetBmpInfoAddress();
    const BITMAPINFOHEADER good = bmi->bmiHeader;
    // Each case spoils one property of an otherwise valid header, so the refusal can be put down
    // to it. The last sets both dimensions to the largest LONG, where the picture's size in bits
    // no longer fits in 64 bits.
    struct Case {
        const char* what;
        void (*spoil)(BITMAPINFOHEADER&);
    } cases[] = {
        {"bit count", [](BITMAPINFOHEADER& h) { h.biBitCount = 7; }},
        {"compression", [](BITMAPINFOHEADER& h) { h.biCompression = BI_RLE8; }},
        {"width", [](BITMAPINFOHEADER& h) { h.biWidth = 0; }},
        {"height", [](BITMAPINFOHEADER& h) { h.biHeight = 0; }},
        {"header size", [](BITMAPINFOHEADER& h) { h.biSize = 12; }},
        {"huge", [](BITMAPINFOHEADER& h) { h.biWidth = h.biHeight = 0x7FFFFFFF; }},
    };
    for (const Case& c : cases) {
        bmi->bmiHeader = good;
        c.spoil(bmi->bmiHeader);
        EXPECT_EQ(StretchDIBits(dc, 0, 0, 2, 1, 0, 0, 2, 1, dib.GetBmpBitsAddress(), bmi,
                                DIB_RGB_COLORS, SRCCOPY),
                  0)
            << c.what;
    }
    bmi->bmiHeader = good;
    EXPECT_EQ(StretchDIBits(dc, 0, 0, 2, 1, 0, 0, 2, 1, dib.GetBmpBitsAddress(), bmi,
                            DIB_RGB_COLORS, 0x00EE0086),
              0);
    EXPECT_EQ(StretchDIBits(dc, 0, 0, 2, 1, 0, 0, 2, 1, nullptr, bmi, DIB_RGB_COLORS, SRCCOPY), 0);
    EXPECT_EQ(StretchDIBits(nullptr, 0, 0, 2, 1, 0, 0, 2, 1, dib.GetBmpBitsAddress(), bmi,
                            DIB_RGB_COLORS, SRCCOPY),
              0);
    for (std::uint32_t p : s.pixels)
        EXPECT_EQ(p, kBlank);
    DeleteDC(dc);
}

TEST(StretchDIBits, PaletteIndexesAndShortTables) {
    // An 8-bit picture with a two-entry table: indexes past it show black.
    CDibEdit dib = DibFromRows(8, {{0, 1, 2}});
    dib.GetBmpInfoAddress()->bmiHeader.biClrUsed = 2;
    veneer::Surface s(3, 1, kBlank);
    HDC dc = veneer::CreateSurfaceDC(&s, POINT{0, 0}, nullptr);
    StretchDIBits(dc, 0, 0, 3, 1, 0, 0, 3, 1, dib.GetBmpBitsAddress(), dib.GetBmpInfoAddress(),
                  DIB_RGB_COLORS, SRCCOPY);
    EXPECT_EQ(s.At(1, 0), Shown(dib, 1, false));
    EXPECT_EQ(s.At(2, 0), 0u);
    // With DIB_PAL_COLORS the table holds indexes into the DC's palette (here the default).
    WORD* indexes = reinterpret_cast<WORD*>(dib.GetColorTabAddress());
    // Entries are two bytes wide in this mode, so both indexes fit in the space of the first
    // RGBQUAD.
    indexes[0] = 19; // white, the last static colour
    indexes[1] = 1;  // dark red
    // Colours now take two lookups: pixel value 0 finds index 19 in the table, and entry 19 of the
    // palette gives white.
    StretchDIBits(dc, 0, 0, 3, 1, 0, 0, 3, 1, dib.GetBmpBitsAddress(), dib.GetBmpInfoAddress(),
                  DIB_PAL_COLORS, SRCCOPY);
    EXPECT_EQ(s.At(0, 0), 0xFFFFFFu);
    EXPECT_EQ(s.At(1, 0), 0x800000u);
    DeleteDC(dc);
}

} // namespace
