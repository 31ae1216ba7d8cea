// The composition's row kernels and the walk over an area (internal).
#pragma once

#include <cstddef>
#include <cstdint>

#include "veneer/bitmap/dibedit.h"

namespace veneer::combine {

// The key colour in the source pixels' own form: the colour-table index (8 bits), the 16-bit
// word, or B | G << 8 | R << 16 (24 bits).
struct Key {
    std::uint32_t value;
    bool transparent;
};

// One row of the area: out = under where the source pixel is key-coloured and the key is in
// use, else the source pixel. `out` may equal `under`; neither overlaps `src`.
using RowFn = void (*)(BYTE* out, const BYTE* under, const BYTE* src, std::size_t pixels, Key key);

template <int Bpp>
std::uint32_t ReadPixel(const BYTE* p) {
    std::uint32_t v = 0;
    for (int i = 0; i < Bpp; ++i)
        v |= static_cast<std::uint32_t>(p[i]) << (8 * i);
    return v;
}

template <int Bpp>
void PlainRow(BYTE* out, const BYTE* under, const BYTE* src, std::size_t pixels, Key key) {
    for (std::size_t i = 0; i < pixels; ++i, out += Bpp, under += Bpp, src += Bpp) {
        const BYTE* from = key.transparent && ReadPixel<Bpp>(src) == key.value ? under : src;
        for (int c = 0; c < Bpp; ++c)
            out[c] = from[c];
    }
}

Key Key8(CDibEdit& source, DWORD color, int transparent);
Key Key16(CDibEdit& source, DWORD color, int transparent);
Key Key24(DWORD color, int transparent);

// Applies `row` to the area of `dest` in place.
void ComposeInPlace(CDibEdit& dest, CDibEdit& source, int bpp, const CRect& destRows,
                    const CRect& sourceRows, Key key, RowFn row);
// Fills `out` with the background's rows, the area composed by `row`.
void ComposeInto(CDibEdit& background, CDibEdit& source, BYTE* out, int bpp, const CRect& destRows,
                 const CRect& sourceRows, Key key, RowFn row);

// The fastest kernel this processor runs for the bytes per pixel (1, 2 or 3); the plain one
// where no SIMD kernel applies.
RowFn SimdRow(int bpp);

} // namespace veneer::combine
