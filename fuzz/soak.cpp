// A long run of windows from a skin under random input: mouse moves, presses and releases,
// timer ticks, resizes of the resizable frame and skin switches, from a seeded generator, for
// a number of events or a time limit, whichever comes first. Every design of the skin gets a
// frame and the first a resizable one too. After each batch it checks that every sprite list
// holds together, that the capture and the hovered and pressed sprites agree with the
// windows, that no window, device context or graphics object was left behind and, once
// warmed up, that the heap does not grow.
//
// usage: veneer-soak [EVENTS [SECONDS [SEED [SKIN [SKIN2]]]]]   (defaults 1000000, 600, 1)
// Without SKIN it drives two test skins of its own; with one it switches between SKIN and
// SKIN2 (SKIN again when not given).
#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "fuzz/fuzz_skin_common.h"
#include "fuzz/skin_seeds.h"
#include "veneer/platform/backend/headless/desktop.h"
#include "veneer/platform/gdi/dc.h"
#include "veneer/platform/gdi/gdiobj.h"
#include "veneer/platform/winsys/internal/wndcore.h"
#include "veneer/window/gmwerframe.h"
#include "veneer/window/gmwresizeframe.h"

#if defined(__SANITIZE_ADDRESS__)
#define VENEER_SOAK_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VENEER_SOAK_ASAN 1
#endif
#endif
#ifdef VENEER_SOAK_ASAN
// From the AddressSanitizer runtime (declared here: not every compiler ships its header).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

