// SIMD twin of the 24-bit direct blend. It mixes in unsigned 16-bit lanes,
// (a * alpha + b * (256 - alpha)) >> 8, which rounds down where the plain worker truncates
// toward zero; that one-step difference for a < b is part of its contract.
#include <cstddef>

#include "veneer/bitmap/dibedit.h"
#include "veneer/bitmap/internal/dibedit_blendcheck.h"

#if defined(__SSE2__) || defined(__x86_64__)
#include <emmintrin.h>
#define VENEER_HAVE_SSE2 1
#endif

using veneer::blendcheck::Partner;

namespace {

// The largest sum, 255 * 256, still fits an unsigned 16-bit lane.
inline BYTE MixDown(unsigned a, unsigned b, unsigned alpha) {
    return static_cast<BYTE>((a * alpha + b * (256 - alpha)) >> 8);
}

void MixBlock(BYTE* out, const BYTE* a, const BYTE* b, size_t size, unsigned alpha) {
    size_t i = 0;
#if VENEER_HAVE_SSE2
    const __m128i wa = _mm_set1_epi16(static_cast<short>(alpha));
    const __m128i wb = _mm_set1_epi16(static_cast<short>(256 - alpha));
    const __m128i zero = _mm_setzero_si128();
    // Sixteen bytes per step; loads of a step come before its store, so out may be a or b.
    for (; i + 16 <= size; i += 16) {
        const __m128i va = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i));
        const __m128i vb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
        const __m128i lo =
            _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(va, zero), wa),
                                         _mm_mullo_epi16(_mm_unpacklo_epi8(vb, zero), wb)),
                           8);
        const __m128i hi =
            _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(va, zero), wa),
                                         _mm_mullo_epi16(_mm_unpackhi_epi8(vb, zero), wb)),
                           8);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(lo, hi));
    }
#endif
    // The rest (and every byte without SSE2) by the same formula, so the rounding never
    // depends on where a byte falls.
    for (; i < size; ++i)
        out[i] = MixDown(a[i], b[i], alpha);
}

} // namespace

DWORD CDibEdit::AlphaBlendDirect24MMX(CDibEdit& a, CDibEdit& b, unsigned char alpha) {
    if (const DWORD rc = Partner(*this, a, 24, DIBERR_NOT24BIT))
        return rc;
    if (const DWORD rc = Partner(*this, b, 24, DIBERR_NOT24BIT))
        return rc;
    MixBlock(m_pBits, a.m_pBits, b.m_pBits, GetBitsSize(), alpha);
    return DIBERR_NONE;
}
