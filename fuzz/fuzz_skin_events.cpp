// Long event sequences against whole windows of known skins: the application loads one of a
// fixed set of skins (the test skins and the compiled example skins), gives its designs
// design-driven frames and a resizable one, and then plays hundreds of events read from the
// input: moves, presses, releases, double clicks, the wheel, keys, time, resizes of the
// resizable frame to extreme sizes, minimising and restoring, skin switches (in the middle
// of a drag too), the window manager's requests, and handlers that rebuild, destroy or delete
// the window that notified them or open another. After every event each frame's sprite list
// must hold together; at the end no window, device context, graphics object or capture may
// be left.
//
// Input: byte 0 picks the skin (low three bits), whether the SIMD workers run (bit 3), the
// windows made (bits 4, 5: the first design's; and the resizable one; and the other designs';
// and a second of the first) and the skin a switch goes to (bits 6, 7: the next, the same
// under another name, a test skin). Then events: an opcode byte (what in its low five bits, how in
// the three above) and the operand bytes it reads, until the input ends. Missing operand bytes read
// as 0.
#include <array>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <span>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "fuzz/fuzz_skin_common.h"
#include "fuzz/fuzz_state.h"
#include "fuzz/skin_seeds.h"
#include "veneer/platform/backend/headless/desktop.h"
#include "veneer/platform/backend/internal/entry.h"
#include "veneer/platform/base/cpufeatures.h"
#include "veneer/platform/base/resource.h"
#include "veneer/platform/gdi/dc.h"
#include "veneer/platform/gdi/gdiobj.h"
#include "veneer/platform/winsys/internal/wndcore.h"
#include "veneer/platform/winsys/sizing.h"
#include "veneer/sprite/spriteanimation.h"
#include "veneer/sprite/spritebutton.h"
#include "veneer/sprite/spritemovable.h"
#include "veneer/sprite/spriteslider.h"
#include "veneer/sprite/spritetext.h"
#include "veneer/window/gmwerframe.h"
#include "veneer/window/gmwresizeframe.h"

#ifndef VENEER_FUZZ_SKIN_DIR
#define VENEER_FUZZ_SKIN_DIR ""
#endif

