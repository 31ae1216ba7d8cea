// Regions from a key colour.
//
// The plain builder defines the region: each row's runs go straight into a band of the region
// being assembled (the runs of non-key pixels for the visible part, of key pixels for the
// inverted one), so the cost grows with pixels plus runs. The library itself uses the fast
// builder (key_region.h), whatever m_bMMXEnabled says: it gives the same region at every SIMD
// level, the plain builder staying the reference the tests hold it to. Rows are visited
// top-down, the order the bands are assembled in; the set does not depend on the order.
#include <algorithm>
#include <array>
#include <cstring>
#include <new>
#include <vector>

#include "veneer/bitmap/dib.h"
#include "veneer/bitmap/internal/key_region.h"
#include "veneer/bitmap/internal/pixels.h"
#include "veneer/platform/gdi/region.h"
#include "veneer/platform/internal/gdi_regions.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace veneer::bitmap::keyregion {

namespace {

template <int Bpp>
std::uint32_t ReadPixel(const BYTE* p) {
    if constexpr (Bpp == 1)
        return p[0];
    else if constexpr (Bpp == 2)
        return pixels::Load16(p);
    else
        return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
               static_cast<std::uint32_t>(p[2]) << 16;
}

bool IsKeyAt(const BYTE* row, int x, const Key& key) {
    switch (key.bpp) {
    case 1:
        return ReadPixel<1>(row + x) == key.value;
    case 2:
        return ReadPixel<2>(row + 2 * x) == key.value;
    default:
        return ReadPixel<3>(row + 3 * x) == key.value;
    }
}

// Scalar masks, word by word: the compare feeds the bit without a branch.
template <int Bpp>
void MaskPlain(const BYTE* row, std::size_t pixels, std::uint32_t key, std::uint64_t* mask) {
    for (std::size_t w = 0; w * 64 < pixels; ++w) {
        const std::size_t n = std::min<std::size_t>(64, pixels - w * 64);
        const BYTE* p = row + w * 64 * Bpp;
        std::uint64_t bits = 0;
        for (std::size_t i = 0; i < n; ++i)
            bits |= static_cast<std::uint64_t>(ReadPixel<Bpp>(p + i * Bpp) == key) << i;
        mask[w] = bits;
    }
}

#if defined(__x86_64__)

// Without byte shuffles (SSE2) 24-bit pixels are compared byte by byte with the key laid out
// in phase, which gives three bits per pixel; a pixel is the key when all three are set. The table
// turns twelve such bits (four pixels) into four pixel bits.
constexpr std::array<std::uint8_t, 4096> MakeTriples() {
    std::array<std::uint8_t, 4096> t{};
    for (unsigned c = 0; c < 4096; ++c) {
        unsigned v = 0;
        for (unsigned i = 0; i < 4; ++i)
            v |= ((c >> (3 * i) & 7) == 7 ? 1u : 0u) << i;
        t[c] = static_cast<std::uint8_t>(v);
    }
    return t;
}
constexpr std::array<std::uint8_t, 4096> kTriples = MakeTriples();

// The key bits of sixteen 24-bit pixels from their 48 byte-compare bits.
std::uint64_t Triples16(std::uint64_t bytes) {
    std::uint64_t out = 0;
    for (int c = 0; c < 4; ++c)
        out |= static_cast<std::uint64_t>(kTriples[bytes >> (12 * c) & 0xFFF]) << (4 * c);
    return out;
}

inline std::uint32_t Bits16(const __m128i v) {
    return static_cast<std::uint32_t>(_mm_movemask_epi8(v));
}

inline __m128i Load128(const BYTE* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

// Whole words of 64 pixels by vectors, the last partial word by the scalar kernel.
template <int Bpp, typename Word>
void MaskWords(const BYTE* row, std::size_t pixels, std::uint32_t key, std::uint64_t* mask,
               Word word) {
    std::size_t w = 0;
    for (; (w + 1) * 64 <= pixels; ++w)
        mask[w] = word(row + w * 64 * Bpp);
    if (w * 64 < pixels)
        MaskPlain<Bpp>(row + w * 64 * Bpp, pixels - w * 64, key, mask + w);
}

void Mask8Sse2(const BYTE* row, std::size_t pixels, std::uint32_t key, std::uint64_t* mask) {
    const __m128i k = _mm_set1_epi8(static_cast<char>(key));
    MaskWords<1>(row, pixels, key, mask, [k](const BYTE* p) {
        std::uint64_t bits = 0;
        for (int i = 0; i < 4; ++i)
            bits |= static_cast<std::uint64_t>(Bits16(_mm_cmpeq_epi8(Load128(p + 16 * i), k)))
                    << (16 * i);
        return bits;
    });
}

void Mask16Sse2(const BYTE* row, std::size_t pixels, std::uint32_t key, std::uint64_t* mask) {
    const __m128i k = _mm_set1_epi16(static_cast<short>(key));
    MaskWords<2>(row, pixels, key, mask, [k](const BYTE* p) {
        std::uint64_t bits = 0;
        for (int i = 0; i < 4; ++i) {
            const __m128i a = _mm_cmpeq_epi16(Load128(p + 32 * i), k);
            const __m128i b = _mm_cmpeq_epi16(Load128(p + 32 * i + 16), k);
            bits |= static_cast<std::uint64_t>(Bits16(_mm_packs_epi16(a, b))) << (16 * i);
        }
        return bits;
    });
}

// The key's three bytes repeated in the phase of each 16-byte part of a 48-byte group.
struct Pattern24 {
    __m128i p[3];
    explicit Pattern24(std::uint32_t key) {
        alignas(16) BYTE bytes[48];
        const BYTE b[3] = {static_cast<BYTE>(key), static_cast<BYTE>(key >> 8),
                           static_cast<BYTE>(key >> 16)};
        for (int j = 0; j < 48; ++j)
            bytes[j] = b[j % 3];
        for (int v = 0; v < 3; ++v)
            p[v] = _mm_load_si128(reinterpret_cast<const __m128i*>(bytes + 16 * v));
    }
};

void Mask24Sse2(const BYTE* row, std::size_t pixels, std::uint32_t key, std::uint64_t* mask) {
    if (pixels < 64)
        return MaskPlain<3>(row, pixels, key, mask);
    const Pattern24 pat(key);
    MaskWords<3>(row, pixels, key, mask, [&pat](const BYTE* p) {
        std::uint64_t bits = 0;
        for (int g = 0; g < 4; ++g, p += 48) {
            const std::uint64_t bytes =
                Bits16(_mm_cmpeq_epi8(Load128(p), pat.p[0])) |
                static_cast<std::uint64_t>(Bits16(_mm_cmpeq_epi8(Load128(p + 16), pat.p[1])))
                    << 16 |
                static_cast<std::uint64_t>(Bits16(_mm_cmpeq_epi8(Load128(p + 32), pat.p[2]))) << 32;
            bits |= Triples16(bytes) << (16 * g);
        }
        return bits;
    });
}

VENEER_AVX2 inline __m256i Load256(const BYTE* p) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}

VENEER_AVX2 inline std::uint64_t Bits32(const __m256i v) {
    return static_cast<std::uint32_t>(_mm256_movemask_epi8(v));
}

VENEER_AVX2 void Mask8Avx2(const BYTE* row, std::size_t pixels, std::uint32_t key,
                           std::uint64_t* mask) {
    const __m256i k = _mm256_set1_epi8(static_cast<char>(key));
    std::size_t w = 0;
    for (; (w + 1) * 64 <= pixels; ++w) {
        const BYTE* p = row + w * 64;
        mask[w] = Bits32(_mm256_cmpeq_epi8(Load256(p), k)) |
                  Bits32(_mm256_cmpeq_epi8(Load256(p + 32), k)) << 32;
    }
    if (w * 64 < pixels)
        MaskPlain<1>(row + w * 64, pixels - w * 64, key, mask + w);
}

VENEER_AVX2 void Mask16Avx2(const BYTE* row, std::size_t pixels, std::uint32_t key,
                            std::uint64_t* mask) {
    const __m256i k = _mm256_set1_epi16(static_cast<short>(key));
    std::size_t w = 0;
    for (; (w + 1) * 64 <= pixels; ++w) {
        const BYTE* p = row + w * 128;
        std::uint64_t bits = 0;
        for (int i = 0; i < 2; ++i) {
            const __m256i a = _mm256_cmpeq_epi16(Load256(p + 64 * i), k);
            const __m256i b = _mm256_cmpeq_epi16(Load256(p + 64 * i + 32), k);
            // Packing works within 128-bit lanes; the permute puts the pixels back in order.
            const __m256i packed = _mm256_permute4x64_epi64(_mm256_packs_epi16(a, b), 0xD8);
            bits |= Bits32(packed) << (32 * i);
        }
        mask[w] = bits;
    }
    if (w * 64 < pixels)
        MaskPlain<2>(row + w * 128, pixels - w * 64, key, mask + w);
}

// Eight 24-bit pixels per step: one 32-byte load, its dwords 3..6 moved to the upper lane,
// each pixel's three bytes spread into a 32-bit lane (the top byte zero) and compared whole.
// The load reaches 8 bytes past the eight pixels, so a word is done this way only when 3 more
// pixels follow it; otherwise by the scalar kernel.
VENEER_AVX2 void Mask24Avx2(const BYTE* row, std::size_t pixels, std::uint32_t key,
                            std::uint64_t* mask) {
    const __m256i k = _mm256_set1_epi32(static_cast<int>(key));
    const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 3, 4, 5, 6);
    const __m256i spread = _mm256_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1, 0,
                                            1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
    std::size_t w = 0;
    for (; (w + 1) * 64 + 3 <= pixels; ++w) {
        const BYTE* p = row + w * 192;
        std::uint64_t bits = 0;
        for (int g = 0; g < 8; ++g) {
            const __m256i v = _mm256_permutevar8x32_epi32(Load256(p + 24 * g), lanes);
            const __m256i eq = _mm256_cmpeq_epi32(_mm256_shuffle_epi8(v, spread), k);
            bits |= static_cast<std::uint64_t>(
                        static_cast<unsigned>(_mm256_movemask_ps(_mm256_castsi256_ps(eq))))
                    << (8 * g);
        }
        mask[w] = bits;
    }
    if (w * 64 < pixels)
        MaskPlain<3>(row + w * 192, pixels - w * 64, key, mask + w);
}

