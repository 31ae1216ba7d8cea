// SSE2 moves shared by the row kernels (internal; x86-64 only, where SSE2 is baseline).
// Every load and store covers exactly the bytes it names, so a kernel working in whole groups
// never touches a byte past its row's pixels.
#pragma once

#if defined(__x86_64__)

#include <cstdint>
#include <cstring>
#include <emmintrin.h>

#include "veneer/platform/base/types.h"

namespace veneer::bitmap::sse2 {

inline __m128i Load(const BYTE* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

inline void Store(BYTE* p, __m128i v) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
}

// Four 3-byte pixels (12 bytes, read exactly) into 32-bit lanes B | G << 8 | R << 16, the
// top byte zero.
inline __m128i LoadBgr4(const BYTE* p) {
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
inline void StoreBgr4(BYTE* p, __m128i v) {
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

} // namespace veneer::bitmap::sse2

#endif // __x86_64__
