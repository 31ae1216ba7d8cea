// SIMD row kernels of the composition and its table of levels. Each row is done in whole
// vectors for as long as they fit inside the area's own bytes, and the rest of the row by the
// level below, so no load or store ever leaves the area.
#include <cstdint>
#include <cstring>

#include "veneer/bitmap/internal/combine_rows.h"

#if defined(__x86_64__)
#include <immintrin.h>

#include "veneer/bitmap/internal/simd_sse2.h"
#endif

namespace veneer::combine {

namespace {

#if defined(__x86_64__)

using sse2::Load;
using sse2::Store;

// Where the mask is set the pixel stays, elsewhere the source is taken.
inline __m128i Select(__m128i mask, __m128i src, __m128i under) {
    return _mm_or_si128(_mm_andnot_si128(mask, src), _mm_and_si128(mask, under));
}

template <int Bpp>
void RowSse2(BYTE* out, const BYTE* under, const BYTE* src, std::size_t pixels, Key key) {
    static_assert(Bpp == 1 || Bpp == 2);
    if (CopiedWhole(out, src, pixels * Bpp, key))
        return;
    constexpr std::size_t kStep = 16 / Bpp;
    const __m128i k = Bpp == 1 ? _mm_set1_epi8(static_cast<char>(key.value))
                               : _mm_set1_epi16(static_cast<short>(key.value));
    const __m128i use = key.transparent ? _mm_set1_epi8(-1) : _mm_setzero_si128();
    std::size_t i = 0;
    for (; i + kStep <= pixels; i += kStep) {
        const __m128i s = Load(src + i * Bpp);
        const __m128i eq = Bpp == 1 ? _mm_cmpeq_epi8(s, k) : _mm_cmpeq_epi16(s, k);
        Store(out + i * Bpp, Select(_mm_and_si128(eq, use), s, Load(under + i * Bpp)));
    }
    PlainRow<Bpp>(out + i * Bpp, under + i * Bpp, src + i * Bpp, pixels - i, key);
}

// 24-bit pixels do not fit a vector's lanes, so sixteen of them (48 bytes, three vectors)
// are compared byte by byte with the key laid out in the same phase. A pixel is key-coloured
// when its three bytes all match: the match of bytes i, i+1 and i+2 is collected at each
// pixel's first byte and then spread back over its other two.
void Row24Sse2(BYTE* out, const BYTE* under, const BYTE* src, std::size_t pixels, Key key) {
    if (CopiedWhole(out, src, pixels * 3, key))
        return;
    // The key's layout costs more than a short row.
    if (pixels < 16)
        return PlainRow<3>(out, under, src, pixels, key);
    alignas(16) BYTE pattern[48];
    alignas(16) BYTE first[48];
    for (int j = 0; j < 48; ++j) {
        pattern[j] = static_cast<BYTE>(key.value >> (8 * (j % 3)));
        first[j] = j % 3 == 0 ? 0xFF : 0x00;
    }
    const __m128i p0 = _mm_load_si128(reinterpret_cast<const __m128i*>(pattern));
    const __m128i p1 = _mm_load_si128(reinterpret_cast<const __m128i*>(pattern + 16));
    const __m128i p2 = _mm_load_si128(reinterpret_cast<const __m128i*>(pattern + 32));
    const __m128i f0 = _mm_load_si128(reinterpret_cast<const __m128i*>(first));
    const __m128i f1 = _mm_load_si128(reinterpret_cast<const __m128i*>(first + 16));
    const __m128i f2 = _mm_load_si128(reinterpret_cast<const __m128i*>(first + 32));
    const __m128i use = key.transparent ? _mm_set1_epi8(-1) : _mm_setzero_si128();
    std::size_t i = 0;
    for (; i + 16 <= pixels; i += 16) {
        const BYTE* s = src + i * 3;
        const BYTE* u = under + i * 3;
        const __m128i s0 = Load(s), s1 = Load(s + 16), s2 = Load(s + 32);
        const __m128i e0 = _mm_cmpeq_epi8(s0, p0);
        const __m128i e1 = _mm_cmpeq_epi8(s1, p1);
        const __m128i e2 = _mm_cmpeq_epi8(s2, p2);
        // Byte i of "next1" is byte i+1 of the 48-byte run, "next2" byte i+2.
        const __m128i n1_0 = _mm_or_si128(_mm_srli_si128(e0, 1), _mm_slli_si128(e1, 15));
        const __m128i n1_1 = _mm_or_si128(_mm_srli_si128(e1, 1), _mm_slli_si128(e2, 15));
        const __m128i n1_2 = _mm_srli_si128(e2, 1);
        const __m128i n2_0 = _mm_or_si128(_mm_srli_si128(e0, 2), _mm_slli_si128(e1, 14));
        const __m128i n2_1 = _mm_or_si128(_mm_srli_si128(e1, 2), _mm_slli_si128(e2, 14));
        const __m128i n2_2 = _mm_srli_si128(e2, 2);
        const __m128i a0 = _mm_and_si128(_mm_and_si128(e0, f0), _mm_and_si128(n1_0, n2_0));
        const __m128i a1 = _mm_and_si128(_mm_and_si128(e1, f1), _mm_and_si128(n1_1, n2_1));
        const __m128i a2 = _mm_and_si128(_mm_and_si128(e2, f2), _mm_and_si128(n1_2, n2_2));
        // Spread each first-byte mark to the two bytes after it.
        const __m128i m0 =
            _mm_or_si128(a0, _mm_or_si128(_mm_slli_si128(a0, 1), _mm_slli_si128(a0, 2)));
        const __m128i m1 = _mm_or_si128(
            a1, _mm_or_si128(_mm_or_si128(_mm_slli_si128(a1, 1), _mm_srli_si128(a0, 15)),
                             _mm_or_si128(_mm_slli_si128(a1, 2), _mm_srli_si128(a0, 14))));
        const __m128i m2 = _mm_or_si128(
            a2, _mm_or_si128(_mm_or_si128(_mm_slli_si128(a2, 1), _mm_srli_si128(a1, 15)),
                             _mm_or_si128(_mm_slli_si128(a2, 2), _mm_srli_si128(a1, 14))));
        BYTE* o = out + i * 3;
        Store(o, Select(_mm_and_si128(m0, use), s0, Load(u)));
        Store(o + 16, Select(_mm_and_si128(m1, use), s1, Load(u + 16)));
        Store(o + 32, Select(_mm_and_si128(m2, use), s2, Load(u + 32)));
    }
    PlainRow<3>(out + i * 3, under + i * 3, src + i * 3, pixels - i, key);
}

template <int Bpp>
__attribute__((target("avx2"))) void RowAvx2(BYTE* out, const BYTE* under, const BYTE* src,
                                             std::size_t pixels, Key key) {
    static_assert(Bpp == 1 || Bpp == 2);
    if (CopiedWhole(out, src, pixels * Bpp, key))
        return;
    constexpr std::size_t kStep = 32 / Bpp;
    const __m256i k = Bpp == 1 ? _mm256_set1_epi8(static_cast<char>(key.value))
                               : _mm256_set1_epi16(static_cast<short>(key.value));
    const __m256i use = key.transparent ? _mm256_set1_epi8(-1) : _mm256_setzero_si256();
    std::size_t i = 0;
    for (; i + kStep <= pixels; i += kStep) {
        const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i * Bpp));
        const __m256i u = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(under + i * Bpp));
        const __m256i eq = Bpp == 1 ? _mm256_cmpeq_epi8(s, k) : _mm256_cmpeq_epi16(s, k);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i * Bpp),
                            _mm256_blendv_epi8(s, u, _mm256_and_si256(eq, use)));
    }
    // The SSE2 kernel takes a remainder of 16 bytes or more before the plain one finishes.
    RowSse2<Bpp>(out + i * Bpp, under + i * Bpp, src + i * Bpp, pixels - i, key);
}