#endif // __x86_64__

constexpr Kernels kPlain = {.bpp1 = MaskPlain<1>, .bpp2 = MaskPlain<2>, .bpp3 = MaskPlain<3>};
#if defined(__x86_64__)
constexpr Kernels kSse2 = {.bpp1 = Mask8Sse2, .bpp2 = Mask16Sse2, .bpp3 = Mask24Sse2};
constexpr Kernels kAvx2 = {.bpp1 = Mask8Avx2, .bpp2 = Mask16Avx2, .bpp3 = Mask24Avx2};
#else
constexpr Kernels kSse2 = {}, kAvx2 = {};
#endif

// Appends the runs of set bits of a row mask as spans; the bits past the row are clear.
// Each set bit of `edges` is a place where a bit differs from the one before it, the bit
// before the row counting as clear, so the edges alternate between a run's start and end.
void AddRuns(const std::uint64_t* bits, std::size_t words, LONG width,
             std::vector<RegionSpan>& spans) {
    bool open = false;
    LONG start = 0;
    for (std::size_t w = 0; w < words; ++w) {
        const std::uint64_t v = bits[w];
        std::uint64_t edges = v ^ (v << 1 | static_cast<std::uint64_t>(open));
        const LONG base = static_cast<LONG>(w * 64);
        while (edges) {
            const LONG at = base + static_cast<LONG>(__builtin_ctzll(edges));
            edges &= edges - 1;
            if (open)
                spans.push_back({start, at});
            else
                start = at;
            open = !open;
        }
    }
    if (open)
        spans.push_back({start, width});
}

} // namespace

