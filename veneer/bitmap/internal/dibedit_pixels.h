// Pixel rules shared by the conversions, the composition and the probes (internal).
#pragma once

#include <array>
#include <cstdint>

#include "veneer/bitmap/dib.h"

namespace veneer::pixels {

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

// Only the exact 5-6-5 code selects 5-6-5; every other code means 5-5-5.
constexpr bool Is565(DWORD format) {
    return format == DIBFMT_RGB565;
}

constexpr std::uint16_t Pack555(std::uint32_t b, std::uint32_t g, std::uint32_t r) {
    return static_cast<std::uint16_t>((r >> 3) << 10 | (g >> 3) << 5 | b >> 3);
}

constexpr std::uint16_t Pack565(std::uint32_t b, std::uint32_t g, std::uint32_t r) {
    return static_cast<std::uint16_t>((r >> 3) << 11 | (g >> 2) << 5 | b >> 3);
}

// A 16-bit pixel as B, G, R bytes with the low bits left zero.
struct Rgb {
    BYTE b, g, r;
};

constexpr Rgb Widen565(BYTE lo, BYTE hi) {
    return {static_cast<BYTE>((lo << 3) & 0xF8),
            static_cast<BYTE>(((hi << 5) & 0xE0) | ((lo >> 3) & 0x1C)),
            static_cast<BYTE>(hi & 0xF8)};
}

constexpr Rgb Widen555(BYTE lo, BYTE hi) {
    return {static_cast<BYTE>((lo << 3) & 0xF8),
            static_cast<BYTE>(((hi << 6) & 0xC0) | ((lo >> 2) & 0x38)),
            static_cast<BYTE>((hi << 1) & 0xF8)};
}

} // namespace veneer::pixels
