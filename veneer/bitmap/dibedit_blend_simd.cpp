// SIMD twin of the 24-bit direct blend, with its own table of levels. It mixes in unsigned
// 16-bit lanes, (a * alpha + b * (256 - alpha)) >> 8, which rounds down where the plain worker
// truncates toward zero; that one-step difference for a < b is part of its contract, so its
// plain level is that rounding, not the plain worker's. AVX2 runs the SSE2 kernel.
#include <cstddef>
#include <tuple>

#include "veneer/bitmap/dibedit.h"
#include "veneer/bitmap/internal/dibedit_blendcheck.h"
#include "veneer/platform/base/internal/simd_dispatch.h"

#if defined(__x86_64__)
#include <emmintrin.h>

#include "veneer/bitmap/internal/simd_sse2.h"
#endif

using veneer::bitmap::blendcheck::Partner;

namespace {

// out[i] from a[i] and b[i] for `size` bytes; out may be a or b.
using Mix = void(BYTE* out, const BYTE* a, const BYTE* b, size_t size, unsigned alpha);

struct Kernels {
    veneer::base::simd::Kernel<Mix> mix = {};
    static constexpr auto kEntries = std::tuple{&Kernels::mix};
};

// The largest sum, 255 * 256, still fits an unsigned 16-bit lane.
void MixDown(BYTE* out, const BYTE* a, const BYTE* b, size_t size, unsigned alpha) {
    for (size_t i = 0; i < size; ++i)
        out[i] = static_cast<BYTE>((a[i] * alpha + b[i] * (256 - alpha)) >> 8);
}

#if defined(__x86_64__)
void MixDownSse2(BYTE* out, const BYTE* a, const BYTE* b, size_t size, unsigned alpha) {
    const __m128i wa = _mm_set1_epi16(static_cast<short>(alpha));
    const __m128i wb = _mm_set1_epi16(static_cast<short>(256 - alpha));
    const __m128i zero = _mm_setzero_si128();
    size_t i = 0;
    // Sixteen bytes per step; loads of a step come before its store, so out may be a or b.
    for (; i + 16 <= size; i += 16) {
        const __m128i va = veneer::bitmap::sse2::Load(a + i);
        const __m128i vb = veneer::bitmap::sse2::Load(b + i);
        const __m128i lo =
            _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(va, zero), wa),
                                         _mm_mullo_epi16(_mm_unpacklo_epi8(vb, zero), wb)),
                           8);
        const __m128i hi =
            _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(va, zero), wa),
                                         _mm_mullo_epi16(_mm_unpackhi_epi8(vb, zero), wb)),
                           8);
        veneer::bitmap::sse2::Store(out + i, _mm_packus_epi16(lo, hi));
    }
    // The rest by the same formula, so the rounding never depends on where a byte falls.
    MixDown(out + i, a + i, b + i, size - i, alpha);
}
#endif

constexpr Kernels kPlain = {.mix = MixDown};
#if defined(__x86_64__)
constexpr Kernels kSse2 = {.mix = MixDownSse2};
#else
constexpr Kernels kSse2 = {};
#endif
constexpr Kernels kAvx2 = {};

constexpr veneer::base::simd::Table<Kernels> kKernels{kPlain, kSse2, kAvx2};

} // namespace

DWORD CDibEdit::AlphaBlendDirect24MMX(CDibEdit& a, CDibEdit& b, unsigned char alpha) {
    if (const DWORD rc = Partner(*this, a, 24, DIBERR_NOT24BIT))
        return rc;
    if (const DWORD rc = Partner(*this, b, 24, DIBERR_NOT24BIT))
        return rc;
    kKernels.Active().mix(m_pBits, a.m_pBits, b.m_pBits, GetBitsSize(), alpha);
    return DIBERR_NONE;
}
