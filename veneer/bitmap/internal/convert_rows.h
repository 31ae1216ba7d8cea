// Row converters of the pixel-format conversions and the walk over an image's rows
// (internal). The plain row functions define every byte; the SIMD twins finish each row with
// them.
#pragma once

#include <cstddef>
#include <cstring>

#include "veneer/bitmap/dibsize.h"
#include "veneer/bitmap/internal/dibedit_pixels.h"

namespace veneer::convert {

inline void Put16(BYTE* o, std::uint16_t p) {
    o[0] = static_cast<BYTE>(p);
    o[1] = static_cast<BYTE>(p >> 8);
}

inline std::uint16_t Pack(std::uint32_t b, std::uint32_t g, std::uint32_t r, bool to565) {
    return to565 ? pixels::Pack565(b, g, r) : pixels::Pack555(b, g, r);
}

inline void Row8To24(const BYTE* s, BYTE* o, std::size_t n, const pixels::Palette& pal) {
    for (std::size_t i = 0; i < n; ++i, o += 3) {
        const std::uint32_t e = pal[s[i]];
        o[0] = static_cast<BYTE>(e);
        o[1] = static_cast<BYTE>(e >> 8);
        o[2] = static_cast<BYTE>(e >> 16);
    }
}

inline void Row8To16(const BYTE* s, BYTE* o, std::size_t n, const pixels::Palette& pal,
                     bool to565) {
    for (std::size_t i = 0; i < n; ++i, o += 2) {
        const std::uint32_t e = pal[s[i]];
        Put16(o, Pack(e & 0xFF, (e >> 8) & 0xFF, (e >> 16) & 0xFF, to565));
    }
}

inline void Row24To16(const BYTE* s, BYTE* o, std::size_t n, bool to565) {
    for (std::size_t i = 0; i < n; ++i, s += 3, o += 2)
        Put16(o, Pack(s[0], s[1], s[2], to565));
}

inline void Row16To24(const BYTE* s, BYTE* o, std::size_t n, bool from565) {
    for (std::size_t i = 0; i < n; ++i, s += 2, o += 3) {
        const pixels::Rgb c = from565 ? pixels::Widen565(s[0], s[1]) : pixels::Widen555(s[0], s[1]);
        o[0] = c.b;
        o[1] = c.g;
        o[2] = c.r;
    }
}

// Reading each word before writing it lets `o` be `s`.
inline void Row16To16(const BYTE* s, BYTE* o, std::size_t n, bool to565) {
    for (std::size_t i = 0; i < n; ++i, s += 2, o += 2) {
        const std::uint32_t p = s[0] | s[1] << 8;
        Put16(o, static_cast<std::uint16_t>(to565 ? ((p << 1) & 0xFFC0) | (p & 0x001F)
                                                  : ((p >> 1) & 0x7FE0) | (p & 0x001F)));
    }
}

// Calls row(sourceRow, outRow, width) for every stored row from the first; when
// `clearPadding`, the bytes after the converted pixels up to the next row become 0.
template <typename RowFn>
void WalkRows(const CDib& dib, BYTE* out, int outBitCount, bool clearPadding, RowFn row) {
    const std::size_t width = static_cast<std::size_t>(dib.GetWidth());
    const std::size_t srcStride = static_cast<std::size_t>(dib.GetStride());
    const std::size_t outStride = static_cast<std::size_t>(DibStride(dib.GetWidth(), outBitCount));
    const std::size_t used = width * static_cast<std::size_t>(outBitCount / 8);
    const BYTE* src = dib.GetBmpBitsAddress();
    for (int y = 0; y < dib.GetHeight(); ++y, src += srcStride, out += outStride) {
        row(src, out, width);
        if (clearPadding)
            std::memset(out + used, 0, outStride - used);
    }
}

} // namespace veneer::convert
