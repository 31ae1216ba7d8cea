// Window regions from a key colour: the single-pass builder against the literal method
// (one subtraction per run) and pixman's region built from the same runs.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "bench/bench_images.h"
#include "veneer/platform/gdi/region.h"

namespace {

using namespace bench;

constexpr int kW = 1024, kH = 768;
constexpr DWORD kMaskKey = RGB(0, 255, 0);

// Noisy: every pixel key or not at random. Outline: a rounded shape with transparent
// corners and a few holes, as skins have.
CDibEdit MakeMask(bool noisy) {
    CDibEdit dib;
    dib.Create(kW, kH, 24, RGB(10, 20, 30), 0);
    std::uint32_t x = 12345;
    for (int y = 0; y < kH; ++y) {
        BYTE* row = dib.GetBmpBitsAddress() + static_cast<size_t>(kH - 1 - y) * dib.GetStride();
        for (int i = 0; i < kW; ++i) {
            bool key;
            if (noisy) {
                x = x * 1664525u + 1013904223u;
                key = (x >> 31) != 0;
            } else {
                const int dx = i < 80 ? 80 - i : i >= kW - 80 ? i - (kW - 81) : 0;
                const int dy = y < 80 ? 80 - y : y >= kH - 80 ? y - (kH - 81) : 0;
                const int hx = (i % 200) - 100, hy = (y % 200) - 100;
                key = dx * dx + dy * dy > 80 * 80 || hx * hx + hy * hy < 15 * 15;
            }
            if (key) {
                row[3 * i] = 0;
                row[3 * i + 1] = 255;
                row[3 * i + 2] = 0;
            }
        }
    }
    return dib;
}

CDibEdit& Mask(bool noisy) {
    static CDibEdit masks[2];
    if (masks[noisy].IsEmpty())
        masks[noisy] = MakeMask(noisy);
    return masks[noisy];
}

// The key runs in picture coordinates, as both peers consume them.
std::vector<RECT> Runs(CDibEdit& dib) {
    std::vector<RECT> runs;
    for (int y = 0; y < kH; ++y) {
        const BYTE* row =
            dib.GetBmpBitsAddress() + static_cast<size_t>(kH - 1 - y) * dib.GetStride();
        int start = -1;
        for (int i = 0; i <= kW; ++i) {
            const bool key =
                i < kW && row[3 * i] == 0 && row[3 * i + 1] == 255 && row[3 * i + 2] == 0;
            if (key && start < 0)
                start = i;
            if (!key && start >= 0) {
                runs.push_back(RECT{start, y, i, y + 1});
                start = -1;
            }
        }
    }
    return runs;
}

HRGN BuildRegion(CDibEdit& dib) {
    HRGN region = nullptr;
    if (dib.CreateRegionFromScanLine(&region, kMaskKey, 0) != DIBERR_NONE)
        return nullptr;
    return region;
}

// The whole picture less one subtraction per key run.
HRGN LiteralRegion(const std::vector<RECT>& runs) {
    HRGN region = CreateRectRgn(0, 0, kW, kH);
    for (const RECT& r : runs) {
        HRGN run = CreateRectRgnIndirect(&r);
        CombineRgn(region, region, run, RGN_DIFF);
        DeleteObject(run);
    }
    return region;
}

void Builder(benchmark::State& state, bool noisy) {
    CDibEdit& dib = Mask(noisy);
    for (auto _ : state) {
        HRGN region = BuildRegion(dib);
        benchmark::DoNotOptimize(region);
        DeleteObject(region);
    }
    state.counters["runs"] = static_cast<double>(Runs(dib).size());
}

bool SameRects(HRGN a, HRGN b) {
    const std::vector<RECT> ra = veneer::GetRegionRects(a), rb = veneer::GetRegionRects(b);
    return std::equal(ra.begin(), ra.end(), rb.begin(), rb.end(), [](const RECT& x, const RECT& y) {
        return x.left == y.left && x.top == y.top && x.right == y.right && x.bottom == y.bottom;
    });
}

// Also checks, once, that the builder gives exactly the literal method's region: a speed
// bought with a different region would be no speed at all.
void Literal(benchmark::State& state, bool noisy) {
    const std::vector<RECT> runs = Runs(Mask(noisy));
    HRGN last = nullptr;
    for (auto _ : state) {
        DeleteObject(last);
        last = LiteralRegion(runs);
        benchmark::DoNotOptimize(last);
    }
    HRGN built = BuildRegion(Mask(noisy));
    const bool same = built && EqualRgn(built, last) && SameRects(built, last);
    DeleteObject(built);
    DeleteObject(last);
    if (!same) {
        bench::ReportFailure("the builder's region differs from the literal method's");
        state.SkipWithError("the builder's region differs from the literal method's");
    }
}

void Pixman(benchmark::State& state, bool noisy) {
    const std::vector<RECT> runs = Runs(Mask(noisy));
    std::vector<pixman_box32_t> boxes;
    for (const RECT& r : runs)
        boxes.push_back(pixman_box32_t{r.left, r.top, r.right, r.bottom});
    for (auto _ : state) {
        pixman_region32_t key, full, visible;
        pixman_region32_init_rects(&key, boxes.data(), static_cast<int>(boxes.size()));
        pixman_region32_init_rect(&full, 0, 0, kW, kH);
        pixman_region32_init(&visible);
        pixman_region32_subtract(&visible, &full, &key);
        benchmark::DoNotOptimize(pixman_region32_n_rects(&visible));
        pixman_region32_fini(&visible);
        pixman_region32_fini(&full);
        pixman_region32_fini(&key);
    }
}

BENCHMARK_CAPTURE(Builder, noisy, true)
    ->Name("region_noisy_1024x768/library")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Literal, noisy, true)
    ->Name("region_noisy_1024x768/literal")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(Pixman, noisy, true)
    ->Name("region_noisy_1024x768/pixman")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Builder, outline, false)
    ->Name("region_outline_1024x768/library")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Literal, outline, false)
    ->Name("region_outline_1024x768/literal")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Pixman, outline, false)
    ->Name("region_outline_1024x768/pixman")
    ->Unit(benchmark::kMillisecond);

} // namespace
