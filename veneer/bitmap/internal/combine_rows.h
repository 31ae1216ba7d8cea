// The composition's row kernels (internal): the plain one, which defines every byte, and the
// table of every SIMD level's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "veneer/bitmap/internal/simd_dispatch.h"
#include "veneer/platform/base/types.h"

namespace veneer::combine {

// The key colour in the source pixels' own form: the colour-table index (8 bits), the 16-bit
// word, or B | G << 8 | R << 16 (24 bits).
struct Key {
    std::uint32_t value;
    bool transparent;
};

// One row of the area: out = under where the source pixel is key-coloured and the key is in
// use, else the source pixel. `out` may equal `under`; neither overlaps `src`.
using Row = void(BYTE* out, const BYTE* under, const BYTE* src, std::size_t pixels, Key key);
using RowFn = Row*;

template <int Bpp>
std::uint32_t ReadPixel(const BYTE* p) {
    std::uint32_t v = 0;
    for (int i = 0; i < Bpp; ++i)
        v |= static_cast<std::uint32_t>(p[i]) << (8 * i);
    return v;
}

// With the key off every source pixel is taken, which is a plain copy: out never overlaps src.
inline bool CopiedWhole(BYTE* out, const BYTE* src, std::size_t bytes, Key key) {
    if (key.transparent)
        return false;
    std::memcpy(out, src, bytes);
    return true;
}

template <int Bpp>
void PlainRow(BYTE* out, const BYTE* under, const BYTE* src, std::size_t pixels, Key key) {
    if (CopiedWhole(out, src, pixels * Bpp, key))
        return;
    for (std::size_t i = 0; i < pixels; ++i, out += Bpp, under += Bpp, src += Bpp) {
        const bool keep = ReadPixel<Bpp>(src) == key.value;
        if constexpr (Bpp == 1) {
            // Both bytes read and one kept: a loop without branches, which compilers vectorize.
            const BYTE u = *under, s = *src;
            *out = keep ? u : s;
        } else {
            // Wider pixels cannot be vectorized that way; choosing the address is cheaper.
            const BYTE* from = keep ? under : src;
            for (int c = 0; c < Bpp; ++c)
                out[c] = from[c];
        }
    }
}

// One kernel per pixel size, as the workers of each depth use them.
struct Kernels {
    simd::Kernel<Row> bpp1 = {};
    simd::Kernel<Row> bpp2 = {};
    simd::Kernel<Row> bpp3 = {};
    static constexpr auto kEntries = std::tuple{&Kernels::bpp1, &Kernels::bpp2, &Kernels::bpp3};

    RowFn For(int bpp) const { return bpp == 1 ? bpp1.fn : bpp == 2 ? bpp2.fn : bpp3.fn; }
};

// The plain level is PlainRow; the SIMD levels are defined beside their kernels.
extern const simd::Table<Kernels> kKernels;

} // namespace veneer::combine
