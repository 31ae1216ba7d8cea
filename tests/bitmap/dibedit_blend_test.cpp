/*
 * Checks the CDibEdit blends that mix images by an alpha: a constant alpha over this image, a
 * constant alpha mixing two images A and B into this one, and the per-pixel alpha of a 32-bit
 * source. Small tables pin exact roundings, while random images cover padding bytes, aliasing and
 * unchanged contents after a refusal. Where both code paths matter, a SimdSwitch is set for one
 * loop pass, so it must be built before the blend is called. The last test calls the
 * depth-specific workers directly through EditAccess, to show that they check their own arguments.
 */
#include <climits>
#include <cstdint>
#include <gtest/gtest.h>
#include <random>

#include "tests/bitmap/bitmap_fixtures.h"

using namespace veneer::test;

namespace {

// A 1 x 1 24-bit image whose three channels all hold v.
CDibEdit Grey24(BYTE v) {
    // Multiplying a byte by 0x010101 repeats it in all three channels: 0x80 becomes 0x808080. No
    // channel can carry into the next, since v is at most 255.
    return DibFromRows(24, {{v * 0x010101u}});
}

// The alpha weighs this image, not the source: the result is s + (d - s) * alpha / 256. For d 200,
// s 100, alpha 64 that is 100 + 6400 / 256 = 125. Because the divisor is 256, alpha 255 falls just
// short of this image: 255 over 0 gives 254.
TEST(AlphaBlendConstant, TwentyFourBitRuleTruncatesTowardZero) {
    struct Case {
        BYTE d, s, alpha, expected;
    };
    const Case cases[] = {
        {0, 255, 128, 128},  {255, 0, 128, 127},  {255, 0, 255, 254}, {10, 20, 0, 20},
        {200, 100, 64, 125}, {100, 200, 64, 175}, {0, 1, 128, 1}, // -128 / 256 truncates to 0, not
                                                                  // to -1
    };
    for (const Case& c : cases) {
        CDibEdit self = Grey24(c.d), source = Grey24(c.s);
        ASSERT_EQ(self.AlphaBlend(source, c.alpha), DIBERR_NONE);
        EXPECT_EQ(PixelAt(self, 0, 0), c.expected * 0x010101u)
            << int(c.d) << " over " << int(c.s) << " alpha " << int(c.alpha);
    }
}

// The widths give rows with 1, 2, 3 and again 1 padding bytes, so every non-zero padding length
// occurs. Comparing whole blocks shows that at alpha 0 the padding comes from the source too,
// unlike in the 16-bit blend below.
TEST(AlphaBlendConstant, AlphaZeroCopiesTheSourceBlockPaddingIncluded) {
    std::mt19937 rng(7);
    for (int width : {1, 2, 3, 5}) {
        CDibEdit self = RandomDib(rng, 24, width, 3), source = RandomDib(rng, 24, width, 3);
        ASSERT_EQ(self.AlphaBlend(source, 0), DIBERR_NONE);
        EXPECT_EQ(Bits(self), Bits(source)) << width;
    }
}

TEST(AlphaBlendConstant, SixteenBitBlendsWidenedChannelsAndKeepsPadding) {
    struct Case {
        bool rgb565;
        WORD d, s;
        BYTE alpha;
        WORD expected;
    };
    const Case cases[] = {
        // Widened white is 0xF8/0xFC/0xF8; half of it packs to 15/31/15 (5-6-5) or 15/15/15.
        {true, 0xFFFF, 0x0000, 128, 0x7BEF},
        {false, 0x7FFF, 0x0000, 128, 0x3DEF},
        {true, 0x1234, 0xABCD, 0, 0xABCD},
        // Bit 15 of a 5-5-5 pixel is not a channel: repacking drops it.
        {false, 0xFFFF, 0xFFFF, 200, 0x7FFF},
    };
    for (const Case& c : cases) {
        // A 16-bit image with BI_RGB is 5-5-5 by definition; 5-6-5 has to be declared through
        // BI_BITFIELDS.
        const DWORD compression = c.rgb565 ? BI_BITFIELDS : BI_RGB;
        // One pixel, then two padding bytes that must survive.
        CDibEdit self = DibFromBits(16, 1, 1, {BYTE(c.d), BYTE(c.d >> 8), 0xAA, 0xBB}, compression);
        // The source's padding is zero and differs from this image's 0xAA, 0xBB, so a blend that
        // ran over the whole row would show in the comparison.
        CDibEdit source = DibFromBits(16, 1, 1, {BYTE(c.s), BYTE(c.s >> 8), 0, 0}, compression);
        ASSERT_EQ(self.AlphaBlend(source, c.alpha), DIBERR_NONE);
        EXPECT_EQ(Bits(self),
                  (std::vector<BYTE>{BYTE(c.expected), BYTE(c.expected >> 8), 0xAA, 0xBB}))
            << std::hex << c.d << " over " << c.s;
    }
}

// Here alpha weighs A: the result is b + (a - b) * alpha / 256. The paths part only when a < b and
// the division leaves a remainder. With a 0, b 255, alpha 255 the quotient is about -254.004:
// truncation gives 255 - 254 = 1, rounding down gives 255 - 255 = 0.
TEST(AlphaBlendDirect, TwentyFourBitPathsDifferOnlyByTheirStatedRounding) {
    struct Case {
        BYTE a, b, alpha, plain, simd;
    };
    const Case cases[] = {
        {0, 1, 128, 1, 0}, // (a - b) * alpha = -128: truncated 0, rounded down -1
        {255, 0, 128, 127, 127}, {255, 0, 255, 254, 254}, {0, 255, 0, 255, 255},
        {0, 255, 255, 1, 0},     {10, 10, 77, 10, 10},    {0, 255, 128, 128, 127},
    };
    for (const Case& c : cases) {
        for (int simd : {0, 1}) {
            SimdSwitch path(simd);
            // The starting value 99 is none of the expected results, so a blend that did nothing
            // cannot pass.
            CDibEdit a = Grey24(c.a), b = Grey24(c.b), self = Grey24(99);
            ASSERT_EQ(self.AlphaBlendDirect(a, b, c.alpha), DIBERR_NONE);
            EXPECT_EQ(PixelAt(self, 0, 0), (simd ? c.simd : c.plain) * 0x010101u)
                << int(c.a) << "/" << int(c.b) << " alpha " << int(c.alpha) << " simd " << simd;
        }
    }
}

// Unlike the 24-bit blend, this one divides by 255, so alpha 255 yields A exactly and alpha 0
// yields B exactly. Both ends are compared pixel by pixel, after masking the bit that 5-5-5 cannot
// keep.
TEST(AlphaBlendDirect, SixteenBitEndsGiveEitherImageAndOwnPixelsAreNotRead) {
    std::mt19937 rng(11);
    for (bool rgb565 : {false, true}) {
        const DWORD compression = rgb565 ? BI_BITFIELDS : BI_RGB;
        CDibEdit a = RandomDib(rng, 16, 3, 2, {.compression = compression});
        CDibEdit b = RandomDib(rng, 16, 3, 2, {.compression = compression});
        // 5-5-5 pixels lose bit 15 when repacked.
        const WORD keep = rgb565 ? 0xFFFF : 0x7FFF;
        for (auto [alpha, from] : {std::pair<BYTE, const CDibEdit*>{255, &a}, {0, &b}}) {
            CDibEdit self = RandomDib(rng, 16, 3, 2, {.compression = compression});
            // Taken before the blend, because the padding check below needs this image's own old
            // bytes: they match neither A nor B by design of the random fill.
            const std::vector<BYTE> before = Bits(self);
            ASSERT_EQ(self.AlphaBlendDirect(a, b, alpha), DIBERR_NONE);
            for (int y = 0; y < 2; ++y)
                for (int x = 0; x < 3; ++x)
                    EXPECT_EQ(PixelAt(self, x, y), PixelAt(*from, x, y) & keep);
            // Padding (the last two bytes of each 8-byte row) is left alone.
            const std::vector<BYTE> after = Bits(self);
            for (int row = 0; row < 2; ++row)
                for (int i = 6; i < 8; ++i)
                    EXPECT_EQ(after[row * 8 + i], before[row * 8 + i]);
        }
        // alpha 128: 0xF8 and 0 mix to 0xF8 * 128 / 255 = 124 per widened channel.
        CDibEdit white = DibFromRows(16, {{rgb565 ? 0xFFFFu : 0x7FFFu}}, rgb565);
        CDibEdit black = DibFromRows(16, {{0u}}, rgb565);
        CDibEdit self = DibFromRows(16, {{0u}}, rgb565);
        ASSERT_EQ(self.AlphaBlendDirect(white, black, 128), DIBERR_NONE);
        // Green: 0xFC * 128 / 255 = 126 in 5-6-5, 0xF8 gives 124 in 5-5-5.
        EXPECT_EQ(PixelAt(self, 0, 0), rgb565 ? 0x7BEFu : 0x3DEFu);
    }
}

// The expected bits come from a blend into a third image, so no input is overwritten there. The
// aliased calls must then give the same bytes, which requires each input byte to be read before
// its place is written. Rows of 7 pixels take 21 bytes and 3 of padding, and the padding is
// compared as well.
TEST(AlphaBlendDirect, EitherInputMayBeThisImage) {
    std::mt19937 rng(5);
    for (int simd : {0, 1}) {
        SimdSwitch path(simd);
        CDibEdit a = RandomDib(rng, 24, 7, 3), b = RandomDib(rng, 24, 7, 3);
        CDibEdit expected = RandomDib(rng, 24, 7, 3);
        ASSERT_EQ(expected.AlphaBlendDirect(a, b, 77), DIBERR_NONE);
        CDibEdit asA = a, asB = b;
        ASSERT_EQ(asA.AlphaBlendDirect(asA, b, 77), DIBERR_NONE);
        ASSERT_EQ(asB.AlphaBlendDirect(a, asB, 77), DIBERR_NONE);
        EXPECT_EQ(Bits(asA), Bits(expected));
        EXPECT_EQ(Bits(asB), Bits(expected));
    }
}

// The alpha weighs the source here, the reverse of the constant form. The figures agree with d +
// (s - d) * alpha / 255: white at alpha 0x80 over black gives 128, black at 0x80 over white gives
// 255 - 128 = 127.
TEST(AlphaBlendPerPixel, WholeImageUsesTheFourthByte) {
    // 0xAARRGGBB source pixels over a 24-bit line.
    CDibEdit self = DibFromRows(24, {{0x000000, 0xFFFFFF, 0x102030, 0x405060}});
    CDibEdit source = DibFromRows(32, {{0x80FFFFFF, 0x80000000, 0xFFA0B0C0, 0x00A0B0C0}});
    ASSERT_EQ(self.AlphaBlend(source), DIBERR_NONE);
    EXPECT_EQ(PixelAt(self, 0, 0), 0x808080u);
    EXPECT_EQ(PixelAt(self, 1, 0), 0x7F7F7Fu);
    EXPECT_EQ(PixelAt(self, 2, 0), 0xA0B0C0u); // alpha 255: the source
    EXPECT_EQ(PixelAt(self, 3, 0), 0x405060u); // alpha 0: unchanged
}

// Each source pixel is opaque and has its own value, so it arrives unblended and shows where it
// came from. Were the rows flipped, 3 and 4 would stand above 1 and 2.
TEST(AlphaBlendPerPixel, RectangleFormKeepsOrientationAndTheCallersRectangles) {
    CDibEdit self = DibFromRows(24, {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}});
    CDibEdit source = DibFromRows(32, {{0xFF000001, 0xFF000002}, {0xFF000003, 0xFF000004}});
    CRect dest(1, 1, 3, 3), from(0, 0, 2, 2);
    ASSERT_EQ(self.AlphaBlend(source, dest, from), DIBERR_NONE);
    EXPECT_EQ(dest, CRect(1, 1, 3, 3));
    EXPECT_EQ(from, CRect(0, 0, 2, 2));
    const std::uint32_t expected[3][3] = {{0, 0, 0}, {0, 1, 2}, {0, 3, 4}};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(PixelAt(self, x, y), expected[y][x]) << x << "," << y;
}

