// What the bitmap tests share: images with every byte (padding included) given or random,
// access to CDibEdit's protected workers (EditAccess), the SIMD switch for one scope or one
// test, and the SIMD level ceiling per test.
#pragma once

#include <cstdint>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "tests/support/bmpbuilder.h"
#include "tests/support/editaccess.h"
#include "veneer/platform/base/cpufeatures.h"
#include "veneer/platform/base/file.h"

namespace veneer::test {

// An image whose bits block is exactly `bits` (stride x height, bottom-up, padding included).
inline CDibEdit DibFromBits(int bitCount, int width, int height, std::vector<BYTE> bits,
                            DWORD compression = BI_RGB) {
    BmpLayout layout;
    layout.width = width;
    layout.height = height;
    layout.bitCount = bitCount;
    layout.compression = compression;
    layout.bits = std::move(bits);
    return DibFromLayout(layout);
}

inline std::vector<BYTE> RandomBytes(std::mt19937& rng, std::uint64_t size) {
    std::vector<BYTE> bytes(size);
    for (BYTE& b : bytes)
        b = static_cast<BYTE>(rng());
    return bytes;
}

// How RandomDib fills an image. Its padding bytes are random whatever is asked.
struct RandomFill {
    DWORD compression = BI_RGB; // BI_BITFIELDS: 5-6-5 at 16 bits, the default masks at 32
    // Each pixel one of these raw values (DibFromRows' encoding); empty: random bytes.
    std::vector<std::uint32_t> values = {};
    // 8 bits: a table of random colours, `entries` of them (0: 256), in place of DefaultTable.
    bool randomTable = false;
    DWORD entries = 0;
};

inline CDibEdit RandomDib(std::mt19937& rng, int bitCount, int width, int height,
                          const RandomFill& fill = {}) {
    BmpLayout layout;
    layout.width = width;
    layout.height = height;
    layout.bitCount = bitCount;
    layout.compression = fill.compression;
    if (bitCount == 8 && fill.randomTable) {
        layout.clrUsed = fill.entries;
        std::vector<RGBQUAD> table(fill.entries ? fill.entries : 256);
        for (RGBQUAD& q : table)
            q = RGBQUAD{static_cast<BYTE>(rng()), static_cast<BYTE>(rng()),
                        static_cast<BYTE>(rng()), static_cast<BYTE>(rng())};
        layout.table = table;
    }
    const std::uint64_t stride = Stride(width, bitCount);
    layout.bits = RandomBytes(rng, stride * static_cast<std::uint64_t>(height));
    if (!fill.values.empty()) {
        std::uniform_int_distribution<std::size_t> pick(0, fill.values.size() - 1);
        const int bytes = bitCount / 8;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const std::uint32_t v = fill.values[pick(rng)];
                for (int c = 0; c < bytes; ++c)
                    layout.bits[static_cast<std::size_t>(y) * stride +
                                static_cast<std::size_t>(x) * bytes + c] =
                        static_cast<BYTE>(v >> (8 * c));
            }
    }
    return DibFromLayout(layout);
}

inline std::vector<std::uint32_t> RandomValues(std::mt19937& rng, int count) {
    std::vector<std::uint32_t> v(static_cast<std::size_t>(count));
    for (std::uint32_t& x : v)
        x = static_cast<std::uint32_t>(rng());
    return v;
}

inline std::vector<BYTE> Bits(const CDib& dib) {
    return Snap(dib).bits;
}

// Stored row `row` of an image, padding included.
inline std::vector<BYTE> StoredRow(const CDib& dib, int row) {
    const BYTE* p = dib.GetBmpBitsAddress() + static_cast<std::uint64_t>(row) * dib.GetStride();
    return std::vector<BYTE>(p, p + dib.GetStride());
}

// Fill colour 0x00BBGGRR per depth and the pixel it becomes (PixelAt's encoding): entry 5
// of the fixture table for 8 bits.
struct Fill {
    int bitCount;
    DWORD compression;
    DWORD color;
    std::uint32_t pixel;
};
inline constexpr Fill kFills[] = {
    {8, BI_RGB, 0x00914123, 5},
    {16, BI_RGB, 0x00FF8040, 0x221F},
    {16, BI_BITFIELDS, 0x00FF8040, 0x441F},
    {24, BI_RGB, 0x00332211, 0x112233},
};

// Sets m_bMMXEnabled for one scope.
class SimdSwitch {
public:
    explicit SimdSwitch(int on) : saved_(CDibEdit::m_bMMXEnabled) { CDibEdit::m_bMMXEnabled = on; }
    ~SimdSwitch() { CDibEdit::m_bMMXEnabled = saved_; }
    SimdSwitch(const SimdSwitch&) = delete;
    SimdSwitch& operator=(const SimdSwitch&) = delete;

private:
    int saved_;
};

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

// Tests run once per SIMD level. The fixture caps the level for the test and reports a level
// this processor lacks as skipped, saying which, so that a machine without AVX2 never passes
// the AVX2 cases silently.
inline constexpr SimdLevel kEveryLevel[] = {SimdLevel::None, SimdLevel::Sse2, SimdLevel::Avx2};
// The levels whose kernels differ from the plain ones.
inline constexpr SimdLevel kVectorLevels[] = {SimdLevel::Sse2, SimdLevel::Avx2};

inline std::string LevelName(SimdLevel level) {
    switch (level) {
    case SimdLevel::None:
        return "Plain";
    case SimdLevel::Sse2:
        return "SSE2";
    case SimdLevel::Avx2:
        return "AVX2";
    }
    return "Unknown";
}

inline SimdLevel LevelOf(SimdLevel param) {
    return param;
}

template <typename Case>
SimdLevel LevelOf(const std::tuple<SimdLevel, Case>& param) {
    return std::get<0>(param);
}

// Param: a SimdLevel, or a (SimdLevel, case) tuple for tests that also take a case.
template <typename Param = SimdLevel>
class AtSimdLevel : public ::testing::TestWithParam<Param> {
protected:
    void SetUp() override {
        const SimdLevel level = LevelOf(this->GetParam());
        saved_ = SetSimdCeiling(level);
        if (ActiveSimdLevel() != level)
            GTEST_SKIP() << "processor lacks " << LevelName(level);
    }
    // Runs after a skip too, so the ceiling always goes back.
    void TearDown() override { SetSimdCeiling(saved_); }

private:
    SimdLevel saved_ = SimdLevel::Avx2;
};

inline std::string LevelParamName(const ::testing::TestParamInfo<SimdLevel>& info) {
    return LevelName(info.param);
}

} // namespace veneer::test
