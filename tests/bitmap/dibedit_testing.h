// Shared by the editing tests: the protected workers (EditAccess), both SIMD switch settings,
// and images of random pixels.
#pragma once

#include <cstdint>
#include <gtest/gtest.h>
#include <random>
#include <utility>
#include <vector>

#include "tests/support/bmpbuilder.h"
#include "tests/support/editaccess.h"
#include "veneer/platform/base/file.h"

namespace veneer::test {

// Runs a test once with the plain paths (0) and once with the SIMD ones (1), putting the
// switch back afterwards.
class BothPaths : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override { saved_ = std::exchange(CDibEdit::m_bMMXEnabled, GetParam()); }
    void TearDown() override { CDibEdit::m_bMMXEnabled = saved_; }

private:
    int saved_ = 0;
};

inline std::string PathName(const ::testing::TestParamInfo<int>& info) {
    return info.param ? "Simd" : "Plain";
}

// An image whose pixels are drawn from `values` (raw pixel values in the encoding of
// DibFromRows) and whose padding bytes are random. `entries` sets an 8-bit table's size.
inline CDibEdit RandomDib(std::mt19937& rng, int bitCount, int width, int height,
                          const std::vector<std::uint32_t>& values, bool rgb565 = false,
                          DWORD entries = 0) {
    BmpLayout layout;
    layout.width = width;
    layout.height = height;
    layout.bitCount = bitCount;
    if (bitCount == 16 && rgb565)
        layout.compression = BI_BITFIELDS;
    if (bitCount == 8) {
        layout.clrUsed = entries;
        std::vector<RGBQUAD> table(entries ? entries : 256);
        for (RGBQUAD& q : table)
            q = RGBQUAD{static_cast<BYTE>(rng()), static_cast<BYTE>(rng()),
                        static_cast<BYTE>(rng()), static_cast<BYTE>(rng())};
        layout.table = table;
    }
    const std::uint64_t stride = Stride(width, bitCount);
    layout.bits.resize(stride * static_cast<std::uint64_t>(height));
    for (BYTE& b : layout.bits)
        b = static_cast<BYTE>(rng());
    std::uniform_int_distribution<std::size_t> pick(0, values.size() - 1);
    const int bytes = bitCount / 8;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::uint32_t v = values[pick(rng)];
            for (int c = 0; c < bytes; ++c)
                layout.bits[static_cast<std::size_t>(y) * stride +
                            static_cast<std::size_t>(x) * bytes + c] =
                    static_cast<BYTE>(v >> (8 * c));
        }
    const std::vector<BYTE> file = BuildBmp(layout);
    CMemFile stream(file.data(), file.size());
    CDibEdit dib;
    EXPECT_EQ(dib.Load(stream, FALSE), DIBERR_NONE);
    return dib;
}

inline std::vector<std::uint32_t> RandomValues(std::mt19937& rng, int count) {
    std::vector<std::uint32_t> v(static_cast<std::size_t>(count));
    for (std::uint32_t& x : v)
        x = static_cast<std::uint32_t>(rng());
    return v;
}

} // namespace veneer::test
