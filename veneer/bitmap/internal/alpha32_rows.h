// Row kernels of the per-pixel alpha blend, 32-bit BGRA source over 24-bit BGR destination,
// and their table of SIMD levels (internal). Over() defines every byte; the SIMD kernels must
// reproduce it exactly, because callers get the fastest level whatever the SIMD switch says.
#pragma once

#include <cstddef>

#include "veneer/platform/base/internal/simd_dispatch.h"
#include "veneer/platform/base/types.h"

#if defined(__x86_64__)
#include <emmintrin.h>
#endif

namespace veneer::bitmap::alpha32 {

// Signed arithmetic, division truncating toward zero: the result stays between d and s,
// a = 255 giving s and a = 0 keeping d.
constexpr BYTE Over(int d, int s, int a) {
    return static_cast<BYTE>(s + ((d - s) * (255 - a)) / 255);
}

// Blends `pixels` pixels of one row; touches exactly 3 * pixels destination bytes and reads
// exactly 4 * pixels source bytes.
inline void PlainRow(BYTE* dest, const BYTE* source, std::size_t pixels) {
    for (std::size_t i = 0; i < pixels; ++i, dest += 3, source += 4)
        for (int c = 0; c < 3; ++c)
            dest[c] = Over(dest[c], source[c], source[3]);
}

using Row = void(BYTE* dest, const BYTE* source, std::size_t pixels);

struct Kernels {
    base::simd::Kernel<Row> row = {};
    static constexpr auto kEntries = std::tuple{&Kernels::row};
};

// The plain level is PlainRow; the SIMD levels are defined beside their kernels.
extern const base::simd::Table<Kernels> kKernels;

#if defined(__x86_64__)
// floor(p / 255) in each unsigned 16-bit lane, for p up to 65025 (255 * 255):
// writing p = 255k + r, (p + 1) * 257 = 65536k + 257(r + 1) - k, and 0 <= 257(r + 1) - k
// < 65536 while k <= 255, so the high half is k.
inline __m128i FloorDiv255(__m128i p) {
    return _mm_mulhi_epu16(_mm_add_epi16(p, _mm_set1_epi16(1)), _mm_set1_epi16(257));
}
#endif

} // namespace veneer::bitmap::alpha32
