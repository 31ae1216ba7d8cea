// Handlers that pull the window out from under the control that notified them. A slider's
// notification is sent, so its handler runs inside the slider's own code (and inside the
// frame's mouse handler): a skin switch there frees the slider, and destroying or deleting
// the frame frees everything. Every path that sends and then goes on must stop short of what
// is gone; a skin switch must leave a working window, the mouse and capture included.
#include <algorithm>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/bmpbuilder.h"
#include "tests/support/designbuilder.h"
#include "tests/support/mousescript.h"
#include "tests/support/picture.h"
#include "tests/support/skinbuilder.h"
#include "veneer/sprite/spriteanimation.h"
#include "veneer/sprite/spriteslider.h"
#include "veneer/window/gmwerapp.h"
#include "veneer/window/gmwerframe.h"
#include "window_fixtures.h"

namespace veneer::test {
namespace {

constexpr WORD kSliderH = 15, kSliderV = 16, kButton = 12, kAnimation = 17;
constexpr int kWidth = 120, kHeight = 80;

class SkinApp : public CGMWERApp {
public:
    std::string path;
    void GetResourceFilePath(CString& out) override { out = path.c_str(); }
    int VerifyResourceInfo(CVMKInfo*) override { return 1; }
};

struct Notified {
    UINT message;
    WPARAM code;
    bool operator==(const Notified&) const = default;
    friend void PrintTo(const Notified& n, std::ostream* os) {
        *os << std::hex << "0x" << n.message << ":" << std::dec << n.code;
    }
};

// Records every notification; the first with the chosen code runs the action, once.
class Frame : public CGMWERFrame {
public:
    unsigned short GetDesignID() override { return 1; }
    std::vector<Notified>* log = nullptr;
    WPARAM actOn = 0;
    std::function<void(Frame&)> action;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message != WM_SPRITE_HNOTIFY && message != WM_SPRITE_VNOTIFY)
            return CGMWERFrame::WindowProc(message, wParam, lParam);
        log->push_back({message, wParam});
        if (action && wParam == actOn)
            // Moved out first: the action may delete this frame, and the function with it.
            std::exchange(action, nullptr)(*this);
        return 0;
    }
    using CGMWERFrame::m_SpriteList;
};

// A slider body of 60 x 8 with its disabled image beside it, then four 6-wide thumbs.
tagSLIDEREDIT SliderH() {
    tagSLIDEREDIT s{};
    s.detail = Detail(104, 60, 8, 10, 10);
    s.rcThumb[0] = 120;
    s.rcThumb[2] = 126;
    s.rcThumb[3] = 8;
    s.nRangeMax = 10;
    s.nMovableFirst = s.nMovableSecond = VMK_DEFAULT_BOUND;
    s.nPageSize = 3;
    s.nLineSize = 1;
    return s;
}

// Stacked: an 8 x 40 body, its disabled image below, then four 6-high thumbs.
tagSLIDEREDIT SliderV() {
    tagSLIDEREDIT s = SliderH();
    s.detail = Detail(105, 8, 40, 100, 10);
    s.rcThumb[0] = 0;
    s.rcThumb[1] = 80;
    s.rcThumb[2] = 8;
    s.rcThumb[3] = 86;
    return s;
}

std::vector<ControlLayout> Controls() {
    tagANIMATIONEDIT animation{};
    animation.detail = Detail(106, 10, 8, 40, 40);
    animation.nLastFrame = 3;
    animation.nStartFrame = 3;
    animation.dwEndMode = SPRITE_ANIMATION_STOP;
    const auto control = [](DWORD kind, WORD id, std::vector<BYTE> record) {
        return ControlLayout{kind, id, std::move(record), "control", {}};
    };
    return {control(VMK_KIND_SLIDERH, kSliderH, RecordBytes(SliderH())),
            control(VMK_KIND_SLIDERV, kSliderV, RecordBytes(SliderV())),
            control(VMK_KIND_BUTTON, kButton,
                    RecordBytes(tagBUTTONEDIT{Detail(102, 10, 8, 50, 40), 0})),
            control(VMK_KIND_ANIMATION, kAnimation, RecordBytes(animation))};
}

class ReentryTest : public DesktopTest {
protected:
    static constexpr int kX = 60, kY = 50;