constexpr base::simd::Table<Kernels> kKernels{kPlain, kSse2, kAvx2};

DWORD BuildPlain(const CDib& dib, HRGN* region, const Key& key, int invert) {
    const int width = dib.GetWidth(), height = dib.GetHeight();
    if (width <= 0 || height <= 0)
        return DIBERR_REGIONFAILED;
    const bool wantKey = invert != 0;
    const std::size_t stride = static_cast<std::size_t>(dib.GetStride());
    const BYTE* bits = dib.GetBmpBitsAddress();
    bool anyKey = false;
    try {
        RegionBuilder builder;
        for (int y = 0; y < height; ++y) {
            const BYTE* row = bits + static_cast<std::size_t>(height - 1 - y) * stride;
            builder.BeginBand(y, y + 1);
            int runStart = -1; // start of the open run of wanted pixels
            for (int x = 0; x < width; ++x) {
                const bool isKey = key.matchable && IsKeyAt(row, x, key);
                anyKey |= isKey;
                if (isKey == wantKey) {
                    if (runStart < 0)
                        runStart = x;
                } else if (runStart >= 0) {
                    builder.AddSpan(runStart, x);
                    runStart = -1;
                }
            }
            if (runStart >= 0)
                builder.AddSpan(runStart, width);
        }
        if (!anyKey)
            return DIBERR_REGIONFAILED;
        HRGN result = builder.Create();
        if (!result)
            return DIBERR_NOMEMORY;
        *region = result;
        return DIBERR_NONE;
    } catch (const std::bad_alloc&) {
        return DIBERR_NOMEMORY;
    }
}

