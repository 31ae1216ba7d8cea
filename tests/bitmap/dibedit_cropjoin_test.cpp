#include <algorithm>
#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <random>

#include "tests/bitmap/bitmap_fixtures.h"

using namespace veneer::test;

namespace {

TEST(CropFrom, KeepsTheRectangleInPictureCoordinates) {
    CDibEdit source = DibFromRows(8, {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}});
    CDibEdit dib;
    // Right and bottom are exclusive, so this is 2 pixels by 1 line at the top left. Counting
    // lines from the first stored row instead would yield 9 and 10.
    CRect rect(0, 0, 2, 1);
    ASSERT_EQ(dib.CropFrom(source, &rect), DIBERR_NONE);
    ASSERT_EQ(dib.GetWidth(), 2);
    ASSERT_EQ(dib.GetHeight(), 1);
    EXPECT_EQ(PixelAt(dib, 0, 0), 1u);
    EXPECT_EQ(PixelAt(dib, 1, 0), 2u);
    // The two bytes after the pixels are fresh zeros, not the neighbours 3 and 4 left over from
    // the source row.
    EXPECT_EQ(StoredRow(dib, 0), (std::vector<BYTE>{1, 2, 0, 0}));
    EXPECT_EQ(dib.GetBmpInfoAddress()->bmiHeader.biSizeImage, 0u);
    EXPECT_EQ(dib.GetNumColorEntry(), 256);
    // 256 entries of 4 bytes; the table is copied whole even though the crop uses two indices.
    EXPECT_EQ(0, std::memcmp(dib.GetColorTabAddress(), source.GetColorTabAddress(), 1024));
}

TEST(CropFrom, InnerAreasAtEveryDepthWithZeroPadding) {
    std::mt19937 rng(21);
    for (const Fill& f : kFills) {
        CDibEdit source = RandomDib(rng, f.bitCount, 5, 4, {.compression = f.compression});
        // The image is both source and target, so its old pixels must stay readable until the crop
        // is complete. The separate source object serves as the reference.
        CDibEdit dib = source; // crop from itself
        CRect rect(1, 1, 4, 3);
        ASSERT_EQ(dib.CropFrom(dib, &rect), DIBERR_NONE);
        ASSERT_EQ(dib.GetWidth(), 3);
        ASSERT_EQ(dib.GetHeight(), 2);
        EXPECT_EQ(dib.GetCompression(), f.compression);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x)
                EXPECT_EQ(PixelAt(dib, x, y), PixelAt(source, x + 1, y + 1));
        // Three pixels take 3, 6 or 9 bytes at 8, 16 or 24 bits, so there is padding to check at
        // each of these depths.
        for (int row = 0; row < 2; ++row)
            for (int i = 3 * f.bitCount / 8; i < dib.GetStride(); ++i)
                EXPECT_EQ(StoredRow(dib, row)[i], 0);
    }
}

// A rectangle that sticks out is clamped to the picture, here to (0, 0, 4, 3), and a null pointer
// stands for the whole picture.
TEST(CropFrom, WholeOrOversizedRectangleCopies) {
    std::mt19937 rng(22);
    const CDibEdit source = RandomDib(rng, 24, 4, 3);
    CRect big(-5, -5, 100, 100);
    for (CRect* rect : {&big, static_cast<CRect*>(nullptr)}) {
        // Starts with another size and depth, so the copy has to replace the header and the table
        // as well as the pixels.
        CDibEdit dib = RandomDib(rng, 8, 1, 1);
        ASSERT_EQ(dib.CropFrom(const_cast<CDibEdit&>(source), rect), DIBERR_NONE);
        // Contents are compared member by member, because comparing whole snapshots would also
        // demand the same memory blocks.
        EXPECT_EQ(Snap(dib).info, Snap(source).info);
        EXPECT_EQ(Snap(dib).bits, Snap(source).bits);
    }
    // Clamping must not be written back into the caller's rectangle.
    EXPECT_EQ(big, CRect(-5, -5, 100, 100));
}

