// The paint path of a design-driven frame on the headless desktop: a full repaint of the
// 1920 x 1080 window with its 40 keyed controls and of the 3840 x 2160 one with 160, the hover
// repaint of one 32 x 32 button, one step of a slider-thumb drag, and a skin switch (RefreshApp
// + RefreshVmkFrame) of the whole frame, each with the SIMD switch off (plain, the default) and
// on (simd). Their peers are memcpy of the frame's bytes, pixman repainting the same scene
// (bench_paint_pixman.cpp) and the full repaint itself, measured in the same group.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench/bench_images.h"
#include "bench/bench_scene.h"
#include "bench/bench_skin.h"
#include "veneer/platform/backend/headless/desktop.h"

namespace {

using namespace bench;

// Runs the body with the SIMD switch set as asked and the scene ready; skips when the scene
// cannot be built.
template <typename Body>
void WithScene(benchmark::State& state, int simd, Body&& body, int tiles = 1) {
    std::string why;
    Scene* scene = GetScene(false, why, tiles);
    if (!scene) {
        ReportFailure(why.c_str());
        state.SkipWithError(why.c_str());
        return;
    }
    const int saved = CDibEdit::m_bMMXEnabled;
    CDibEdit::m_bMMXEnabled = simd;
    body(*scene);
    CDibEdit::m_bMMXEnabled = saved;
}

void FullRepaint(benchmark::State& state, int simd, int tiles) {
    WithScene(
        state, simd,
        [&](Scene& scene) {
            for (auto _ : state) {
                scene.frame->InvalidateRect(nullptr, FALSE);
                scene.frame->UpdateWindow();
            }
        },
        tiles);
    state.SetBytesProcessed(state.iterations() * AreaBytes(kSkinW * tiles, kSkinH * tiles, 24));
}

// The floor: the frame's bytes (24 bits a pixel, as the frame composes them) copied once.
void FrameMemcpy(benchmark::State& state, int tiles) {
    std::vector<BYTE> from(static_cast<std::size_t>(AreaBytes(kSkinW * tiles, kSkinH * tiles, 24)),
                           7),
        to(from.size());
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * AreaBytes(kSkinW * tiles, kSkinH * tiles, 24));
}

// What the desktop was shown since the last look: false when nothing.
bool Presented(Scene& scene, RECT* damaged) {
    veneer::headless::DesktopWindow w;
    if (!veneer::headless::DescribeWindow(scene.Window(), &w))
        return false;
    *damaged = w.damaged;
    return w.damaged.right > w.damaged.left && w.damaged.bottom > w.damaged.top;
}

// Checks once per scene that a step repaints exactly the expected box and no more: a
// benchmark of a step that paints nothing, or the whole window, would time the wrong thing.
void CheckStep(Scene& scene, const RECT& expected, const char* what, void (*step)()) {
    veneer::headless::Screenshot(); // clears what was presented so far
    step();
    RECT got{};
    const bool ok = Presented(scene, &got) && got.left >= expected.left &&
                    got.top >= expected.top && got.right <= expected.right &&
                    got.bottom <= expected.bottom;
    if (!ok) {
        char line[200];
        std::snprintf(line, sizeof line,
                      "%s presented (%ld,%ld)-(%ld,%ld), not inside (%ld,%ld)-(%ld,%ld)", what,
                      static_cast<long>(got.left), static_cast<long>(got.top),
                      static_cast<long>(got.right), static_cast<long>(got.bottom),
                      static_cast<long>(expected.left), static_cast<long>(expected.top),
                      static_cast<long>(expected.right), static_cast<long>(expected.bottom));
        ReportFailure(line);
    }
}

