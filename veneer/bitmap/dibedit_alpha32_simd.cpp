// SIMD row kernel of the per-pixel alpha blend and its table of levels: four pixels at a time
// with SSE2, then the rest by the plain row. The groups give the same bytes as Over() for
// every input. AVX2 has no kernel of its own and runs the SSE2 one.
#include "veneer/bitmap/internal/alpha32_rows.h"

#if defined(__x86_64__)
#include "veneer/bitmap/internal/simd_sse2.h"
#endif

namespace veneer::alpha32 {

namespace {

#if defined(__x86_64__)

// Two pixels in 16-bit lanes (B, G, R, A each). |d - s| * (255 - a) fits an unsigned lane, and
// truncating a negative quotient toward zero is the negated floor of its magnitude.
inline __m128i OverLanes(__m128i d, __m128i s) {
    const __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xFF), 0xFF);
    const __m128i keep = _mm_sub_epi16(_mm_set1_epi16(255), alpha);
    const __m128i diff = _mm_sub_epi16(d, s);
    const __m128i neg = _mm_srai_epi16(diff, 15);
    const __m128i magnitude = _mm_sub_epi16(_mm_xor_si128(diff, neg), neg);
    const __m128i q = FloorDiv255(_mm_mullo_epi16(magnitude, keep));
    return _mm_add_epi16(s, _mm_sub_epi16(_mm_xor_si128(q, neg), neg));
}

void RowSse2(BYTE* dest, const BYTE* source, std::size_t pixels) {
    const __m128i zero = _mm_setzero_si128();
    std::size_t i = 0;
    for (; i + 4 <= pixels; i += 4, dest += 12, source += 16) {
        const __m128i s = sse2::Load(source);
        const __m128i d = sse2::LoadBgr4(dest);
        const __m128i lo = OverLanes(_mm_unpacklo_epi8(d, zero), _mm_unpacklo_epi8(s, zero));
        const __m128i hi = OverLanes(_mm_unpackhi_epi8(d, zero), _mm_unpackhi_epi8(s, zero));
        sse2::StoreBgr4(dest, _mm_packus_epi16(lo, hi));
    }
    PlainRow(dest, source, pixels - i);
}

#endif // __x86_64__

constexpr Kernels kPlain = {.row = PlainRow};
#if defined(__x86_64__)
constexpr Kernels kSse2 = {.row = RowSse2};
#else
constexpr Kernels kSse2 = {};
#endif
constexpr Kernels kAvx2 = {};

} // namespace

constexpr simd::Table<Kernels> kKernels{kPlain, kSse2, kAvx2};

} // namespace veneer::alpha32
