// pixman repainting the paint benchmarks' frame: the same scene from the same pictures (the
// frame's pristine background and its sprites' bitmaps, at the places and with the parts the
// frame shows), in two layouts.
//
// pixman_24 does the library's 24-bit work: the background restored into a working picture,
// each sprite composed OVER it through an a8 mask made once from its key colour, and the
// working picture converted (SRC) into a 32-bit surface. pixman_best is pixman given its best
// layout: background and sprites converted to 32 bits once (the sprites premultiplied, clear
// where they are key-coloured), the background copied into the surface and each sprite
// composed OVER it. Each checks once per scene that its surface is the library's screenshot.
//
// The DIBs' rows are bottom-up and every picture is wrapped as stored, so the peers work
// upside down throughout, which costs nothing; the check turns their rows over.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_images.h"
#include "bench/bench_scene.h"
#include "bench/bench_skin.h"
#include "veneer/platform/backend/headless/desktop.h"
#include "veneer/sprite/sprite.h"
#include "veneer/sprite/spriteslider.h"

namespace {

using namespace bench;

// The sprites' protected geometry, read through pointers to members named from derived
// classes; nothing here is ever constructed.
struct SpritePeek : CSprite {
    static CRect Bitmap(const CSprite& s) { return s.*(&SpritePeek::m_rcBitmap); }
    static DWORD Key(const CSprite& s) { return s.*(&SpritePeek::m_dwKeyColor); }
};
struct SliderPeek : CSpriteSliderH {
    static CRect ThumbScreen(const CSpriteSliderH& s) { return s.*(&SliderPeek::m_rcThumbScreen); }
    static CRect ThumbBitmap(const CSpriteSliderH& s) { return s.*(&SliderPeek::m_rcThumbBitmap); }
};

// One composition of the repaint: `source` (top-down, in the bitmap) to `at` in the window.
struct Layer {
    CDibEdit* bitmap;
    CRect source;
    CPoint at;
    bool keyed;
    std::uint32_t key; // B | G << 8 | R << 16, as the pixels are stored
};

// The part of `bitmapRect` shown at `screen`, cut to the window and to the bitmap, as the
// sprites compose it.
void AddLayer(std::vector<Layer>& out, CDibEdit* bitmap, const CRect& screen,
              const CRect& bitmapRect, const CRect& window, const CSprite& s) {
    CRect part;
    if (!bitmap || !part.IntersectRect(&screen, &window))
        return;
    CRect source = part;
    source.OffsetRect(bitmapRect.left - screen.left, bitmapRect.top - screen.top);
    const CRect bounds(0, 0, bitmap->GetWidth(), bitmap->GetHeight());
    CRect inside;
    if (!inside.IntersectRect(&source, &bounds))
        return;
    const DWORD c = SpritePeek::Key(s);
    out.push_back(
        {bitmap, inside,
         CPoint(part.left + inside.left - source.left, part.top + inside.top - source.top),
         s.IsTransparentBlit() != 0, (c >> 16 & 0xFF) | (c & 0xFF00) | (c & 0xFF) << 16});
}

std::vector<Layer> Layers(Scene& scene) {
    std::vector<Layer> layers;
    const CRect window(0, 0, kSkinW * scene.tiles, kSkinH * scene.tiles);
    for (CSprite* s = scene.Sprites().GetFirstNode(); s; s = s->GetAfterNode()) {
        if (!s->IsVisible())
            continue;
        CRect screen;
        s->GetSpritePos(screen);
        AddLayer(layers, s->GetDibEditPtr(), screen, SpritePeek::Bitmap(*s), window, *s);
        if (auto* slider = dynamic_cast<CSpriteSliderH*>(s))
            AddLayer(layers, s->GetDibEditPtr(), SliderPeek::ThumbScreen(*slider),
                     SliderPeek::ThumbBitmap(*slider), window, *s);
    }
    return layers;
}

// A picture of its own, 32 bits a pixel, rows as the DIBs store them.
struct Buffer32 {
    int w = 0, h = 0;
    std::vector<std::uint32_t> pixels;
    pixman_image_t* image = nullptr;
    Buffer32(int width, int height, pixman_format_code_t format)
        : w(width), h(height), pixels(static_cast<std::size_t>(width) * height) {
        image = pixman_image_create_bits(format, w, h, pixels.data(), w * 4);
    }
    ~Buffer32() { pixman_image_unref(image); }
    Buffer32(const Buffer32&) = delete;
    Buffer32& operator=(const Buffer32&) = delete;
};

// Everything both peers need for one scene, made once.
struct Peer {
    unsigned version = 0;
    int w = 0, h = 0;
    std::vector<Layer> layers;
    // pixman_24
    pixman_image_t* background24 = nullptr;
    CDibEdit work;
    pixman_image_t* work24 = nullptr;
    std::map<CDibEdit*, pixman_image_t*> bitmaps24;
    std::map<std::pair<CDibEdit*, std::uint32_t>, std::vector<BYTE>> masks; // a8, as stored
    std::map<std::pair<CDibEdit*, std::uint32_t>, pixman_image_t*> maskImages;
    // pixman_best
    std::unique_ptr<Buffer32> background32;
    std::map<std::pair<CDibEdit*, std::uint32_t>, std::unique_ptr<Buffer32>> sprites32;
    std::unique_ptr<Buffer32> surface;

