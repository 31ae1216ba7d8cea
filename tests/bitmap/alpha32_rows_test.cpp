#include <algorithm>
#include <array>
#include <bitset>
#include <cstddef>
#include <gtest/gtest.h>
#include <random>
#include <vector>

#include "tests/bitmap/bitmap_fixtures.h"
#include "veneer/bitmap/internal/alpha32_rows.h"

using namespace veneer::test;

namespace {

// The blend as callers know it: signed, the quotient truncated toward zero.
BYTE Expected(int d, int s, int a) {
    return static_cast<BYTE>(s + ((d - s) * (255 - a)) / 255);
}

TEST(Alpha32Rows, LaneDivisionIsTheFloorForEveryProduct) {
#if defined(__x86_64__)
    constexpr int kMaxProduct = 255 * 255;
    for (int p = 0; p <= kMaxProduct; p += 8) {
        alignas(16) std::array<std::uint16_t, 8> in{}, out{};
        for (int lane = 0; lane < 8; ++lane)
            in[lane] = static_cast<std::uint16_t>(std::min(p + lane, kMaxProduct));
        const __m128i q = veneer::bitmap::alpha32::FloorDiv255(
            _mm_load_si128(reinterpret_cast<const __m128i*>(in.data())));
        _mm_store_si128(reinterpret_cast<__m128i*>(out.data()), q);
        for (int lane = 0; lane < 8; ++lane)
            ASSERT_EQ(out[lane], in[lane] / 255) << "p " << in[lane];
    }
#else
    GTEST_SKIP() << "no SSE2 lanes on this processor";
#endif
}

// The row kernel and the worker run at every SIMD level; each must give the formula's bytes.
class Alpha32Levels : public AtSimdLevel<> {};

// Every (d, s, a) triple: channel c of pixel k carries the pair 3k + c, and pixel k has alpha
// (pass + k) mod 256, so neighbouring lanes of one group never share an alpha.
TEST_P(Alpha32Levels, RowMatchesTheFormulaForEveryInput) {
    constexpr std::size_t kPixels = (65536 + 2) / 3;
    std::vector<BYTE> dest(kPixels * 3), source(kPixels * 4);
    for (int pass = 0; pass < 256; ++pass) {
        for (std::size_t t = 0; t < kPixels * 3; ++t) {
            const std::size_t k = t / 3, c = t % 3;
            dest[t] = static_cast<BYTE>(t);
            source[k * 4 + c] = static_cast<BYTE>(t >> 8);
            source[k * 4 + 3] = static_cast<BYTE>(pass + k);
        }
        veneer::bitmap::alpha32::kKernels.Active().row(dest.data(), source.data(), kPixels);
        for (std::size_t t = 0; t < kPixels * 3; ++t) {
            const std::size_t k = t / 3;
            const int d = static_cast<BYTE>(t), s = static_cast<BYTE>(t >> 8);
            const int a = static_cast<BYTE>(pass + k);
            ASSERT_EQ(dest[t], Expected(d, s, a))
                << "d " << d << " s " << s << " a " << a << " pixel " << k;
        }
    }
}

// Areas of many widths at various offsets inside larger random images, some reaching the
// right edge and the last stored row: every destination byte outside the area (row padding
// included) stays as it was, every one inside follows the formula, and the source is kept.
TEST_P(Alpha32Levels, AreasChangeExactlyTheirOwnBytes) {
    std::mt19937 rng(31337);
    std::bitset<256> alphasSeen;
    std::vector<int> widths;
    for (int w = 1; w <= 40; ++w)
        widths.push_back(w);
    for (int w : {129, 256, 1001})
        widths.push_back(w);
    for (int w : widths) {
        for (int v = 0; v < 4; ++v) {
            const int h = 1 + (w + v) % 3;
            const int dl = v, dt = v % 2, sl = 3 - v, st = (v + 1) % 2;
            const int dw = dl + w + (v == 3 ? 0 : 5 - v), dh = dt + h + (v == 3 ? 0 : 1);
            const int sw = sl + w + (v == 0 ? 0 : v), sh = st + h + (v == 0 ? 0 : 1);
            EditAccess dest(RandomDib(rng, 24, dw, dh));
            CDibEdit source = RandomDib(rng, 32, sw, sh);
            const std::vector<BYTE> before = Bits(dest), sourceBefore = Bits(source);
            CRect destRows(dl, dt, dl + w, dt + h), sourceRows(sl, st, sl + w, st + h);
            ASSERT_EQ(dest.AlphaBlend32(source, destRows, sourceRows), DIBERR_NONE);

            std::vector<BYTE> expected = before;
            const std::size_t dStride = Stride(dw, 24), sStride = Stride(sw, 32);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    const std::size_t di = (dt + y) * dStride + (dl + x) * 3;
                    const std::size_t si = (st + y) * sStride + (sl + x) * 4;
                    const int a = sourceBefore[si + 3];
                    alphasSeen.set(a);
                    for (int c = 0; c < 3; ++c)
                        expected[di + c] = Expected(before[di + c], sourceBefore[si + c], a);
                }
            const std::vector<BYTE> after = Bits(dest);
            ASSERT_EQ(Bits(source), sourceBefore);
            for (std::size_t i = 0; i < after.size(); ++i)
                ASSERT_EQ(after[i], expected[i])
                    << "width " << w << " variant " << v << " byte " << i << " of " << after.size();
        }
    }
    EXPECT_TRUE(alphasSeen.all());
}

INSTANTIATE_TEST_SUITE_P(Levels, Alpha32Levels, ::testing::ValuesIn(kEveryLevel), LevelParamName);

} // namespace
