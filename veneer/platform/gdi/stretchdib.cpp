#include "veneer/platform/gdi/stretchdib.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "veneer/platform/base/internal/simd_dispatch.h"
#include "veneer/platform/gdi/internal/dibformat.h"
#include "veneer/platform/gdi/internal/gdiimpl.h"
#include "veneer/platform/gdi/internal/run24.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace veneer::gdi {
namespace {

// The colour table as surface pixels: RGBQUADs, or indexes into the DC's palette.
void LoadTable(DibFormat& f, const BITMAPINFO* bmi, UINT usage, const HDC__& dc) {
    const BYTE* t = DibFormat::Table(bmi);
    for (int i = 0; i < f.tableSize; ++i) {
        if (usage == DIB_PAL_COLORS) {
            WORD index;
            std::memcpy(&index, t + 2 * i, sizeof index);
            const auto& entries = dc.palette->entries;
            const PALETTEENTRY e = index < entries.size() ? entries[index] : PALETTEENTRY{};
            f.table[i] = static_cast<std::uint32_t>(e.peRed) << 16 | e.peGreen << 8 | e.peBlue;
        } else {
            const BYTE* q = t + 4 * i;
            f.table[i] = static_cast<std::uint32_t>(q[2]) << 16 | q[1] << 8 | q[0];
        }
    }
}

// Converts the source pixels xs[0..n) of one row; a negative x leaves the pixel alone.
template <int Bits>
void ConvertRow(const DibFormat& f, const BYTE* row, const int* xs, int n, std::uint32_t* out) {
    for (int i = 0; i < n; ++i) {
        const int x = xs[i];
        if (x < 0)
            continue;
        if constexpr (Bits <= 8) {
            unsigned index;
            if constexpr (Bits == 1)
                index = row[x >> 3] >> (7 - (x & 7)) & 1;
            else if constexpr (Bits == 4)
                index = row[x >> 1] >> ((x & 1) ? 0 : 4) & 0xF;
            else
                index = row[x];
            // An index past the table has no colour; it shows black.
            out[i] = static_cast<int>(index) < f.tableSize ? f.table[index] : 0;
        } else if constexpr (Bits == 24) {
            const BYTE* p = row + 3 * static_cast<std::size_t>(x);
            out[i] = static_cast<std::uint32_t>(p[2]) << 16 | p[1] << 8 | p[0];
        } else {
            std::uint32_t v;
            if constexpr (Bits == 16) {
                const BYTE* p = row + 2 * static_cast<std::size_t>(x);
                v = p[0] | p[1] << 8;
            } else {
                std::memcpy(&v, row + 4 * static_cast<std::size_t>(x), 4);
                if (!f.bitfields) {
                    out[i] = v & 0xFFFFFF;
                    continue;
                }
            }
            out[i] = f.red.Read(v) << 16 | f.green.Read(v) << 8 | f.blue.Read(v);
        }
    }
}

using RowConverter = void (*)(const DibFormat&, const BYTE*, const int*, int, std::uint32_t*);

// Unscaled 24-bit rows, the case every window paint takes: n consecutive pixels from x0, four
// at a time from three words, so the row is read once and in order. Reads stay inside the n
// pixels' own bytes.
void ConvertRun24Words(const BYTE* p, int n, std::uint32_t* out) {
    int i = 0;
    for (; i + 4 <= n; i += 4, p += 12) {
        std::uint32_t a, b, c;
        std::memcpy(&a, p, 4);
        std::memcpy(&b, p + 4, 4);
        std::memcpy(&c, p + 8, 4);
        out[i] = a & 0xFFFFFF;
        out[i + 1] = a >> 24 | (b & 0xFFFF) << 8;
        out[i + 2] = b >> 16 | (c & 0xFF) << 16;
        out[i + 3] = c >> 8;
    }
    for (; i < n; ++i, p += 3)
        out[i] = static_cast<std::uint32_t>(p[2]) << 16 | p[1] << 8 | p[0];
}

#if defined(__x86_64__)
// Eight pixels per step: one 32-byte load, its dwords 3..6 moved to the upper lane, each
// pixel's three bytes spread into a 32-bit lane with a zero top byte. The load reaches 8 bytes
// into the pixels after the eight, so a step is taken only while 3 more pixels follow.
VENEER_AVX2 void ConvertRun24Avx2(const BYTE* p, int n, std::uint32_t* out) {
    const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 3, 4, 5, 6);
    const __m256i spread = _mm256_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1, 0,
                                            1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
    int i = 0;
    for (; i + 11 <= n; i += 8, p += 24) {
        const __m256i v = _mm256_permutevar8x32_epi32(
            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)), lanes);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), _mm256_shuffle_epi8(v, spread));
    }
    ConvertRun24Words(p, n - i, out + i);
}

