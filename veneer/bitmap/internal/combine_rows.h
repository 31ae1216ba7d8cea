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

// The key repeated over a 64-bit word in the pixels' stored byte order, so that a word read
// from the row lines up with it lane by lane on a host of either byte order.
template <int Bpp>
std::uint64_t KeyLanes(std::uint32_t key) {
    BYTE bytes[8];
    for (int i = 0; i < 8; ++i)
        bytes[i] = static_cast<BYTE>(key >> (8 * (i % Bpp)));
    std::uint64_t lanes;
    std::memcpy(&lanes, bytes, 8);
    return lanes;
}

// All ones in each lane (of Bpp bytes, 1 or 2) of x that is zero, zero elsewhere: the low bits
// of a lane added to their maximum carry into its top bit exactly when one of them is set,
// and never into the next lane.
template <int Bpp>
std::uint64_t ZeroLanes(std::uint64_t x) {
    constexpr std::uint64_t low = Bpp == 1 ? 0x7F7F7F7F7F7F7F7Full : 0x7FFF7FFF7FFF7FFFull;
    constexpr unsigned shift = 8 * Bpp - 1;
    constexpr std::uint64_t lane = Bpp == 1 ? 0xFF : 0xFFFF;
    const std::uint64_t nonzero = (((x & low) + low) | x) & ~low;
    return ~((nonzero >> shift) * lane);
}

// Defines every byte of the composition. Pixels of one or two bytes are tested against the key
// and blended a whole 64-bit word at a time, by masks, with no branch on a pixel's value; the
// part of a row too short for a word goes pixel by pixel.
template <int Bpp>
void PlainRow(BYTE* out, const BYTE* under, const BYTE* src, std::size_t pixels, Key key) {
    if (CopiedWhole(out, src, pixels * Bpp, key))
        return;
    std::size_t i = 0;
    if constexpr (Bpp <= 2) {
        const std::uint64_t lanes = KeyLanes<Bpp>(key.value);
        for (; i + 8 / Bpp <= pixels; i += 8 / Bpp) {
            std::uint64_t s, u;
            std::memcpy(&s, src + i * Bpp, 8);
            std::memcpy(&u, under + i * Bpp, 8);
            const std::uint64_t o = s ^ ((s ^ u) & ZeroLanes<Bpp>(s ^ lanes));
            std::memcpy(out + i * Bpp, &o, 8);
        }
        for (; i < pixels; ++i) {
            const std::uint32_t s = ReadPixel<Bpp>(src + i * Bpp);
            const std::uint32_t u = ReadPixel<Bpp>(under + i * Bpp);
            const std::uint32_t o = s == key.value ? u : s;
            for (int c = 0; c < Bpp; ++c)
                out[i * Bpp + c] = static_cast<BYTE>(o >> (8 * c));
        }
    } else {
        // Three-byte pixels fit no word evenly; tested and blended as words they measured no
        // faster than choosing each pixel's source, which is what this does.
        for (; i < pixels; ++i, out += Bpp, under += Bpp, src += Bpp) {
            const BYTE* from = ReadPixel<Bpp>(src) == key.value ? under : src;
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
