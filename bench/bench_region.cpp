// Window regions from a key colour: the library's builder against pixman's region built from
// the same mask. Both sides do the whole job, reading the mask and making the region: pixman
// is given the visible runs found by a scalar scan and by a vector scan (of its own, not the
// library's), and builds with pixman_region32_init_rects. The literal method (one
// subtraction per key run) is timed once on the skin, and every region is checked equal.
//
// The skin-like mask comes at 512², 1024² and 2048² (the time per pixel shows whether the
// cost is linear), and cold: a round over six different 2048² masks, far more than the
// last-level cache holds, so every scan reads memory.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "bench/bench_images.h"
#include "veneer/platform/gdi/region.h"

namespace {

using namespace bench;

constexpr DWORD kMaskKey = RGB(0, 255, 0);

// Noise: every pixel key or not at random. Skin: a rounded shape with transparent corners,
// ragged left and right edges that change every few rows, round holes and slots, as skins
// have; the colours inside vary.
CDibEdit MakeMask(bool noisy, int width, unsigned seed) {
    const int height = width;
    CDibEdit dib;
    dib.Create(width, height, 24, RGB(10, 20, 30), 0);
    std::uint32_t x = 12345 + seed;
    const auto next = [&x] { return x = x * 1664525u + 1013904223u; };
    int ragL = 0, ragR = 0;
    for (int y = 0; y < height; ++y) {
        BYTE* row = dib.GetBmpBitsAddress() + static_cast<size_t>(height - 1 - y) * dib.GetStride();
        if (y % 5 == 0) {
            ragL = static_cast<int>(next() >> 29);
            ragR = static_cast<int>(next() >> 29);
        }
        for (int i = 0; i < width; ++i) {
            bool key;
            if (noisy) {
                key = (next() >> 31) != 0;
            } else {
                const int r = 120 * width / 1024;
                const int dx = i < r ? r - i : i >= width - r ? i - (width - 1 - r) : 0;
                const int dy = y < r ? r - y : y >= height - r ? y - (height - 1 - r) : 0;
                const int hx = (i % 200) - 100, hy = (y % 200) - 100;
                const bool slot = y % 256 > 240 && i % 128 > 100;
                key = dx * dx + dy * dy > r * r || hx * hx + hy * hy < 15 * 15 || slot ||
                      i < ragL || i >= width - ragR;
            }
            if (key) {
                row[3 * i] = 0;
                row[3 * i + 1] = 255;
                row[3 * i + 2] = 0;
            } else {
                row[3 * i] = BYTE(i + y);
                row[3 * i + 1] = BYTE(i * 3 == 255 ? 1 : i * 3);
                row[3 * i + 2] = BYTE(y);
            }
        }
    }
    return dib;
}

// The masks of one case: one warm, or kColdMasks for the cold case.
struct MaskCase {
    bool noisy;
    int size;
    bool cold;
};
constexpr int kColdMasks = 6;

std::vector<CDibEdit>& Masks(const MaskCase& c) {
    static std::map<std::tuple<bool, int, bool>, std::vector<CDibEdit>> all;
    std::vector<CDibEdit>& masks = all[{c.noisy, c.size, c.cold}];
    if (masks.empty())
        for (int i = 0; i < (c.cold ? kColdMasks : 1); ++i)
            masks.push_back(MakeMask(c.noisy, c.size, static_cast<unsigned>(i)));
    return masks;
}

CDibEdit& Mask(bool noisy) {
    return Masks({noisy, 1024, false})[0];
}

const BYTE* RowAt(CDibEdit& dib, int y) {
    return dib.GetBmpBitsAddress() + static_cast<size_t>(dib.GetHeight() - 1 - y) * dib.GetStride();
}

// Appends the visible (non-key) runs of a row, given its key bits, as pixman boxes.
void AddVisibleRuns(const std::uint64_t* key, int width, int y,
                    std::vector<pixman_box32_t>& boxes) {
    int start = -1;
    for (int w = 0; w < width / 64; ++w) {
        std::uint64_t v = ~key[w];
        std::uint64_t edges = v ^ (v << 1 | (start >= 0 ? 1u : 0u));
        while (edges) {
            const int at = w * 64 + __builtin_ctzll(edges);
            edges &= edges - 1;
            if (start >= 0) {
                boxes.push_back({start, y, at, y + 1});
                start = -1;
            } else {
                start = at;
            }
        }
    }
    if (start >= 0)
        boxes.push_back({start, y, width, y + 1});
}

// The scalar scan: each pixel compared with the key, runs closed as they end.
void ScalarRuns(CDibEdit& dib, std::vector<pixman_box32_t>& boxes) {
    const int width = dib.GetWidth(), height = dib.GetHeight();
    for (int y = 0; y < height; ++y) {
        const BYTE* row = RowAt(dib, y);
        int start = -1;
        for (int i = 0; i < width; ++i) {
            const bool key = row[3 * i] == 0 && row[3 * i + 1] == 255 && row[3 * i + 2] == 0;
            if (!key && start < 0)
                start = i;
            if (key && start >= 0) {
                boxes.push_back({start, y, i, y + 1});
                start = -1;
            }
        }
        if (start >= 0)
            boxes.push_back({start, y, width, y + 1});
    }
}

#if defined(__x86_64__)
// The vector scan: eight pixels at a time spread into 32-bit lanes by a byte shuffle and
// compared with the key whole, the lane signs gathered into key bits.
__attribute__((target("avx2"))) void VectorRuns(CDibEdit& dib, std::vector<pixman_box32_t>& boxes) {
    const __m256i spread = _mm256_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1, 0,
                                            1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
    const __m256i key = _mm256_set1_epi32(0x00FF00);            // B = 0, G = 255, R = 0
    const int width = dib.GetWidth(), height = dib.GetHeight(); // width a multiple of 64
    std::uint64_t bits[2048 / 64];
    for (int y = 0; y < height; ++y) {
        const BYTE* row = RowAt(dib, y);
        for (int w = 0; w < width / 64; ++w) {
            std::uint64_t word = 0;
            for (int g = 0; g < 8; ++g) {
                const int i = w * 64 + g * 8;
                const BYTE* p = row + 3 * i;
                // The last group of the row must not read past it: it is loaded 4 bytes early.
                __m256i v;
                if (i + 8 < width)
                    v = _mm256_setr_m128i(
                        _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)),
                        _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 12)));
                else
                    v = _mm256_setr_m128i(
                        _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)),
                        _mm_srli_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 8)),
                                       4));
                const __m256i eq = _mm256_cmpeq_epi32(_mm256_shuffle_epi8(v, spread), key);
                word |= static_cast<std::uint64_t>(
                            static_cast<unsigned>(_mm256_movemask_ps(_mm256_castsi256_ps(eq))))
                        << (8 * g);
            }
            bits[w] = word;
        }
        AddVisibleRuns(bits, width, y, boxes);
    }
}
#endif

