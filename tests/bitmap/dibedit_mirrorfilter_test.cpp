/*
 * Checks mirroring, the 3x3 filter, colour table copying and the scan line fillers. Mirroring is
 * compared with the original by row or by pixel, and the filter with hand-worked grids as well as
 * with a plain recomputation. The filter's weights follow stored rows, so the first three belong
 * to the picture line below. The fillers run on a raw buffer with guard bytes behind it. Failing
 * calls on images that hold pixels are compared with a snapshot.
 */
#include <array>
#include <climits>
#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <random>

#include "tests/bitmap/bitmap_fixtures.h"

using namespace veneer::test;

namespace {

TEST(Mirror, VerticalExchangesWholeStoredRows) {
    std::mt19937 rng(51);
    // Width 500 at 24 bits gives rows longer than the exchange buffer.
    for (auto [bitCount, width] : {std::pair{8, 3}, {16, 3}, {24, 3}, {24, 500}}) {
        // At height 1, and for the middle row at height 3, a row is its own mirror image and must
        // come through unchanged.
        for (int height : {1, 2, 3, 4}) {
            const CDibEdit original = RandomDib(rng, bitCount, width, height);
            CDibEdit dib = original;
            ASSERT_EQ(dib.InvertDibVert(), DIBERR_NONE);
            // Compares complete stored rows, so the padding has to travel with its row.
            for (int row = 0; row < height; ++row)
                EXPECT_EQ(StoredRow(dib, row), StoredRow(original, height - 1 - row));
        }
    }
}

// Reversing the bytes of the line would also reverse the channels and put 0x2C2B2A first; the
// expected 0x2A2B2C shows that pixels move whole.
TEST(Mirror, HorizontalMovesPixelsAsUnitsAndKeepsPadding) {
    CDibEdit line = DibFromRows(24, {{0x0A0B0C, 0x1A1B1C, 0x2A2B2C}});
    ASSERT_EQ(line.InvertDibHorz(), DIBERR_NONE);
    EXPECT_EQ(PixelAt(line, 0, 0), 0x2A2B2Cu);
    EXPECT_EQ(PixelAt(line, 1, 0), 0x1A1B1Cu);
    EXPECT_EQ(PixelAt(line, 2, 0), 0x0A0B0Cu);

    std::mt19937 rng(52);
    for (int bitCount : {8, 16, 24}) {
        // At 24 bits these widths leave 1, 2, 3, 0, 1 and 2 padding bytes, and both odd and even
        // counts occur, with and without a middle pixel.
        for (int width = 1; width <= 6; ++width) {
            const CDibEdit original = RandomDib(rng, bitCount, width, 2);
            CDibEdit dib = original;
            ASSERT_EQ(dib.InvertDibHorz(), DIBERR_NONE);
            for (int y = 0; y < 2; ++y)
                for (int x = 0; x < width; ++x)
                    EXPECT_EQ(PixelAt(dib, x, y), PixelAt(original, width - 1 - x, y));
            const int used = width * bitCount / 8;
            for (int row = 0; row < 2; ++row) {
                const std::vector<BYTE> a = StoredRow(dib, row), b = StoredRow(original, row);
                // Here the padding stays where it was while the pixels in front of it are
                // reversed.
                EXPECT_TRUE(std::equal(a.begin() + used, a.end(), b.begin() + used));
            }
        }
    }
}

TEST(Mirror, Failures) {
    std::mt19937 rng(53);
    CDibEdit empty, argb = RandomDib(rng, 32, 2, 2);
    const Snapshot before = Snap(argb);
    EXPECT_EQ(empty.InvertDibVert(), DIBERR_EMPTY);
    EXPECT_EQ(empty.InvertDibHorz(), DIBERR_EMPTY);
    EXPECT_EQ(argb.InvertDibVert(), DIBERR_UNSUPPORTEDDEPTH);
    EXPECT_EQ(argb.InvertDibHorz(), DIBERR_UNSUPPORTEDDEPTH);
    EXPECT_EQ(Snap(argb), before);
}

using Weights = std::array<int, 9>;

// Runs the filter on a 24-bit grey picture given top row first (one byte value per pixel)
// and returns the blue bytes, top row first.
std::vector<std::vector<int>> FilterGrey(const std::vector<std::vector<std::uint32_t>>& grey,
                                         Weights w, int divisor, int bias) {
    std::vector<std::vector<std::uint32_t>> rows = grey;
    // Spreads the grey value over three channels, so 5 becomes 0x050505. Values must stay below
    // 256, or one channel would carry into the next.
    for (auto& r : rows)
        for (auto& v : r)
            v *= 0x010101;
    CDibEdit dib = DibFromRows(24, rows);
    EXPECT_EQ(dib.FilterDib(w.data(), divisor, bias), DIBERR_NONE);
    std::vector<std::vector<int>> out(grey.size());
    for (size_t y = 0; y < grey.size(); ++y)
        for (size_t x = 0; x < grey[0].size(); ++x) {
            // The whole pixel is read so that red and green can be compared with blue before only
            // blue is returned.
            const std::uint32_t p = PixelAt(dib, static_cast<int>(x), static_cast<int>(y));
            // All three channels got the same rule.
            EXPECT_EQ(p, (p & 0xFF) * 0x010101u);
            out[y].push_back(static_cast<int>(p & 0xFF));
        }
    return out;
}

// The result is the weighted sum divided by the divisor, plus the bias, clamped to 0..255. The
// bias comes after the division: with divisor -2 and bias 10, pixel 5 gives -2 + 10 = 8. In the
// INT_MAX case pixel 4 adds the 2 above and to its right, and the common factor cancels to 6,
// which needs a sum wider than 32 bits.
TEST(FilterDib, WeightsRulesAndBorders) {
    const std::vector<std::vector<std::uint32_t>> pic = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
    using Grid = std::vector<std::vector<int>>;
    struct Case {
        const char* what;
        Weights w;
        int divisor, bias;
        Grid expected;
    };
    const Case cases[] = {
        {"identity", {0, 0, 0, 0, 1, 0, 0, 0, 0}, 1, 0, {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}},
        // w1 is the stored row below: the picture line below; none below the bottom line.
        {"w1 takes the line below",
         {0, 1, 0, 0, 0, 0, 0, 0, 0},
         1,
         0,
         {{4, 5, 6}, {7, 8, 9}, {0, 0, 0}}},
        {"w7 takes the line above",
         {0, 0, 0, 0, 0, 0, 0, 1, 0},
         1,
         0,
         {{0, 0, 0}, {1, 2, 3}, {4, 5, 6}}},
        {"w3 takes the left neighbour",
         {0, 0, 0, 1, 0, 0, 0, 0, 0},
         1,
         0,
         {{0, 1, 2}, {0, 4, 5}, {0, 7, 8}}},
        {"w0 takes below-left",
         {1, 0, 0, 0, 0, 0, 0, 0, 0},
         1,
         0,
         {{0, 4, 5}, {0, 7, 8}, {0, 0, 0}}},
        {"bias saturates",
         {1, 1, 1, 1, 1, 1, 1, 1, 1},
         1,
         255,
         {{255, 255, 255}, {255, 255, 255}, {255, 255, 255}}},
        {"negative results clamp to 0",
         {0, 0, 0, 0, -1, 0, 0, 0, 0},
         1,
         3,
         {{2, 1, 0}, {0, 0, 0}, {0, 0, 0}}},
        // -5 / 2 truncates to -2: toward zero.
        {"division truncates toward zero",
         {0, 0, 0, 0, 1, 0, 0, 0, 0},
         -2,
         10,
         {{10, 9, 9}, {8, 8, 7}, {7, 6, 6}}},
        {"divisor 0 counts as 1",
         {0, 0, 0, 0, 1, 0, 0, 0, 0},
         0,
         0,
         {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}},
        // Own pixel plus the line above's right neighbour, each times INT_MAX.
        {"sums beyond 32 bits",
         {0, 0, 0, 0, INT_MAX, 0, 0, 0, INT_MAX},
         INT_MAX,
         0,
         {{1, 2, 3}, {6, 8, 6}, {12, 14, 9}}},
        {"large negative weights",
         {INT_MIN, INT_MIN, INT_MIN, INT_MIN, INT_MIN, INT_MIN, INT_MIN, INT_MIN, INT_MIN},
         -1,
         0,
         {{255, 255, 255}, {255, 255, 255}, {255, 255, 255}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FilterGrey(pic, c.w, c.divisor, c.bias), c.expected) << c.what;

    // Missing neighbours count as 0: a flat picture darkens towards its border.
    const Grid box =
        FilterGrey({{90, 90, 90}, {90, 90, 90}, {90, 90, 90}}, {1, 1, 1, 1, 1, 1, 1, 1, 1}, 9, 0);
    // A corner has four pixels inside the picture, 4 * 90 / 9 = 40; an edge has six, giving 60;
    // the centre has all nine and keeps 90.
    EXPECT_EQ(box, (Grid{{40, 60, 40}, {60, 90, 60}, {40, 60, 40}}));
}

// Recomputes the filter from the unfiltered copy. A filter that read pixels it had already
// replaced would differ from this sum.
TEST(FilterDib, ReadsOnlyTheOldPixelsAndZeroesPadding) {
    std::mt19937 rng(54);
    const CDibEdit original = RandomDib(rng, 24, 5, 4);
    CDibEdit dib = original;
    // The weights add up to 16, the divisor used, so the result cannot exceed 255 and the check
    // below needs no clamping.
    Weights w{1, 2, 1, 2, 4, 2, 1, 2, 1};
    ASSERT_EQ(dib.FilterDib(w.data(), 16, 0), DIBERR_NONE);
    const size_t stride = static_cast<size_t>(dib.GetStride());
    const BYTE* src = original.GetBmpBitsAddress();
    for (int row = 0; row < 4; ++row) {
        const std::vector<BYTE> got = StoredRow(dib, row);
        for (int x = 0; x < 5; ++x)
            for (int c = 0; c < 3; ++c) {
                int sum = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        // Here r counts stored rows, so dy = -1 is the line below in the picture.
                        // Neighbours outside the image are skipped, which equals counting them as
                        // 0.
                        const int r = row + dy, col = x + dx;
                        if (r >= 0 && r < 4 && col >= 0 && col < 5)
                            sum += w[static_cast<size_t>((dy + 1) * 3 + dx + 1)] *
                                   src[static_cast<size_t>(r) * stride + col * 3 + c];
                    }
                EXPECT_EQ(got[static_cast<size_t>(x * 3 + c)], sum / 16);
            }
        // Five pixels fill bytes 0 to 14 of a 16-byte row, so byte 15 is the only padding.
        EXPECT_EQ(got[15], 0);
    }
}

TEST(FilterDib, Failures) {
    std::mt19937 rng(55);
    Weights w{0, 0, 0, 0, 1, 0, 0, 0, 0};
    CDibEdit empty, argb = RandomDib(rng, 32, 2, 2), idx8 = RandomDib(rng, 8, 2, 2);
    EXPECT_EQ(empty.FilterDib(w.data(), 1, 0), DIBERR_EMPTY);
    // An 8-bit image is refused as well, since its bytes are table indices and a weighted sum of
    // them is not a colour.
    for (CDibEdit* dib : {&argb, &idx8}) {
        const Snapshot before = Snap(*dib);
        EXPECT_EQ(dib->FilterDib(w.data(), 1, 0), DIBERR_UNSUPPORTEDDEPTH);
        EXPECT_EQ(Snap(*dib), before);
    }
}

CDibEdit WithTable(int bitCount, std::vector<RGBQUAD> table) {
    BmpLayout layout;
    layout.width = 2;
    layout.height = 2;
    layout.bitCount = bitCount;
    // The count must be read before the next line moves the vector away.
    layout.clrUsed = static_cast<DWORD>(table.size());
    layout.table = std::move(table);
    return DibFromLayout(layout);
}

// Copying needs equal entry counts and does not trim or extend: 16 against 256 is refused in both
// directions. A 24-bit source has no table to give, and an empty image on either side is an error.
TEST(CopyColorTable, CopiesEntriesOnlyWhenCountsMatch) {
    std::vector<RGBQUAD> red(256, RGBQUAD{0, 0, 255, 0}), blue(256, RGBQUAD{255, 0, 0, 0});
    CDibEdit target = WithTable(8, red), source = WithTable(8, blue);
    const std::vector<BYTE> pixels = Bits(target);
    ASSERT_EQ(target.CopyColorTable(source), DIBERR_NONE);
    EXPECT_EQ(0, std::memcmp(target.GetColorTabAddress(), source.GetColorTabAddress(), 1024));
    // The pixel indices stay as they were and simply refer to the new colours.
    EXPECT_EQ(Bits(target), pixels);
    // Copying a table onto itself is accepted as a success.
    EXPECT_EQ(target.CopyColorTable(target), DIBERR_NONE);

    std::mt19937 rng(56);
    CDibEdit rgb24 = RandomDib(rng, 24, 2, 2), small = WithTable(4, std::vector<RGBQUAD>(16));
    CDibEdit empty;
    struct Case {
        CDibEdit* self;
        CDibEdit* source;
        DWORD expected;
    };
    const Case cases[] = {
        {&target, &rgb24, DIBERR_NOCOLORTABLE},   {&small, &source, DIBERR_COLORTABLESIZE},
        {&source, &small, DIBERR_COLORTABLESIZE}, {&target, &empty, DIBERR_EMPTY},
        {&empty, &source, DIBERR_EMPTY},
    };
    for (const Case& c : cases) {
        const Snapshot before = Snap(*c.self);
        EXPECT_EQ(c.self->CopyColorTable(*c.source), c.expected);
        EXPECT_EQ(Snap(*c.self), before);
    }
}

// The fillers take a byte count and a padding count. A byte count that ends inside a pixel is
// rounded up: 3 bytes at 16 bits write two pixels, 4 bytes, and then the padding. A caller's
// buffer must have room for that rounding.
TEST(LineFills, WritePixelsThenPaddingAndNothingBeyond) {
    struct Case {
        const char* what;
        void (*fill)(BYTE*);
        std::vector<BYTE> expected;
    };
    // Pixels are stored low byte first, so 0xF81F appears as 0x1F, 0xF8, and a 24-bit pixel as
    // blue, green, red.
    const Case cases[] = {
        {"index",
         [](BYTE* l) { EditAccess::FillIndexScanLine(l, 5, 3, 7); },
         {7, 7, 7, 7, 7, 0, 0, 0}},
        {"5-6-5",
         [](BYTE* l) { EditAccess::FillRGB16ScanLine(l, 4, 2, 0x00FF00FF, DIBFMT_RGB565); },
         {0x1F, 0xF8, 0x1F, 0xF8, 0, 0}},
        // Any other code is 5-5-5; an odd count still writes whole pixels.
        {"5-5-5, odd count",
         [](BYTE* l) { EditAccess::FillRGB16ScanLine(l, 3, 1, 0x00FF00FF, 0); },
         {0x1F, 0x7C, 0x1F, 0x7C, 0}},
        {"24-bit",
         [](BYTE* l) { EditAccess::FillRGBScanLine(l, 6, 2, 0x00332211); },
         {0x33, 0x22, 0x11, 0x33, 0x22, 0x11, 0, 0}},
        {"24-bit, short count",
         [](BYTE* l) { EditAccess::FillRGBScanLine(l, 4, 1, 0x00332211); },
         {0x33, 0x22, 0x11, 0x33, 0x22, 0x11, 0}},
    };
    for (const Case& c : cases) {
        // Four guard bytes follow the expected output; prefilling with 0xEE also shows that the
        // zero padding was really written.
        std::vector<BYTE> line(c.expected.size() + 4, 0xEE);
        c.fill(line.data());
        std::vector<BYTE> expected = c.expected;
        expected.insert(expected.end(), 4, 0xEE);
        EXPECT_EQ(line, expected) << c.what;
    }
}

} // namespace
