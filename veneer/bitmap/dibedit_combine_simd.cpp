// SIMD kernels of the composition and its table of levels. Each row is done in whole vectors
// for as long as they fit inside the area's own bytes, and the rest of the row by the level
// below, so no load or store ever leaves the area. What the key needs (the compare vectors,
// the 24-bit phase patterns) is made once per call, not per row.
#include <cstdint>
#include <cstring>

#include "veneer/bitmap/internal/combine_rows.h"

#if defined(__x86_64__)
#include <immintrin.h>

#include "veneer/bitmap/internal/simd_sse2.h"
#endif

namespace veneer::bitmap::combine {

namespace {

#if defined(__x86_64__)

using sse2::Load;
using sse2::Store;

// Where the mask is set the pixel stays, elsewhere the source is taken.
inline __m128i Select(__m128i mask, __m128i src, __m128i under) {
    return _mm_or_si128(_mm_andnot_si128(mask, src), _mm_and_si128(mask, under));
}

// The key of 1- or 2-byte pixels in every lane; rows of sixteen bytes at a time.
template <int Bpp>
struct Sse2Keyed {
    static_assert(Bpp == 1 || Bpp == 2);
    __m128i k;
    PlainKeyed<Bpp> plain;
    explicit Sse2Keyed(std::uint32_t key)
        : k(Bpp == 1 ? _mm_set1_epi8(static_cast<char>(key))
                     : _mm_set1_epi16(static_cast<short>(key))),
          plain(key) {}

    void Row(BYTE* out, const BYTE* under, const BYTE* src, std::size_t pixels) const {
        constexpr std::size_t kStep = 16 / Bpp;
        std::size_t i = 0;
        for (; i + kStep <= pixels; i += kStep) {
            const __m128i s = Load(src + i * Bpp);
            const __m128i eq = Bpp == 1 ? _mm_cmpeq_epi8(s, k) : _mm_cmpeq_epi16(s, k);
            Store(out + i * Bpp, Select(eq, s, Load(under + i * Bpp)));
        }
        plain.Row(out + i * Bpp, under + i * Bpp, src + i * Bpp, pixels - i);
    }
};

// 24-bit pixels do not fit a vector's lanes, so sixteen of them (48 bytes, three vectors)
// are compared byte by byte with the key laid out in the same phase. A pixel is key-coloured
// when its three bytes all match: the match of bytes i, i+1 and i+2 is collected at each
// pixel's first byte and then spread back over its other two.
struct Sse2Keyed24 {
    __m128i p0, p1, p2, f0, f1, f2;
    PlainKeyed24 plain;
    explicit Sse2Keyed24(std::uint32_t key) : plain(key) {
        alignas(16) BYTE pattern[48];
        alignas(16) BYTE first[48];
        for (int j = 0; j < 48; ++j) {
            pattern[j] = static_cast<BYTE>(key >> (8 * (j % 3)));
            first[j] = j % 3 == 0 ? 0xFF : 0x00;
        }
        p0 = _mm_load_si128(reinterpret_cast<const __m128i*>(pattern));
        p1 = _mm_load_si128(reinterpret_cast<const __m128i*>(pattern + 16));
        p2 = _mm_load_si128(reinterpret_cast<const __m128i*>(pattern + 32));
        f0 = _mm_load_si128(reinterpret_cast<const __m128i*>(first));
        f1 = _mm_load_si128(reinterpret_cast<const __m128i*>(first + 16));
        f2 = _mm_load_si128(reinterpret_cast<const __m128i*>(first + 32));
    }

    void Row(BYTE* out, const BYTE* under, const BYTE* src, std::size_t pixels) const {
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
            Store(o, Select(m0, s0, Load(u)));
            Store(o + 16, Select(m1, s1, Load(u + 16)));
            Store(o + 32, Select(m2, s2, Load(u + 32)));
        }
        plain.Row(out + i * 3, under + i * 3, src + i * 3, pixels - i);
    }
};

template <int Bpp>
struct Avx2Keyed {
    static_assert(Bpp == 1 || Bpp == 2);
    __m256i k;
    Sse2Keyed<Bpp> sse2;
    VENEER_AVX2 explicit Avx2Keyed(std::uint32_t key)
        : k(Bpp == 1 ? _mm256_set1_epi8(static_cast<char>(key))
                     : _mm256_set1_epi16(static_cast<short>(key))),
          sse2(key) {}