TEST(AlphaBlendFailures, LeaveTheImageUnchanged) {
    std::mt19937 rng(3);
    CDibEdit empty;
    CDibEdit rgb24 = RandomDib(rng, 24, 4, 2), other24 = RandomDib(rng, 24, 4, 2);
    CDibEdit wide24 = RandomDib(rng, 24, 5, 2), tall24 = RandomDib(rng, 24, 4, 3);
    CDibEdit rgb555 = RandomDib(rng, 16, 4, 2),
             rgb565 = RandomDib(rng, 16, 4, 2, {.compression = BI_BITFIELDS});
    CDibEdit idx8 = RandomDib(rng, 8, 4, 2), idx8b = RandomDib(rng, 8, 4, 2);
    CDibEdit argb = RandomDib(rng, 32, 4, 2), argbWide = RandomDib(rng, 32, 5, 2);
    CDibEdit argbFields = RandomDib(rng, 32, 4, 2, {.compression = BI_BITFIELDS});
    CDibEdit all32 = RandomDib(rng, 32, 4, 2), all32b = RandomDib(rng, 32, 4, 2);

    // One row of the table: run is called on self with p as first input and q as second. Only the
    // two-image form uses q; it stays null for the others.
    struct Case {
        const char* what;
        CDibEdit* self;
        DWORD expected;
        DWORD (*run)(CDibEdit& self, CDibEdit* p, CDibEdit* q);
        CDibEdit* p;
        CDibEdit* q = nullptr;
    };
    // Lambdas without captures convert to the plain function pointer in Case, which lets a single
    // table drive three different overloads.
    auto blend = [](CDibEdit& s, CDibEdit* p, CDibEdit*) { return s.AlphaBlend(*p, 100); };
    auto direct = [](CDibEdit& s, CDibEdit* p, CDibEdit* q) {
        return s.AlphaBlendDirect(*p, *q, 100);
    };
    auto perPixel = [](CDibEdit& s, CDibEdit* p, CDibEdit*) { return s.AlphaBlend(*p); };
    const Case cases[] = {
        {"blend: empty this", &empty, DIBERR_EMPTY, blend, &rgb24},
        {"blend: empty source", &rgb24, DIBERR_EMPTY, blend, &empty},
        {"blend: depths differ", &rgb24, DIBERR_UNSUPPORTEDDEPTH, blend, &rgb555},
        {"blend: 8 bits", &idx8, DIBERR_UNSUPPORTEDDEPTH, blend, &idx8b},
        {"blend: layouts differ", &rgb555, DIBERR_MISMATCH, blend, &rgb565},
        {"blend: widths differ", &rgb24, DIBERR_MISMATCH, blend, &wide24},
        {"blend: heights differ", &rgb24, DIBERR_MISMATCH, blend, &tall24},
        {"direct: empty A", &rgb24, DIBERR_EMPTY, direct, &empty, &other24},
        {"direct: empty B", &rgb24, DIBERR_EMPTY, direct, &other24, &empty},
        {"direct: empty this", &empty, DIBERR_EMPTY, direct, &rgb24, &other24},
        {"direct: depth of B", &rgb24, DIBERR_UNSUPPORTEDDEPTH, direct, &other24, &rgb555},
        {"direct: 32 bits", &all32, DIBERR_UNSUPPORTEDDEPTH, direct, &all32b, &all32b},
        {"direct: layouts differ", &rgb555, DIBERR_MISMATCH, direct, &rgb565, &rgb555},
        {"direct: A wider", &rgb24, DIBERR_MISMATCH, direct, &wide24, &other24},
        {"direct: B taller", &rgb24, DIBERR_MISMATCH, direct, &other24, &tall24},
        {"direct: this smaller", &rgb24, DIBERR_MISMATCH, direct, &wide24, &wide24},
        {"per-pixel: empty source", &rgb24, DIBERR_EMPTY, perPixel, &empty},
        {"per-pixel: 24-bit source", &rgb24, DIBERR_UNSUPPORTEDDEPTH, perPixel, &other24},
        {"per-pixel: 16-bit this", &rgb555, DIBERR_UNSUPPORTEDDEPTH, perPixel, &argb},
        {"per-pixel: compression differs", &rgb24, DIBERR_MISMATCH, perPixel, &argbFields},
        {"per-pixel: sizes differ", &rgb24, DIBERR_MISMATCH, perPixel, &argbWide},
    };
    for (const Case& c : cases) {
        // Both switch settings must give the same refusal, so that neither path skips a check. The
        // images are shared between rows, and the snapshots also keep one row from spoiling the
        // next.
        for (int simd : {0, 1}) {
            SimdSwitch path(simd);
            const Snapshot before = Snap(*c.self);
            EXPECT_EQ(c.run(*c.self, c.p, c.q), c.expected) << c.what;
            EXPECT_EQ(Snap(*c.self), before) << c.what;
        }
    }
}