// The same written around the caches (streaming stores, from the first 32-byte boundary of
// out on): the surface's lines are not read in before they are overwritten, and the rows do
// not push out what the paint still needs. The caller ends the transfer with FinishStreams.
VENEER_AVX2 void StreamRun24Avx2(const BYTE* p, int n, std::uint32_t* out) {
    const auto misaligned = static_cast<int>(reinterpret_cast<std::uintptr_t>(out) & 31);
    const int head = std::min(n, (32 - misaligned) % 32 / 4);
    ConvertRun24Words(p, head, out);
    p += 3 * static_cast<std::size_t>(head);
    const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 3, 4, 5, 6);
    const __m256i spread = _mm256_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1, 0,
                                            1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
    int i = head;
    for (; i + 11 <= n; i += 8, p += 24) {
        const __m256i v = _mm256_permutevar8x32_epi32(
            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)), lanes);
        _mm256_stream_si256(reinterpret_cast<__m256i*>(out + i), _mm256_shuffle_epi8(v, spread));
    }
    ConvertRun24Words(p, n - i, out + i);
}

#endif

constexpr Run24Kernels kRun24Plain = {.run = ConvertRun24Words, .stream = ConvertRun24Words};
#if defined(__x86_64__)
constexpr Run24Kernels kRun24Avx2 = {.run = ConvertRun24Avx2, .stream = StreamRun24Avx2};
#else
constexpr Run24Kernels kRun24Avx2 = {};
#endif

// The size in bytes of one instance of the last-level cache, as the kernel describes the
// first processor's caches; 0 when it does not say. (The C library's figure is the sum over
// every instance on some machines, several times what one core's share can hold.)
std::size_t LastLevelCache() {
    static const std::size_t bytes = [] {
        std::size_t best = 0;
        int bestLevel = 0;
        for (int index = 0; index < 16; ++index) {
            const std::string dir =
                "/sys/devices/system/cpu/cpu0/cache/index" + std::to_string(index) + "/";
            std::FILE* level = std::fopen((dir + "level").c_str(), "r");
            if (!level)
                break;
            int l = 0;
            const bool read = std::fscanf(level, "%d", &l) == 1;
            std::fclose(level);
            std::FILE* size = std::fopen((dir + "size").c_str(), "r");
            if (!size)
                continue;
            unsigned long n = 0;
            char unit = 0;
            const int fields = std::fscanf(size, "%lu%c", &n, &unit);
            std::fclose(size);
            if (!read || fields < 1 || l < bestLevel)
                continue;
            const std::size_t scale = unit == 'K' ? 1024 : unit == 'M' ? 1024 * 1024 : 1;
            if (l > bestLevel || n * scale > best) {
                bestLevel = l;
                best = n * scale;
            }
        }
        return best;
    }();
    return bytes;
}

// Whether a transfer from a DIB of this format into this surface writes its rows around the
// caches: when the two pictures, with the background a frame restores the DIB from, cannot
// all stay in the last-level cache, the surface's rows are gone from it before anything
// reads them again, and reading each line in before overwriting it only costs a trip to
// memory. Smaller pictures are written through the cache, which keeps them for what follows.
bool StreamsPastCache(const DibFormat& f, const Surface& surface) {
    const std::size_t cache = LastLevelCache();
    const std::size_t bytes = 2 * static_cast<std::size_t>(f.stride) * f.height +
                              4 * static_cast<std::size_t>(surface.width) * surface.height;
    return cache && bytes > cache;
}
RowConverter ConverterFor(int bitCount) {
    switch (bitCount) {
    case 1:
        return ConvertRow<1>;
    case 4:
        return ConvertRow<4>;
    case 8:
        return ConvertRow<8>;
    case 16:
        return ConvertRow<16>;
    case 24:
        return ConvertRow<24>;
    default:
        return ConvertRow<32>;
    }
}

// Normalises a signed extent to a positive one, returning whether it was mirrored.
bool Normalize(std::int64_t& origin, std::int64_t& extent) {
    if (extent >= 0)
        return false;
    origin += extent;
    extent = -extent;
    return true;
}

// Nearest-neighbour source offset of destination offset i: the source pixel under the
// destination pixel's centre.
std::int64_t SourceOffset(std::int64_t i, std::int64_t dest, std::int64_t src, bool mirror) {
    const std::int64_t u = (2 * i + 1) * src / (2 * dest);
    return mirror ? src - 1 - u : u;
}

} // namespace

constexpr base::simd::Table<Run24Kernels> kRun24{kRun24Plain, {}, kRun24Avx2};