// The pointer enters the first button and leaves it again, one repaint per iteration.
void Hover(benchmark::State& state, int simd) {
    WithScene(state, simd, [&](Scene& scene) {
        const int x = kButtonX + kButtonSize / 2, y = kButtonY + kButtonSize / 2;
        static bool checked = false;
        if (!checked) {
            checked = true;
            // From the background first: the benchmark before this one (they run in random
            // order) may have left the pointer on another control, whose repaint as it is
            // left would count here.
            veneer::headless::MouseMove(x + 24, y);
            PumpScene();
            CheckStep(scene,
                      RECT{kButtonX, kButtonY, kButtonX + kButtonSize, kButtonY + kButtonSize},
                      "a hover step", [] {
                          veneer::headless::MouseMove(kButtonX + kButtonSize / 2,
                                                      kButtonY + kButtonSize / 2);
                          PumpScene();
                      });
            veneer::headless::MouseMove(x + 24, y);
            PumpScene();
        }
        bool in = false;
        for (auto _ : state) {
            in = !in;
            // Outside, the pointer rests on the background between two buttons.
            veneer::headless::MouseMove(in ? x : x + 24, in ? y : y);
            PumpScene();
        }
        if (in) {
            veneer::headless::MouseMove(x + 24, y);
            PumpScene();
        }
    });
    state.SetBytesProcessed(state.iterations() * AreaBytes(kButtonSize, kButtonSize, 24));
}

// The first slider's thumb held and moved 4 pixels along the track, back and forth.
void SliderDrag(benchmark::State& state, int simd) {
    WithScene(state, simd, [&](Scene&) {
        const int x = kSliderX + (kSliderW - kThumbW) / 2 + kThumbW / 2,
                  y = kSliderY + kSliderH / 2;
        veneer::headless::MouseMove(x, y);
        veneer::headless::MouseDown(VK_LBUTTON);
        PumpScene();
        int step = 0;
        for (auto _ : state) {
            step = (step + 1) % 16;
            const int offset = 4 * (step < 8 ? step : 16 - step);
            veneer::headless::MouseMove(x + offset, y);
            PumpScene();
        }
        veneer::headless::MouseMove(x, y);
        veneer::headless::MouseUp(VK_LBUTTON);
        PumpScene();
    });
    state.SetBytesProcessed(state.iterations() * AreaBytes(2 * kThumbW, kSliderH, 24));
}

// The application names the other look and the frame rebuilds itself from it and repaints.
void SkinSwitch(benchmark::State& state, int simd) {
    WithScene(state, simd, [&](Scene& scene) {
        for (auto _ : state) {
            scene.look ^= 1;
            scene.app->path = scene.paths[scene.look];
            if (scene.app->RefreshApp() != 1 || scene.frame->RefreshVmkFrame(1) != 1) {
                ReportFailure("the skin switch failed");
                state.SkipWithError("the skin switch failed");
                break;
            }
            scene.version = NewVersion();
        }
    });
    state.SetBytesProcessed(state.iterations() * AreaBytes(kSkinW, kSkinH, 24));
}

int Register() {
    for (int tiles : {1, 2}) {
        const std::string g = tiles == 1 ? "paint_full_1920x1080" : "paint_full_3840x2160";
        for (int simd : {0, 1})
            benchmark::RegisterBenchmark((g + (simd ? "/simd" : "/plain")).c_str(), FullRepaint,
                                         simd, tiles);
        benchmark::RegisterBenchmark((g + "/memcpy").c_str(), FrameMemcpy, tiles);
    }
    for (const char* group : {"paint_hover_32x32", "paint_slider_drag", "paint_skin_switch_40"}) {
        const std::string g = group;
        for (int simd : {0, 1}) {
            const std::string variant = simd ? "/simd" : "/plain";
            if (g == "paint_hover_32x32")
                benchmark::RegisterBenchmark((g + variant).c_str(), Hover, simd);
            else if (g == "paint_slider_drag")
                benchmark::RegisterBenchmark((g + variant).c_str(), SliderDrag, simd);
            else
                benchmark::RegisterBenchmark((g + variant).c_str(), SkinSwitch, simd)
                    ->Unit(benchmark::kMillisecond);
        }
        // The full repaint beside the operation, so the ratio comes from one group.
        benchmark::RegisterBenchmark((g + "/repaint_plain").c_str(), FullRepaint, 0, 1);
        benchmark::RegisterBenchmark((g + "/repaint_simd").c_str(), FullRepaint, 1, 1);
    }
    return 0;
}

const int registered = Register();

} // namespace
