// Colour-key composition of a sprite onto a background, at 32², 128², 512² and 2048², and of a
// whole 1920 x 1080 frame. The warm cases compose the same images again and again (they stay
// in the caches); the cold one walks a set of images far larger than the last-level cache, so
// every composition reads and writes memory.
//
// Beside memcpy and pixman, a keyed group has its floor: the three streams a composition must
// move (sprite and background read, result written) with a byte compare and a blend between
// them, the least any keyed kernel can do, without the work of finding 3-byte pixels.
#include <benchmark/benchmark.h>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "bench/bench_images.h"

namespace {

using namespace bench;

// One background and sprite pair; w and h are the composed area, x and y its place in the
// background.
struct Scene {
    CDibEdit background, sprite;
    int w = 0, h = 0;
    int x = 0, y = 0;
};

// Enough image pairs that one round over them is several times the last-level cache.
constexpr int kColdScenes = 8;
// A 2048² image at 24 bits takes 12 MiB, so a pair takes 24 MiB and the eight pairs 192 MiB.
constexpr int kColdSize = 2048;

// size 0 is the whole frame.
std::vector<Scene>& GetScenes(int bits, int size, bool cold) {
    // Images are made the first time a combination is asked for, then shared by the library,
    // memcpy and pixman variants. Map nodes do not move and a filled vector is not resized, so the
    // returned references and pointers into the scenes stay valid.
    static std::map<std::tuple<int, int, bool>, std::vector<Scene>> all;
    std::vector<Scene>& scenes = all[{bits, size, cold}];
    if (scenes.empty()) {
        const int count = cold ? kColdScenes : 1;
        scenes.resize(count);
        for (int i = 0; i < count; ++i) {
            Scene& s = scenes[i];
            // Sprites up to 512² sit inside a frame-sized background at (700, 300): 700 + 512 =
            // 1212 fits in 1920 and 300 + 512 = 812 in 1080. A 2048² sprite would not fit, so its
            // background has the same size and both start at the origin, as for the whole frame.
            const bool big = size > 512;
            const int bw = big ? size : kFrameW, bh = big ? size : kFrameH;
            // Backgrounds take odd seeds and sprites even ones, 1 and 2 up to 15 and 16, so no two
            // images of a cold set share a seed.
            s.background = MakePicture(bw, bh, bits, false, false, 1 + 2 * i);
            s.w = size ? size : kFrameW;
            s.h = size ? size : kFrameH;
            s.sprite = MakePicture(s.w, s.h, bits, false, true, 2 + 2 * i);
            s.x = size && !big ? 700 : 0;
            s.y = size && !big ? 300 : 0;
        }
    }
    return scenes;
}

std::string SizeName(int size, bool cold) {
    if (!size)
        return "_frame";
    return "_sprite" + std::to_string(size) + (cold ? "_cold" : "");
}

void Combine(benchmark::State& state, int bits, bool key, int size, bool cold, int simd) {
    std::vector<Scene>& scenes = GetScenes(bits, size, cold);
    const int saved = CDibEdit::m_bMMXEnabled;
    CDibEdit::m_bMMXEnabled = simd;
    std::size_t next = 0;
    for (auto _ : state) {
        Scene& s = scenes[next];
        // With one warm scene the index stays 0; the cold set goes 0 to 7 and round again.
        next = next + 1 == scenes.size() ? 0 : next + 1;
        CPoint at(s.x, s.y);
        CRect area(0, 0, s.w, s.h);
        benchmark::DoNotOptimize(s.background.CombineDib(s.sprite, kKey, &at, &area, key));
        benchmark::ClobberMemory();
    }
    CDibEdit::m_bMMXEnabled = saved;
    // Every scene in a set has the same size, so the first stands for all; a 512² sprite at 24
    // bits counts 786,432 bytes.
    state.SetBytesProcessed(state.iterations() * AreaBytes(scenes[0].w, scenes[0].h, bits));
}

void Memcpy(benchmark::State& state, int bits, int size, bool cold) {
    std::vector<Scene>& scenes = GetScenes(bits, size, cold);
    std::size_t next = 0;
    for (auto _ : state) {
        Scene& s = scenes[next];
        next = next + 1 == scenes.size() ? 0 : next + 1;
        const size_t rowBytes = static_cast<size_t>(s.w) * bits / 8;
        const int dstStride = s.background.GetStride(), srcStride = s.sprite.GetStride();
        BYTE* dst = s.background.GetBmpBitsAddress() + static_cast<size_t>(s.x) * bits / 8;
        const BYTE* src = s.sprite.GetBmpBitsAddress();
        for (int row = 0; row < s.h; ++row)
            std::memcpy(dst + static_cast<size_t>(row) * dstStride,
                        src + static_cast<size_t>(row) * srcStride, rowBytes);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * AreaBytes(scenes[0].w, scenes[0].h, bits));
}

#if defined(__x86_64__)
__attribute__((target("avx2"))) void FloorRows(const Scene& s, std::size_t rowBytes, BYTE keyByte) {
    const __m256i key = _mm256_set1_epi8(static_cast<char>(keyByte));
    const int dstStride = s.background.GetStride(), srcStride = s.sprite.GetStride();
    BYTE* dstRow = s.background.GetBmpBitsAddress() + static_cast<size_t>(s.x) * 3;
    const BYTE* srcRow = s.sprite.GetBmpBitsAddress();
    for (int row = 0; row < s.h; ++row, dstRow += dstStride, srcRow += srcStride) {
        std::size_t i = 0;
        for (; i + 32 <= rowBytes; i += 32) {
            __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(srcRow + i));
            // In a register, or the compiler reads the sprite twice (for the compare and the
            // blend), and the floor would move four streams.
            asm("" : "+x"(v));
            const __m256i u = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dstRow + i));
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(dstRow + i),
                                _mm256_blendv_epi8(v, u, _mm256_cmpeq_epi8(v, key)));
        }
        for (; i < rowBytes; ++i)
            dstRow[i] = srcRow[i] == keyByte ? dstRow[i] : srcRow[i];
    }
}
#endif

