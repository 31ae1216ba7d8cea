// SIMD twins of the conversion workers. Pixels go through the vector unit in groups whose
// loads and stores cover exactly their own bytes (3-byte pixels are moved as 12-byte
// groups); each row's remainder is converted by the plain row function.
#include "veneer/bitmap/dibedit.h"
#include "veneer/bitmap/internal/convert_rows.h"
#include "veneer/platform/base/cpufeatures.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

using namespace veneer::convert;
using veneer::pixels::Is565;

namespace {

#if defined(__x86_64__)

inline __m128i Load16(const BYTE* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}
inline void Store16(BYTE* p, __m128i v) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
}

// Four 3-byte pixels (12 bytes, read exactly) into 32-bit lanes B | G << 8 | R << 16.
inline __m128i Load4x24(const BYTE* p) {
    std::uint32_t tail;
    std::memcpy(&tail, p + 8, 4);
    const __m128i x = _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)),
                                         _mm_cvtsi32_si128(static_cast<int>(tail)));
    // 64-bit lanes holding pixels 0-1 (bytes 0-5) and 2-3 (bytes 6-11).
    const __m128i pairs = _mm_unpacklo_epi64(x, _mm_srli_si128(x, 6));
    const __m128i lowMask = _mm_set_epi32(0, 0x00FFFFFF, 0, 0x00FFFFFF);
    const __m128i highMask = _mm_set_epi32(0x00FFFFFF, 0, 0x00FFFFFF, 0);
    return _mm_or_si128(_mm_and_si128(pairs, lowMask),
                        _mm_and_si128(_mm_slli_epi64(pairs, 8), highMask));
}

// The low three bytes of four 32-bit lanes as twelve bytes (written exactly).
inline void Store4x24(BYTE* p, __m128i v) {
    const __m128i lowMask = _mm_set_epi32(0, 0x00FFFFFF, 0, 0x00FFFFFF);
    const __m128i highMask = _mm_set_epi32(0x0000FFFF, 0xFF000000, 0x0000FFFF, 0xFF000000);
    // Each 64-bit lane: its first pixel in bytes 0-2, its second in bytes 3-5.
    const __m128i pairs =
        _mm_or_si128(_mm_and_si128(v, lowMask), _mm_and_si128(_mm_srli_epi64(v, 8), highMask));
    const __m128i packed = _mm_or_si128(_mm_and_si128(pairs, _mm_set_epi32(0, 0, 0x0000FFFF, -1)),
                                        _mm_slli_si128(_mm_srli_si128(pairs, 8), 6));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(p), packed);
    const std::uint32_t tail =
        static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(packed, 8)));
    std::memcpy(p + 8, &tail, 4);
}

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

inline __m128i Gather4(const veneer::pixels::Palette& pal, const BYTE* s) {
    return _mm_set_epi32(static_cast<int>(pal[s[3]]), static_cast<int>(pal[s[2]]),
                         static_cast<int>(pal[s[1]]), static_cast<int>(pal[s[0]]));
}

void Row8To24Sse2(const BYTE* s, BYTE* o, std::size_t n, const veneer::pixels::Palette& pal) {
    std::size_t i = 0;
    for (; i + 4 <= n; i += 4)
        Store4x24(o + i * 3, Gather4(pal, s + i));
    Row8To24(s + i, o + i * 3, n - i, pal);
}

void Row8To16Sse2(const BYTE* s, BYTE* o, std::size_t n, const veneer::pixels::Palette& pal,
                  bool to565) {
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8)
        Store16(o + i * 2, Narrow(PackLanes(Gather4(pal, s + i), to565),
                                  PackLanes(Gather4(pal, s + i + 4), to565)));
    Row8To16(s + i, o + i * 2, n - i, pal, to565);
}

void Row24To16Sse2(const BYTE* s, BYTE* o, std::size_t n, bool to565) {
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8)
        Store16(o + i * 2, Narrow(PackLanes(Load4x24(s + i * 3), to565),
                                  PackLanes(Load4x24(s + i * 3 + 12), to565)));
    Row24To16(s + i * 3, o + i * 2, n - i, to565);
}