HRGN BuildRegion(CDibEdit& dib) {
    HRGN region = nullptr;
    if (dib.CreateRegionFromScanLine(&region, kMaskKey, 0) != DIBERR_NONE)
        return nullptr;
    return region;
}

// The whole picture less one subtraction per key run.
HRGN LiteralRegion(CDibEdit& dib) {
    const int width = dib.GetWidth(), height = dib.GetHeight();
    HRGN region = CreateRectRgn(0, 0, width, height);
    for (int y = 0; y < height; ++y) {
        const BYTE* row = RowAt(dib, y);
        for (int i = 0; i < width;) {
            if (!(row[3 * i] == 0 && row[3 * i + 1] == 255 && row[3 * i + 2] == 0)) {
                ++i;
                continue;
            }
            int end = i;
            while (end < width && row[3 * end] == 0 && row[3 * end + 1] == 255 &&
                   row[3 * end + 2] == 0)
                ++end;
            HRGN run = CreateRectRgn(i, y, end, y + 1);
            CombineRgn(region, region, run, RGN_DIFF);
            DeleteObject(run);
            i = end;
        }
    }
    return region;
}

bool SameRegion(HRGN a, HRGN b) {
    const std::vector<RECT> ra = veneer::GetRegionRects(a), rb = veneer::GetRegionRects(b);
    return EqualRgn(a, b) &&
           std::equal(ra.begin(), ra.end(), rb.begin(), rb.end(), [](const RECT& x, const RECT& y) {
               return x.left == y.left && x.top == y.top && x.right == y.right &&
                      x.bottom == y.bottom;
           });
}

