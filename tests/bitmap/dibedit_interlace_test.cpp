/*
 * Checks the interlace operations, which build an image from a source by keeping every second line
 * or column and filling the others with a colour. The flag picks which half is kept, counted from
 * the top line or the left column. Line interlace copies kept rows whole, while column interlace
 * rebuilds each row and zeroes its padding. Refused sources must leave the target untouched.
 */
#include <cstdint>
#include <gtest/gtest.h>
#include <random>

#include "tests/bitmap/bitmap_fixtures.h"

using namespace veneer::test;

namespace {

TEST(Interlace, LinesAlternateFromTheTopLine) {
    std::mt19937 rng(41);
    for (const Fill& f : kFills) {
        // An even and an odd height, because the top line is stored row 3 of 4 but row 4 of 5.
        // Counting parity from the stored rows would fail for one of them.
        for (int height : {4, 5}) {
            // The 9 shows that any nonzero flag acts like 1.
            for (int flag : {1, 0, 9}) {
                const CDibEdit source =
                    RandomDib(rng, f.bitCount, 3, height, {.compression = f.compression});
                CDibEdit dib = RandomDib(rng, 24, 1, 1); // its old content is not read
                ASSERT_EQ(dib.CreateHorzInterlaceFrom(const_cast<CDibEdit&>(source), flag, f.color),
                          DIBERR_NONE);
                EXPECT_EQ(Snap(dib).info, Snap(source).info);
                const int used = 3 * f.bitCount / 8;
                for (int line = 0; line < height; ++line) {
                    const int row = height - 1 - line;
                    const bool copied = (line % 2 == 0) == (flag != 0);
                    if (copied) {
                        // Whole row, the source's padding included.
                        EXPECT_EQ(StoredRow(dib, row), StoredRow(source, row)) << line;
                        continue;
                    }
                    for (int x = 0; x < 3; ++x)
                        EXPECT_EQ(PixelAt(dib, x, line), f.pixel) << f.bitCount << " line " << line;
                    // A filled line gets zero padding, unlike a copied one.
                    const std::vector<BYTE> r = StoredRow(dib, row);
                    EXPECT_EQ(std::vector<BYTE>(r.begin() + used, r.end()),
                              std::vector<BYTE>(r.size() - static_cast<size_t>(used), 0));
                }
            }
        }
    }
}

TEST(Interlace, ColumnsAlternateFromTheLeftColumn) {
    std::mt19937 rng(42);
    for (const Fill& f : kFills) {
        for (int width : {4, 5}) {
            for (int flag : {0, 1}) {
                const CDibEdit source =
                    RandomDib(rng, f.bitCount, width, 3, {.compression = f.compression});
                // The rows are rewritten from this very image, so the old columns must be read
                // before they are lost; source holds the reference copy.
                CDibEdit dib = source; // the source may be this image
                ASSERT_EQ(dib.CreateVertInterlaceFrom(dib, flag, f.color), DIBERR_NONE);
                for (int y = 0; y < 3; ++y)
                    for (int x = 0; x < width; ++x) {
                        // With width 5 and flag 1, columns 0, 2 and 4 are kept while 1 and 3 take
                        // the fill.
                        const bool copied = (x % 2 == 0) == (flag != 0);
                        EXPECT_EQ(PixelAt(dib, x, y), copied ? PixelAt(source, x, y) : f.pixel)
                            << f.bitCount << " bits, column " << x << " flag " << flag;
                    }
                const int used = width * f.bitCount / 8;
                for (int row = 0; row < 3; ++row)
                    for (int i = used; i < dib.GetStride(); ++i)
                        EXPECT_EQ(StoredRow(dib, row)[i], 0);
            }
        }
    }
}

// The per-depth entry points judge the source, not the target: the target is 24-bit here, yet an
// 8-bit source gives DIBERR_NOT24BIT.
TEST(Interlace, PerDepthEntryPointsAndFailures) {
    std::mt19937 rng(43);
    CDibEdit idx8 = RandomDib(rng, 8, 2, 2), rgb16 = RandomDib(rng, 16, 2, 2);
    CDibEdit rgb24 = RandomDib(rng, 24, 2, 2), argb = RandomDib(rng, 32, 2, 2), empty;
    CDibEdit dib = RandomDib(rng, 24, 3, 3);
    const Snapshot before = Snap(dib);
    EXPECT_EQ(dib.Create24BitVertInterlaceFrom(idx8, 1, 0), DIBERR_NOT24BIT);
    EXPECT_EQ(dib.Create24BitHorzInterlaceFrom(rgb16, 1, 0), DIBERR_NOT24BIT);
    EXPECT_EQ(dib.Create16BitHorzInterlaceFrom(rgb24, 1, 0), DIBERR_NOT16BIT);
    EXPECT_EQ(dib.Create16BitVertInterlaceFrom(idx8, 1, 0), DIBERR_NOT16BIT);
    EXPECT_EQ(dib.Create8BitHorzInterlaceFrom(rgb24, 1, 0), DIBERR_NOT8BIT);
    EXPECT_EQ(dib.Create8BitVertInterlaceFrom(rgb16, 1, 0), DIBERR_NOT8BIT);
    EXPECT_EQ(dib.CreateHorzInterlaceFrom(argb, 1, 0), DIBERR_UNSUPPORTEDDEPTH);
    EXPECT_EQ(dib.CreateVertInterlaceFrom(argb, 1, 0), DIBERR_UNSUPPORTEDDEPTH);
    EXPECT_EQ(dib.CreateHorzInterlaceFrom(empty, 1, 0), DIBERR_EMPTY);
    EXPECT_EQ(dib.CreateVertInterlaceFrom(empty, 1, 0), DIBERR_EMPTY);
    EXPECT_EQ(dib.Create8BitVertInterlaceFrom(empty, 1, 0), DIBERR_EMPTY);
    EXPECT_EQ(Snap(dib), before);
    // A per-depth entry point at its own depth gives what the dispatcher gives.
    CDibEdit viaDispatch, direct;
    // The colour is blue 145, green 65, red 35, which is entry 5 of the fixture table. Flag 0
    // fills column 0, so pixel (0, 0) must read 5. Both targets start out empty, which is allowed
    // for the receiving image.
    ASSERT_EQ(viaDispatch.CreateVertInterlaceFrom(idx8, 0, 0x00914123), DIBERR_NONE);
    ASSERT_EQ(direct.Create8BitVertInterlaceFrom(idx8, 0, 0x00914123), DIBERR_NONE);
    EXPECT_EQ(Bits(viaDispatch), Bits(direct));
    EXPECT_EQ(PixelAt(direct, 0, 0), 5u);
}

} // namespace
