// Fixtures for the editing tests: images with every byte (padding included) given or random,
// and access to CDibEdit's protected workers (EditAccess).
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

// An image whose bits block is exactly `bits` (stride x height, bottom-up, padding included).
inline CDibEdit DibFromBits(int bitCount, int width, int height, std::vector<BYTE> bits,
                            DWORD compression = BI_RGB) {
    BmpLayout layout;
    layout.width = width;
    layout.height = height;
    layout.bitCount = bitCount;
    layout.compression = compression;
    layout.bits = std::move(bits);
    const std::vector<BYTE> file = BuildBmp(layout);
    CMemFile stream(file.data(), file.size());
    CDibEdit dib;
    EXPECT_EQ(dib.Load(stream, FALSE), DIBERR_NONE);
    return dib;
}

inline std::vector<BYTE> RandomBytes(std::uint64_t size, std::mt19937& rng) {
    std::vector<BYTE> bytes(size);
    for (BYTE& b : bytes)
        b = static_cast<BYTE>(rng());
    return bytes;
}

// Random pixels and random padding.
inline CDibEdit RandomDib(int bitCount, int width, int height, std::mt19937& rng,
                          DWORD compression = BI_RGB) {
    return DibFromBits(
        bitCount, width, height,
        RandomBytes(Stride(width, bitCount) * static_cast<std::uint64_t>(height), rng),
        compression);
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

} // namespace veneer::test