// The floor of a keyed composition: see the top of the file. Its bytes are not a composition's
// (a byte is kept by its own value alone); only its time counts.
void Floor(benchmark::State& state, int bits, int size, bool cold) {
#if defined(__x86_64__)
    if (!__builtin_cpu_supports("avx2")) {
        state.SkipWithError("the floor kernel needs AVX2");
        return;
    }
    std::vector<Scene>& scenes = GetScenes(bits, size, cold);
    std::size_t next = 0;
    for (auto _ : state) {
        Scene& s = scenes[next];
        next = next + 1 == scenes.size() ? 0 : next + 1;
        FloorRows(s, static_cast<size_t>(s.w) * bits / 8, 0xFF);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * AreaBytes(scenes[0].w, scenes[0].h, bits));
#else
    (void)bits, (void)size, (void)cold;
    state.SkipWithError("the floor kernel is written for x86-64");
#endif
}

pixman_format_code_t PixmanFormat(int bits) {
    // The 16-bit case is x1r5g5b5 because GetScenes asks MakePicture for the 555 layout. As a8,
    // 8-bit indices are copied as plain bytes and no palette is needed.
    return bits == 8 ? PIXMAN_a8 : bits == 16 ? PIXMAN_x1r5g5b5 : PIXMAN_r8g8b8;
}

void Pixman(benchmark::State& state, int bits, int size, bool cold) {
    std::vector<Scene>& scenes = GetScenes(bits, size, cold);
    std::vector<pixman_image_t*> dst, src;
    // Wrapping happens before timing starts. The two vectors run parallel to scenes, so one index
    // picks the matching pair.
    for (Scene& s : scenes) {
        dst.push_back(WrapDib(s.background, PixmanFormat(bits)));
        src.push_back(WrapDib(s.sprite, PixmanFormat(bits)));
    }
    std::size_t next = 0;
    for (auto _ : state) {
        const Scene& s = scenes[next];
        pixman_image_composite32(PIXMAN_OP_SRC, src[next], nullptr, dst[next], 0, 0, 0, 0, s.x, s.y,
                                 s.w, s.h);
        next = next + 1 == scenes.size() ? 0 : next + 1;
        benchmark::ClobberMemory();
    }
    for (std::size_t i = 0; i < scenes.size(); ++i) {
        pixman_image_unref(src[i]);
        pixman_image_unref(dst[i]);
    }
    state.SetBytesProcessed(state.iterations() * AreaBytes(scenes[0].w, scenes[0].h, bits));
}

void RegisterGroup(int bits, bool key, int size, bool cold) {
    const std::string group =
        "combine" + std::to_string(bits) + (key ? "_key" : "_copy") + SizeName(size, cold);
    benchmark::RegisterBenchmark((group + "/plain").c_str(), Combine, bits, key, size, cold, 0);
    benchmark::RegisterBenchmark((group + "/simd").c_str(), Combine, bits, key, size, cold, 1);
    benchmark::RegisterBenchmark((group + "/memcpy").c_str(), Memcpy, bits, size, cold);
    benchmark::RegisterBenchmark((group + "/pixman").c_str(), Pixman, bits, size, cold);
    if (key)
        benchmark::RegisterBenchmark((group + "/floor").c_str(), Floor, bits, size, cold);
}

// Gives 8 warm groups at 24 bits, 2 cold, 4 at 8 and 16 bits and 3 whole frames: 17 groups of four
// benchmarks. No image is made here; that waits until a benchmark runs.
int Register() {
    // 24 bits, the skins' usual depth, at every size; the others at 512² and as a frame.
    for (int size : {32, 128, 512, 2048})
        for (bool key : {true, false})
            RegisterGroup(24, key, size, false);
    for (bool key : {true, false})
        RegisterGroup(24, key, kColdSize, true);
    for (int bits : {8, 16})
        for (bool key : {true, false})
            RegisterGroup(bits, key, 512, false);
    for (int bits : {8, 16, 24})
        RegisterGroup(bits, true, 0, false);
    return 0;
}

// Initialising this constant registers the benchmarks before main starts, which is when the
// library must already know them.
const int registered = Register();

} // namespace
