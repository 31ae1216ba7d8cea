// Whole windows from a skin file: the application loads the file, a design-driven frame and a
// resizable frame are made for each design the file names, painted, and driven with a short
// burst of mouse input and timer ticks; then the application switches to a copy of the file
// with a few bytes changed, every frame rebuilds from it, takes more input, and everything is
// destroyed. Afterwards no window, device context, graphics object or capture may be left,
// and at every step each frame's sprite list must hold together. The whole run is made twice,
// with the SIMD switch off and on, and the screens must be the same.
//
// Input: a 16-byte script, then the skin file. Script bytes 0..9 are the input events; 10..11
// (little-endian) pick the byte the switched-to copy changes, 12 what it is xored with, 13
// how far on a second byte changes, 14 bit 0 asks for an extra frame of a design the file
// does not hold, 15 gives the resizable frames' corner tile size (low four bits), whether
// a key colour cuts their corners (bit 4) and whether the SIMD run keeps to SSE2 (bit 5).
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "fuzz/fuzz_skin_common.h"
#include "veneer/platform/backend/headless/desktop.h"
#include "veneer/platform/base/cpufeatures.h"
#include "veneer/platform/gdi/dc.h"
#include "veneer/platform/gdi/font.h"
#include "veneer/platform/gdi/gdiobj.h"
#include "veneer/platform/gdi/text.h"
#include "veneer/platform/winsys/internal/wndcore.h"
#include "veneer/window/gmwerframe.h"
#include "veneer/window/gmwresizeframe.h"

namespace {

constexpr std::size_t kScript = 16;
// Designs given windows; each has two.
constexpr std::size_t kMaxDesigns = 4;

// Every frame the target makes answers whether its state holds together.
class Checkable {
public:
    virtual ~Checkable() = default;
    virtual bool Coherent() const = 0;
};

template <class Base>
class Probe : public Base, public Checkable {
public:
    explicit Probe(unsigned short id) : design(id) {}
    unsigned short design;
    unsigned short GetDesignID() override { return design; }

