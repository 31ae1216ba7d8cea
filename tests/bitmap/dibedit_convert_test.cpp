/*
 * Checks the depth conversions of CDibEdit, its 24-bit dithering and its SIMD switch. The
 * conversion tests build a small image, convert it in place, and then compare the pixels, the
 * header, the row padding and the returned code. Refused calls are compared with a snapshot taken
 * just before them. The dither test replays the C library's random sequence to predict the output
 * bytes, so it depends on the clock and on the order of the draws.
 */
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <gtest/gtest.h>

#include "tests/bitmap/bitmap_fixtures.h"

using namespace veneer::test;

namespace {

// Each TEST_P body below runs once with parameter 0 and once with 1, so its expectations must hold
// for both values.
class ConvertTest : public BothPaths {};

INSTANTIATE_TEST_SUITE_P(Paths, ConvertTest, ::testing::Values(0, 1), PathName);

struct PixelCase {
    const char* name;
    int bitCount;
    bool rgb565;
    // Source pixel in the encoding of its own depth: a table index at 8 bits, a packed word at 16,
    // and 0xRRGGBB at 24.
    std::uint32_t pixel;
    int target; // 24, or 16 with `format`
    // Passed on only when target is 16; the rows with target 24 hold a 0 that is never used.
    DWORD format;
    std::uint32_t want;
};

// Narrowing drops low bits without rounding: 0x80C040 gives red 0x80 >> 3 = 16, green 0xC0 >> 2 =
// 48 and blue 0x40 >> 3 = 8, packed as 0x8608. Widening shifts left and leaves the low bits zero,
// so 5-6-5 white becomes 0xF8FCF8 and not 0xFFFFFF. From 5-5-5 to 5-6-5 green 31 becomes 62, which
// turns 0x7FFF into 0xFFDF.
TEST_P(ConvertTest, PerPixelRules) {
    // clang-format off
    const PixelCase cases[] = {
        {"24 white to 5-6-5", 24, false, 0xFFFFFF, 16, DIBFMT_RGB565, 0xFFFF},
        {"24 white to 5-5-5", 24, false, 0xFFFFFF, 16, DIBFMT_RGB555, 0x7FFF},
        {"24 low bits to 5-6-5", 24, false, 0x070307, 16, DIBFMT_RGB565, 0},
        {"24 low bits to 5-5-5", 24, false, 0x070307, 16, DIBFMT_RGB555, 0},
        {"24 channels to 5-6-5", 24, false, 0x80C040, 16, DIBFMT_RGB565, 0x8608},
        {"5-6-5 white to 24", 16, true, 0xFFFF, 24, 0, 0xF8FCF8},
        {"5-5-5 white to 24", 16, false, 0x7FFF, 24, 0, 0xF8F8F8},
        {"5-5-5 bit 15 dropped to 24", 16, false, 0x8000, 24, 0, 0},
        {"5-5-5 to 5-6-5", 16, false, 0x7FFF, 16, DIBFMT_RGB565, 0xFFDF},
        {"5-5-5 bit 15 lost to 5-6-5", 16, false, 0x8000, 16, DIBFMT_RGB565, 0},
        {"5-6-5 to 5-5-5", 16, true, 0xFFFF, 16, DIBFMT_RGB555, 0x7FFF},
        {"5-6-5 lowest green bit dropped", 16, true, 0x0020, 16, DIBFMT_RGB555, 0},
        {"8-bit entry 3 to 24", 8, false, 3, 24, 0, 0x152757},
        {"8-bit entry 3 to 5-6-5", 8, false, 3, 16, DIBFMT_RGB565, (21 >> 3) << 11 | (39 >> 2) << 5 | 87 >> 3},
    };
    // clang-format on
    for (const PixelCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The pixel is stored twice and the second copy is read back, so the step from one pixel
        // to the next is exercised too.
        CDibEdit dib = DibFromRows(c.bitCount, {{c.pixel, c.pixel}}, c.rgb565);
        const DWORD rc =
            c.target == 24 ? dib.ConvertTo24BitPerPixel() : dib.ConvertTo16BitPerPixel(c.format);
        ASSERT_EQ(rc, DIBERR_NONE);
        ASSERT_EQ(dib.GetBitCount(), c.target);
        EXPECT_EQ(PixelAt(dib, 1, 0), c.want);
    }
}

// Width 3 forces padding at both target depths: 9 pixel bytes round up to a stride of 12, and 6
// round up to 8.
TEST_P(ConvertTest, HeadersOfTheConvertedImage) {
    BmpLayout layout;
    layout.width = 3;
    layout.height = 2;
    layout.bitCount = 8;
    layout.clrUsed = 16;
    const std::vector<BYTE> file = BuildBmp(layout);
    struct Case {
        DWORD format;
        int target;
        DWORD compression;
        // Header plus whatever follows it: 40 bytes alone, or 40 + 12 when three DWORD masks
        // follow the header.
        int infoBytes;
        int stride;
    };
    for (const Case& c : {Case{0, 24, BI_RGB, 40, 12}, Case{DIBFMT_RGB555, 16, BI_RGB, 40, 8},
                          Case{DIBFMT_RGB565, 16, BI_BITFIELDS, 52, 8}}) {
        CMemFile stream(file.data(), file.size());
        CDibEdit dib;
        ASSERT_EQ(dib.Load(stream, FALSE), DIBERR_NONE);
        // Taken by value, because the conversion changes the header this would otherwise refer to.
        BITMAPINFOHEADER old = dib.GetBmpInfoAddress()->bmiHeader;
        ASSERT_EQ(c.target == 24 ? dib.ConvertTo24BitPerPixel()
                                 : dib.ConvertTo16BitPerPixel(c.format),
                  DIBERR_NONE);
        const BITMAPINFOHEADER& h = dib.GetBmpInfoAddress()->bmiHeader;
        // The expected header is the old one with only these fields changed. The memcmp below
        // therefore also proves that width, height, planes and resolution survive the conversion.
        old.biBitCount = static_cast<WORD>(c.target);
        old.biCompression = c.compression;
        old.biClrUsed = old.biClrImportant = old.biSizeImage = 0;
        EXPECT_EQ(std::memcmp(&h, &old, sizeof h), 0);
        EXPECT_EQ(40 + dib.GetColorEntrySize(), c.infoBytes);
        if (c.compression == BI_BITFIELDS) {
            DWORD masks[3];
            // With BI_BITFIELDS the place of the colour table holds the masks, in the order red,
            // green, blue.
            std::memcpy(masks, dib.GetColorTabAddress(), sizeof masks);
            EXPECT_EQ(masks[0], 0xF800u);
            EXPECT_EQ(masks[1], 0x07E0u);
            EXPECT_EQ(masks[2], 0x001Fu);
        }
        // Exactly stride x height bytes, each row's padding zero.
        EXPECT_EQ(dib.GetStride(), c.stride);
        // The size must come from stride and height, since biSizeImage was just shown to be 0: 12
        // * 2 = 24 bytes or 8 * 2 = 16.
        EXPECT_EQ(dib.GetBitsSize(), static_cast<DWORD>(c.stride * 2));
        const BYTE* bits = dib.GetBmpBitsAddress();
        for (int row = 0; row < 2; ++row)
            for (int i = 3 * c.target / 8; i < c.stride; ++i)
                EXPECT_EQ(bits[row * c.stride + i], 0) << "row " << row << " byte " << i;
    }
}

// Pixel 0 uses entry 1, which is blue 4, green 5, red 6. That is 0x060504 at 24 bits; in 5-6-5
// only green survives, 5 >> 2 = 1, placed at bit 5 as 0x0020.
TEST_P(ConvertTest, EightBitTablesAreReadSafely) {
    // Index 200 lies beyond a 4-entry table and reads as black; the entries' fourth byte
    // never shows.
    BmpLayout layout;
    layout.width = 2;
    layout.bitCount = 8;
    layout.clrUsed = 4;
    layout.table =
        std::vector<RGBQUAD>{{1, 2, 3, 0xAA}, {4, 5, 6, 0xBB}, {0, 0, 0, 0}, {9, 9, 9, 9}};
    layout.bits = {1, 200, 0, 0};
    const std::vector<BYTE> file = BuildBmp(layout);
    for (int target : {24, 16}) {
        CMemFile stream(file.data(), file.size());
        CDibEdit dib;
        ASSERT_EQ(dib.Load(stream, FALSE), DIBERR_NONE);
        ASSERT_EQ(target == 24 ? dib.ConvertTo24BitPerPixel()
                               : dib.ConvertTo16BitPerPixel(DIBFMT_RGB565),
                  DIBERR_NONE);
        EXPECT_EQ(PixelAt(dib, 0, 0), target == 24 ? 0x060504u : 0x0020u);
        EXPECT_EQ(PixelAt(dib, 1, 0), 0u);
        if (target == 24) {
            EXPECT_EQ(dib.GetBmpBitsAddress()[6], 0); // padding, not the fourth byte
        }
    }
}

// Covers calls that have nothing to convert and return 0 as well as calls that are refused.
// Several rows share one image, which works because no call in the table may change it. An empty
// image is reported as DIBERR_EMPTY even by the dither call, ahead of any complaint about depth.
TEST_P(ConvertTest, NothingToDoAndRefusals) {
    CDibEdit d24 = DibFromRows(24, {{1}}), d555 = DibFromRows(16, {{0x1234}});
    CDibEdit d565 = DibFromRows(16, {{0x1234}}, true), d32 = DibFromRows(32, {{1}});
    CDibEdit d1 = DibFromRows(1, {{1}}), d8 = DibFromRows(8, {{1}}), empty;
    struct Case {
        const char* name;
        CDibEdit* dib;
        // Lambdas without captures convert to this plain function pointer, so one table can hold
        // calls with different arguments.
        DWORD (*run)(CDibEdit&);
        DWORD result;
    };
    const Case cases[] = {
        {"24 to 24", &d24, [](CDibEdit& d) { return d.ConvertTo24BitPerPixel(); }, 0},
        {"555 to 555", &d555, [](CDibEdit& d) { return d.ConvertTo16BitPerPixel(DIBFMT_RGB555); },
         0},
        {"565 to 565", &d565, [](CDibEdit& d) { return d.ConvertTo16BitPerPixel(DIBFMT_RGB565); },
         0},
        // A code naming neither layout counts as 5-5-5, so a 5-5-5 image stays intact.
        {"555 to unknown code", &d555, [](CDibEdit& d) { return d.ConvertTo16BitPerPixel(7); }, 0},
        {"32 to 24", &d32, [](CDibEdit& d) { return d.ConvertTo24BitPerPixel(); },
         DIBERR_UNSUPPORTEDDEPTH},
        {"32 to 16", &d32, [](CDibEdit& d) { return d.ConvertTo16BitPerPixel(DIBFMT_RGB565); },
         DIBERR_UNSUPPORTEDDEPTH},
        {"1 to 16", &d1, [](CDibEdit& d) { return d.ConvertTo16BitPerPixel(DIBFMT_RGB555); },
         DIBERR_UNSUPPORTEDDEPTH},
        {"dither 8", &d8, [](CDibEdit& d) { return d.Dither24To16BitPerPixel(DIBFMT_RGB565); },
         DIBERR_NOT24BIT},
        {"empty to 24", &empty, [](CDibEdit& d) { return d.ConvertTo24BitPerPixel(); },
         DIBERR_EMPTY},
        {"empty to 16", &empty, [](CDibEdit& d) { return d.ConvertTo16BitPerPixel(DIBFMT_RGB565); },
         DIBERR_EMPTY},
        {"empty dither", &empty, [](CDibEdit& d) { return d.Dither24To16BitPerPixel(0); },
         DIBERR_EMPTY},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Taken anew for each row, so a change is blamed on the call that made it.
        const Snapshot before = Snap(*c.dib);
        EXPECT_EQ(c.run(*c.dib), c.result);
        EXPECT_EQ(Snap(*c.dib), before); // the very same blocks, unchanged
    }
}

TEST(Convert, AllocationFailureLeavesTheImage) {
    // Its 24-bit form would pass the largest block the library allocates.
    CDibEdit dib;
    // At 8 bits this needs 16384 * 6000 = 98,304,000 bytes, which is granted; at 24 bits it would
    // need three times that, 294,912,000.
    ASSERT_EQ(dib.Create(16384, 6000, 8, 0, 0), DIBERR_NONE);
    const BITMAPINFO* info = dib.GetBmpInfoAddress();
    const BYTE* bits = dib.GetBmpBitsAddress();
    EXPECT_EQ(dib.ConvertTo24BitPerPixel(), DIBERR_NOMEMORY);
    // Unchanged addresses show that the old blocks were kept and not rebuilt after the failure.
    EXPECT_EQ(dib.GetBmpInfoAddress(), info);
    EXPECT_EQ(dib.GetBmpBitsAddress(), bits);
    EXPECT_EQ(dib.GetBitCount(), 8);
}

// The dithered image stays at 24 bits: noise is added to the colour bytes and the header does not
// change. The noise spans what a later reduction drops, 0 to 7 for a five-bit channel and 0 to 3
// for the six-bit green of 5-6-5.
TEST(Dither, AddsBoundedNoiseInTheDrawOrder) {
    std::mt19937 rng(5);
    for (DWORD format : {DIBFMT_RGB565, DIBFMT_RGB555}) {
        SCOPED_TRACE(format == DIBFMT_RGB565 ? "5-6-5" : "5-5-5");
        std::vector<std::uint32_t> values = RandomValues(rng, 30);
        // White makes the upper clamp matter, since 255 plus any nonzero draw would leave the byte
        // range.
        values.push_back(0xFFFFFF);
        const CDibEdit original = RandomDib(rng, 24, 37, 9, {.values = values});
        // The generator is seeded from the clock; a call that stays within one second can
        // be replayed exactly.
        for (int attempt = 0; attempt < 5; ++attempt) {
            // Dithering rewrites the image in place, so it works on a copy and the original
            // supplies the input bytes.
            CDibEdit dib(original);
            const std::time_t before = std::time(nullptr);
            ASSERT_EQ(dib.Dither24To16BitPerPixel(format), DIBERR_NONE);
            // If the second changed during the call, the seed could be either value, so this
            // attempt is dropped and a new copy is dithered.
            if (std::time(nullptr) != before)
                continue;
            // Restarts the shared C library generator at the seed the call used; from here one
            // draw per colour byte must follow in the same order.
            std::srand(static_cast<unsigned>(before));
            const std::vector<BYTE> a = Snap(original).bits, b = Snap(dib).bits;
            // 37 pixels take 111 bytes and the stride is 112, so each row has one padding byte,
            // which the second loop checks.
            const int stride = original.GetStride();
            for (int row = 0; row < 9; ++row)
                for (int x = 0; x < 37; ++x)
                    for (int c : {2, 1, 0}) { // red, green, blue
                        // The order is part of the expectation: stored rows from the first in
                        // memory, pixels left to right, and red before green before blue, although
                        // blue lies first in memory. One draw too many or too few would shift all
                        // later bytes.
                        const int n = std::rand() % (c == 1 && format == DIBFMT_RGB565 ? 4 : 8);
                        const std::size_t i = static_cast<std::size_t>(row * stride + 3 * x + c);
                        ASSERT_EQ(b[i], std::min(a[i] + n, 255));
                    }
            // Padding and header untouched.
            for (int row = 0; row < 9; ++row)
                for (int i = 111; i < stride; ++i)
                    ASSERT_EQ(b[static_cast<std::size_t>(row * stride + i)],
                              a[static_cast<std::size_t>(row * stride + i)]);
            EXPECT_EQ(Snap(dib).info, Snap(original).info);
            break;
        }
    }
}

// The switch is a static member shared by the whole test program, so its value is saved first and
// put back last. The checks in between are EXPECTs, which let the test run on to the restoring
// line even when one fails.
TEST(SimdSwitch, CheckIsZeroOrOneAndEnableStoresIt) {
    const int saved = CDibEdit::m_bMMXEnabled;
    const int check = CDibEdit::CheckMMXTechnology();
    EXPECT_TRUE(check == 0 || check == 1);
    // A value the check cannot return, so finding the check's result afterwards proves that the
    // call stored it.
    CDibEdit::m_bMMXEnabled = 7;
    EXPECT_EQ(CDibEdit::TryEnableMMXSupport(), check);
    EXPECT_EQ(CDibEdit::m_bMMXEnabled, check);
#if defined(__x86_64__)
    // MMX belongs to the x86-64 baseline, so detection must succeed there.
    EXPECT_EQ(check, 1);
#endif
    CDibEdit::m_bMMXEnabled = saved;
}

} // namespace
