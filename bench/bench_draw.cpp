// Drawing a full-frame 24-bit DIB onto a window surface at 1:1.
#include <benchmark/benchmark.h>

#include <cstring>

#include "bench/bench_images.h"
#include "veneer/platform/gdi/dc.h"
#include "veneer/platform/gdi/surface.h"

namespace {

using namespace bench;

void Draw(benchmark::State& state) {
    static CDibEdit frame = MakePicture(kFrameW, kFrameH, 24, false, false, 30);
    veneer::Surface surface(kFrameW, kFrameH);
    HDC dc = veneer::CreateSurfaceDC(&surface, POINT{0, 0}, nullptr);
    // One rectangle serves as both source and destination, so nothing is scaled.
    const CRect all(0, 0, kFrameW, kFrameH);
    for (auto _ : state) {
        frame.Draw(dc, &all, &all);
        benchmark::ClobberMemory();
    }
    // The DC was created on the surface, so it goes first, before the surface is destroyed at the
    // end of the function.
    DeleteDC(dc);
    // Counted at 32 bits a pixel, 8,294,400 bytes a frame, to match the memcpy peer.
    state.SetBytesProcessed(state.iterations() * AreaBytes(kFrameW, kFrameH, 32));
}

void Memcpy(benchmark::State& state) {
    // Both vectors are filled here, so their memory has been touched before timing begins.
    std::vector<std::uint32_t> from(static_cast<size_t>(kFrameW) * kFrameH, 0x123456),
        to(from.size());
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size() * 4);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * AreaBytes(kFrameW, kFrameH, 32));
}

BENCHMARK(Draw)->Name("draw24_1920x1080/library");
BENCHMARK(Memcpy)->Name("draw24_1920x1080/memcpy");

} // namespace