namespace {

void Check(bool ok) {
    if (!ok)
        std::abort();
}

// The built-in skins, in a fixed order: the test skins, then the compiled ones (absent when
// the tools were not built; an input that picks one then does nothing).
struct Skin {
    std::string name;
    std::vector<BYTE> bytes;
    std::string paths[2]; // the same bytes under two names, so a switch to itself switches
};

std::vector<Skin>& Skins() {
    static std::vector<Skin> skins;
    return skins;
}

constexpr const char* kCompiled[] = {"examples_skins_compact.vmk",
                                     "examples_player_skins_midnight.vmk",
                                     "examples_player_skins_copper.vmk"};
constexpr std::size_t kTestSkins = 4;

class Reader {
public:
    Reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool More() const { return at_ < size_; }
    std::uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

// What a handler does to the window that notified it, armed by the input for the next
// notification or click.
enum class Act : std::uint8_t { None, Rebuild, Destroy, Delete, Open, Refresh, Count };

class World;

// The application's resources the skins name: the example skins' font faces and tooltips, and
// a table of keys that become commands.
constexpr UINT kAcceleratorID = 7;
constexpr std::pair<UINT, const char*> kStrings[] = {
    {3001, "DejaVu Sans"},  {3002, "DejaVu Sans Mono"},
    {4001, "Previous"},     {4002, "Play / pause"},
    {4003, "Stop"},         {4004, "Next"},
    {4005, "Repeat"},       {4006, "Shuffle"},
    {4007, "Next skin"},    {4008, "Minimise"},
    {4009, "Close"},        {4010, "Position"},
    {4011, "Volume"},       {4012, "Resize"},
    {4013, "Hide the list"}};
constexpr ACCEL kKeyTable[] = {
    {FVIRTKEY, VK_SPACE, 12}, {FVIRTKEY, 'A', 13}, {FVIRTKEY, VK_F1, 14}};

class Checkable {
public:
    virtual ~Checkable() = default;
    virtual bool Coherent() const = 0;
    virtual const CSpriteList& List() const = 0;
    // The list as the application's own code reaches it, to add and remove controls.
    virtual CSpriteList& Controls() = 0;
    // What else the window keeps of a control the application is about to remove: the
    // resizable frame's alignment records point at their sprites.
    virtual void Forget(CSprite*) {}
};

template <class Base>
class EventFrame : public Base, public Checkable {
public:
    EventFrame(World& world, int slot, unsigned short design)
        : world_(world), slot_(slot), design_(design) {}
    unsigned short GetDesignID() override { return design_; }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    int LeftButtonDown(CSprite* hit) override;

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
    const CSpriteList& List() const override { return this->m_SpriteList; }
    CSpriteList& Controls() override { return this->m_SpriteList; }
    UINT GetDefaultAcceleratorID() override { return kAcceleratorID; }

private:
    World& world_;
    int slot_;
    unsigned short design_;
};

// Tiles of the design background, whatever size it has, with corners of 6 pixels.
class ResizeFrame : public EventFrame<CGMWReSizeFrame> {
public:
    using EventFrame::EventFrame;
    int GetTileInfo(int i, UINT* id, CRect* rect) override {
        *id = 0;
        const CDibEdit* back = GetBackGroundDibOrgPtr();
        const int w = back && !back->IsEmpty() ? back->GetWidth() : 40;
        const int h = back && !back->IsEmpty() ? back->GetHeight() : 30;
        const int c = 6, e = 3;
        const CRect tiles[9] = {
            CRect(0, 0, c, c),         CRect(w - c, 0, w, c), CRect(w - c, h - c, w, h),
            CRect(0, h - c, c, h),     CRect(c, 0, c + e, c), CRect(w - c, c, w, c + e),
            CRect(c, h - c, c + e, h), CRect(0, c, c, c + e), CRect(c, c, c + e, c + e)};
        *rect = tiles[i];
        return 1;
    }
    int GetRegionColor(DWORD* color) override {
        *color = RGB(255, 0, 255);
        return cutCorners;
    }
    int cutCorners = 0;
    void Forget(CSprite* sprite) override {
        while (m_SpriteAlignList.DeleteNode(sprite))
            continue;
    }
};

using DesignFrame = EventFrame<CGMWERFrame>;

constexpr std::size_t kSlots = 6;
// Small: every device context of the screen composes all of it.
constexpr SIZE kScreen{320, 240};

class World {
public:
    World(const Skin& skin, const Skin& other) : skin_(skin), other_(other) {
        app.path = skin.paths[0];
    }

    veneer::fuzz::FuzzApp app;
    std::array<std::unique_ptr<CGMWERFrame>, kSlots> frames;
    std::array<Checkable*, kSlots> checks{};
    std::vector<unsigned short> designs;
    Act armed = Act::None;
    int armedSlot = -1; // -1: any window
    // What a press on the resizable frame's background starts: nothing, a size, a move.
    int loop = 0;

    CGMWERFrame* At(std::size_t slot) const { return slot < kSlots ? frames[slot].get() : nullptr; }

    // Opens a frame in the slot (resizable when asked) at its own place.
    void Open(std::size_t slot, unsigned short design, bool resizable) {
        if (slot >= kSlots || frames[slot])
            return;
        const int s = static_cast<int>(slot);
        if (resizable) {
            auto f = std::make_unique<ResizeFrame>(*this, s, design);
            checks[slot] = f.get();
            frames[slot] = std::move(f);
        } else {
            auto f = std::make_unique<DesignFrame>(*this, s, design);
            checks[slot] = f.get();
            frames[slot] = std::move(f);
        }
        // Side by side where the screen allows, overlapping where it does not.
        const int x = 4 + 100 * (s % 3), y = 4 + 110 * (s / 3);
        CRect rect(x, y, x + 50, y + 40);
        frames[slot]->Create("events", WS_POPUP | WS_VISIBLE, rect, nullptr, 0);
    }

    void Close(std::size_t slot) {
        if (slot >= kSlots)
            return;
        checks[slot] = nullptr;
        frames[slot].reset();
    }

