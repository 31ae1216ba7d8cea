// The keyboard through each compositor: the compositor's keymap read by xkbcommon gives the
// same key messages and characters as the same keys injected on the headless desktop, the
// frame is active while it has the keyboard focus, and a held key repeats.
#include <linux/input-event-codes.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "veneer/platform/backend/headless/desktop.h"
#include "veneer/platform/backend/internal/backend.h"
#include "veneer/window/gmwerframe.h"
#include "wltest.h"

namespace veneer::test {
namespace {

using namespace veneer::backend;

class KeyFrame : public CGMWERFrame {
public:
    std::vector<std::string> log;
    unsigned short GetDesignID() override { return 1; }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_KEYDOWN)
            log.push_back("down " + std::to_string(wParam));
        else if (message == WM_KEYUP)
            log.push_back("up " + std::to_string(wParam));
        else if (message == WM_CHAR)
            log.push_back("char " + std::to_string(wParam));
        return CGMWERFrame::WindowProc(message, wParam, lParam);
    }
};

struct Stroke {
    int key; // evdev
    UINT vk;
    bool down;
};

// a, Shift+a, 1, Space, Left, Return: letters by their unshifted key, characters by the
// shift state.
const std::vector<Stroke> kStrokes = {
    {KEY_A, 'A', true},          {KEY_A, 'A', false},          {KEY_LEFTSHIFT, VK_SHIFT, true},
    {KEY_A, 'A', true},          {KEY_A, 'A', false},          {KEY_LEFTSHIFT, VK_SHIFT, false},
    {KEY_1, '1', true},          {KEY_1, '1', false},          {KEY_SPACE, VK_SPACE, true},
    {KEY_SPACE, VK_SPACE, false}, {KEY_LEFT, VK_LEFT, true},    {KEY_LEFT, VK_LEFT, false},
    {KEY_ENTER, VK_RETURN, true}, {KEY_ENTER, VK_RETURN, false},
};

class WaylandKeyboard : public WlTest {
protected:
    void TearDown() override {
        frame_.reset();
        WlTest::TearDown();
    }
    KeyFrame& Open() {
        LoadSkin({EntryLayout::FromDib(100, "back", Gradient(90, 40))},
                 {DesignLayout{1, "main", {}, FrameLayout{100, 0, 0}, {}, {}}});
        frame_ = std::make_unique<KeyFrame>();
        CRect rect(40, 30, 50, 40);
        EXPECT_TRUE(frame_->Create("Veneer keys", WS_POPUP | WS_VISIBLE, rect, nullptr, 0));
        return *frame_;
    }
    // Clicked, the frame has the compositor's keyboard focus, and is active.
    bool Focus(KeyFrame& f) {
        POINT at{};
        return Shown(f.GetSafeHwnd(), &at) && MovePointer(at.x + 45, at.y + 20) &&
               compositor_->PointerButton(BTN_LEFT, true) &&
               compositor_->PointerButton(BTN_LEFT, false) &&
               PumpUntil([&] { return GetActiveWindow() == f.GetSafeHwnd(); });
    }

    std::unique_ptr<KeyFrame> frame_;
};

TEST_P(WaylandKeyboard, KeysGiveTheMessagesAndCharactersOfInjectedKeys) {
    KeyFrame& f = Open();
    ASSERT_TRUE(Focus(f));
    f.log.clear();
    for (const Stroke& s : kStrokes) {
        ASSERT_TRUE(compositor_->Key(s.key, s.down));
        // The loop makes the characters of the key messages as it dispatches them.
        EXPECT_TRUE(PumpUntil([&] {
            return (GetAsyncKeyState(static_cast<int>(s.vk)) < 0) == s.down;
        })) << s.key;
    }
    DispatchQueued();
    const std::vector<std::string> real = f.log;
    frame_.reset();

    headless::Reset(1024, 768);
    KeyFrame& h = Open();
    headless::Pump();
    h.SetActiveWindow();
    h.SetFocus();
    h.log.clear();
    for (const Stroke& s : kStrokes) {
        InputKey(s.vk, s.down);
        headless::Pump();
    }
    EXPECT_EQ(real, h.log);
    EXPECT_NE(std::find(h.log.begin(), h.log.end(), "char 97"), h.log.end()); // a
    EXPECT_NE(std::find(h.log.begin(), h.log.end(), "char 65"), h.log.end()); // A
}

TEST_P(WaylandKeyboard, AHeldKeyRepeatsAndTheFrameIsActiveWhileFocused) {
    KeyFrame& f = Open();
    ASSERT_TRUE(Focus(f));
    f.log.clear();
    ASSERT_TRUE(compositor_->Key(KEY_RIGHT, true));
    EXPECT_TRUE(PumpUntil([&] {
        return std::count(f.log.begin(), f.log.end(), "down " + std::to_string(VK_RIGHT)) >= 3;
    })) << "no repeat";
    ASSERT_TRUE(compositor_->Key(KEY_RIGHT, false));
    ASSERT_TRUE(PumpUntil([&] { return GetAsyncKeyState(VK_RIGHT) >= 0; }));
    // Released, it repeats no more.
    const auto downs = std::count(f.log.begin(), f.log.end(), "down " + std::to_string(VK_RIGHT));
    PumpUntil([] { return false; }, 300);
    EXPECT_EQ(std::count(f.log.begin(), f.log.end(), "down " + std::to_string(VK_RIGHT)), downs);
    EXPECT_EQ(GetActiveWindow(), f.GetSafeHwnd());
}

INSTANTIATE_TEST_SUITE_P(On, WaylandKeyboard, AllCompositors(), CompositorName);

} // namespace
} // namespace veneer::test
