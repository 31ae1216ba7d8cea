/*
 * Checks two in-place edits: MaskImage50, which paints a checkerboard over the picture, and
 * FadeDib, which adds one number to the colour bytes. The mask tests compute the pattern from
 * picture coordinates and compare painted and untouched pixels with a copy of the original. The
 * fade tests use one pixel and look at its raw bytes, since padding must survive there although
 * masking clears it.
 */
#include <climits>
#include <cstdint>
#include <gtest/gtest.h>
#include <random>

#include "tests/bitmap/bitmap_fixtures.h"

using namespace veneer::test;

namespace {

// Picture coordinates of the painted pixels for phase 0 / nonzero, from the top-left corner.
bool Painted(int x, int y, int phase) {
    // With phase 0 the pixels whose x + y is even are painted, so (0, 0) and (1, 1) are and (1, 0)
    // is not; any other phase swaps the two sets.
    return ((x + y) % 2 == 0) == (phase == 0);
}

TEST(MaskImage50, CheckerboardAnchoredAtTheTopLeftOnEveryDepth) {
    struct Case {
        int bitCount;
        DWORD compression;
        DWORD color;            // 0x00BBGGRR
        std::uint32_t expected; // in PixelAt's encoding
    };
    // The colour is given with blue in the high byte, so 0x00332211 reads back as 0x112233. Full
    // red and blue pack to 0xF81F in 5-6-5 but to 0x7C1F in 5-5-5, which tells the two layouts
    // apart.
    const Case cases[] = {
        {8, BI_RGB, 0x00914123, 5}, // entry 5 of the fixture table: blue 145, green 65, red 35
        {8, BI_RGB, 0x00123456, 0}, // absent from the table: index 0
        {16, BI_BITFIELDS, 0x00FF00FF, 0xF81F},
        {16, BI_RGB, 0x00FF00FF, 0x7C1F},
        {24, BI_RGB, 0x00332211, 0x112233},
    };
    std::mt19937 rng(1);
    for (const Case& c : cases) {
        // Two heights of different parity prove that the pattern hangs from the top line and not
        // from the first stored row.
        for (int height : {2, 3}) {
            for (int phase : {0, 1, -7}) {
                const CDibEdit original =
                    RandomDib(rng, c.bitCount, 3, height, {.compression = c.compression});
                CDibEdit dib = original;
                ASSERT_EQ(dib.MaskImage50(c.color, phase), DIBERR_NONE);
                for (int y = 0; y < height; ++y)
                    for (int x = 0; x < 3; ++x)
                        EXPECT_EQ(PixelAt(dib, x, y),
                                  Painted(x, y, phase) ? c.expected : PixelAt(original, x, y))
                            << c.bitCount << " bits, " << x << "," << y << " phase " << phase;
                // Padding bytes become zero.
                const int used = 3 * c.bitCount / 8;
                for (int row = 0; row < height; ++row)
                    for (int i = used; i < dib.GetStride(); ++i)
                        EXPECT_EQ(StoredRow(dib, row)[i], 0);
                EXPECT_EQ(Snap(dib).info, Snap(original).info);
            }
        }
    }
}

TEST(MaskImage50, SixteenBitLayoutFollowsCompressionThree) {
    // The 5-6-5 form is taken for compression 3 only.
    CDibEdit dib = DibFromRows(16, {{0}}, true);
    // Changes only the header field and leaves the pixels alone, so the field alone decides which
    // layout is painted.
    dib.GetBmpInfoAddress()->bmiHeader.biCompression = 1;
    ASSERT_EQ(dib.MaskImage50(0x00FF00FF, 0), DIBERR_NONE);
    EXPECT_EQ(PixelAt(dib, 0, 0), 0x7C1Fu);
}

TEST(MaskImage50, FailuresLeaveTheImage) {
    std::mt19937 rng(2);
    CDibEdit empty;
    EXPECT_EQ(empty.MaskImage50(0, 0), DIBERR_EMPTY);
    CDibEdit argb = RandomDib(rng, 32, 2, 2);
    const Snapshot before = Snap(argb);
    EXPECT_EQ(argb.MaskImage50(0, 0), DIBERR_UNSUPPORTEDDEPTH);
    EXPECT_EQ(Snap(argb), before);
    // These calls reach the per-depth functions directly, which name the depth they need; on an
    // empty image emptiness is reported instead.
    EditAccess rgb24(RandomDib(rng, 24, 2, 2)), idx8(RandomDib(rng, 8, 2, 2)), none;
    EXPECT_EQ(rgb24.Mask8BitImage50(0, 0), DIBERR_NOT8BIT);
    EXPECT_EQ(rgb24.Mask16BitImage50(0, 0), DIBERR_NOT16BIT);
    EXPECT_EQ(idx8.Mask24BitImage50(0, 0), DIBERR_NOT24BIT);
    EXPECT_EQ(none.Mask24BitImage50(0, 0), DIBERR_EMPTY);
}

TEST(FadeDib, AddsAndSaturatesColourBytesOnly) {
    struct Case {
        int delta;
        BYTE in, out;
    };
    // Sums are clamped to 0..255: 250 + 40 gives 255 and 5 - 10 gives 0. The INT_MAX row matters
    // because adding 1 to it in plain int arithmetic would overflow.
    const Case cases[] = {
        {-300, 200, 0}, {40, 250, 255}, {40, 10, 50},      {0, 123, 123},     {-10, 5, 0},
        {255, 0, 255},  {-255, 255, 0}, {INT_MAX, 1, 255}, {INT_MIN, 254, 0},
    };
    for (const Case& c : cases) {
        // 1 pixel (3 bytes) and one padding byte that must survive.
        CDibEdit dib = DibFromBits(24, 1, 1, {c.in, c.in, c.in, 0x5A});
        ASSERT_EQ(dib.FadeDib(c.delta), DIBERR_NONE);
        EXPECT_EQ(Bits(dib), (std::vector<BYTE>{c.out, c.out, c.out, 0x5A}))
            << c.delta << " on " << int(c.in);
    }
}

TEST(FadeDib, FailuresLeaveTheImage) {
    std::mt19937 rng(4);
    CDibEdit empty;
    EXPECT_EQ(empty.FadeDib(10), DIBERR_EMPTY);
    CDibEdit rgb16 = RandomDib(rng, 16, 2, 2);
    // Any partial fade before the refusal would show up as a difference from this snapshot.
    const Snapshot before = Snap(rgb16);
    EXPECT_EQ(rgb16.FadeDib(10), DIBERR_UNSUPPORTEDDEPTH);
    EXPECT_EQ(Snap(rgb16), before);
    EditAccess access(RandomDib(rng, 8, 2, 2));
    EXPECT_EQ(access.Fade24BitDib(1), DIBERR_NOT24BIT);
}

} // namespace