    ~Peer() {
        for (auto& [dib, image] : bitmaps24)
            pixman_image_unref(image);
        for (auto& [k, image] : maskImages)
            pixman_image_unref(image);
        if (background24)
            pixman_image_unref(background24);
        if (work24)
            pixman_image_unref(work24);
    }
};

// The mask of a bitmap against its key: 0xFF where the pixel shows, 0 where it is the key.
pixman_image_t* MaskOf(Peer& p, CDibEdit* dib, std::uint32_t key) {
    auto k = std::make_pair(dib, key);
    auto found = p.maskImages.find(k);
    if (found != p.maskImages.end())
        return found->second;
    const int w = dib->GetWidth(), h = dib->GetHeight();
    const int stride = (w + 3) & ~3;
    std::vector<BYTE>& bytes = p.masks[k];
    bytes.assign(static_cast<std::size_t>(stride) * h, 0);
    BYTE* a8 = bytes.data();
    for (int row = 0; row < h; ++row) {
        const BYTE* src =
            dib->GetBmpBitsAddress() + static_cast<std::size_t>(row) * dib->GetStride();
        for (int x = 0; x < w; ++x) {
            const BYTE* q = src + 3 * x;
            a8[row * stride + x] =
                static_cast<std::uint32_t>(q[0] | q[1] << 8 | q[2] << 16) == key ? 0 : 0xFF;
        }
    }
    pixman_image_t* image =
        pixman_image_create_bits(PIXMAN_a8, w, h, reinterpret_cast<uint32_t*>(a8), stride);
    p.maskImages[k] = image;
    return image;
}

// The bitmap premultiplied in 32 bits, clear where it is the key (when keyed).
pixman_image_t* Sprite32Of(Peer& p, const Layer& l) {
    auto k = std::make_pair(l.bitmap, l.keyed ? l.key : 0xFFFFFFFFu);
    auto found = p.sprites32.find(k);
    if (found != p.sprites32.end())
        return found->second->image;
    const int w = l.bitmap->GetWidth(), h = l.bitmap->GetHeight();
    auto b = std::make_unique<Buffer32>(w, h, PIXMAN_a8r8g8b8);
    for (int row = 0; row < h; ++row) {
        const BYTE* src =
            l.bitmap->GetBmpBitsAddress() + static_cast<std::size_t>(row) * l.bitmap->GetStride();
        for (int x = 0; x < w; ++x) {
            const BYTE* q = src + 3 * x;
            const std::uint32_t v = q[0] | q[1] << 8 | q[2] << 16;
            b->pixels[static_cast<std::size_t>(row) * w + x] =
                l.keyed && v == l.key ? 0 : 0xFF000000u | v;
        }
    }
    pixman_image_t* image = b->image;
    p.sprites32[k] = std::move(b);
    return image;
}

Peer* GetPeer(Scene& scene) {
    static std::unique_ptr<Peer> peer;
    if (peer && peer->version == scene.version)
        return peer.get();
    peer = std::make_unique<Peer>();
    Peer& p = *peer;
    p.version = scene.version;
    p.w = kSkinW * scene.tiles;
    p.h = kSkinH * scene.tiles;
    p.layers = Layers(scene);
    CDibEdit* back = scene.frame->GetBackGroundDibOrgPtr();
    p.background24 = WrapDib(*back, PIXMAN_r8g8b8);
    p.work.Create(p.w, p.h, 24, 0, 0);
    p.work24 = WrapDib(p.work, PIXMAN_r8g8b8);
    for (const Layer& l : p.layers) {
        if (!p.bitmaps24.count(l.bitmap))
            p.bitmaps24[l.bitmap] = WrapDib(*l.bitmap, PIXMAN_r8g8b8);
        if (l.keyed)
            MaskOf(p, l.bitmap, l.key);
        Sprite32Of(p, l);
    }
    p.background32 = std::make_unique<Buffer32>(p.w, p.h, PIXMAN_x8r8g8b8);
    pixman_image_composite32(PIXMAN_OP_SRC, p.background24, nullptr, p.background32->image, 0, 0, 0,
                             0, 0, 0, p.w, p.h);
    p.surface = std::make_unique<Buffer32>(p.w, p.h, PIXMAN_x8r8g8b8);
    return peer.get();
}

// A layer's rectangle in the upside-down rows of its bitmap and of the window.
struct Flipped {
    int srcX, srcY, dstX, dstY, w, h;
};

Flipped Flip(const Peer& p, const Layer& l) {
    const int w = l.source.Width(), h = l.source.Height();
    return {l.source.left, l.bitmap->GetHeight() - l.source.bottom, l.at.x, p.h - l.at.y - h, w, h};
}

void Repaint24(Peer& p) {
    pixman_image_composite32(PIXMAN_OP_SRC, p.background24, nullptr, p.work24, 0, 0, 0, 0, 0, 0,
                             p.w, p.h);
    for (const Layer& l : p.layers) {
        const Flipped f = Flip(p, l);
        pixman_image_composite32(l.keyed ? PIXMAN_OP_OVER : PIXMAN_OP_SRC, p.bitmaps24[l.bitmap],
                                 l.keyed ? p.maskImages[{l.bitmap, l.key}] : nullptr, p.work24,
                                 f.srcX, f.srcY, f.srcX, f.srcY, f.dstX, f.dstY, f.w, f.h);
    }
    pixman_image_composite32(PIXMAN_OP_SRC, p.work24, nullptr, p.surface->image, 0, 0, 0, 0, 0, 0,
                             p.w, p.h);
}

void RepaintBest(Peer& p) {
    pixman_image_composite32(PIXMAN_OP_SRC, p.background32->image, nullptr, p.surface->image, 0, 0,
                             0, 0, 0, 0, p.w, p.h);
    for (const Layer& l : p.layers) {
        const Flipped f = Flip(p, l);
        pixman_image_composite32(l.keyed ? PIXMAN_OP_OVER : PIXMAN_OP_SRC,
                                 p.sprites32[{l.bitmap, l.keyed ? l.key : 0xFFFFFFFFu}]->image,
                                 nullptr, p.surface->image, f.srcX, f.srcY, 0, 0, f.dstX, f.dstY,
                                 f.w, f.h);
    }
}

// The peer's surface against the library's window on the screen, once per scene and peer.
void Check(Scene& scene, Peer& p, const char* peer) {
    static std::map<std::pair<unsigned, std::string>, bool> checked;
    if (checked[{scene.version, peer}])
        return;
    checked[{scene.version, peer}] = true;
    scene.frame->InvalidateRect(nullptr, FALSE);
    scene.frame->UpdateWindow();
    const veneer::Surface shot = veneer::headless::Screenshot();
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) {
            const std::uint32_t mine =
                p.surface->pixels[static_cast<std::size_t>(p.h - 1 - y) * p.w + x] & 0xFFFFFF;
            const std::uint32_t library = shot.At(x, y) & 0xFFFFFF;
            if (mine != library) {
                char line[160];
                std::snprintf(line, sizeof line,
                              "%s shows 0x%06X at (%d, %d) of the %dx%d frame, the library 0x%06X",
                              peer, mine, x, y, p.w, p.h, library);
                ReportFailure(line);
                return;
            }
        }
}

void PixmanRepaint(benchmark::State& state, int tiles, bool best) {
    std::string why;
    Scene* scene = GetScene(false, why, tiles);
    if (!scene) {
        ReportFailure(why.c_str());
        state.SkipWithError(why.c_str());
        return;
    }
    Peer& p = *GetPeer(*scene);
    best ? RepaintBest(p) : Repaint24(p);
    Check(*scene, p, best ? "pixman_best" : "pixman_24");
    for (auto _ : state) {
        best ? RepaintBest(p) : Repaint24(p);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * AreaBytes(p.w, p.h, 24));
}

int Register() {
    for (int tiles : {1, 2}) {
        const std::string group = tiles == 1 ? "paint_full_1920x1080" : "paint_full_3840x2160";
        benchmark::RegisterBenchmark((group + "/pixman_24").c_str(), PixmanRepaint, tiles, false);
        benchmark::RegisterBenchmark((group + "/pixman_best").c_str(), PixmanRepaint, tiles, true);
    }
    return 0;
}

const int registered = Register();

} // namespace
