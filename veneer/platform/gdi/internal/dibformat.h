// Reading and writing the pixels of DIB rows, for StretchDIBits and GetDIBits. Not part of
// the public surface.
#pragma once

#include <array>
#include <cstdint>

#include "veneer/platform/base/bitmapfile.h"

struct HDC__;

namespace veneer::gdi {

// One channel of a BI_BITFIELDS (or 5-5-5) pixel.
struct Channel {
    std::uint32_t mask = 0;
    int shift = 0;
    int width = 0;
    static Channel FromMask(std::uint32_t mask);
    // The channel's value widened (low bits zero) or narrowed to 8 bits.
    std::uint32_t Read(std::uint32_t pixel) const;
    std::uint32_t Write(std::uint32_t value8) const;
};

// A checked description of a DIB: header, colour table as surface pixels, masks.
struct DibFormat {
    int bitCount = 0;
    int width = 0;
    int height = 0; // lines, positive
    bool topDown = false;
    std::uint64_t stride = 0;
    bool bitfields = false;
    Channel red, green, blue;
    int tableSize = 0;
    std::array<std::uint32_t, 256> table{};

    // False for a header this layer does not draw or read: another size than the Windows
    // forms, a bit count other than 1, 4, 8, 16, 24 and 32, compression other than BI_RGB
    // (and BI_BITFIELDS at 16 and 32 bits), a size that is not positive or too large.
    bool Parse(const BITMAPINFOHEADER& header);
    // The colour table follows the header.
    static const BYTE* Table(const BITMAPINFO* bmi) {
        return reinterpret_cast<const BYTE*>(bmi) + bmi->bmiHeader.biSize;
    }
    void ReadMasks(const BITMAPINFO* bmi);
};

} // namespace veneer::gdi