// Sizes must agree and both rectangles must lie inside their images; nothing is clipped. Equal
// sizes alone are not enough: the inverted pair has width -2 on both sides. In the last pair the
// width, INT_MAX - INT_MIN, does not fit in an int, so a check must not rely on that difference.
TEST(AlphaBlendFailures, RectangleFormRefusesAreasThatDoNotFit) {
    std::mt19937 rng(9);
    CDibEdit self = RandomDib(rng, 24, 4, 3);
    CDibEdit source = RandomDib(rng, 32, 3, 2);
    const std::pair<CRect, CRect> bad[] = {
        {CRect(0, 0, 2, 2), CRect(0, 0, 3, 2)},  // widths differ
        {CRect(0, 0, 2, 2), CRect(0, 0, 2, 1)},  // heights differ
        {CRect(3, 0, 5, 2), CRect(0, 0, 2, 2)},  // past this image's right edge
        {CRect(0, 2, 2, 4), CRect(0, 0, 2, 2)},  // past its bottom
        {CRect(-1, 0, 1, 2), CRect(0, 0, 2, 2)}, // left of it
        {CRect(0, 0, 2, 2), CRect(2, 0, 4, 2)},  // past the source
        {CRect(0, 0, 2, 2), CRect(0, -1, 2, 1)}, // above the source
        {CRect(2, 2, 0, 0), CRect(2, 2, 0, 0)},  // inverted, equal sizes
        {CRect(INT_MIN, 0, INT_MAX, 1), CRect(INT_MIN, 0, INT_MAX, 1)},
    };
    for (auto [dest, from] : bad) {
        const Snapshot before = Snap(self);
        // The rectangles are passed as named copies, so that the table's values remain for
        // comparing what the call left in them.
        CRect d = dest, f = from;
        EXPECT_EQ(self.AlphaBlend(source, d, f), DIBERR_RECTOUTOFRANGE)
            << dest.left << "," << dest.top << "," << dest.right << "," << dest.bottom;
        EXPECT_EQ(Snap(self), before);
        EXPECT_EQ(d, dest);
    }
    // An empty area that fits changes nothing and succeeds.
    CRect d(1, 1, 1, 1), f(0, 0, 0, 0);
    const Snapshot before = Snap(self);
    EXPECT_EQ(self.AlphaBlend(source, d, f), DIBERR_NONE);
    EXPECT_EQ(Snap(self), before);
    // The same empty area on a 16-bit image is still refused: the depth check comes before the
    // success for nothing to do.
    CDibEdit rgb555 = RandomDib(rng, 16, 4, 3);
    EXPECT_EQ(rgb555.AlphaBlend(source, d, f), DIBERR_UNSUPPORTEDDEPTH);
}