// Indices (j + Offset) % 3 for the 32 bytes j of a vector, to lay out a 24-bit key.
template <int Offset>
__attribute__((target("avx2"))) inline __m256i KeyPhase() {
    constexpr auto phase = [](int j) { return static_cast<char>((j + Offset) % 3); };
    return _mm256_setr_epi8(
        phase(0), phase(1), phase(2), phase(3), phase(4), phase(5), phase(6), phase(7), phase(8),
        phase(9), phase(10), phase(11), phase(12), phase(13), phase(14), phase(15), phase(16),
        phase(17), phase(18), phase(19), phase(20), phase(21), phase(22), phase(23), phase(24),
        phase(25), phase(26), phase(27), phase(28), phase(29), phase(30), phase(31));
}

__attribute__((target("avx2"))) inline __m256i At(const BYTE* p, int v) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p) + v);
}
__attribute__((target("avx2"))) inline void Put(BYTE* p, int v, __m256i x) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p) + v, x);
}
// Byte j of the 64-byte run lo:hi shifted by N bytes toward lo: byte j + N of the run.
template <int N>
__attribute__((target("avx2"))) inline __m256i Next(__m256i lo, __m256i hi) {
    return _mm256_alignr_epi8(_mm256_permute2x128_si256(lo, hi, 0x21), lo, N);
}
// Byte j of cur shifted by N bytes the other way: byte j - N of the run prev:cur.
template <int N>
__attribute__((target("avx2"))) inline __m256i Prev(__m256i prev, __m256i cur) {
    return _mm256_alignr_epi8(cur, _mm256_permute2x128_si256(prev, cur, 0x21), 16 - N);
}