void Row16To24Sse2(const BYTE* s, BYTE* o, std::size_t n, bool from565) {
    std::size_t i = 0;
    const __m128i zero = _mm_setzero_si128();
    for (; i + 8 <= n; i += 8) {
        const __m128i p = Load16(s + i * 2);
        Store4x24(o + i * 3, WidenLanes(_mm_unpacklo_epi16(p, zero), from565));
        Store4x24(o + i * 3 + 12, WidenLanes(_mm_unpackhi_epi16(p, zero), from565));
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
        Store16(o + i * 2, Shift16(Load16(s + i * 2), to565));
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

// Which row function each twin uses on this processor.
struct Rows {
    void (*from8To24)(const BYTE*, BYTE*, std::size_t, const veneer::pixels::Palette&);
    void (*from8To16)(const BYTE*, BYTE*, std::size_t, const veneer::pixels::Palette&, bool);
    void (*from24To16)(const BYTE*, BYTE*, std::size_t, bool);
    void (*from16To24)(const BYTE*, BYTE*, std::size_t, bool);
    void (*from16To16)(const BYTE*, BYTE*, std::size_t, bool);
};

const Rows& RowsForThisProcessor() {
    static constexpr Rows kPlain = {Row8To24, Row8To16, Row24To16, Row16To24, Row16To16};
#if defined(__x86_64__)
    static constexpr Rows kSse2 = {Row8To24Sse2, Row8To16Sse2, Row24To16Sse2, Row16To24Sse2,
                                   Row16To16Sse2};
    static constexpr Rows kAvx2 = {Row8To24Sse2, Row8To16Sse2, Row24To16Sse2, Row16To24Sse2,
                                   Row16To16Avx2};
    switch (veneer::ActiveSimdLevel()) {
    case veneer::SimdLevel::Avx2:
        return kAvx2;
    case veneer::SimdLevel::Sse2:
        return kSse2;
    case veneer::SimdLevel::None:
        break;
    }
#endif
    return kPlain;
}

} // namespace

DWORD CDibEdit::Bit8To24BitPerPixelMMX(unsigned char* out) {
    if (GetBitCount() != 8)
        return DIBERR_NOT8BIT;
    const veneer::pixels::Palette pal = veneer::pixels::ReadPalette(*this);
    const auto row = RowsForThisProcessor().from8To24;
    WalkRows(*this, out, 24, true,
             [&](const BYTE* s, BYTE* o, std::size_t n) { row(s, o, n, pal); });
    return DIBERR_NONE;
}

DWORD CDibEdit::Bit16To24BitPerPixelMMX(unsigned char* out) {
    if (GetBitCount() != 16)
        return DIBERR_NOT16BIT;
    const bool from565 = GetCompression() != 0;
    const auto row = RowsForThisProcessor().from16To24;
    WalkRows(*this, out, 24, true,
             [&](const BYTE* s, BYTE* o, std::size_t n) { row(s, o, n, from565); });
    return DIBERR_NONE;
}

DWORD CDibEdit::Bit8To16BitPerPixelMMX(unsigned char* out, DWORD format) {
    if (GetBitCount() != 8)
        return DIBERR_NOT8BIT;
    const veneer::pixels::Palette pal = veneer::pixels::ReadPalette(*this);
    const bool to565 = Is565(format);
    const auto row = RowsForThisProcessor().from8To16;
    WalkRows(*this, out, 16, true,
             [&](const BYTE* s, BYTE* o, std::size_t n) { row(s, o, n, pal, to565); });
    return DIBERR_NONE;
}

DWORD CDibEdit::Bit24To16BitPerPixelMMX(unsigned char* out, DWORD format) {
    if (GetBitCount() != 24)
        return DIBERR_NOT24BIT;
    const bool to565 = Is565(format);
    const auto row = RowsForThisProcessor().from24To16;
    WalkRows(*this, out, 16, true,
             [&](const BYTE* s, BYTE* o, std::size_t n) { row(s, o, n, to565); });
    return DIBERR_NONE;
}

DWORD CDibEdit::Bit16To16BitPerPixelMMX(unsigned char* out, DWORD format) {
    if (GetBitCount() != 16)
        return DIBERR_NOT16BIT;
    const bool to565 = Is565(format);
    const auto row = RowsForThisProcessor().from16To16;
    WalkRows(*this, out, 16, false,
             [&](const BYTE* s, BYTE* o, std::size_t n) { row(s, o, n, to565); });
    return DIBERR_NONE;
}