    void SetUp() override {
        DesktopTest::SetUp();
        // Two skins that differ only in their background's colour.
        for (int i = 0; i < 2; ++i) {
            std::vector<EntryLayout> globals = {
                EntryLayout::FromDib(100, "back", Solid(kWidth, kHeight, i ? 0x204080 : 0x806040)),
                EntryLayout::FromDib(102, "button", Solid(40, 8, 0xE0E0E0)),
                EntryLayout::FromDib(104, "sliderh", Solid(144, 8, 0x40C040)),
                EntryLayout::FromDib(105, "sliderv", Solid(8, 104, 0x4040C0)),
                EntryLayout::FromDib(106, "animation", Solid(40, 8, 0xC04040))};
            const DesignLayout design{1, "one", {}, FrameLayout{100, 0, 0}, {}, Controls()};
            skins_[i] = Path(i ? "b.vmk" : "a.vmk");
            WriteBytes(skins_[i],
                       BuildSkin(InfoFields{}, &globals, BuildDesignGroup({design})).Bytes());
        }
        app_ = std::make_unique<SkinApp>();
        app_->path = skins_[0];
        ASSERT_EQ(app_->LoadApp(), 1);
    }
    void TearDown() override {
        second_.reset();
        frame_.reset();
        app_.reset();
        DesktopTest::TearDown();
    }

    Frame& Open(std::unique_ptr<Frame>& slot, int x) {
        slot = std::make_unique<Frame>();
        slot->log = &log_;
        CRect rect(x, kY, x + 10, kY + 10);
        EXPECT_TRUE(slot->Create("frame", WS_POPUP | WS_VISIBLE, rect, nullptr, 0));
        headless::Pump();
        return *slot;
    }

    // What a handler may do to the window that notified it.
    enum class Action { Rebuild, Destroy, Delete, SecondFrame };
    std::function<void(Frame&)> Make(Action action) {
        switch (action) {
        case Action::Rebuild:
            // The natural way to switch skins from a control.
            return [this](Frame& f) {
                app_->path = skins_[1];
                ASSERT_EQ(app_->RefreshApp(), 1);
                ASSERT_EQ(f.RefreshVmkFrame(1), 1);
            };
        case Action::Destroy:
            return [](Frame& f) { f.DestroyWindow(); };
        case Action::Delete:
            return [this](Frame&) { frame_.reset(); };
        case Action::SecondFrame:
            return [this](Frame&) { Open(second_, kX + 200); };
        }
        return {};
    }

    std::unique_ptr<SkinApp> app_;
    std::unique_ptr<Frame> frame_, second_;
    std::vector<Notified> log_;
    std::string skins_[2];
};

struct Trigger {
    const char* name;
    WPARAM actOn;
    // What the frame receives, the action running inside it.
    std::function<void(Frame&, MouseScript&)> play;
    // The notifications of an undisturbed run, the action's own first.
    std::vector<Notified> undisturbed;
};

void Play(HWND hwnd, MouseScript& script, std::initializer_list<std::pair<Do, CPoint>> steps) {
    for (auto [what, at] : steps)
        // Once the window is gone the mouse goes on where it was.
        script.Play(what, ::IsWindow(hwnd) ? hwnd : nullptr, at, nullptr);
}