// The refused rectangles are empty, reversed or wholly outside. Reversed edges are not swapped:
// (3, 0, 1, 3) is an error, not a two-column crop. (4, 0, 9, 3) starts just past the last column
// of a picture 4 wide, so clamping leaves it no width.
TEST(CropFrom, FailuresLeaveTheImage) {
    std::mt19937 rng(23);
    CDibEdit source = RandomDib(rng, 24, 4, 3), argb = RandomDib(rng, 32, 4, 3), empty;
    CDibEdit dib = RandomDib(rng, 8, 2, 2);
    const Snapshot before = Snap(dib);
    CRect whole(0, 0, 4, 3);
    EXPECT_EQ(dib.CropFrom(empty, &whole), DIBERR_EMPTY);
    EXPECT_EQ(dib.CropFrom(argb, &whole), DIBERR_UNSUPPORTEDDEPTH);
    // Nothing left to keep after clamping.
    const CRect nothing[] = {CRect(2, 0, 2, 3),     CRect(3, 0, 1, 3), CRect(10, 10, 20, 20),
                             CRect(-5, -5, -1, -1), CRect(0, 3, 4, 5), CRect(0, 2, 4, 1),
                             CRect(4, 0, 9, 3)};
    // Iterates by value because CropFrom takes a pointer to a non-const rectangle and the array is
    // const.
    for (CRect r : nothing) {
        EXPECT_EQ(dib.CropFrom(source, &r), DIBERR_RECTOUTOFRANGE)
            << r.left << "," << r.top << "," << r.right << "," << r.bottom;
    }
    EXPECT_EQ(Snap(dib), before);
}

// The joined picture as the rules describe it: aligned at the top (side by side) or the left
// (one above the other), the rest in the fill pixel.
std::uint32_t Expected(const CDib& self, const CDib& other, bool vertical, std::uint32_t fill,
                       int x, int y) {
    const int w1 = self.GetWidth(), h1 = self.GetHeight();
    // Side by side, column w1 is column 0 of the second image. With 2x3 joined to 3x1, (3, 0) is
    // the second image's pixel (1, 0), while (3, 2) lies below that image and is fill.
    if (!vertical) {
        if (x < w1)
            return y < h1 ? PixelAt(self, x, y) : fill;
        return y < other.GetHeight() ? PixelAt(other, x - w1, y) : fill;
    }
    if (y < h1)
        return x < w1 ? PixelAt(self, x, y) : fill;
    return x < other.GetWidth() ? PixelAt(other, x, y - h1) : fill;
}

// For every depth, size pair and direction, the joined image is compared pixel by pixel with
// Expected, and then its padding is checked on its own.
TEST(Join, RandomSizesAtEveryDepthMatchTheLayoutRules) {
    std::mt19937 rng(31);
    struct Size {
        int w1, h1, w2, h2;
    };
    // Includes widths whose 8-bit strides are equal (3 and 4) and equal-width images.
    const Size sizes[] = {{2, 3, 3, 1}, {2, 1, 3, 2}, {3, 2, 4, 3}, {4, 2, 3, 1},
                          {5, 2, 5, 3}, {1, 1, 1, 1}, {7, 4, 2, 5}};
    for (const Fill& f : kFills) {
        for (Size s : sizes) {
            for (bool vertical : {false, true}) {
                // Kept unmodified, since joining overwrites the image it is called on and Expected
                // needs the old pixels.
                const CDibEdit self0 =
                    RandomDib(rng, f.bitCount, s.w1, s.h1, {.compression = f.compression});
                const CDibEdit other =
                    RandomDib(rng, f.bitCount, s.w2, s.h2, {.compression = f.compression});
                CDibEdit dib = self0;
                const void* info = dib.GetBmpInfoAddress();
                // The fill colour goes in as f.color, while f.pixel is what it must read back as
                // at this depth.
                const DWORD rc = vertical ? dib.JoinVert(const_cast<CDibEdit&>(other), f.color)
                                          : dib.JoinHorz(const_cast<CDibEdit&>(other), f.color);
                ASSERT_EQ(rc, DIBERR_NONE);
                const int w = vertical ? std::max(s.w1, s.w2) : s.w1 + s.w2;
                const int h = vertical ? s.h1 + s.h2 : std::max(s.h1, s.h2);
                ASSERT_EQ(dib.GetWidth(), w);
                ASSERT_EQ(dib.GetHeight(), h);
                // The info block stays where it was; its size fields are updated in place.
                EXPECT_EQ(dib.GetBmpInfoAddress(), info);
                EXPECT_EQ(dib.GetBmpInfoAddress()->bmiHeader.biSizeImage, 0u);
                for (int y = 0; y < h; ++y)
                    for (int x = 0; x < w; ++x)
                        ASSERT_EQ(PixelAt(dib, x, y),
                                  Expected(self0, other, vertical, f.pixel, x, y))
                            << f.bitCount << " bits " << (vertical ? "vert " : "horz ") << s.w1
                            << "x" << s.h1 << "+" << s.w2 << "x" << s.h2 << " at " << x << "," << y;
                // Padding: a row copied whole from an image as wide as the result keeps that
                // image's padding; every other row gets zeros.
                const int used = w * f.bitCount / 8;
                for (int y = 0; y < h; ++y) {
                    const int row = h - 1 - y;
                    std::vector<BYTE> expectedPad(static_cast<size_t>(dib.GetStride() - used), 0);
                    // Only stacking can take over a row whole. A side-by-side result is wider than
                    // either input, so its rows are assembled and padded with zeros.
                    if (vertical) {
                        const CDibEdit& from = y < s.h1 ? self0 : other;
                        if (from.GetWidth() == w) {
                            const std::vector<BYTE> r =
                                StoredRow(from, y < s.h1 ? s.h1 - 1 - y : s.h2 - 1 - (y - s.h1));
                            expectedPad.assign(r.begin() + used, r.end());
                        }
                    }
                    const std::vector<BYTE> got = StoredRow(dib, row);
                    EXPECT_EQ(std::vector<BYTE>(got.begin() + used, got.end()), expectedPad);
                }
            }
        }
    }
}

