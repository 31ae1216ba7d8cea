// The one definition of 16-bit pixels every bitmap operation uses.
#include <gtest/gtest.h>

#include "veneer/bitmap/internal/pixels.h"

namespace {

namespace px = veneer::bitmap::pixels;

// Widening keeps every bit of the layout and packing takes the top bits of each channel, so
// a round trip gives every pixel back (5-5-5 drops only the unused top bit).
TEST(Pixels, EveryPixelSurvivesWideningAndPacking) {
    for (bool is565 : {false, true}) {
        for (unsigned p = 0; p <= 0xFFFF; ++p) {
            const px::Rgb c = px::Widen16(p, is565);
            ASSERT_EQ(px::Pack16(c.r, c.g, c.b, is565), is565 ? p : p & 0x7FFF)
                << "pixel " << p << (is565 ? " 5-6-5" : " 5-5-5");
            // The bits below each field are zero.
            ASSERT_EQ(c.r & 7, 0);
            ASSERT_EQ(c.b & 7, 0);
            ASSERT_EQ(c.g & (is565 ? 3 : 7), 0);
        }
    }
}

TEST(Pixels, ChannelsAreNamedRedGreenBlueAndTruncated) {
    EXPECT_EQ(px::Pack16(0xFF, 0, 0, true), 0xF800);
    EXPECT_EQ(px::Pack16(0, 0xFF, 0, true), 0x07E0);
    EXPECT_EQ(px::Pack16(0, 0, 0xFF, true), 0x001F);
    EXPECT_EQ(px::Pack16(0xFF, 0, 0, false), 0x7C00);
    EXPECT_EQ(px::Pack16(0, 0xFF, 0, false), 0x03E0);
    EXPECT_EQ(px::Pack16(0x07, 0x03, 0x07, true), 0);
    // A colour value is 0x00BBGGRR.
    EXPECT_EQ(px::Pack16(RGB(0x12, 0x34, 0x56), true), px::Pack16(0x12, 0x34, 0x56, true));
    const px::Rgb c = px::Widen16(0xF800, true);
    EXPECT_EQ(c.r, 0xF8);
    EXPECT_EQ(c.g, 0);
    EXPECT_EQ(c.b, 0);
}

} // namespace