namespace {

std::size_t HeapInUse() {
#ifdef VENEER_SOAK_ASAN
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

[[noreturn]] void Fail(const char* what, unsigned long long event) {
    std::fprintf(stderr, "veneer-soak: %s (after event %llu)\n", what, event);
    std::exit(1);
}

template <class Base>
class Probe : public Base {
public:
    explicit Probe(unsigned short id) : design(id) {}
    unsigned short design;
    unsigned short GetDesignID() override { return design; }
    using Base::RefreshVmkFrame;
    const CSpriteList& Sprites() const { return this->m_SpriteList; }
    BOOL Captured() const { return this->m_bCapture; }
};

class ResizeFrame : public Probe<CGMWReSizeFrame> {
public:
    using Probe::Probe;
    int GetTileInfo(int i, UINT* id, CRect* rect) override {
        *id = 0;
        // Tiles from the design's background, whatever size the skin gives it.
        const CDibEdit* back = GetBackGroundDibOrgPtr();
        const bool whole =
            back && !back->IsEmpty() && back->GetWidth() >= 20 && back->GetHeight() >= 20;
        const int w = whole ? back->GetWidth() : 80, h = whole ? back->GetHeight() : 60;
        const int c = 8, e = 4;
        const CRect tiles[9] = {
            CRect(0, 0, c, c),         CRect(w - c, 0, w, c), CRect(w - c, h - c, w, h),
            CRect(0, h - c, c, h),     CRect(c, 0, c + e, c), CRect(w - c, c, w, c + e),
            CRect(c, h - c, c + e, h), CRect(0, c, c, c + e), CRect(c, c, c + e, c + e)};
        *rect = tiles[i];
        return 1;
    }
};

struct Window {
    CGMWERFrame* frame;
    const CSpriteList* sprites;
    BOOL (*captured)(const CGMWERFrame*);
};

template <class F>
Window Describe(F* f) {
    return {f, &f->Sprites(),
            [](const CGMWERFrame* w) { return static_cast<const F*>(w)->Captured(); }};
}

void CheckWindows(const std::vector<Window>& windows, unsigned long long event) {
    const HWND capture = ::GetCapture();
    bool captureKnown = capture == nullptr;
    for (const Window& w : windows) {
        const CSpriteList& list = *w.sprites;
        if (!list.VerifySpriteCount())
            Fail("a sprite list's links disagree with its count", event);
        bool active = list.GetActiveSprite() == nullptr;
        bool hover = list.GetMouseOverSprite() == nullptr;
        for (CSprite* s = list.GetFirstNode(); s; s = list.GetNextNode(s)) {
            active |= s == list.GetActiveSprite();
            hover |= s == list.GetMouseOverSprite();
        }
        if (!active)
            Fail("the pressed sprite is not in its window's list", event);
        if (!hover)
            Fail("the hovered sprite is not in its window's list", event);
        if (w.captured(w.frame) && capture != w.frame->GetSafeHwnd())
            Fail("a frame believes it holds the capture it lost", event);
        captureKnown |= capture == w.frame->GetSafeHwnd();
    }
    (void)captureKnown; // a tooltip or the system may hold it; only a frame's belief is checked
}

} // namespace

int main(int argc, char** argv) {
    const unsigned long long events = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 1000000;
    const double seconds = argc > 2 ? std::strtod(argv[2], nullptr) : 600;
    const unsigned seed = argc > 3 ? static_cast<unsigned>(std::strtoul(argv[3], nullptr, 10)) : 1;

    std::vector<std::pair<std::string, std::vector<BYTE>>> skins;
    if (argc > 4) {
        for (int i = 4; i < 6; ++i) {
            const char* path = argv[i < argc ? i : 4];
            std::ifstream in(path, std::ios::binary);
            std::vector<BYTE> bytes(std::istreambuf_iterator<char>(in), {});
            if (!in || bytes.empty()) {
                std::fprintf(stderr, "veneer-soak: cannot read %s\n", path);
                return 1;
            }
            skins.emplace_back(path, std::move(bytes));
        }
    } else if (!veneer::fuzz::DesignSkins(skins) || skins.size() < 2) {
        std::fprintf(stderr, "veneer-soak: cannot build the test skins\n");
        return 1;
    }
    const std::string paths[2] = {veneer::fuzz::ScratchPath("soak-a.vmk"),
                                  veneer::fuzz::ScratchPath("soak-b.vmk")};
    for (int i = 0; i < 2; ++i)
        veneer::fuzz::WriteScratch(paths[i], skins[i].second.data(), skins[i].second.size());

    veneer::headless::Reset(640, 480);
    const std::size_t dcs = veneer::LiveDCCount();
    const std::size_t objects = veneer::LiveGdiObjectCount();
    std::mt19937 rng(seed);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    const auto start = std::chrono::steady_clock::now();
    unsigned long long done = 0;
    std::size_t warmHeap = 0, peakWindows = 0, peakObjects = 0;
    {
        veneer::fuzz::FuzzApp app;
        app.path = paths[0];
        if (app.LoadApp() != 1) {
            std::fprintf(stderr, "veneer-soak: the skin does not load\n");
            return 1;
        }
        // The designs the file names, read from its bytes where the loader left the file.
        const std::vector<BYTE>& loaded = skins[0].second;
        const std::vector<unsigned short> ids = veneer::fuzz::DesignIDs(
            loaded.data(), loaded.size(),
            static_cast<std::size_t>(app.m_VMKFormat.GetFilePtr()->GetPosition()), 4);
        if (ids.empty()) {
            std::fprintf(stderr, "veneer-soak: the skin holds no design\n");
            return 1;
        }
        std::vector<std::unique_ptr<CGMWERFrame>> owned;
        std::vector<Window> windows;
        for (unsigned short id : ids) {
            auto f = std::make_unique<Probe<CGMWERFrame>>(id);
            windows.push_back(Describe(f.get()));
            owned.push_back(std::move(f));
        }
        auto resize = std::make_unique<ResizeFrame>(ids[0]);
        ResizeFrame* resizable = resize.get();
        windows.push_back(Describe(resizable));
        owned.push_back(std::move(resize));
        for (std::size_t i = 0; i < owned.size(); ++i) {
            CRect rect(20 + 150 * static_cast<int>(i), 40, 100 + 150 * static_cast<int>(i), 100);
            if (!owned[i]->Create("soak", WS_POPUP | WS_VISIBLE, rect, nullptr, 0)) {
                std::fprintf(stderr, "veneer-soak: a frame was not created\n");
                return 1;
            }
            veneer::headless::Pump();
        }
        constexpr unsigned long long kBatch = 10000;
        constexpr std::size_t kObjectSlack = 8;
        int skin = 0;
        unsigned long long batches = 0;
        bool left = false, right = false;
        while (done < events) {
            for (unsigned long long i = 0; i < kBatch && done < events; ++i, ++done) {
                const int what = pick(0, 999);
                if (what < 600) {
                    veneer::headless::MouseMove(pick(0, 639), pick(0, 200));
                } else if (what < 750) {
                    left ? veneer::headless::MouseUp(VK_LBUTTON)
                         : veneer::headless::MouseDown(VK_LBUTTON);
                    left = !left;
                } else if (what < 800) {
                    right ? veneer::headless::MouseUp(VK_RBUTTON)
                          : veneer::headless::MouseDown(VK_RBUTTON);
                    right = !right;
                } else if (what < 990) {
                    veneer::headless::Advance(static_cast<DWORD>(pick(1, 120)));
                } else if (what < 998) {
                    ::SetWindowPos(resizable->GetSafeHwnd(), nullptr, 0, 0, pick(1, 300),
                                   pick(1, 200), SWP_NOMOVE | SWP_NOZORDER);
                } else {
                    skin ^= 1;
                    app.path = paths[skin];
                    if (app.RefreshApp() == 1)
                        for (const auto& f : owned)
                            f->RefreshVmkFrame(1);
                }
                veneer::headless::Pump();
                if (what % 97 == 0)
                    veneer::headless::Screenshot();
            }
            ++batches;
            if (left)
                veneer::headless::MouseUp(VK_LBUTTON);
            if (right)
                veneer::headless::MouseUp(VK_RBUTTON);
            left = right = false;
            veneer::headless::Pump();
            veneer::headless::Screenshot();
            CheckWindows(windows, done);
            if (veneer::LiveDCCount() != dcs)
                Fail("device contexts were left behind", done);
            // The windows hold regions, fonts and bitmaps of their own, more or fewer as the
            // skin and the hovered control change; by the fourth batch both skins and every
            // state have been seen.
            const std::size_t liveObjects = veneer::LiveGdiObjectCount();
            if (batches <= 3)
                peakObjects = std::max(peakObjects, liveObjects);
            else if (liveObjects > peakObjects + kObjectSlack)
                Fail("graphics objects were left behind", done);
            const std::size_t live = veneer::winsys::S().windows.size();
            if (batches <= 3)
                peakWindows = std::max(peakWindows, live);
            else if (live > peakWindows + owned.size())
                Fail("windows were left behind", done);
            const std::size_t heap = HeapInUse();
            if (batches == 5)
                warmHeap = heap;
            else if (batches > 5 && heap > warmHeap + (4u << 20))
                Fail("the heap keeps growing", done);
            const double elapsed =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            if (elapsed > seconds)
                break;
        }
        const double elapsed =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("veneer-soak: %llu events in %llu batches, %.1f s, %.0f events/s; %zu "
                    "windows, %zu graphics objects, heap %zu bytes (%zu after warm-up)\n",
                    done, batches, elapsed, elapsed > 0 ? static_cast<double>(done) / elapsed : 0.0,
                    veneer::winsys::S().windows.size(), veneer::LiveGdiObjectCount(), HeapInUse(),
                    warmHeap);
        owned.clear();
    }
    veneer::headless::Reset(640, 480);
    if (!veneer::winsys::S().windows.empty())
        Fail("windows outlived their frames", done);
    if (veneer::LiveDCCount() != dcs)
        Fail("device contexts outlived their windows", done);
    if (veneer::LiveGdiObjectCount() != objects)
        Fail("graphics objects outlived their windows", done);
    std::printf("veneer-soak: clean\n");
    return 0;
}
