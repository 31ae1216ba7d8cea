// The per-pixel alpha row: four pixels at a time with SSE2 (baseline on x86-64), then the
// rest by Over(). The groups give the same bytes as Over() for every input.
#include <cstring>

#include "veneer/bitmap/internal/alpha32_rows.h"

namespace veneer::alpha32 {

#if VENEER_ALPHA32_SSE2
namespace {

// Bytes 0..5 of a register: two packed 3-byte pixels.
inline __m128i LowSix() {
    return _mm_set_epi64x(0, 0xFFFFFFFFFFFF);
}

// Twelve destination bytes (four BGR pixels) as four 32-bit lanes, the top byte zero. Loads
// 8 + 4 bytes so nothing past the group is read.
inline __m128i LoadBgr4(const BYTE* d) {
    int tail;
    std::memcpy(&tail, d + 8, sizeof tail);
    const __m128i x = _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(d)),
                                         _mm_cvtsi32_si128(tail));
    // Pixels 2 and 3 to the upper quadword, then each pixel of a quadword to its own lane.
    const __m128i y = _mm_or_si128(
        _mm_and_si128(x, LowSix()),
        _mm_and_si128(_mm_slli_si128(x, 2), _mm_set_epi64x(static_cast<long long>(~0ULL), 0)));
    return _mm_or_si128(_mm_and_si128(y, _mm_set1_epi64x(0xFFFFFF)),
                        _mm_and_si128(_mm_slli_epi64(y, 8), _mm_set1_epi64x(0xFFFFFF00000000)));
}

// The inverse of LoadBgr4: drops each lane's top byte and writes exactly twelve bytes.
inline void StoreBgr4(BYTE* d, __m128i v) {
    const __m128i y =
        _mm_or_si128(_mm_and_si128(v, _mm_set1_epi64x(0xFFFFFF)),
                     _mm_and_si128(_mm_srli_epi64(v, 8), _mm_set1_epi64x(0xFFFFFF000000)));
    const __m128i x =
        _mm_or_si128(_mm_and_si128(y, LowSix()), _mm_andnot_si128(LowSix(), _mm_srli_si128(y, 2)));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(d), x);
    const int tail = _mm_cvtsi128_si32(_mm_srli_si128(x, 8));
    std::memcpy(d + 8, &tail, sizeof tail);
}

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

} // namespace
#endif

void BlendRow(BYTE* dest, const BYTE* source, std::size_t pixels) {
    std::size_t i = 0;
#if VENEER_ALPHA32_SSE2
    const __m128i zero = _mm_setzero_si128();
    for (; i + 4 <= pixels; i += 4, dest += 12, source += 16) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source));
        const __m128i d = LoadBgr4(dest);
        const __m128i lo = OverLanes(_mm_unpacklo_epi8(d, zero), _mm_unpacklo_epi8(s, zero));
        const __m128i hi = OverLanes(_mm_unpackhi_epi8(d, zero), _mm_unpackhi_epi8(s, zero));
        StoreBgr4(dest, _mm_packus_epi16(lo, hi));
    }
#endif
    for (; i < pixels; ++i, dest += 3, source += 4)
        for (int c = 0; c < 3; ++c)
            dest[c] = Over(dest[c], source[c], source[3]);
}

} // namespace veneer::alpha32
