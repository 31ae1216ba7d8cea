// Row converters of the pixel-format conversions and their table of SIMD levels (internal).
// The plain row functions define every byte; the SIMD ones finish each row with them.
#pragma once

#include <cstddef>
#include <cstdint>

#include "veneer/bitmap/internal/pixels.h"
#include "veneer/platform/base/internal/simd_dispatch.h"

namespace veneer::bitmap::convert {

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
        pixels::Store16(o, pixels::Pack16(e >> 16 & 0xFF, e >> 8 & 0xFF, e & 0xFF, to565));
    }
}

inline void Row24To16(const BYTE* s, BYTE* o, std::size_t n, bool to565) {
    for (std::size_t i = 0; i < n; ++i, s += 3, o += 2)
        pixels::Store16(o, pixels::Pack16(s[2], s[1], s[0], to565));
}

inline void Row16To24(const BYTE* s, BYTE* o, std::size_t n, bool from565) {
    for (std::size_t i = 0; i < n; ++i, s += 2, o += 3) {
        const pixels::Rgb c = pixels::Widen16(pixels::Load16(s), from565);
        o[0] = c.b;
        o[1] = c.g;
        o[2] = c.r;
    }
}

// From the other layout into this one. Reading each word before writing it lets `o` be `s`.
inline void Row16To16(const BYTE* s, BYTE* o, std::size_t n, bool to565) {
    for (std::size_t i = 0; i < n; ++i, s += 2, o += 2) {
        const pixels::Rgb c = pixels::Widen16(pixels::Load16(s), !to565);
        pixels::Store16(o, pixels::Pack16(c.r, c.g, c.b, to565));
    }
}

// Row converters: from source row s to output row o, n pixels.
using PaletteRow = void(const BYTE* s, BYTE* o, std::size_t n, const pixels::Palette& pal);
using PaletteRow16 = void(const BYTE* s, BYTE* o, std::size_t n, const pixels::Palette& pal,
                          bool to565);
using LayoutRow = void(const BYTE* s, BYTE* o, std::size_t n, bool is565);

struct Kernels {
    base::simd::Kernel<PaletteRow> from8To24 = {};
    base::simd::Kernel<PaletteRow16> from8To16 = {};
    base::simd::Kernel<LayoutRow> from24To16 = {};
    base::simd::Kernel<LayoutRow> from16To24 = {};
    base::simd::Kernel<LayoutRow> from16To16 = {};
    static constexpr auto kEntries =
        std::tuple{&Kernels::from8To24, &Kernels::from8To16, &Kernels::from24To16,
                   &Kernels::from16To24, &Kernels::from16To16};
};

// The plain level is the row functions above; the SIMD levels are defined beside their kernels.
extern const base::simd::Table<Kernels> kKernels;

} // namespace veneer::bitmap::convert