// Called without the public methods in front, each worker must refuse by itself. A wrong depth is
// reported even if only one side has it: in the fifth call this image and A are 24-bit and B alone
// is 16-bit.
TEST(AlphaBlendWorkers, RefuseWrongDepthsAndSizes) {
    std::mt19937 rng(13);
    EditAccess rgb24(RandomDib(rng, 24, 2, 2)), rgb555(RandomDib(rng, 16, 2, 2));
    CDibEdit small24 = RandomDib(rng, 24, 1, 2), argb = RandomDib(rng, 32, 2, 2);
    EXPECT_EQ(rgb24.AlphaBlend16(rgb555, 1), DIBERR_NOT16BIT);
    EXPECT_EQ(rgb555.AlphaBlend24(rgb24, 1), DIBERR_NOT24BIT);
    EXPECT_EQ(rgb24.AlphaBlend24(small24, 1), DIBERR_MISMATCH);
    EXPECT_EQ(rgb24.AlphaBlendDirect24(rgb24, small24, 1), DIBERR_MISMATCH);
    EXPECT_EQ(rgb24.AlphaBlendDirect24MMX(rgb24, rgb555, 1), DIBERR_NOT24BIT);
    EXPECT_EQ(rgb555.AlphaBlendDirect16(rgb555, rgb24, 1), DIBERR_NOT16BIT);
    EXPECT_EQ(rgb555.AlphaBlend32(argb), DIBERR_UNSUPPORTEDDEPTH);
    EXPECT_EQ(rgb24.AlphaBlend32(argb), DIBERR_NONE);
}

} // namespace
