// Colour-key composition of a sprite (and of a whole frame) onto a 1920 x 1080 background.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "bench/bench_images.h"

namespace {

using namespace bench;

struct Scene {
    CDibEdit background, sprite;
    int w, h;
    int x, y;
};

Scene& GetScene(int bits, bool frame) {
    static Scene scenes[2][3];
    Scene& s = scenes[frame][bits == 8 ? 0 : bits == 16 ? 1 : 2];
    if (s.background.IsEmpty()) {
        s.background = MakePicture(kFrameW, kFrameH, bits, false, false, 1);
        s.w = frame ? kFrameW : kSpriteW;
        s.h = frame ? kFrameH : kSpriteH;
        s.sprite = MakePicture(s.w, s.h, bits, false, true, 2);
        s.x = frame ? 0 : 700;
        s.y = frame ? 0 : 300;
    }
    return s;
}

void Combine(benchmark::State& state, int bits, bool key, bool frame, int simd) {
    Scene& s = GetScene(bits, frame);
    const int saved = CDibEdit::m_bMMXEnabled;
    CDibEdit::m_bMMXEnabled = simd;
    for (auto _ : state) {
        CPoint at(s.x, s.y);
        CRect area(0, 0, s.w, s.h);
        benchmark::DoNotOptimize(s.background.CombineDib(s.sprite, kKey, &at, &area, key));
        benchmark::ClobberMemory();
    }
    CDibEdit::m_bMMXEnabled = saved;
    state.SetBytesProcessed(state.iterations() * AreaBytes(s.w, s.h, bits));
}

void Memcpy(benchmark::State& state, int bits, bool frame) {
    Scene& s = GetScene(bits, frame);
    const size_t rowBytes = static_cast<size_t>(s.w) * bits / 8;
    const int dstStride = s.background.GetStride(), srcStride = s.sprite.GetStride();
    for (auto _ : state) {
        BYTE* dst = s.background.GetBmpBitsAddress() + static_cast<size_t>(s.x) * bits / 8;
        const BYTE* src = s.sprite.GetBmpBitsAddress();
        for (int row = 0; row < s.h; ++row)
            std::memcpy(dst + static_cast<size_t>(row) * dstStride,
                        src + static_cast<size_t>(row) * srcStride, rowBytes);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * AreaBytes(s.w, s.h, bits));
}

pixman_format_code_t PixmanFormat(int bits) {
    return bits == 8 ? PIXMAN_a8 : bits == 16 ? PIXMAN_x1r5g5b5 : PIXMAN_r8g8b8;
}

void Pixman(benchmark::State& state, int bits, bool frame) {
    Scene& s = GetScene(bits, frame);
    pixman_image_t* dst = WrapDib(s.background, PixmanFormat(bits));
    pixman_image_t* src = WrapDib(s.sprite, PixmanFormat(bits));
    for (auto _ : state) {
        pixman_image_composite32(PIXMAN_OP_SRC, src, nullptr, dst, 0, 0, 0, 0, s.x, s.y, s.w, s.h);
        benchmark::ClobberMemory();
    }
    pixman_image_unref(src);
    pixman_image_unref(dst);
    state.SetBytesProcessed(state.iterations() * AreaBytes(s.w, s.h, bits));
}

int Register() {
    for (bool frame : {false, true}) {
        for (int bits : {8, 16, 24}) {
            for (bool key : {true, false}) {
                const std::string group = "combine" + std::to_string(bits) +
                                          (key ? "_key" : "_copy") +
                                          (frame ? "_frame" : "_sprite512");
                benchmark::RegisterBenchmark((group + "/plain").c_str(), Combine, bits, key, frame,
                                             0);
                benchmark::RegisterBenchmark((group + "/simd").c_str(), Combine, bits, key, frame,
                                             1);
                benchmark::RegisterBenchmark((group + "/memcpy").c_str(), Memcpy, bits, frame);
                benchmark::RegisterBenchmark((group + "/pixman").c_str(), Pixman, bits, frame);
            }
        }
    }
    return 0;
}

const int registered = Register();

} // namespace
