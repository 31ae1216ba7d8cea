// SIMD row kernels of the conversions and their table of levels. Pixels go through the vector
// unit in groups whose loads and stores cover exactly their own bytes (3-byte pixels are moved
// as 12-byte groups); each row's remainder is converted by the level below.
#include "veneer/bitmap/internal/convert_rows.h"

#if defined(__x86_64__)
#include <immintrin.h>

#include "veneer/bitmap/internal/simd_sse2.h"
#endif

namespace veneer::bitmap::convert {

namespace {

#if defined(__x86_64__)

using sse2::Load;
using sse2::LoadBgr4;
using sse2::Store;
using sse2::StoreBgr4;

// B | G << 8 | R << 16 lanes to 16-bit values (still in 32-bit lanes). A fourth byte in
// the lanes falls outside every mask.
inline __m128i PackLanes(__m128i v, bool to565) {
    if (to565)
        return _mm_or_si128(
            _mm_or_si128(_mm_and_si128(_mm_srli_epi32(v, 8), _mm_set1_epi32(0xF800)),
                         _mm_and_si128(_mm_srli_epi32(v, 5), _mm_set1_epi32(0x07E0))),
            _mm_and_si128(_mm_srli_epi32(v, 3), _mm_set1_epi32(0x001F)));
    return _mm_or_si128(_mm_or_si128(_mm_and_si128(_mm_srli_epi32(v, 9), _mm_set1_epi32(0x7C00)),
                                     _mm_and_si128(_mm_srli_epi32(v, 6), _mm_set1_epi32(0x03E0))),
                        _mm_and_si128(_mm_srli_epi32(v, 3), _mm_set1_epi32(0x001F)));
}

// Two groups of four 16-bit values in 32-bit lanes to eight words. The sign extension keeps
// the signed saturation of the pack from touching values above 0x7FFF.
inline __m128i Narrow(__m128i a, __m128i b) {
    return _mm_packs_epi32(_mm_srai_epi32(_mm_slli_epi32(a, 16), 16),
                           _mm_srai_epi32(_mm_slli_epi32(b, 16), 16));
}

// 16-bit values in 32-bit lanes to B | G << 8 | R << 16 with the low bits zero.
inline __m128i WidenLanes(__m128i p, bool from565) {
    if (from565)
        return _mm_or_si128(
            _mm_or_si128(_mm_and_si128(_mm_slli_epi32(p, 3), _mm_set1_epi32(0xF8)),
                         _mm_and_si128(_mm_slli_epi32(p, 5), _mm_set1_epi32(0xFC00))),
            _mm_and_si128(_mm_slli_epi32(p, 8), _mm_set1_epi32(0xF80000)));
    return _mm_or_si128(_mm_or_si128(_mm_and_si128(_mm_slli_epi32(p, 3), _mm_set1_epi32(0xF8)),
                                     _mm_and_si128(_mm_slli_epi32(p, 6), _mm_set1_epi32(0xF800))),
                        _mm_and_si128(_mm_slli_epi32(p, 9), _mm_set1_epi32(0xF80000)));
}

inline __m128i Gather4(const pixels::Palette& pal, const BYTE* s) {
    return _mm_set_epi32(static_cast<int>(pal[s[3]]), static_cast<int>(pal[s[2]]),
                         static_cast<int>(pal[s[1]]), static_cast<int>(pal[s[0]]));
}

void Row8To24Sse2(const BYTE* s, BYTE* o, std::size_t n, const pixels::Palette& pal) {
    std::size_t i = 0;
    for (; i + 4 <= n; i += 4)
        StoreBgr4(o + i * 3, Gather4(pal, s + i));
    Row8To24(s + i, o + i * 3, n - i, pal);
}

void Row8To16Sse2(const BYTE* s, BYTE* o, std::size_t n, const pixels::Palette& pal, bool to565) {
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8)
        Store(o + i * 2, Narrow(PackLanes(Gather4(pal, s + i), to565),
                                PackLanes(Gather4(pal, s + i + 4), to565)));
    Row8To16(s + i, o + i * 2, n - i, pal, to565);
}

void Row24To16Sse2(const BYTE* s, BYTE* o, std::size_t n, bool to565) {
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8)
        Store(o + i * 2, Narrow(PackLanes(LoadBgr4(s + i * 3), to565),
                                PackLanes(LoadBgr4(s + i * 3 + 12), to565)));
    Row24To16(s + i * 3, o + i * 2, n - i, to565);
}

void Row16To24Sse2(const BYTE* s, BYTE* o, std::size_t n, bool from565) {
    std::size_t i = 0;
    const __m128i zero = _mm_setzero_si128();
    for (; i + 8 <= n; i += 8) {
        const __m128i p = Load(s + i * 2);
        StoreBgr4(o + i * 3, WidenLanes(_mm_unpacklo_epi16(p, zero), from565));
        StoreBgr4(o + i * 3 + 12, WidenLanes(_mm_unpackhi_epi16(p, zero), from565));
    }
    Row16To24(s + i * 2, o + i * 3, n - i, from565);
}

inline __m128i Shift16(__m128i p, bool to565) {
    const __m128i blue = _mm_and_si128(p, _mm_set1_epi16(0x001F));
    if (to565)
        return _mm_or_si128(_mm_and_si128(_mm_slli_epi16(p, 1), _mm_set1_epi16(-64)), blue);
    return _mm_or_si128(_mm_and_si128(_mm_srli_epi16(p, 1), _mm_set1_epi16(0x7FE0)), blue);
}

void Row16To16Sse2(const BYTE* s, BYTE* o, std::size_t n, bool to565) {
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8)
        Store(o + i * 2, Shift16(Load(s + i * 2), to565));
    Row16To16(s + i * 2, o + i * 2, n - i, to565);
}

__attribute__((target("avx2"))) void Row16To16Avx2(const BYTE* s, BYTE* o, std::size_t n,
                                                   bool to565) {
    std::size_t i = 0;
    const __m256i blueMask = _mm256_set1_epi16(0x001F);
    const __m256i upper = to565 ? _mm256_set1_epi16(-64) : _mm256_set1_epi16(0x7FE0);
    for (; i + 16 <= n; i += 16) {
        const __m256i p = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i * 2));
        const __m256i moved = to565 ? _mm256_slli_epi16(p, 1) : _mm256_srli_epi16(p, 1);
        _mm256_storeu_si256(
            reinterpret_cast<__m256i*>(o + i * 2),
            _mm256_or_si256(_mm256_and_si256(moved, upper), _mm256_and_si256(p, blueMask)));
    }
    Row16To16Sse2(s + i * 2, o + i * 2, n - i, to565);
}

#endif // __x86_64__

constexpr Kernels kPlain = {.from8To24 = Row8To24,
                            .from8To16 = Row8To16,
                            .from24To16 = Row24To16,
                            .from16To24 = Row16To24,
                            .from16To16 = Row16To16};
#if defined(__x86_64__)
constexpr Kernels kSse2 = {.from8To24 = Row8To24Sse2,
                           .from8To16 = Row8To16Sse2,
                           .from24To16 = Row24To16Sse2,
                           .from16To24 = Row16To24Sse2,
                           .from16To16 = Row16To16Sse2};
constexpr Kernels kAvx2 = {.from16To16 = Row16To16Avx2};
#else
constexpr Kernels kSse2 = {}, kAvx2 = {};
#endif

} // namespace

constexpr base::simd::Table<Kernels> kKernels{kPlain, kSse2, kAvx2};

} // namespace veneer::bitmap::convert