DWORD BuildFast(const CDib& dib, HRGN* region, const Key& key, int invert, const Kernels& kernels) {
    const int width = dib.GetWidth(), height = dib.GetHeight();
    if (width <= 0 || height <= 0 || !key.matchable)
        return DIBERR_REGIONFAILED;
    const bool wantKey = invert != 0;
    const std::size_t stride = static_cast<std::size_t>(dib.GetStride());
    const BYTE* bits = dib.GetBmpBitsAddress();
    MaskRow* const maskRow = kernels.For(key.bpp);
    const std::size_t words = (static_cast<std::size_t>(width) + 63) / 64;
    const std::uint64_t lastWord =
        width % 64 ? (std::uint64_t{1} << (width % 64)) - 1 : ~std::uint64_t{0};
    bool anyKey = false;
    try {
        std::vector<std::uint64_t> cur(words), prev(words);
        RegionShape shape;
        bool havePrev = false, prevHasBand = false;
        for (int y = 0; y < height; ++y) {
            maskRow(bits + static_cast<std::size_t>(height - 1 - y) * stride,
                    static_cast<std::size_t>(width), key.value, cur.data());
            std::uint64_t any = 0;
            for (std::size_t w = 0; w < words; ++w)
                any |= cur[w];
            anyKey |= any != 0;
            if (!wantKey) {
                for (std::size_t w = 0; w < words; ++w)
                    cur[w] = ~cur[w];
                cur[words - 1] &= lastWord;
            }
            // A row like the one above only extends its band (or stays outside, like it).
            if (havePrev && std::equal(cur.begin(), cur.end(), prev.begin())) {
                if (prevHasBand)
                    shape.bands.back().bottom = y + 1;
                continue;
            }
            const std::size_t first = shape.spans.size();
            AddRuns(cur.data(), words, width, shape.spans);
            const std::size_t count = shape.spans.size() - first;
            prevHasBand = count != 0;
            if (prevHasBand)
                shape.bands.push_back({y, y + 1, static_cast<std::uint32_t>(first),
                                       static_cast<std::uint32_t>(count)});
            cur.swap(prev);
            havePrev = true;
        }
        if (!anyKey)
            return DIBERR_REGIONFAILED;
        HRGN result = gdi::MakeRegion(std::move(shape));
        if (!result)
            return DIBERR_NOMEMORY;
        *region = result;
        return DIBERR_NONE;
    } catch (const std::bad_alloc&) {
        return DIBERR_NOMEMORY;
    }
}

} // namespace veneer::bitmap::keyregion

namespace {

DWORD Build(const CDib& dib, HRGN* region, const veneer::bitmap::keyregion::Key& key, int invert) {
    using namespace veneer::bitmap::keyregion;
    return BuildFast(dib, region, key, invert, kKernels.Active());
}

} // namespace

DWORD CDib::CreateRegionFromScanLine(HRGN* region, DWORD color, int invert) {
    if (IsEmpty() || !m_pBits)
        return DIBERR_EMPTY;
    switch (GetBitCount()) {
    case 8:
        return CreateRegionFrom8BitScanLine(region, color, invert);
    case 16:
        return CreateRegionFrom16BitScanLine(
            region, color, GetCompression() == BI_BITFIELDS ? DIBFMT_RGB565 : DIBFMT_RGB555,
            invert);
    case 24:
        return CreateRegionFrom24BitScanLine(region, color, invert);
    default:
        return DIBERR_UNSUPPORTEDDEPTH;
    }
}

DWORD CDib::CreateRegionFrom8BitScanLine(HRGN* region, DWORD color, int invert) {
    if (IsEmpty() || !m_pBits)
        return DIBERR_EMPTY;
    if (!region)
        return DIBERR_REGIONFAILED;
    // An entry past 255 of an oversized table matches no index byte.
    const int index = GetColorTableIndex(GetColorTabAddress(), color, GetNumColorEntry());
    const bool matchable = index >= 0 && index <= 255;
    return Build(*this, region, {1, matchable ? static_cast<std::uint32_t>(index) : 0, matchable},
                 invert);
}

DWORD CDib::CreateRegionFrom16BitScanLine(HRGN* region, DWORD color, DWORD format, int invert) {
    if (IsEmpty() || !m_pBits)
        return DIBERR_EMPTY;
    if (!region)
        return DIBERR_REGIONFAILED;
    const WORD key = veneer::bitmap::pixels::Pack16(color, veneer::bitmap::pixels::Is565(format));
    return Build(*this, region, {2, key, true}, invert);
}

DWORD CDib::CreateRegionFrom24BitScanLine(HRGN* region, DWORD color, int invert) {
    if (IsEmpty() || !m_pBits)
        return DIBERR_EMPTY;
    if (!region)
        return DIBERR_REGIONFAILED;
    const DWORD r = GetRValue(color), g = GetGValue(color), b = GetBValue(color);
    return Build(*this, region, {3, b | g << 8 | r << 16, true}, invert);
}
