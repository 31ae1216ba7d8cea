// SIMD row kernels of the per-pixel alpha blend and their table of levels: four pixels at a
// time with SSE2, eight with AVX2, then the rest by the level below. The groups give the same
// bytes as Over() for every input.
#include "veneer/bitmap/internal/alpha32_rows.h"

#if defined(__x86_64__)
#include <immintrin.h>

#include "veneer/bitmap/internal/simd_sse2.h"
#endif

namespace veneer::bitmap::alpha32 {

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

// OverLanes on four pixels, the sign applied by vpsignw (a zero difference gives a zero
// quotient, so its sign does not matter).
VENEER_AVX2 inline __m256i OverLanes8(__m256i d, __m256i s) {
    const __m256i alpha = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(s, 0xFF), 0xFF);
    const __m256i keep = _mm256_sub_epi16(_mm256_set1_epi16(255), alpha);
    const __m256i diff = _mm256_sub_epi16(d, s);
    const __m256i product = _mm256_mullo_epi16(_mm256_abs_epi16(diff), keep);
    const __m256i q =
        _mm256_mulhi_epu16(_mm256_add_epi16(product, _mm256_set1_epi16(1)), _mm256_set1_epi16(257));
    return _mm256_add_epi16(s, _mm256_sign_epi16(q, diff));
}

// Eight pixels per step. The destination's 24 bytes are read as one 32-bit load, which
// reaches 8 bytes into the pixels after them, so a step is taken only while 3 more pixels
// follow; the bytes written are exactly the eight pixels'.
VENEER_AVX2 void RowAvx2(BYTE* dest, const BYTE* source, std::size_t pixels) {
    const __m256i zero = _mm256_setzero_si256();
    // Dwords 3..6 to the upper lane, then each pixel's three bytes into a 32-bit lane.
    const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 3, 4, 5, 6);
    const __m256i spread = _mm256_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1, 0,
                                            1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
    // And back: each lane's four pixels into its first 12 bytes, the lanes' 12 bytes together.
    const __m256i pack = _mm256_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1, 0,
                                          1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1);
    const __m256i join = _mm256_setr_epi32(0, 1, 2, 4, 5, 6, 7, 7);
    std::size_t i = 0;
    for (; i + 11 <= pixels; i += 8, dest += 24, source += 32) {
        const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source));
        const __m256i d = _mm256_shuffle_epi8(
            _mm256_permutevar8x32_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(dest)),
                                        lanes),
            spread);
        const __m256i lo = OverLanes8(_mm256_unpacklo_epi8(d, zero), _mm256_unpacklo_epi8(s, zero));
        const __m256i hi = OverLanes8(_mm256_unpackhi_epi8(d, zero), _mm256_unpackhi_epi8(s, zero));
        const __m256i out = _mm256_permutevar8x32_epi32(
            _mm256_shuffle_epi8(_mm256_packus_epi16(lo, hi), pack), join);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dest), _mm256_castsi256_si128(out));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(dest + 16), _mm256_extracti128_si256(out, 1));
    }
    RowSse2(dest, source, pixels - i);
}

#endif // __x86_64__

constexpr Kernels kPlain = {.row = PlainRow};
#if defined(__x86_64__)
constexpr Kernels kSse2 = {.row = RowSse2};
constexpr Kernels kAvx2 = {.row = RowAvx2};
#else
constexpr Kernels kSse2 = {}, kAvx2 = {};
#endif

} // namespace

constexpr base::simd::Table<Kernels> kKernels{kPlain, kSse2, kAvx2};

} // namespace veneer::bitmap::alpha32