void FinishStreams() {
#if defined(__x86_64__)
    _mm_sfence();
#endif
}

} // namespace veneer::gdi

int StretchDIBits(HDC dc, int xDest, int yDest, int destWidth, int destHeight, int xSrc, int ySrc,
                  int srcWidth, int srcHeight, const void* bits, const BITMAPINFO* bmi, UINT usage,
                  DWORD rop) {
    HDC__* d = veneer::gdi::LookupDC(dc);
    veneer::gdi::DibFormat f;
    if (!d || !bits || !bmi || rop != SRCCOPY ||
        (usage != DIB_RGB_COLORS && usage != DIB_PAL_COLORS) || !f.Parse(bmi->bmiHeader))
        return 0;
    f.ReadMasks(bmi);
    veneer::gdi::LoadTable(f, bmi, usage, *d);

    std::int64_t dx = xDest, dy = yDest, dw = destWidth, dh = destHeight;
    std::int64_t sx = xSrc, sy = ySrc, sw = srcWidth, sh = srcHeight;
    if (dw == 0 || dh == 0 || sw == 0 || sh == 0)
        return 0;
    const bool mirrorX = veneer::gdi::Normalize(dx, dw) != veneer::gdi::Normalize(sx, sw);
    const bool mirrorY = veneer::gdi::Normalize(dy, dh) != veneer::gdi::Normalize(sy, sh);
    dx += d->origin.x;
    dy += d->origin.y;

    // The destination columns the surface holds, with their source columns.
    const std::int64_t left = std::max<std::int64_t>(dx, 0);
    const std::int64_t right = std::min<std::int64_t>(dx + dw, d->surface->width);
    const std::int64_t top = std::max<std::int64_t>(dy, 0);
    const std::int64_t bottom = std::min<std::int64_t>(dy + dh, d->surface->height);
    const std::int64_t lines = std::max<std::int64_t>(0, std::min<std::int64_t>(sy + sh, f.height) -
                                                             std::max<std::int64_t>(sy, 0));
    if (left >= right || top >= bottom)
        return static_cast<int>(lines);
    // Unscaled, unmirrored and wholly inside the source: columns are consecutive.
    const bool run24 = f.bitCount == 24 && dw == sw && !mirrorX && sx + (left - dx) >= 0 &&
                       sx + (right - dx) <= f.width;
    // Their source columns one by one, unless they are consecutive: a frame painting in bands
    // transfers a few rows at a time, and a table as wide as the window for each would cost as
    // much as the rows.
    std::vector<int> xs;
    if (!run24) {
        xs.resize(static_cast<std::size_t>(right - left));
        for (std::int64_t x = left; x < right; ++x) {
            const std::int64_t s = sx + veneer::gdi::SourceOffset(x - dx, dw, sw, mirrorX);
            xs[static_cast<std::size_t>(x - left)] =
                s >= 0 && s < f.width ? static_cast<int>(s) : -1;
        }
    }

    const veneer::gdi::RowConverter convert = veneer::gdi::ConverterFor(f.bitCount);
    const auto& run24Kernels = veneer::gdi::kRun24.Active();
    const bool stream = run24 && veneer::gdi::StreamsPastCache(f, *d->surface);
    const BYTE* base = static_cast<const BYTE*>(bits);
    const RECT area{static_cast<LONG>(left), static_cast<LONG>(top), static_cast<LONG>(right),
                    static_cast<LONG>(bottom)};
    veneer::gdi::ForEachClipped(*d, area, [&](const RECT& piece) {
        for (LONG y = piece.top; y < piece.bottom; ++y) {
            // The source rectangle's top shows the highest line of a bottom-up DIB.
            const std::int64_t v = veneer::gdi::SourceOffset(y - dy, dh, sh, mirrorY);
            const std::int64_t line = f.topDown ? sy + v : sy + sh - 1 - v;
            if (line < 0 || line >= f.height)
                continue;
            // Storage rows run in line order either way.
            const BYTE* row = base + static_cast<std::uint64_t>(line) * f.stride;
            if (run24) {
                const std::int64_t x0 = sx + (piece.left - dx);
                (stream ? run24Kernels.stream : run24Kernels.run)(
                    row + 3 * static_cast<std::size_t>(x0), piece.right - piece.left,
                    d->surface->Row(y) + piece.left);
            } else {
                convert(f, row, xs.data() + (piece.left - left), piece.right - piece.left,
                        d->surface->Row(y) + piece.left);
            }
        }
    });
    if (stream)
        veneer::gdi::FinishStreams();
    veneer::gdi::QuantizeArea(*d, area);
    return static_cast<int>(lines);
}