    VENEER_AVX2 void Row(BYTE* out, const BYTE* under, const BYTE* src, std::size_t pixels) const {
        constexpr std::size_t kStep = 32 / Bpp;
        std::size_t i = 0;
        for (; i + kStep <= pixels; i += kStep) {
            const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i * Bpp));
            const __m256i u = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(under + i * Bpp));
            const __m256i eq = Bpp == 1 ? _mm256_cmpeq_epi8(s, k) : _mm256_cmpeq_epi16(s, k);
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i * Bpp),
                                _mm256_blendv_epi8(s, u, eq));
        }
        // The SSE2 kernel takes a remainder of 16 bytes or more before the plain one finishes.
        sse2.Row(out + i * Bpp, under + i * Bpp, src + i * Bpp, pixels - i);
    }
};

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

// One block of 32 pixels (96 bytes, three vectors). The bytes are compared with the key laid
// out in each vector's phase and the matches leave the vectors as one bit a byte, two words of
// 48 bits (bytes 0-47 and 48-95, each starting on a pixel) side by side in one register, where
// "this byte and the two after it matched" is two shifts and two ANDs for all 32 pixels: no
// byte crosses a vector's 128-bit halves, which is what the byte-wise way of finding whole
// pixels spends its time on. Each vector then takes, for every byte, the bit at its pixel's
// first byte back as a byte (one in-lane shuffle, a bit test and a compare) and blends. No
// branch depends on the pixels: sprites mix key and picture too finely for one to be predicted.
struct Phases24 {
    __m256i key[3];
    __m256i pick[3], bit[3]; // from kExpansion24, held beside the key so they stay in registers
};

// For byte j of the block's vector v, f is the first byte of its pixel: the mask byte holding
// f's bit (f / 8 in the first word, 8 + (f - 48) / 8 in the second) and that bit.
struct Expansion24 {
    alignas(32) BYTE pick[3][32];
    alignas(32) BYTE bit[3][32];
};

constexpr Expansion24 MakeExpansion24() {
    Expansion24 e{};
    for (int v = 0; v < 3; ++v)
        for (int j = 0; j < 32; ++j) {
            const int g = 32 * v + j, f = g - g % 3;
            e.pick[v][j] = static_cast<BYTE>(f < 48 ? f / 8 : 8 + (f - 48) / 8);
            e.bit[v][j] = static_cast<BYTE>(1 << (f % 8));
        }
    return e;
}

constexpr Expansion24 kExpansion24 = MakeExpansion24();

__attribute__((target("avx2"))) inline __m256i Table(const BYTE (&t)[32]) {
    return _mm256_load_si256(reinterpret_cast<const __m256i*>(t));
}

__attribute__((target("avx2"))) inline __m256i Matched(__m256i bits, const Phases24& ph, int v) {
    // The bit is set where nothing is left of it once the picked byte is taken away.
    return _mm256_cmpeq_epi8(_mm256_andnot_si256(_mm256_shuffle_epi8(bits, ph.pick[v]), ph.bit[v]),
                             _mm256_setzero_si256());
}

// Bit j set where byte j of v equals byte j of key.
__attribute__((target("avx2"))) inline std::uint64_t Matches(__m256i v, __m256i key) {
    return static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(v, key)));
}

__attribute__((target("avx2"))) inline void Block24(BYTE* o, const BYTE* u, const BYTE* s,
                                                    const Phases24& ph) {
    __m256i s0 = At(s, 0), s1 = At(s, 1), s2 = At(s, 2);
    // In registers, or the compiler reads the sprite again for the blend.
    asm("" : "+x"(s0), "+x"(s1), "+x"(s2));
    const std::uint64_t m0 = Matches(s0, ph.key[0]), m1 = Matches(s1, ph.key[1]),
                        m2 = Matches(s2, ph.key[2]);
    const __m128i halves =
        _mm_insert_epi64(_mm_cvtsi64_si128(static_cast<long long>(m0 | m1 << 32)),
                         static_cast<long long>(m1 >> 16 | m2 << 16), 1);
    // Set at a pixel's first byte when its three bytes matched (elsewhere not looked at).
    const __m128i whole =
        _mm_and_si128(_mm_and_si128(halves, _mm_srli_epi64(halves, 1)), _mm_srli_epi64(halves, 2));
    const __m256i both = _mm256_broadcastsi128_si256(whole);
    Put(o, 0, _mm256_blendv_epi8(s0, At(u, 0), Matched(both, ph, 0)));
    Put(o, 1, _mm256_blendv_epi8(s1, At(u, 1), Matched(both, ph, 1)));
    Put(o, 2, _mm256_blendv_epi8(s2, At(u, 2), Matched(both, ph, 2)));
}