    // The list's links match its count, the pressed and hovered sprites are members, and a
    // frame that says it holds the capture holds it.
    bool Coherent() const override {
        const CSpriteList& list = this->m_SpriteList;
        if (!list.VerifySpriteCount())
            return false;
        bool active = list.GetActiveSprite() == nullptr;
        bool hover = list.GetMouseOverSprite() == nullptr;
        for (CSprite* s = list.GetFirstNode(); s; s = list.GetNextNode(s)) {
            active |= s == list.GetActiveSprite();
            hover |= s == list.GetMouseOverSprite();
        }
        const bool capture = !this->m_bCapture || ::GetCapture() == this->m_hWnd;
        return active && hover && capture;
    }
};

using Frame = Probe<CGMWERFrame>;

// Tiles cut from the design background by the script: corners of `corner` pixels, edges and
// centre four pixels long; tiles the background cannot hold are tried too.
class ResizeFrame : public Probe<CGMWReSizeFrame> {
public:
    ResizeFrame(unsigned short id, int cornerSize, bool cutWithColor)
        : Probe(id), corner(cornerSize), cutColor(cutWithColor) {}
    int corner;
    bool cutColor;
    int GetTileInfo(int i, UINT* id, CRect* rect) override {
        *id = 0;
        const CDibEdit* back = GetBackGroundDibOrgPtr();
        const int w = back && !back->IsEmpty() ? back->GetWidth() : 80;
        const int h = back && !back->IsEmpty() ? back->GetHeight() : 60;
        const int c = corner, e = 4;
        const CRect tiles[9] = {
            CRect(0, 0, c, c),         CRect(w - c, 0, w, c), CRect(w - c, h - c, w, h),
            CRect(0, h - c, c, h),     CRect(c, 0, c + e, c), CRect(w - c, c, w, c + e),
            CRect(c, h - c, c + e, h), CRect(0, c, c, c + e), CRect(c, c, c + e, c + e)};
        *rect = tiles[i];
        return 1;
    }
    int GetRegionColor(DWORD* color) override {
        if (!cutColor)
            return 0;
        *color = RGB(255, 0, 255);
        return 1;
    }
};

void Check(bool ok) {
    if (!ok)
        std::abort();
}

struct Windows {
    std::vector<std::unique_ptr<CGMWERFrame>> frames;
    std::vector<Checkable*> checks;
    template <class F>
    F& Add(std::unique_ptr<F> frame) {
        F& f = *frame;
        checks.push_back(&f);
        frames.push_back(std::move(frame));
        return f;
    }
};

void CheckAll(const Windows& w) {
    for (const Checkable* c : w.checks)
        Check(c->Coherent());
}

// One script byte: a move inside the frames' area, a left press or release, a timer tick of
// up to a second, a right click, or a move away from every window.
void Play(const std::uint8_t* events, std::size_t count, const Windows& frames) {
    for (std::size_t i = 0; i < count; ++i) {
        const unsigned b = events[i];
        const int x = 40 + static_cast<int>((b * 7 + i * 31) % 150);
        const int y = 30 + static_cast<int>((b * 13 + i * 17) % 110);
        switch (b % 6) {
        case 0:
            veneer::headless::MouseMove(x, y);
            break;
        case 1:
            veneer::headless::MouseMove(x, y);
            veneer::headless::MouseDown(VK_LBUTTON);
            break;
        case 2:
            veneer::headless::MouseUp(VK_LBUTTON);
            break;
        case 3:
            veneer::headless::Advance(b * 4);
            break;
        case 4:
            veneer::headless::MouseDown(VK_RBUTTON);
            veneer::headless::MouseUp(VK_RBUTTON);
            break;
        default:
            veneer::headless::MouseMove(900, 700);
            break;
        }
        veneer::headless::Pump();
        CheckAll(frames);
    }
}

void Resize(CGMWERFrame* frame, int cx, int cy) {
    if (!frame || !frame->GetSafeHwnd())
        return;
    ::SetWindowPos(frame->GetSafeHwnd(), nullptr, 0, 0, cx, cy, SWP_NOMOVE | SWP_NOZORDER);
    veneer::headless::Pump();
}

// What a run leaves to compare: result codes and a digest of every screen.
class Transcript {
public:
    void Code(DWORD code) { bytes_.push_back(code); }
    void Screen() {
        const veneer::Surface screen = veneer::headless::Screenshot();
        std::uint64_t h = 1469598103934665603ull;
        for (std::uint32_t px : screen.pixels)
            h = (h ^ px) * 1099511628211ull;
        bytes_.push_back(static_cast<DWORD>(h));
        bytes_.push_back(static_cast<DWORD>(h >> 32));
    }
    bool operator==(const Transcript&) const = default;

private:
    std::vector<DWORD> bytes_;
};

Transcript Run(const std::uint8_t* script, const std::uint8_t* skin, std::size_t skinSize) {
    Transcript t;
    veneer::headless::Reset(400, 300);
    const std::size_t dcs = veneer::LiveDCCount();
    const std::size_t objects = veneer::LiveGdiObjectCount();
    const std::string first = veneer::fuzz::ScratchPath("window-a.vmk");
    const std::string second = veneer::fuzz::ScratchPath("window-b.vmk");
    veneer::fuzz::WriteScratch(first, skin, skinSize);
    {
        veneer::fuzz::FuzzApp app;
        app.path = first;
        Windows frames;
        std::vector<ResizeFrame*> resizable;
        const int loaded = app.LoadApp();
        t.Code(static_cast<DWORD>(loaded));
        if (loaded == 1) {
            const ULONGLONG at = app.m_VMKFormat.GetFilePtr()->GetPosition();
            std::vector<unsigned short> ids =
                veneer::fuzz::DesignIDs(skin, skinSize, static_cast<std::size_t>(at), kMaxDesigns);
            if (script[14] & 1)
                ids.push_back(0xFFFF);
            for (unsigned short id : ids) {
                // The design as its own frame, then as a window of any size.
                CGMWERFrame* pair[2] = {&frames.Add(std::make_unique<Frame>(id)), nullptr};
                resizable.push_back(&frames.Add(
                    std::make_unique<ResizeFrame>(id, 1 + script[15] % 16, script[15] & 0x10)));
                pair[1] = resizable.back();
                for (CGMWERFrame* f : pair) {
                    CRect rect(40, 30, 120, 90);
                    t.Code(f->Create("frame", WS_POPUP | WS_VISIBLE, rect, nullptr, 0));
                    veneer::headless::Pump();
                    // The file position is the design group again for the next frame.
                    Check(app.m_VMKFormat.GetFilePtr()->GetPosition() == at);
                }
            }
            t.Screen();
            CheckAll(frames);
            Play(script, 5, frames);
            for (ResizeFrame* r : resizable)
                Resize(r, 20 + script[13] % 220, 10 + script[12] % 160);
            CheckAll(frames);
            t.Screen();

            // The switched-to copy: one or two bytes changed.
            std::vector<std::uint8_t> copy(skin, skin + skinSize);
            if (!copy.empty()) {
                const std::size_t off = veneer::fuzz::ReadLE(script + 10, 2) % copy.size();
                copy[off] ^= script[12];
                copy[(off + script[13]) % copy.size()] ^= script[12] >> 1;
            }
            veneer::fuzz::WriteScratch(second, copy.data(), copy.size());
            app.path = second;
            const int refreshed = app.RefreshApp();
            t.Code(static_cast<DWORD>(refreshed));
            if (refreshed == 1) {
                const ULONGLONG group = app.m_VMKFormat.GetFilePtr()->GetPosition();
                for (const auto& f : frames.frames) {
                    // A window that failed to open still refreshes its bitmaps.
                    f->RefreshVmkFrame(1);
                    veneer::headless::Pump();
                    Check(app.m_VMKFormat.GetFilePtr()->GetPosition() == group);
                }
            }
            t.Screen();
            CheckAll(frames);
            Play(script + 5, 5, frames);
            for (ResizeFrame* r : resizable) {
                Resize(r, 1, 1);
                Resize(r, 300, 200);
            }
            CheckAll(frames);
            t.Screen();
        }
        frames.checks.clear();
        frames.frames.clear();
    }
    veneer::headless::Reset(400, 300);
    Check(veneer::winsys::S().windows.empty());
    Check(veneer::LiveDCCount() == dcs);
    Check(veneer::LiveGdiObjectCount() == objects);
    return t;
}

} // namespace

