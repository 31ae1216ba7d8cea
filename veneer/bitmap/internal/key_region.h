// Regions from a key colour (internal): the plain builder, which defines the result, and the
// fast one the library uses, which must give the same region at every SIMD level.
//
// The fast builder turns each stored row into a bit mask (bit x set where pixel x is the
// key) with one row kernel per pixel size and SIMD level, takes the runs of the mask with bit
// scans, and writes the banded form directly: a row whose mask equals the row above only
// lowers the open band's bottom, so identical rows cost their scan and one comparison.
#pragma once

#include <cstddef>
#include <cstdint>

#include "veneer/bitmap/dib.h"
#include "veneer/platform/base/internal/simd_dispatch.h"

namespace veneer::bitmap::keyregion {

// The key in the stored pixels' own form: the colour-table index, the 16-bit word, or
// B | G << 8 | R << 16, within the pixel's size. A key no pixel can hold (an index past 255)
// is marked not matchable and matches nothing.
struct Key {
    int bpp; // 1, 2 or 3
    std::uint32_t value;
    bool matchable;
};

// Sets bit x % 64 of mask[x / 64] for each key-coloured pixel x of the row and clears the
// others, the bits past `pixels` in the last word included. Reads only the row's pixels.
using MaskRow = void(const BYTE* row, std::size_t pixels, std::uint32_t key, std::uint64_t* mask);

struct Kernels {
    base::simd::Kernel<MaskRow> bpp1 = {};
    base::simd::Kernel<MaskRow> bpp2 = {};
    base::simd::Kernel<MaskRow> bpp3 = {};
    static constexpr auto kEntries = std::tuple{&Kernels::bpp1, &Kernels::bpp2, &Kernels::bpp3};

    MaskRow* For(int bpp) const { return bpp == 1 ? bpp1.fn : bpp == 2 ? bpp2.fn : bpp3.fn; }
};

extern const base::simd::Table<Kernels> kKernels;

// Both builders: DIBERR_NONE with *region set, DIBERR_REGIONFAILED when the image holds no
// key pixel or has no area, DIBERR_NOMEMORY. invert != 0 gives the key pixels, else the others.
DWORD BuildPlain(const CDib& dib, HRGN* region, const Key& key, int invert);
DWORD BuildFast(const CDib& dib, HRGN* region, const Key& key, int invert, const Kernels& kernels);

} // namespace veneer::bitmap::keyregion