    // Switches the application to the other file and rebuilds every frame from it.
    void Switch() {
        switched_ = !switched_;
        app.path = switched_ ? other_.paths[1] : skin_.paths[0];
        if (app.RefreshApp() != 1)
            return;
        for (std::size_t k = 0; k < kSlots; ++k)
            if (CGMWERFrame* f = At(k))
                f->RefreshVmkFrame(1);
    }

    void Perform(Act act, int slot) {
        const std::size_t k = static_cast<std::size_t>(slot);
        switch (act) {
        case Act::Rebuild:
            Switch();
            break;
        case Act::Destroy:
            if (CGMWERFrame* f = At(k))
                f->DestroyWindow();
            break;
        case Act::Delete:
            Close(k);
            break;
        case Act::Open:
            for (std::size_t free = 0; free < kSlots; ++free)
                if (!frames[free]) {
                    Open(free, designs.empty() ? 1 : designs[free % designs.size()], false);
                    break;
                }
            break;
        case Act::Refresh:
            if (CGMWERFrame* f = At(k))
                f->RefreshVmkFrame(1);
            break;
        default:
            break;
        }
    }

    void CheckAll() const {
        for (const Checkable* c : checks)
            if (c)
                Check(c->Coherent());
    }

private:
    const Skin& skin_;
    const Skin& other_;
    bool switched_ = false;
};

template <class Base>
LRESULT EventFrame<Base>::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    const bool notice = message == WM_SPRITE_HNOTIFY || message == WM_SPRITE_VNOTIFY;
    if (notice || message == WM_COMMAND) {
        if (notice && lParam) {
            // The sender is alive while its notification is handled: read it as a handler does.
            auto* sprite = reinterpret_cast<CSprite*>(lParam);
            if (sprite->GetSpriteType() == SPRITE_TYPE_SLIDERH)
                static_cast<CSpriteSliderH*>(sprite)->GetPos();
            else if (sprite->GetSpriteType() == SPRITE_TYPE_SLIDERV)
                static_cast<CSpriteSliderV*>(sprite)->GetPos();
        }
        if (world_.armed != Act::None && (world_.armedSlot < 0 || world_.armedSlot == slot_)) {
            const Act act = std::exchange(world_.armed, Act::None);
            // May delete this frame: nothing of it is touched afterwards.
            world_.Perform(act, slot_);
            return 0;
        }
    }
    return Base::WindowProc(message, wParam, lParam);
}

template <class Base>
int EventFrame<Base>::LeftButtonDown(CSprite* hit) {
    // A press on the background of the resizable frame may size or move it, as an
    // application's grip or title does.
    if (hit || world_.loop == 0 || !std::is_same_v<Base, CGMWReSizeFrame>)
        return 1;
    ReleaseCapture();
    this->SendMessage(WM_NCLBUTTONDOWN, world_.loop == 1 ? HTBOTTOMRIGHT : HTCAPTION, 0);
    return 0;
}

// Resizes the resizable frame asks for: none, one pixel, the bound, past it, negative, and
// sides far beyond anything a surface holds.
SIZE ExtremeSize(std::uint8_t pick, std::uint8_t a, std::uint8_t b) {
    const LONG bound = veneer::kMaxWindowSide;
    switch (pick % 12) {
    case 0:
        return {0, 0};
    case 1:
        return {1, 1};
    case 2:
        return {bound, 2 + a % 16};
    case 3:
        return {2 + a % 16, bound};
    case 4:
        return {bound + 1, 3};
    case 5:
        return {-1 - a, -1 - b};
    case 6:
        return {INT_MAX, 5};
    case 7:
        return {4, INT_MIN};
    case 8:
        return {a, 0};
    default:
        return {1 + a * 2, 1 + b * 2};
    }
}

// Where an event's mouse goes: inside (or just outside) a window's rectangle.
POINT Spot(const World& w, std::uint8_t which, std::uint8_t fx, std::uint8_t fy) {
    CGMWERFrame* f = w.At(which % kSlots);
    RECT r{0, 0, kScreen.cx, kScreen.cy};
    if (f && f->GetSafeHwnd())
        ::GetWindowRect(f->GetSafeHwnd(), &r);
    const LONG width = r.right - r.left + 8, height = r.bottom - r.top + 8;
    return POINT{r.left - 4 + static_cast<LONG>(fx * std::int64_t{width} / 256),
                 r.top - 4 + static_cast<LONG>(fy * std::int64_t{height} / 256)};
}

constexpr UINT kKeys[] = {VK_ESCAPE, VK_RETURN,  VK_SPACE, VK_TAB, VK_LEFT, VK_RIGHT,
                          VK_SHIFT,  VK_CONTROL, 'A',      'Z',    VK_F1,   VK_MENU};

void StepAnimations(World& w, std::size_t slot, int step) {
    CGMWERFrame* f = w.At(slot);
    if (!f)
        return;
    std::vector<WORD> ids;
    const CSpriteList& list = w.checks[slot]->List();
    for (CSprite* s = list.GetFirstNode(); s; s = s->GetAfterNode())
        if (s->GetSpriteType() == SPRITE_TYPE_ANIMATION)
            ids.push_back(s->GetID());
    for (WORD id : ids) {
        // The end of a cycle may rebuild or remove the frame: looked up afresh every time.
        CGMWERFrame* now = w.At(slot);
        if (!now)
            return;
        CSprite* s = now->FindSprite(id);
        if (s && s->GetSpriteType() == SPRITE_TYPE_ANIMATION)
            static_cast<CSpriteAnimation*>(s)->IncrementFrame(step);
    }
}

// What an application's own code does to its controls, on the control at `index` of the
// window in the slot: enabling, showing, moving and sizing, tooltips, each kind's own calls,
// removing it, adding its own controls, reordering them.
void Apply(World& w, std::size_t slot, int how, int index, std::uint8_t a, std::uint8_t b) {
    CGMWERFrame* f = w.At(slot);
    if (!f)
        return;
    CSpriteList& list = w.checks[slot]->Controls();
    CSprite* s = list.GetFirstNode();
    for (int k = 0; s && k < index; ++k)
        s = s->GetAfterNode();
    if (!s && how < 6)
        return;
    switch (how) {
    case 0:
        s->EnableSprite(!s->IsSpriteEnabled(), a & 1);
        break;
    case 1:
        s->ShowSprite(!s->IsVisible());
        s->UpdateSprite(a & 1);
        break;
    case 2: {
        constexpr DWORD kFlags[] = {SWP_NOSIZE,   SWP_NOMOVE,     SWP_NOZORDER,
                                    SWP_NOREDRAW, SWP_SHOWWINDOW, SWP_HIDEWINDOW};
        DWORD flags = 0;
        for (int bit = 0; bit < 6; ++bit)
            if (b >> bit & 1)
                flags |= kFlags[bit];
        s->SetSpritePosition(a % 5, static_cast<std::int8_t>(a) * 3, static_cast<std::int8_t>(b),
                             a % 40, b % 30, flags);
        break;
    }
    case 3:
        if (a & 1)
            s->SetToolTipText(a & 2 ? "" : "a tip\nof two lines");
        else
            s->SetToolTipID(static_cast<WORD>(4001 + a % 16));
        break;
    case 4:
        switch (s->GetSpriteType()) {
        case SPRITE_TYPE_TEXT: {
            auto* t = static_cast<CSpriteText*>(s);
            if (a & 1)
                t->SetTextColor(RGB(a, b, a ^ b), b & 1);
            else
                t->SetText(a & 2 ? "" : "Some text that runs\nover two lines", b & 1);
            t->SetDrawFormat(b);
            break;
        }
        case SPRITE_TYPE_CHECKBUTTON:
            static_cast<CSpriteCheckButton*>(s)->SetCheck(a & 3, b & 1);
            break;
        case SPRITE_TYPE_ANIMATION: {
            auto* anim = static_cast<CSpriteAnimation*>(s);
            if (a & 1)
                anim->SetAnimationInfo(a % 5 - 1, b % 7, (a ^ b) % 6, b % 3, a & 2, 1);
            else
                anim->ResetAnimation(b & 1);
            break;
        }
        case SPRITE_TYPE_SLIDERH:
            static_cast<CSpriteSliderH*>(s)->SetBitmapMovablePositions(a % 20 - 5, b);
            static_cast<CSpriteSliderH*>(s)->SetPageSize(b % 9 - 2);
            break;
        case SPRITE_TYPE_SLIDERV:
            static_cast<CSpriteSliderV*>(s)->SetBitmapMovablePositions(a % 20 - 5, b);
            static_cast<CSpriteSliderV*>(s)->SetPageSize(b % 9 - 2);
            break;
        default:
            s->SetDibEditPtr(s->GetDibEditPtr());
            break;
        }
        break;
    case 5:
        // The application takes a control away, and its alignment with it.
        w.checks[slot]->Forget(s);
        if (a & 1)
            list.DeleteNode(s);
        else if (CSprite* gone = list.DetachNode(s)) {
            gone->SetAfterNode(nullptr);
            gone->SetBeforeNode(nullptr);
            gone->Destroy(1);
            gone->SelfDestruct();
        }
        break;
    case 6: {
        // Controls of its own: one that the mouse drags about, a text, a plain picture.
        CPoint at(a % 60, b % 50);
        // One of the application's global bitmaps, as its own controls would use.
        CDibEdit* dib = w.app.m_DibEditList.GetFirstNode();
        for (int k = 0; dib && k < b % 4; ++k)
            if (CDibEditNode* next =
                    w.app.m_DibEditList.GetNextNode(static_cast<CDibEditNode*>(dib)))
                dib = next;
        if (!dib)
            break;
        CRect part(0, 0, 8 + a % 16, 6 + b % 12);
        if (a % 3 == 0) {
            if (CSpriteMovable* m = CSpriteMovable::CreateSpriteObject()) {
                list.AppendNode(m);
                m->Create(dib, SPRITE_STYLE_VISIBLE, f, at, 900, &part, RGB(255, 0, 255), b % 4);
                m->SetToolTipText("drag me");
            }
        } else if (a % 3 == 1) {
            if (CSpriteText* t = CSpriteText::CreateSpriteObject()) {
                list.AppendNode(t);
                CRect screen(at.x, at.y, at.x + 40 + b % 30, at.y + 12 + a % 20);
                t->Create(SPRITE_STYLE_VISIBLE, f, screen, 901, b % 4, "own text",
                          b & 1 ? "DejaVu Sans" : nullptr, b & 2 ? 700 : 400, 6 + a % 10, nullptr);
            }
        } else if (CSprite* p = CSprite::CreateSpriteObject()) {
            list.AppendNode(p);
            p->Create(dib, SPRITE_STYLE_VISIBLE, f, at, 902, &part, SPRITE_NO_KEY, b % 4);
        }
        break;
    }
    default:
        // A new order: each control's z-order changed, then sorted either way.
        for (CSprite* c = list.GetFirstNode(); c; c = c->GetAfterNode())
            c->SetZOrder((c->GetZOrder() * 7 + a) % 5);
        if (b & 1)
            list.SortZOrder();
        else
            list.SortCustomUser([](DWORD_PTR at, DWORD_PTR later) {
                return reinterpret_cast<CSprite*>(later)->GetZOrder() >
                               reinterpret_cast<CSprite*>(at)->GetZOrder()
                           ? 1
                           : 0;
            });
        f->InvalidateRect(nullptr, FALSE);
        break;
    }
}

void Play(World& w, Reader& in, HWND& thief) {
    int events = 0;
    // Bounded so that a long input cannot hold the fuzzer; the huge resizes are slow.
    int huge = 0;
    while (in.More() && events++ < 2000) {
        const std::uint8_t op = in.Byte();
        // The low five bits say what, the three above them how.
        const int how = op >> 5;
        switch (op & 31) {
        case 0:
        case 1:
        case 2: {
            const std::uint8_t which = in.Byte(), fx = in.Byte(), fy = in.Byte();
            const POINT p = Spot(w, which, fx, fy);
            veneer::headless::MouseMove(p.x, p.y);
            break;
        }
        case 3:
            veneer::headless::MouseDown(VK_LBUTTON);
            break;
        case 4:
            veneer::headless::MouseUp(VK_LBUTTON);
            break;
        case 5: {
            // A press and release, once or twice within the double-click time.
            const int presses = 1 + (how & 1);
            for (int i = 0; i < presses; ++i) {
                veneer::headless::MouseDown(VK_LBUTTON);
                veneer::headless::MouseUp(VK_LBUTTON);
            }
            break;
        }
        case 6:
            veneer::headless::MouseDown(VK_RBUTTON);
            veneer::headless::MouseUp(VK_RBUTTON);
            if (how & 1) {
                veneer::headless::MouseDown(VK_RBUTTON);
                veneer::headless::MouseUp(VK_RBUTTON);
            }
            break;
        case 7:
            veneer::backend::InputMouseWheel(static_cast<int>(static_cast<std::int8_t>(in.Byte())) *
                                             40);
            break;
        case 8: {
            const std::uint8_t k = in.Byte();
            const UINT vk = kKeys[k % std::size(kKeys)];
            veneer::headless::KeyDown(vk);
            if (!(k & 0x80))
                veneer::headless::KeyUp(vk);
            break;
        }
        case 9:
        case 10:
            veneer::headless::Advance(in.Byte() * 4u + 1);
            break;
        case 11: {
            const std::uint8_t pick = in.Byte(), a = in.Byte(), b = in.Byte();
            if (pick % 12 >= 2 && pick % 12 <= 4 && ++huge > 2)
                break;
            const SIZE size = ExtremeSize(pick, a, b);
            for (std::size_t k = 0; k < kSlots; ++k)
                if (CGMWERFrame* f = w.At(k);
                    f && dynamic_cast<ResizeFrame*>(f) && f->GetSafeHwnd())
                    ::SetWindowPos(f->GetSafeHwnd(), nullptr, 0, 0, size.cx, size.cy,
                                   SWP_NOMOVE | SWP_NOZORDER | ((how & 1) ? SWP_NOACTIVATE : 0));
            break;
        }
        case 12: {
            const std::uint8_t which = in.Byte();
            if (CGMWERFrame* f = w.At(which % kSlots); f && f->GetSafeHwnd())
                f->ShowWindow(which & 0x80 ? SW_RESTORE
                                           : (which & 0x40 ? SW_SHOWMAXIMIZED : SW_MINIMIZE));
            break;
        }
        case 13:
            w.Switch();
            break;
        case 14: {
            const std::uint8_t a = in.Byte();
            w.armed = static_cast<Act>(1 + a % (static_cast<int>(Act::Count) - 1));
            w.armedSlot = (a & 0x80) ? -1 : static_cast<int>((a >> 3) % kSlots);
            break;
        }
        case 15:
            StepAnimations(w, in.Byte() % kSlots, 1 + how);
            break;
        case 16: {
            const std::uint8_t which = in.Byte();
            const std::size_t k = which % kSlots;
            if (w.At(k))
                w.Close(k);
            else
                w.Open(k, w.designs.empty() ? 1 : w.designs[which % w.designs.size()],
                       (which & 0x40) != 0);
            break;
        }
        case 17: {
            // A drag queued whole, so a size or move loop started by the press finds it.
            const std::uint8_t which = in.Byte(), steps = in.Byte() % 8;
            w.loop = how % 3;
            POINT p = Spot(w, which, in.Byte(), in.Byte());
            veneer::headless::MouseMove(p.x, p.y);
            veneer::headless::MouseDown(VK_LBUTTON);
            for (int i = 0; i < steps; ++i) {
                p.x += static_cast<std::int8_t>(in.Byte());
                p.y += static_cast<std::int8_t>(in.Byte());
                veneer::headless::MouseMove(p.x, p.y);
            }
            if (which & 0x80)
                veneer::headless::KeyDown(VK_ESCAPE);
            veneer::headless::MouseUp(VK_LBUTTON);
            veneer::headless::Pump();
            if (which & 0x80)
                veneer::headless::KeyUp(VK_ESCAPE);
            w.loop = 0;
            break;
        }
        case 18:
            // Another window takes the mouse, or gives it back.
            if (!thief) {
                thief = CreateWindowExA(0, CGMWFrame::kClassName, "thief", WS_POPUP, 0, 0, 4, 4,
                                        nullptr, nullptr, nullptr, nullptr);
                ::SetCapture(thief);
            } else {
                ::DestroyWindow(thief);
                thief = nullptr;
            }
            break;
        case 19: {
            // The window manager's requests.
            const std::uint8_t which = in.Byte(), a = in.Byte(), b = in.Byte();
            CGMWERFrame* f = w.At(which % kSlots);
            if (!f || !f->GetSafeHwnd())
                break;
            const HWND h = f->GetSafeHwnd();
            switch (which >> 6) {
            case 0:
                veneer::backend::InputActivate(h, (a & 1) != 0);
                break;
            case 1:
                veneer::backend::InputWindowPlaced(h, POINT{a * 2, b * 2});
                break;
            case 2: {
                const SIZE size = ExtremeSize(a, b, a);
                if (size.cx > 4096 || size.cy > 4096)
                    break;
                veneer::backend::InputWindowResized(h, RECT{10, 10, 10 + size.cx, 10 + size.cy});
                break;
            }
            default:
                veneer::backend::InputCloseRequest(h);
                break;
            }
            break;
        }
        case 20: {
            // Palette news, from the window itself or another.
            const std::uint8_t which = in.Byte();
            if (CGMWERFrame* f = w.At(which % kSlots); f && f->GetSafeHwnd()) {
                const HWND h = f->GetSafeHwnd();
                if (which & 0x80)
                    ::SendMessageA(h, WM_QUERYNEWPALETTE, 0, 0);
                else
                    ::SendMessageA(h, WM_PALETTECHANGED,
                                   reinterpret_cast<WPARAM>(which & 0x40 ? h : nullptr), 0);
            }
            break;
        }
        case 21: {
            // The application moves a slider itself, to any range and position.
            const std::uint8_t which = in.Byte(), a = in.Byte(), b = in.Byte();
            CGMWERFrame* f = w.At(which % kSlots);
            if (!f)
                break;
            const int lo = static_cast<std::int8_t>(a) * 1000,
                      hi = static_cast<std::int8_t>(b) * 1000;
            for (WORD id = 0; id < 64; ++id)
                if (CSprite* s = f->FindSprite(static_cast<WORD>(id + (which >> 3) * 64))) {
                    if (s->GetSpriteType() == SPRITE_TYPE_SLIDERH) {
                        static_cast<CSpriteSliderH*>(s)->SetRange(lo, hi, 1);
                        static_cast<CSpriteSliderH*>(s)->SetPos(a * b, 1);
                    } else if (s->GetSpriteType() == SPRITE_TYPE_SLIDERV) {
                        static_cast<CSpriteSliderV*>(s)->SetRange(lo, hi, 1);
                        static_cast<CSpriteSliderV*>(s)->SetPos(a - b, 1);
                    }
                }
            break;
        }
        case 22:
            if (CGMWERFrame* f = w.At(in.Byte() % kSlots))
                f->RefreshVmkFrame(how & 1);
            break;
        case 24: {
            const std::uint8_t which = in.Byte(), a = in.Byte(), b = in.Byte();
            Apply(w, which % kSlots, how, which >> 3, a, b);
            break;
        }
        case 25:
            // The application refuses (or accepts again) the skins it is switched to.
            w.app.accept = how & 1;
            break;
        case 23:
            // The screen as a desktop composes it, now and then: it is slow.
            if (how == 7)
                veneer::headless::Screenshot();
            break;
        default:
            break;
        }
        veneer::headless::Pump();
        w.CheckAll();
    }
}

void RunInput(const std::uint8_t* data, std::size_t size) {
    Reader in(data, size);
    const std::uint8_t head = in.Byte();
    std::vector<Skin>& skins = Skins();
    const std::size_t pick = head & 7;
    if (pick >= skins.size() || skins[pick].bytes.empty())
        return;
    const std::size_t otherPick = (head >> 6) == 0   ? (pick + 1) % skins.size()
                                  : (head >> 6) == 1 ? pick
                                                     : (head >> 6) % kTestSkins;
    const Skin& other = skins[otherPick].bytes.empty() ? skins[pick] : skins[otherPick];

    CDibEdit::m_bMMXEnabled = (head >> 3) & 1;
    veneer::headless::Reset(kScreen.cx, kScreen.cy);
    const std::size_t dcs = veneer::LiveDCCount();
    const std::size_t objects = veneer::LiveGdiObjectCount();
    {
        World w(skins[pick], other);
        w.app.InitInstance();
        if (w.app.LoadApp() == 1) {
            const std::vector<BYTE>& bytes = skins[pick].bytes;
            const ULONGLONG at = w.app.m_VMKFormat.GetFilePtr()->GetPosition();
            w.designs = veneer::fuzz::DesignIDs(bytes.data(), bytes.size(),
                                                static_cast<std::size_t>(at), 3);
            if (w.designs.empty())
                w.designs.push_back(1);
            // The first design's frame; then the resizable one, then the other designs', then
            // a second of the first design, as bits 4 and 5 count.
            const int more = (head >> 4) & 3;
            w.Open(0, w.designs[0], false);
            if (more >= 1) {
                w.Open(1, w.designs[0], true);
                if (auto* r = dynamic_cast<ResizeFrame*>(w.At(1)))
                    r->cutCorners = head & 1;
            }
            for (std::size_t k = 1; more >= 2 && k < w.designs.size(); ++k)
                w.Open(1 + k, w.designs[k], false);
            if (more >= 3)
                w.Open(4, w.designs[0], false);
            veneer::headless::Pump();
            w.CheckAll();
            HWND thief = nullptr;
            Play(w, in, thief);
            veneer::headless::MouseUp(VK_LBUTTON);
            veneer::headless::MouseUp(VK_RBUTTON);
            veneer::headless::Pump();
            w.CheckAll();
            if (thief)
                ::DestroyWindow(thief);
        }
        for (std::size_t k = 0; k < kSlots; ++k)
            w.Close(k);
        w.app.ExitInstance();
    }
    veneer::headless::Reset(kScreen.cx, kScreen.cy);
    Check(veneer::winsys::S().windows.empty());
    Check(veneer::LiveDCCount() == dcs);
    Check(veneer::LiveGdiObjectCount() == objects);
}

} // namespace

extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    veneer::fuzz::WarmTextEngine();
    HINSTANCE module = AfxGetResourceHandle();
    for (const auto& [id, text] : kStrings)
        veneer::AddStringResource(module, id, text);
    veneer::AddAcceleratorTable(module, kAcceleratorID, std::span<const ACCEL>(kKeyTable));
    std::vector<std::pair<std::string, std::vector<BYTE>>> tests;
    if (!veneer::fuzz::DesignSkins(tests) || tests.size() != kTestSkins)
        std::abort();
    std::vector<Skin>& skins = Skins();
    for (auto& [name, bytes] : tests)
        skins.push_back(Skin{name, std::move(bytes), {}});
    const std::string dir = VENEER_FUZZ_SKIN_DIR;
    for (const char* name : kCompiled) {
        Skin s{name, {}, {}};
        if (!dir.empty()) {
            std::ifstream file(dir + "/" + name, std::ios::binary);
            s.bytes.assign(std::istreambuf_iterator<char>(file), {});
        }
        skins.push_back(std::move(s));
    }
    for (std::size_t i = 0; i < skins.size(); ++i)
        for (int copy = 0; copy < 2; ++copy) {
            skins[i].paths[copy] = veneer::fuzz::ScratchPath(
                ("events-" + std::to_string(i) + (copy ? "b" : "a") + ".vmk").c_str());
            veneer::fuzz::WriteScratch(skins[i].paths[copy], skins[i].bytes.data(),
                                       skins[i].bytes.size());
        }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1)
        return 0;
    const veneer::fuzz::ProcessState saved;
    RunInput(data, size);
    return 0;
}
