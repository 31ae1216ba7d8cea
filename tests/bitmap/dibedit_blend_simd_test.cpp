#include <cstddef>
#include <gtest/gtest.h>
#include <random>

#include "tests/bitmap/bitmap_fixtures.h"

using namespace veneer::test;

namespace {

// Random A and B (padding included) at every alpha and many widths, so that every tail
// length of the vector loop occurs, at every SIMD level. Against the plain worker the SIMD one
// may differ only where its rounding down departs from truncation toward zero: a < b with a
// remainder.
class AlphaBlendDirectSimd : public AtSimdLevel<> {};

TEST_P(AlphaBlendDirectSimd, MatchesThePlainWorkerUpToItsStatedRounding) {
    std::mt19937 rng(20240501);
    std::size_t differing = 0;
    for (int width = 1; width <= 70; ++width) {
        const int height = 1 + width % 3;
        EditAccess a(RandomDib(rng, 24, width, height));
        EditAccess b(RandomDib(rng, 24, width, height));
        EditAccess plain(RandomDib(rng, 24, width, height));
        EditAccess simd(RandomDib(rng, 24, width, height));
        const std::vector<BYTE> pa = Bits(a), pb = Bits(b);
        for (int alpha = 0; alpha < 256; ++alpha) {
            const auto al = static_cast<unsigned char>(alpha);
            ASSERT_EQ(plain.AlphaBlendDirect24(a, b, al), DIBERR_NONE);
            ASSERT_EQ(simd.AlphaBlendDirect24MMX(a, b, al), DIBERR_NONE);
            const BYTE* p = plain.GetBmpBitsAddress();
            const BYTE* s = simd.GetBmpBitsAddress();
            for (std::size_t i = 0; i < pa.size(); ++i) {
                const int diff = (pa[i] - pb[i]) * alpha;
                const int down = pa[i] < pb[i] && diff % 256 != 0 ? 1 : 0;
                const int floorMix = (pa[i] * alpha + pb[i] * (256 - alpha)) >> 8;
                if (s[i] != floorMix || p[i] - s[i] != down) {
                    ADD_FAILURE() << "width " << width << " alpha " << alpha << " byte " << i
                                  << ": a " << int(pa[i]) << " b " << int(pb[i]) << " plain "
                                  << int(p[i]) << " simd " << int(s[i]);
                    return;
                }
                differing += down;
            }
        }
    }
    // The rounding case is common in random data; make sure it was exercised.
    EXPECT_GT(differing, 1000u);
}

INSTANTIATE_TEST_SUITE_P(Levels, AlphaBlendDirectSimd, ::testing::ValuesIn(kEveryLevel),
                         LevelParamName);

TEST(AlphaBlendDirectSwitch, DispatchFollowsTheSwitch) {
    std::mt19937 rng(77);
    CDibEdit a = RandomDib(rng, 24, 9, 4), b = RandomDib(rng, 24, 9, 4);
    EditAccess plain(RandomDib(rng, 24, 9, 4)), simd(RandomDib(rng, 24, 9, 4));
    ASSERT_EQ(plain.AlphaBlendDirect24(a, b, 100), DIBERR_NONE);
    ASSERT_EQ(simd.AlphaBlendDirect24MMX(a, b, 100), DIBERR_NONE);
    ASSERT_NE(Bits(plain), Bits(simd));
    for (int on : {0, 1}) {
        SimdSwitch path(on);
        CDibEdit self = RandomDib(rng, 24, 9, 4);
        ASSERT_EQ(self.AlphaBlendDirect(a, b, 100), DIBERR_NONE);
        EXPECT_EQ(Bits(self), on ? Bits(simd) : Bits(plain));
    }
}

} // namespace