const std::vector<Trigger>& Triggers() {
    static const std::vector<Trigger> triggers = {
        // A press on the body beside the thumb: a page step, then the end of the scroll.
        {"horizontal page step",
         SB_PAGEDOWN,
         [](Frame& f, MouseScript& s) {
             const HWND h = f.GetSafeHwnd();
             Play(h, s, {{Do::Press, {50, 14}}, {Do::Release, {50, 14}}});
         },
         {{WM_SPRITE_HNOTIFY, SB_PAGEDOWN}, {WM_SPRITE_HNOTIFY, SB_ENDSCROLL}}},
        {"vertical page step",
         SB_PAGEUP,
         [](Frame& f, MouseScript& s) {
             const HWND h = f.GetSafeHwnd();
             Play(h, s, {{Do::Press, {104, 15}}, {Do::Release, {104, 15}}});
         },
         {{WM_SPRITE_VNOTIFY, SB_PAGEUP}, {WM_SPRITE_VNOTIFY, SB_ENDSCROLL}}},
        // The thumb dragged and let go on the slider.
        {"release after a drag",
         SB_THUMBPOSITION,
         [](Frame& f, MouseScript& s) {
             const HWND h = f.GetSafeHwnd();
             Play(h, s, {{Do::Press, {12, 14}}, {Do::Move, {40, 14}}, {Do::Release, {40, 14}}});
         },
         {{WM_SPRITE_HNOTIFY, SB_THUMBTRACK},
          {WM_SPRITE_HNOTIFY, SB_THUMBPOSITION},
          {WM_SPRITE_HNOTIFY, SB_ENDSCROLL}}},
        // Let go over the button: the slider ends its drag, then the button hears the release.
        {"release over a button",
         SB_THUMBPOSITION,
         [](Frame& f, MouseScript& s) {
             const HWND h = f.GetSafeHwnd();
             Play(h, s, {{Do::Press, {12, 14}}, {Do::Move, {52, 44}}, {Do::Release, {52, 44}}});
         },
         {{WM_SPRITE_HNOTIFY, SB_THUMBTRACK},
          {WM_SPRITE_HNOTIFY, SB_THUMBPOSITION},
          {WM_SPRITE_HNOTIFY, SB_ENDSCROLL}}},
        // Another window takes the mouse in the middle of the drag.
        {"capture lost during a drag",
         SB_THUMBPOSITION,
         [](Frame& f, MouseScript& s) {
             const HWND h = f.GetSafeHwnd();
             Play(h, s,
                  {{Do::Press, {12, 14}},
                   {Do::StealCapture, {}},
                   {Do::GiveBack, {}},
                   {Do::Release, {12, 14}}});
         },
         {{WM_SPRITE_HNOTIFY, SB_THUMBPOSITION}, {WM_SPRITE_HNOTIFY, SB_ENDSCROLL}}},
        // The application steps the animation past the end of its cycle.
        {"animation end",
         SPRITE_ANIMATION_END,
         [](Frame& f, MouseScript&) {
             auto* a = static_cast<CSpriteAnimation*>(f.FindSprite(kAnimation));
             ASSERT_NE(a, nullptr);
             a->IncrementFrame(1);
         },
         {{WM_SPRITE_HNOTIFY, SPRITE_ANIMATION_END}}},
    };
    return triggers;
}

TEST_F(ReentryTest, AHandlerMayRebuildDestroyOrDeleteTheWindowThatNotifiedIt) {
    const struct {
        Action action;
        const char* name;
    } actions[] = {{Action::Rebuild, "rebuild"},
                   {Action::Destroy, "destroy"},
                   {Action::Delete, "delete"},
                   {Action::SecondFrame, "second frame"}};
    for (const Trigger& trigger : Triggers())
        for (const auto& a : actions) {
            SCOPED_TRACE(std::string(trigger.name) + ", " + a.name);
            app_->path = skins_[0];
            app_->RefreshApp();
            log_.clear();
            Frame& f = Open(frame_, kX);
            f.actOn = trigger.actOn;
            f.action = Make(a.action);
            MouseScript script;
            trigger.play(f, script);
            headless::Pump();

            // Whatever the action, the mouse is free again.
            EXPECT_EQ(::GetCapture(), nullptr);
            std::vector<Notified> want = trigger.undisturbed;
            if (a.action != Action::SecondFrame) {
                // The control that notified is gone: it says nothing more.
                const auto acted = std::find_if(want.begin(), want.end(), [&](const Notified& n) {
                    return n.code == trigger.actOn;
                });
                want.erase(acted + 1, want.end());
            }
            EXPECT_EQ(log_, want);
            if (a.action == Action::Delete) {
                EXPECT_EQ(frame_, nullptr);
            } else if (a.action == Action::Destroy) {
                EXPECT_EQ(frame_->GetSafeHwnd(), nullptr);
            } else {
                // A working window: the new skin's picture, its controls in place, and the
                // mouse reaching them (a page step on the slider no trigger moves far).
                ASSERT_NE(frame_->GetSafeHwnd(), nullptr);
                EXPECT_EQ(frame_->m_SpriteList.GetCount(), 4u);
                EXPECT_EQ(frame_->m_SpriteList.VerifySpriteCount(), 1);
                const std::uint32_t back = a.action == Action::Rebuild ? 0x204080 : 0x806040;
                EXPECT_EQ(ScreenArea(kX + kWidth - 1, kY + kHeight - 1, 1, 1)[0][0], back);
                log_.clear();
                Play(frame_->GetSafeHwnd(), script,
                     {{Do::Press, {104, 15}}, {Do::Release, {104, 15}}});
                EXPECT_EQ(log_, (std::vector<Notified>{{WM_SPRITE_VNOTIFY, SB_PAGEUP},
                                                       {WM_SPRITE_VNOTIFY, SB_ENDSCROLL}}));
                EXPECT_EQ(::GetCapture(), nullptr);
            }
            second_.reset();
            frame_.reset();
        }
}

} // namespace
} // namespace veneer::test
