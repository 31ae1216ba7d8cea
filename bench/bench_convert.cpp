// Depth conversions of a full frame, against pixman's SRC composite between the same formats.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/bench_images.h"

namespace {

using namespace bench;

// from565 picks the layout of a 16-bit source and has no effect at other depths; the two pixman
// formats must describe the same layouts as the DIB fields.
struct Conversion {
    const char* name;
    int fromBits;
    bool from565;
    int toBits;
    DWORD toFormat; // for 16-bit targets
    pixman_format_code_t fromPixman, toPixman;
};

constexpr Conversion kConversions[] = {
    {"convert_8_to_24", 8, false, 24, 0, PIXMAN_c8, PIXMAN_r8g8b8},
    {"convert_555_to_24", 16, false, 24, 0, PIXMAN_x1r5g5b5, PIXMAN_r8g8b8},
    {"convert_565_to_24", 16, true, 24, 0, PIXMAN_r5g6b5, PIXMAN_r8g8b8},
    {"convert_24_to_555", 24, false, 16, DIBFMT_RGB555, PIXMAN_r8g8b8, PIXMAN_x1r5g5b5},
    {"convert_24_to_565", 24, false, 16, DIBFMT_RGB565, PIXMAN_r8g8b8, PIXMAN_r5g6b5},
};

const CDibEdit& Source(const Conversion& c) {
    static CDibEdit sources[std::size(kConversions)];
    // The slot comes from the address of c, so c must be an element of kConversions itself; a copy
    // would give a meaningless index.
    CDibEdit& s = sources[&c - kConversions];
    if (s.IsEmpty())
        s = MakePicture(kFrameW, kFrameH, c.fromBits, c.from565, false, 3);
    return s;
}

void Convert(benchmark::State& state, const Conversion* c, int simd) {
    CDibEdit source = Source(*c);
    CDibEdit work;
    const int saved = CDibEdit::m_bMMXEnabled;
    CDibEdit::m_bMMXEnabled = simd;
    for (auto _ : state) {
        // The conversion changes work itself, so each iteration needs a fresh source image, and
        // the clock is stopped while it is copied.
        state.PauseTiming();
        work.CopyDib(source);
        state.ResumeTiming();
        if (c->toBits == 24)
            benchmark::DoNotOptimize(work.ConvertTo24BitPerPixel());
        else
            benchmark::DoNotOptimize(work.ConvertTo16BitPerPixel(c->toFormat));
    }
    CDibEdit::m_bMMXEnabled = saved;
    // Throughput counts the target's bytes: 6,220,800 a frame for 24 bits, 4,147,200 for 16.
    state.SetBytesProcessed(state.iterations() * AreaBytes(kFrameW, kFrameH, c->toBits));
}

void Pixman(benchmark::State& state, const Conversion* c) {
    // WrapDib needs a mutable DIB while Source returns a const one, hence the local copy.
    CDibEdit source = Source(*c);
    CDibEdit target;
    target.Create(kFrameW, kFrameH, c->toBits, 0, c->toFormat);
    pixman_image_t* src = WrapDib(source, c->fromPixman);
    pixman_image_t* dst = WrapDib(target, c->toPixman);
    // pixman keeps only a pointer to this table, so it must outlive the image; static storage
    // ensures that.
    static pixman_indexed_t indexed;
    if (c->fromBits == 8) {
        const RGBQUAD* table = source.GetColorTabAddress();
        indexed.color = 1;
        // Entries are packed as opaque 0xAARRGGBB: red 255, green 0, blue 255 becomes 0xFFFF00FF.
        for (int i = 0; i < 256; ++i)
            indexed.rgba[i] =
                0xFF000000u | table[i].rgbRed << 16 | table[i].rgbGreen << 8 | table[i].rgbBlue;
        pixman_image_set_indexed(src, &indexed);
    }
    for (auto _ : state) {
        pixman_image_composite32(PIXMAN_OP_SRC, src, nullptr, dst, 0, 0, 0, 0, 0, 0, kFrameW,
                                 kFrameH);
        benchmark::ClobberMemory();
    }
    pixman_image_unref(src);
    pixman_image_unref(dst);
    state.SetBytesProcessed(state.iterations() * AreaBytes(kFrameW, kFrameH, c->toBits));
}

int Register() {
    // The loop variable must stay a reference: its address is kept until the benchmarks run, and
    // Source derives its index from it.
    for (const Conversion& c : kConversions) {
        const std::string group = c.name;
        benchmark::RegisterBenchmark((group + "/plain").c_str(), Convert, &c, 0);
        benchmark::RegisterBenchmark((group + "/simd").c_str(), Convert, &c, 1);
        benchmark::RegisterBenchmark((group + "/pixman").c_str(), Pixman, &c);
    }
    return 0;
}

const int registered = Register();

} // namespace