HRGN FromPixman(pixman_region32_t* region) {
    int n = 0;
    const pixman_box32_t* boxes = pixman_region32_rectangles(region, &n);
    std::vector<RECT> rects;
    for (int i = 0; i < n; ++i)
        rects.push_back(RECT{boxes[i].x1, boxes[i].y1, boxes[i].x2, boxes[i].y2});
    return veneer::CreateRegionFromRects(rects);
}

void Check(benchmark::State& state, HRGN expected, HRGN got, const char* what) {
    const bool same = expected && got && SameRegion(expected, got);
    DeleteObject(got);
    if (!same) {
        bench::ReportFailure(what);
        state.SkipWithError(what);
    }
}

void Builder(benchmark::State& state, MaskCase c) {
    std::vector<CDibEdit>& masks = Masks(c);
    std::size_t next = 0;
    for (auto _ : state) {
        HRGN region = BuildRegion(masks[next]);
        next = next + 1 == masks.size() ? 0 : next + 1;
        benchmark::DoNotOptimize(region);
        DeleteObject(region);
    }
    state.SetBytesProcessed(state.iterations() * AreaBytes(c.size, c.size, 24));
}

void Literal(benchmark::State& state, bool noisy) {
    HRGN last = nullptr;
    for (auto _ : state) {
        DeleteObject(last);
        last = LiteralRegion(Mask(noisy));
        benchmark::DoNotOptimize(last);
    }
    HRGN built = BuildRegion(Mask(noisy));
    Check(state, last, built, "the builder's region differs from the literal method's");
    DeleteObject(last);
    state.SetBytesProcessed(state.iterations() * AreaBytes(1024, 1024, 24));
}

void Pixman(benchmark::State& state, MaskCase c, bool vector) {
    std::vector<CDibEdit>& masks = Masks(c);
#if defined(__x86_64__)
    if (vector && !__builtin_cpu_supports("avx2")) {
        state.SkipWithError("the vector scan needs AVX2");
        return;
    }
#else
    if (vector) {
        state.SkipWithError("the vector scan needs x86-64");
        return;
    }
#endif
    std::vector<pixman_box32_t> boxes;
    const auto scan = [&](CDibEdit& dib) {
        boxes.clear();
#if defined(__x86_64__)
        if (vector)
            return VectorRuns(dib, boxes);
#endif
        ScalarRuns(dib, boxes);
    };
    std::size_t next = 0;
    for (auto _ : state) {
        scan(masks[next]);
        next = next + 1 == masks.size() ? 0 : next + 1;
        pixman_region32_t visible;
        pixman_region32_init_rects(&visible, boxes.data(), static_cast<int>(boxes.size()));
        benchmark::DoNotOptimize(pixman_region32_n_rects(&visible));
        pixman_region32_fini(&visible);
    }
    scan(masks[0]);
    pixman_region32_t visible;
    pixman_region32_init_rects(&visible, boxes.data(), static_cast<int>(boxes.size()));
    HRGN built = BuildRegion(masks[0]);
    Check(state, FromPixman(&visible), built, "the builder's region differs from pixman's");
    pixman_region32_fini(&visible);
    state.SetBytesProcessed(state.iterations() * AreaBytes(c.size, c.size, 24));
}

int Register() {
    const MaskCase cases[] = {{false, 512, false},
                              {false, 1024, false},
                              {false, 2048, false},
                              {false, 2048, true},
                              {true, 1024, false}};
    for (const MaskCase& c : cases) {
        const std::string size = std::to_string(c.size);
        const std::string group = std::string(c.noisy ? "region_noise_" : "region_skin_") + size +
                                  "x" + size + (c.cold ? "_cold" : "");
        benchmark::RegisterBenchmark((group + "/library").c_str(), Builder, c)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((group + "/pixman_scalar").c_str(), Pixman, c, false)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((group + "/pixman_simd").c_str(), Pixman, c, true)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark("region_skin_1024x1024/literal", Literal, false)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->Repetitions(1);
    return 0;
}

const int registered = Register();

} // namespace
