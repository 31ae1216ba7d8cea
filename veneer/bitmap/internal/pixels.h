// Pixel rules shared by every bitmap operation (internal): 16-bit packing and widening, the
// 5-6-5 masks, 16-bit words in the bits block, and colour tables as 32-bit values.
//
// Channels are always passed red, green, blue: the order of the 16-bit bit fields from the
// top, and of COLORREF's names. Rgb stores them in the order of a 24-bit pixel's bytes.
#pragma once

#include <array>
#include <cstdint>

#include "veneer/bitmap/dib.h"

namespace veneer::bitmap::pixels {

// Only the exact 5-6-5 code selects 5-6-5; every other code means 5-5-5.
constexpr bool Is565(DWORD format) {
    return format == DIBFMT_RGB565;
}

// The red, green and blue masks a 5-6-5 image keeps after its header.
inline constexpr DWORD kMasks565[3] = {0xF800, 0x07E0, 0x001F};

// Channels of 8 bits (at most 255) to a 16-bit pixel, each truncated to its field.
constexpr WORD Pack16(unsigned r, unsigned g, unsigned b, bool is565) {
    return is565 ? static_cast<WORD>((r >> 3) << 11 | (g >> 2) << 5 | b >> 3)
                 : static_cast<WORD>((r >> 3) << 10 | (g >> 3) << 5 | b >> 3);
}

constexpr WORD Pack16(COLORREF color, bool is565) {
    return Pack16(GetRValue(color), GetGValue(color), GetBValue(color), is565);
}

// A 24-bit pixel's bytes.
struct Rgb {
    BYTE b, g, r;
};

// A 16-bit pixel's channels widened to 8 bits, the low bits zero: each field shifted to the
// top of its byte and masked.
constexpr Rgb Widen16(unsigned p, bool is565) {
    if (is565)
        return {static_cast<BYTE>(p << 3 & 0xF8), static_cast<BYTE>(p >> 3 & 0xFC),
                static_cast<BYTE>(p >> 8 & 0xF8)};
    return {static_cast<BYTE>(p << 3 & 0xF8), static_cast<BYTE>(p >> 2 & 0xF8),
            static_cast<BYTE>(p >> 7 & 0xF8)};
}

// 16-bit pixels are stored little-endian, whatever the host's order.
inline WORD Load16(const BYTE* p) {
    return static_cast<WORD>(p[0] | p[1] << 8);
}

inline void Store16(BYTE* p, WORD v) {
    p[0] = static_cast<BYTE>(v);
    p[1] = static_cast<BYTE>(v >> 8);
}

// Colour table as 32-bit values B | G << 8 | R << 16, the reserved byte dropped. Indices past
// the image's own entries read as black, so no index can reach beyond the table.
using Palette = std::array<std::uint32_t, 256>;

inline Palette ReadPalette(const CDib& dib) {
    Palette palette{};
    const RGBQUAD* table = dib.GetColorTabAddress();
    const int entries = dib.GetNumColorEntry() < 256 ? dib.GetNumColorEntry() : 256;
    for (int i = 0; i < entries; ++i)
        palette[static_cast<std::size_t>(i)] = static_cast<std::uint32_t>(table[i].rgbBlue) |
                                               static_cast<std::uint32_t>(table[i].rgbGreen) << 8 |
                                               static_cast<std::uint32_t>(table[i].rgbRed) << 16;
    return palette;
}

} // namespace veneer::bitmap::pixels