// Thirty-two 24-bit pixels per step, as Block24 describes.
struct Avx2Keyed24 {
    Phases24 ph;
    Sse2Keyed24 sse2;
    VENEER_AVX2 explicit Avx2Keyed24(std::uint32_t key) : sse2(key) {
        // The key's three bytes in the phase of each of the block's vectors: phase index 0, 1,
        // 2 picks the key's blue, green or red byte.
        const __m256i k = _mm256_set1_epi32(static_cast<int>(key));
        ph.key[0] = _mm256_shuffle_epi8(k, KeyPhase<0>());
        ph.key[1] = _mm256_shuffle_epi8(k, KeyPhase<32>());
        ph.key[2] = _mm256_shuffle_epi8(k, KeyPhase<64>());
        // Hidden from the compiler, which would otherwise read the known tables from memory at
        // every use: the loads the rows need are the composition's bottleneck.
        for (int v = 0; v < 3; ++v) {
            ph.pick[v] = Table(kExpansion24.pick[v]);
            ph.bit[v] = Table(kExpansion24.bit[v]);
            asm("" : "+x"(ph.pick[v]), "+x"(ph.bit[v]));
        }
    }

    VENEER_AVX2 void Row(BYTE* out, const BYTE* under, const BYTE* src, std::size_t pixels) const {
        std::size_t i = 0;
        for (; i + 32 <= pixels; i += 32)
            Block24(out + i * 3, under + i * 3, src + i * 3, ph);
        sse2.Row(out + i * 3, under + i * 3, src + i * 3, pixels - i);
    }
};

// A level's kernel: the key prepared once, then every row.
template <int Bpp, typename Keyed>
void AreaOf(const Rows& a, Key key) {
    if (CopiedWhole<Bpp>(a, key))
        return;
    const Keyed k(key.value);
    EachRow(a, [&](BYTE* out, const BYTE* under, const BYTE* src) {
        k.Row(out, under, src, a.pixels);
    });
}

template <int Bpp, typename Keyed>
VENEER_AVX2 void AreaOfAvx2(const Rows& a, Key key) {
    if (CopiedWhole<Bpp>(a, key))
        return;
    const Keyed k(key.value);
    BYTE* out = a.out;
    const BYTE* under = a.under;
    const BYTE* src = a.src;
    for (std::size_t r = 0; r < a.rows;
         ++r, out += a.outStride, under += a.underStride, src += a.srcStride)
        k.Row(out, under, src, a.pixels);
}

#endif // __x86_64__

constexpr Kernels kPlain = {.bpp1 = PlainArea<1>, .bpp2 = PlainArea<2>, .bpp3 = PlainArea<3>};
#if defined(__x86_64__)
constexpr Kernels kSse2 = {.bpp1 = AreaOf<1, Sse2Keyed<1>>,
                           .bpp2 = AreaOf<2, Sse2Keyed<2>>,
                           .bpp3 = AreaOf<3, Sse2Keyed24>};
constexpr Kernels kAvx2 = {.bpp1 = AreaOfAvx2<1, Avx2Keyed<1>>,
                           .bpp2 = AreaOfAvx2<2, Avx2Keyed<2>>,
                           .bpp3 = AreaOfAvx2<3, Avx2Keyed24>};
#else
constexpr Kernels kSse2 = {}, kAvx2 = {};
#endif

} // namespace

constexpr base::simd::Table<Kernels> kKernels{kPlain, kSse2, kAvx2};

} // namespace veneer::bitmap::combine