// Fontconfig, reading its configuration on the first text drawn, keeps blocks no pointer
// leads to until it is shut down at exit; libFuzzer's leak check between inputs would see
// them every time. Nothing of the library is hidden by this: the blocks are fontconfig's own.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

// The text engine set up once before the first input, so its caches are not taken for a
// leak of that input.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    veneer::headless::Reset(400, 300);
    HDC dc = CreateCompatibleDC(nullptr);
    for (int weight : {400, 700}) {
        HFONT font = CreateFontA(-12, 0, 0, 0, weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                                 OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                 DEFAULT_PITCH | FF_DONTCARE, nullptr);
        HGDIOBJ old = SelectObject(dc, font);
        TextOutA(dc, 0, 0, "Aa", 2);
        SelectObject(dc, old);
        DeleteObject(font);
    }
    DeleteDC(dc);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < kScript)
        return 0;
    const int savedMMX = CDibEdit::m_bMMXEnabled;
    CDibEdit::m_bMMXEnabled = 0;
    const veneer::SimdLevel savedCeiling = veneer::SetSimdCeiling(veneer::SimdLevel::Avx2);
    const Transcript plain = Run(data, data + kScript, size - kScript);
    CDibEdit::m_bMMXEnabled = 1;
    veneer::SetSimdCeiling(data[15] & 0x20 ? veneer::SimdLevel::Sse2 : veneer::SimdLevel::Avx2);
    const Transcript simd = Run(data, data + kScript, size - kScript);
    CDibEdit::m_bMMXEnabled = savedMMX;
    veneer::SetSimdCeiling(savedCeiling);
    Check(plain == simd);
    return 0;
}