// One block of 32 pixels (96 bytes, three vectors). Bytes are compared with the key laid out
// in each vector's phase (key); a pixel is key-coloured when its three bytes all match. The
// match of bytes j, j+1, j+2 is collected at each pixel's first byte (first marks them) and
// then spread over the pixel's other two bytes. No branch depends on the pixels: sprites mix
// key and picture too finely for one to be predicted.
struct Phases24 {
    __m256i key[3], first[3];
};

__attribute__((target("avx2"))) inline void Block24(BYTE* o, const BYTE* u, const BYTE* s,
                                                    const Phases24& ph) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i s0 = At(s, 0), s1 = At(s, 1), s2 = At(s, 2);
    const __m256i e0 = _mm256_cmpeq_epi8(s0, ph.key[0]);
    const __m256i e1 = _mm256_cmpeq_epi8(s1, ph.key[1]);
    const __m256i e2 = _mm256_cmpeq_epi8(s2, ph.key[2]);
    // Bytes past the block are never a pixel's first byte, so zero stands in for them.
    const __m256i a0 = _mm256_and_si256(_mm256_and_si256(e0, ph.first[0]),
                                        _mm256_and_si256(Next<1>(e0, e1), Next<2>(e0, e1)));
    const __m256i a1 = _mm256_and_si256(_mm256_and_si256(e1, ph.first[1]),
                                        _mm256_and_si256(Next<1>(e1, e2), Next<2>(e1, e2)));
    const __m256i a2 = _mm256_and_si256(_mm256_and_si256(e2, ph.first[2]),
                                        _mm256_and_si256(Next<1>(e2, zero), Next<2>(e2, zero)));
    const __m256i m0 = _mm256_or_si256(a0, _mm256_or_si256(Prev<1>(zero, a0), Prev<2>(zero, a0)));
    const __m256i m1 = _mm256_or_si256(a1, _mm256_or_si256(Prev<1>(a0, a1), Prev<2>(a0, a1)));
    const __m256i m2 = _mm256_or_si256(a2, _mm256_or_si256(Prev<1>(a1, a2), Prev<2>(a1, a2)));
    Put(o, 0, _mm256_blendv_epi8(s0, At(u, 0), m0));
    Put(o, 1, _mm256_blendv_epi8(s1, At(u, 1), m1));
    Put(o, 2, _mm256_blendv_epi8(s2, At(u, 2), m2));
}

// Thirty-two 24-bit pixels per step, as Block24 describes.
__attribute__((target("avx2"))) void Row24Avx2(BYTE* out, const BYTE* under, const BYTE* src,
                                               std::size_t pixels, Key key) {
    if (CopiedWhole(out, src, pixels * 3, key))
        return;
    // The key's three bytes in the phase of each of the block's vectors: phase index 0, 1, 2
    // picks the key's blue, green or red byte; index 0 also marks a pixel's first byte.
    const __m256i k = _mm256_set1_epi32(static_cast<int>(key.value));
    const __m256i zero = _mm256_setzero_si256();
    const __m256i phase[3] = {KeyPhase<0>(), KeyPhase<32>(), KeyPhase<64>()};
    Phases24 ph;
    for (int v = 0; v < 3; ++v) {
        ph.key[v] = _mm256_shuffle_epi8(k, phase[v]);
        ph.first[v] = _mm256_cmpeq_epi8(phase[v], zero);
    }
    std::size_t i = 0;
    for (; i + 32 <= pixels; i += 32)
        Block24(out + i * 3, under + i * 3, src + i * 3, ph);
    Row24Sse2(out + i * 3, under + i * 3, src + i * 3, pixels - i, key);
}

#endif // __x86_64__

constexpr Kernels kPlain = {.bpp1 = PlainRow<1>, .bpp2 = PlainRow<2>, .bpp3 = PlainRow<3>};
#if defined(__x86_64__)
constexpr Kernels kSse2 = {.bpp1 = RowSse2<1>, .bpp2 = RowSse2<2>, .bpp3 = Row24Sse2};
constexpr Kernels kAvx2 = {.bpp1 = RowAvx2<1>, .bpp2 = RowAvx2<2>, .bpp3 = Row24Avx2};
#else
constexpr Kernels kSse2 = {}, kAvx2 = {};
#endif

} // namespace

constexpr simd::Table<Kernels> kKernels{kPlain, kSse2, kAvx2};

} // namespace veneer::combine