// The argument is the image being replaced, so both halves must be taken from its old pixels. It
// grows from 2x1 to 4x1 and then to 4x2, repeating the same pair of colours.
TEST(Join, WithItself) {
    CDibEdit dib = DibFromRows(24, {{0x010203, 0x040506}});
    ASSERT_EQ(dib.JoinHorz(dib, 0), DIBERR_NONE);
    ASSERT_EQ(dib.JoinVert(dib, 0), DIBERR_NONE);
    ASSERT_EQ(dib.GetWidth(), 4);
    ASSERT_EQ(dib.GetHeight(), 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(PixelAt(dib, x, y), x % 2 ? 0x040506u : 0x010203u);
}

// The error follows the image the call is made on: an 8-bit image given a 24-bit one reports
// DIBERR_NOT8BIT, and the reverse reports DIBERR_NOT24BIT. Two 16-bit images with different
// channel layouts have the same depth but still do not match.
TEST(Join, FailuresLeaveTheImage) {
    std::mt19937 rng(32);
    CDibEdit rgb555 = RandomDib(rng, 16, 2, 2),
             rgb565 = RandomDib(rng, 16, 2, 2, {.compression = BI_BITFIELDS});
    CDibEdit idx8 = RandomDib(rng, 8, 2, 2), rgb24 = RandomDib(rng, 24, 2, 2);
    CDibEdit argb = RandomDib(rng, 32, 2, 2), argb2 = RandomDib(rng, 32, 2, 2), empty;
    struct Case {
        CDibEdit* self;
        CDibEdit* other;
        DWORD expected;
    };
    const Case cases[] = {
        {&rgb555, &rgb565, DIBERR_MISMATCH},      {&idx8, &rgb24, DIBERR_NOT8BIT},
        {&rgb24, &idx8, DIBERR_NOT24BIT},         {&rgb555, &rgb24, DIBERR_NOT16BIT},
        {&argb, &argb2, DIBERR_UNSUPPORTEDDEPTH}, {&rgb24, &empty, DIBERR_EMPTY},
        {&empty, &rgb24, DIBERR_EMPTY},
    };
    for (const Case& c : cases) {
        // One snapshot covers both directions, as neither call may change the image.
        const Snapshot before = Snap(*c.self);
        EXPECT_EQ(c.self->JoinHorz(*c.other, 0), c.expected);
        EXPECT_EQ(c.self->JoinVert(*c.other, 0), c.expected);
        EXPECT_EQ(Snap(*c.self), before);
    }
    // The per-depth joins are called directly here to show that they test depth and emptiness
    // themselves.
    EditAccess access(RandomDib(rng, 24, 2, 2));
    EXPECT_EQ(access.Join8BitHorz(rgb24, 0), DIBERR_NOT8BIT);
    EXPECT_EQ(access.Join16BitVert(rgb24, 0), DIBERR_NOT16BIT);
    EXPECT_EQ(access.Join24BitHorz(empty, 0), DIBERR_EMPTY);
}

} // namespace
