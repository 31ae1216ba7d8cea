// Pixel forms shared by the blending and geometry operations: 16-bit channel widening and
// packing, a colour value in an image's own form, and pattern fills.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "veneer/bitmap/dib.h"

namespace veneer::pixelform {

// A 16-bit pixel's channels widened to 8 bits, low bits zero.
struct Rgb {
    int r, g, b;
};

constexpr Rgb Widen16(unsigned p, bool is565) {
    if (is565)
        return {static_cast<int>((p >> 11) & 0x1F) << 3, static_cast<int>((p >> 5) & 0x3F) << 2,
                static_cast<int>(p & 0x1F) << 3};
    return {static_cast<int>((p >> 10) & 0x1F) << 3, static_cast<int>((p >> 5) & 0x1F) << 3,
            static_cast<int>(p & 0x1F) << 3};
}

constexpr WORD Pack16(unsigned r, unsigned g, unsigned b, bool is565) {
    return is565 ? static_cast<WORD>((r >> 3) << 11 | (g >> 2) << 5 | (b >> 3))
                 : static_cast<WORD>((r >> 3) << 10 | (g >> 3) << 5 | (b >> 3));
}

constexpr WORD Pack16(DWORD color, bool is565) {
    return Pack16(GetRValue(color), GetGValue(color), GetBValue(color), is565);
}

inline WORD Load16(const BYTE* p) {
    return static_cast<WORD>(p[0] | p[1] << 8);
}

inline void Store16(BYTE* p, WORD v) {
    p[0] = static_cast<BYTE>(v);
    p[1] = static_cast<BYTE>(v >> 8);
}

// Fills bytes with a repeated pattern of patternSize bytes (a pixel); the last copy may be
// cut short. Doubling the filled prefix moves whole words instead of single pixels.
inline void FillPattern(BYTE* dst, size_t bytes, const BYTE* pattern, size_t patternSize) {
    if (bytes == 0)
        return;
    size_t done = std::min(bytes, patternSize);
    std::memcpy(dst, pattern, done);
    while (done < bytes) {
        // Copy a whole number of patterns so the phase stays right.
        const size_t chunk = std::min(done, bytes - done);
        std::memcpy(dst + done, dst, chunk);
        done += chunk;
    }
}

} // namespace veneer::pixelform
