/*
 * Checks CreateRegionFromScanLine, which makes a GDI region of the pixels that match a key colour
 * or, with flag 0, of those that do not. Small fixed images pin down exact rectangles, depths and
 * error codes; random masks are then compared with LiteralRegion, a slow reference built on
 * IsKeyPixel. Regions are compared as text, so the order of their rectangles counts too. Regions
 * must be deleted within their test, because the fixture compares the number of live GDI objects
 * before and after.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "tests/support/bmpbuilder.h"
#include "tests/support/picture.h"
#include "veneer/platform/gdi/region.h"

namespace {

using veneer::test::DibFromRows;
using veneer::test::PixelAt;
using veneer::test::Rows;

// Right and bottom are exclusive, so the single pixel at 2,0 reads (2,0,3,1). A region without
// rectangles gives an empty string.
std::string Str(const std::vector<RECT>& rects) {
    std::string s;
    for (const RECT& r : rects)
        s += "(" + std::to_string(r.left) + "," + std::to_string(r.top) + "," +
             std::to_string(r.right) + "," + std::to_string(r.bottom) + ")";
    return s;
}

// The key in pixel form, found the plain way for each depth.
bool IsKeyPixel(const CDib& dib, int x, int y, DWORD color) {
    const std::uint32_t v = PixelAt(dib, x, y);
    const unsigned r = GetRValue(color), g = GetGValue(color), b = GetBValue(color);
    switch (dib.GetBitCount()) {
    case 8: {
        const RGBQUAD* table = dib.GetColorTabAddress();
        std::uint32_t index = 0;
        // Counting down lets the lowest of several equal entries win. If no entry matches, index
        // stays 0 and pixels of index 0 count as key.
        for (int i = dib.GetNumColorEntry() - 1; i >= 0; --i)
            if (RGB(table[i].rgbRed, table[i].rgbGreen, table[i].rgbBlue) == color)
                index = static_cast<std::uint32_t>(i);
        return v == index;
    }
    case 16:
        // The shifts drop low bits, and green keeps one more in 5-6-5: a green of 7 becomes 7 >> 2
        // = 1 there but 7 >> 3 = 0 in 5-5-5.
        return v == (dib.GetCompression() == BI_BITFIELDS
                         ? (r >> 3) << 11 | (g >> 2) << 5 | (b >> 3)
                         : (r >> 3) << 10 | (g >> 3) << 5 | (b >> 3));
    default:
        // A colour has red in its lowest byte and a pixel value has it on top, so RGB(1, 2, 3),
        // which is 0x030201, is compared as 0x010203.
        return v == (r << 16 | g << 8 | b);
    }
}

// The reference: the whole image minus one rectangle region per run of key pixels, rows in
// storage order, then complemented within the image for a nonzero invert flag.
HRGN LiteralRegion(const CDib& dib, DWORD color, int invert) {
    const int w = dib.GetWidth(), h = dib.GetHeight();
    HRGN image = CreateRectRgn(0, 0, w, h);
    bool found = false;
    for (int r = 0; r < h; ++r) {
        // Storage starts with the bottom row while regions count from the top: with h = 3, r = 0,
        // 1, 2 gives y = 2, 1, 0.
        const int y = h - 1 - r;
        for (int x = 0; x < w;) {
            if (!IsKeyPixel(dib, x, y, color)) {
                ++x;
                continue;
            }
            int end = x;
            while (end < w && IsKeyPixel(dib, end, y, color))
                ++end;
            HRGN run = CreateRectRgn(x, y, end, y + 1);
            // Each run is cut out of image in place. A row of key, key, other, key loses 0 to 2
            // and 3 to 4, which leaves 2 to 3.
            CombineRgn(image, image, run, RGN_DIFF);
            DeleteObject(run);
            found = true;
            x = end;
        }
    }
    // An image without key pixels is a failure for either flag, even though its visible part would
    // be the whole image.
    if (!found) {
        DeleteObject(image);
        return nullptr;
    }
    if (invert) {
        HRGN whole = CreateRectRgn(0, 0, w, h);
        // Up to here image holds the visible part; taking it away from the whole leaves the key
        // part.
        CombineRgn(image, whole, image, RGN_DIFF);
        DeleteObject(whole);
    }
    return image;
}

class DibRegionTest : public ::testing::Test {
protected:
    void SetUp() override { m_live = veneer::LiveGdiObjectCount(); }
    void TearDown() override { EXPECT_EQ(veneer::LiveGdiObjectCount(), m_live); }

    // The region's rectangles; the region is deleted.
    std::string Build(CDib& dib, DWORD color, int invert, DWORD expect = DIBERR_NONE) {
        HRGN region = nullptr;
        EXPECT_EQ(dib.CreateRegionFromScanLine(&region, color, invert), expect);
        // On success just one object more may be alive, the region handed out, so temporary ones
        // must be gone by now.
        EXPECT_EQ(veneer::LiveGdiObjectCount(), m_live + (region != nullptr));
        const std::string s = Str(veneer::GetRegionRects(region));
        DeleteObject(region);
        return s;
    }

    std::size_t m_live = 0;
};

constexpr DWORD kKey = RGB(0xFF, 0x00, 0xFF);
constexpr std::uint32_t kKey24 = 0xFF00FF, kOther24 = 0x123456;

TEST_F(DibRegionTest, VisibleAndKeyParts) {
    CDibEdit dib = DibFromRows(
        24, {{kKey24, kKey24, kOther24, kKey24}, {kOther24, kOther24, kOther24, kOther24}});
    // In row 0 the key covers x = 0, 1 and 3, which leaves 2 to 3; row 1 has no key and stays
    // whole, 0 to 4.
    EXPECT_EQ(Build(dib, kKey, 0), "(2,0,3,1)(0,1,4,2)");
    EXPECT_EQ(Build(dib, kKey, 1), "(0,0,2,1)(3,0,4,1)");
    EXPECT_EQ(Build(dib, kKey, 7), "(0,0,2,1)(3,0,4,1)"); // any nonzero flag inverts

    // A run reaching the right edge ends at the width.
    CDibEdit last = DibFromRows(24, {{kOther24, kOther24, kKey24}, {kOther24, kOther24, 0}});
    EXPECT_EQ(Build(last, kKey, 1), "(2,0,3,1)");
    EXPECT_EQ(Build(last, kKey, 0), "(0,0,2,1)(0,1,3,2)");
}

TEST_F(DibRegionTest, KeyInPixelFormOfEachDepth) {
    // 8 bits: the key's table index; a colour missing from the table selects index 0.
    CDibEdit indexed = DibFromRows(8, {{0, 5, 5, 0}});
    const RGBQUAD e5 = indexed.GetColorTabAddress()[5];
    EXPECT_EQ(Build(indexed, RGB(e5.rgbRed, e5.rgbGreen, e5.rgbBlue), 1), "(1,0,3,1)");
    const RGBQUAD* table = indexed.GetColorTabAddress();
    DWORD absent = RGB(1, 2, 3);
    for (int i = 0; i < indexed.GetNumColorEntry(); ++i)
        ASSERT_NE(RGB(table[i].rgbRed, table[i].rgbGreen, table[i].rgbBlue), absent);
    EXPECT_EQ(Build(indexed, absent, 1), "(0,0,1,1)(3,0,4,1)");

    // 16 bits: packed per layout; pure green differs between the two, and low bits of the
    // key are dropped by the packing.
    const std::uint32_t green565 = 0x07E0, green555 = 0x03E0;
    CDibEdit rgb565 = DibFromRows(16, {{green565, green555, 0}}, true);
    CDibEdit rgb555 = DibFromRows(16, {{green565, green555, 0}});
    // Full green packs to (255 >> 2) << 5 = 0x07E0 in 5-6-5 and to (255 >> 3) << 5 = 0x03E0 in
    // 5-5-5, so the same pixels match at different places.
    EXPECT_EQ(Build(rgb565, RGB(0, 0xFF, 0), 1), "(0,0,1,1)");
    EXPECT_EQ(Build(rgb555, RGB(0, 0xFF, 0), 1), "(1,0,2,1)");
    // 7 >> 3 is 0, so the key becomes pixel value 0. Green must stay 0 in this 5-6-5 key, as 7 >>
    // 2 would leave 1.
    EXPECT_EQ(Build(rgb565, RGB(0, 0, 7), 1), "(2,0,3,1)");
    EXPECT_EQ(Build(rgb555, RGB(7, 7, 7), 1), "(2,0,3,1)");

    // 24 bits: all three bytes must match.
    CDibEdit direct = DibFromRows(24, {{0xFF00FE, kKey24, 0xFE00FF}});
    EXPECT_EQ(Build(direct, kKey, 1), "(1,0,2,1)");
}

TEST_F(DibRegionTest, FailuresLeaveTheHandle) {
    // The value is only compared, never used as a region; finding it again shows that a failed
    // call did not write to the handle.
    HRGN sentinel = reinterpret_cast<HRGN>(std::uintptr_t{0x1234});
    const auto attempt = [&](CDib& dib, DWORD expect) {
        HRGN region = sentinel;
        EXPECT_EQ(dib.CreateRegionFromScanLine(&region, kKey, 1), expect);
        EXPECT_EQ(region, sentinel);
        EXPECT_EQ(veneer::LiveGdiObjectCount(), m_live);
    };
    CDibEdit noKey = DibFromRows(24, {{kOther24, 0}, {0, kOther24}});
    attempt(noKey, DIBERR_REGIONFAILED);
    HRGN region = sentinel;
    EXPECT_EQ(noKey.CreateRegionFromScanLine(&region, kKey, 0), DIBERR_REGIONFAILED);
    EXPECT_EQ(region, sentinel);
    for (int bits : {1, 4, 32}) {
        SCOPED_TRACE(bits);
        CDibEdit dib = DibFromRows(bits, {{0, 1}, {1, 0}});
        attempt(dib, DIBERR_UNSUPPORTEDDEPTH);
    }
    CDibEdit empty;
    attempt(empty, DIBERR_EMPTY);
    CDibEdit keyed = DibFromRows(24, {{kKey24}});
    // A null handle address fails although the image has a key pixel, and no region may be left
    // behind.
    EXPECT_EQ(keyed.CreateRegionFromScanLine(nullptr, kKey, 1), DIBERR_REGIONFAILED);
    EXPECT_EQ(veneer::LiveGdiObjectCount(), m_live);
}

TEST_F(DibRegionTest, MatchesRunByRunSubtractionOnRandomMasks) {
    // With a fixed seed the generator yields the same images on every run, so a failure can be
    // repeated.
    std::mt19937 rng(12);
    struct Depth {
        int bits;
        bool rgb565;
        std::uint32_t key, other1, other2; // pixel values
        DWORD color;                       // the key as a colour
    };
    const Depth depths[] = {
        {8, false, 9, 0, 200, 0},
        {16, false, 0x7C1F, 0x7C1E, 0x001F, RGB(0xF8, 0, 0xF8)},
        {16, true, 0xF81F, 0x7C1F, 0xF81E, RGB(0xF8, 0, 0xF8)},
        {24, false, kKey24, kOther24, 0xFF00FE, kKey},
    };
    for (const Depth& d : depths) {
        CDibEdit probe = DibFromRows(8, {{9}});
        const RGBQUAD e = probe.GetColorTabAddress()[9];
        // The 8-bit key is index 9, so its colour is read from the fixture table and the 0 in
        // depths goes unused.
        const DWORD color = d.bits == 8 ? RGB(e.rgbRed, e.rgbGreen, e.rgbBlue) : d.color;
        for (int round = 0; round < 60; ++round) {
            const int w = 1 + static_cast<int>(rng() % 37), h = 1 + static_cast<int>(rng() % 19);
            const auto density = static_cast<unsigned>(rng() % 5); // from no key at all to mostly key
            Rows rows(h, std::vector<std::uint32_t>(w));
            // rng() % 4 is 0 to 3, so density 0 gives no key pixel and density 4 nothing else. The
            // other values lie close to the key, such as 0x7C1E beside 0x7C1F.
            for (auto& row : rows)
                for (auto& px : row)
                    px = rng() % 4 < density ? d.key : (rng() & 1 ? d.other1 : d.other2);
            CDibEdit dib = DibFromRows(d.bits, rows, d.rgb565);
            for (int invert : {0, 1}) {
                SCOPED_TRACE(std::to_string(d.bits) + (d.rgb565 ? " 565" : "") + " " +
                             std::to_string(w) + "x" + std::to_string(h) + " invert " +
                             std::to_string(invert));
                HRGN expected = LiteralRegion(dib, color, invert);
                HRGN region = nullptr;
                const DWORD rc = dib.CreateRegionFromScanLine(&region, color, invert);
                // An image made only of key pixels with flag 0 still succeeds, with an empty
                // region; only the lack of any key pixel is a failure.
                EXPECT_EQ(rc, expected ? DIBERR_NONE : DIBERR_REGIONFAILED);
                EXPECT_EQ(region != nullptr, expected != nullptr);
                if (expected && region) {
                    EXPECT_EQ(Str(veneer::GetRegionRects(region)),
                              Str(veneer::GetRegionRects(expected)));
                }
                DeleteObject(expected);
                DeleteObject(region);
                EXPECT_EQ(veneer::LiveGdiObjectCount(), m_live);
            }
            // EXPECT lets the test run on, so this stops after the first bad image and spares the
            // log the rest of 4 x 60.
            if (HasFailure())
                return;
        }
    }
}

} // namespace
