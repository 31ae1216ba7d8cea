// Per-pixel alpha (32 over 24), the direct blend of two 24-bit frames, and the fade.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "bench/bench_images.h"

namespace {

using namespace bench;

// Builds each of the three frames on first request, seeded 10, 11 and 12, so which must be 0 to 2.
// The frames live for the whole run and are shared: pixman composites into frame 0, which Direct
// later reads as it was left.
CDibEdit& Frame24(int which) {
    static CDibEdit frames[3];
    if (frames[which].IsEmpty())
        frames[which] = MakePicture(kFrameW, kFrameH, 24, false, false, 10 + which);
    return frames[which];
}

CDibEdit& Overlay32() {
    static CDibEdit overlay = MakePicture(kFrameW, kFrameH, 32, false, false, 20);
    return overlay;
}

void PerPixelAlpha(benchmark::State& state) {
    CDibEdit& dst = Frame24(0);
    for (auto _ : state) {
        benchmark::DoNotOptimize(dst.AlphaBlend(Overlay32()));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * AreaBytes(kFrameW, kFrameH, 24));
}

// Both wrappers are made once, outside the loop, so only compositing is timed. Releasing them
// leaves the pixels alone, because those belong to the shared DIBs.
void PerPixelAlphaPixman(benchmark::State& state) {
    pixman_image_t* src = WrapDib(Overlay32(), PIXMAN_a8r8g8b8);
    pixman_image_t* dst = WrapDib(Frame24(0), PIXMAN_r8g8b8);
    for (auto _ : state) {
        pixman_image_composite32(PIXMAN_OP_OVER, src, nullptr, dst, 0, 0, 0, 0, 0, 0, kFrameW,
                                 kFrameH);
        benchmark::ClobberMemory();
    }
    pixman_image_unref(src);
    pixman_image_unref(dst);
    state.SetBytesProcessed(state.iterations() * AreaBytes(kFrameW, kFrameH, 24));
}

// The bandwidth floor of the per-pixel blend: the destination's bytes copied once.
void FrameMemcpy(benchmark::State& state) {
    CDibEdit& dst = Frame24(0);
    // A 24-bit row of 1920 pixels is 5760 bytes, already a multiple of four, so DWORD-aligned rows
    // add no padding to the copy.
    std::vector<BYTE> copy(dst.GetBitsSize());
    for (auto _ : state) {
        std::memcpy(copy.data(), dst.GetBmpBitsAddress(), copy.size());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * AreaBytes(kFrameW, kFrameH, 24));
}

void Direct(benchmark::State& state, int simd) {
    // The switch is static and shared by all benchmarks, so its old value must go back after the
    // loop.
    const int saved = CDibEdit::m_bMMXEnabled;
    CDibEdit::m_bMMXEnabled = simd;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Frame24(2).AlphaBlendDirect(Frame24(0), Frame24(1), 100));
        benchmark::ClobberMemory();
    }
    CDibEdit::m_bMMXEnabled = saved;
    state.SetBytesProcessed(state.iterations() * AreaBytes(kFrameW, kFrameH, 24));
}

void Fade(benchmark::State& state) {
    // Alternating +1 and -1 keeps the sum of the steps at 0 or 1, so a long run does not drift
    // towards one end.
    int delta = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Frame24(1).FadeDib(delta));
        delta = -delta;
    }
    state.SetBytesProcessed(state.iterations() * AreaBytes(kFrameW, kFrameH, 24));
}

// The text before the slash groups the results; bench_main treats the pixman and memcpy variants
// as peers and divides the library's time by theirs.
BENCHMARK(PerPixelAlpha)->Name("alpha32_over_24/library");
BENCHMARK(PerPixelAlphaPixman)->Name("alpha32_over_24/pixman");
BENCHMARK(FrameMemcpy)->Name("alpha32_over_24/memcpy");
BENCHMARK_CAPTURE(Direct, plain, 0)->Name("alpha_direct24/plain");
BENCHMARK_CAPTURE(Direct, simd, 1)->Name("alpha_direct24/simd");
BENCHMARK(Fade)->Name("fade24/library");

} // namespace
