// Real pointer input through a compositor reaches a design-driven frame and its sprites exactly
// as the same input injected on the headless desktop does: the same messages in the same order
// at the same points, the same commands and slider notices with the same positions. The
// compositor reports positions on the window's surface; the library puts them where the window
// is in its own coordinates. Each step waits until the core has taken it, so runs of moves are
// never merged and the comparison is exact.
#include <linux/input-event-codes.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/serverskin.h"
#include "veneer/platform/backend/headless/desktop.h"
#include "veneer/platform/backend/internal/backend.h"
#include "veneer/platform/winsys/internal/wndcore.h"
#include "veneer/sprite/spriteslider.h"
#include "veneer/window/gmwerframe.h"
#include "wltest.h"

namespace veneer::test {
namespace {

using namespace veneer::backend;

constexpr WORD kButton = 7, kSlider = 8;
// The frame's place in the library's coordinates, on both backends; it is 120 x 60. Where the
// compositor shows it is the compositor's choice.
constexpr int kX = 100, kY = 80;
// How far the scripts reach beyond the frame: the compositor must have room for it.
constexpr int kReachLeft = 40, kReachRight = 300, kReachDown = 250;

std::string Pt(LPARAM l) {
    return std::to_string(static_cast<SHORT>(LOWORD(l))) + "," +
           std::to_string(static_cast<SHORT>(HIWORD(l)));
}

// Writes down what the frame hears that input decides, in order.
class Recorder : public CGMWERFrame {
public:
    std::vector<std::string> log;
    int wheels = 0;
    unsigned short GetDesignID() override { return 1; }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        switch (message) {
        case WM_MOUSEMOVE:
            log.push_back("move " + Pt(lParam));
            break;
        case WM_LBUTTONDOWN:
            log.push_back("down " + Pt(lParam));
            break;
        case WM_LBUTTONUP:
            log.push_back("up " + Pt(lParam));
            break;
        case WM_LBUTTONDBLCLK:
            log.push_back("dblclk " + Pt(lParam));
            break;
        case WM_CAPTURECHANGED:
            log.push_back("capture lost");
            break;
        case WM_COMMAND:
            log.push_back("command " + std::to_string(LOWORD(wParam)));
            break;
        case WM_SPRITE_HNOTIFY:
            log.push_back("slider " + std::to_string(wParam) + " at " +
                          std::to_string(reinterpret_cast<CSpriteSliderH*>(lParam)->GetPos()));
            break;
        case WM_MOUSEWHEEL:
            ++wheels;
            log.push_back("wheel " + std::to_string(static_cast<SHORT>(HIWORD(wParam))) + " at " +
                          Pt(lParam));
            break;
        default:
            break;
        }
        return CGMWERFrame::WindowProc(message, wParam, lParam);
    }
};

struct Act {
    enum Kind { Move, Down, Up, WheelUp, WheelDown } kind;
    int x = 0, y = 0; // in the frame, for a move
};
Act MoveTo(int x, int y) {
    return Act{Act::Move, x, y};
}
const Act kDown{Act::Down}, kUp{Act::Up}, kWheelUp{Act::WheelUp}, kWheelDown{Act::WheelDown};

struct Script {
    const char* name;
    std::vector<Act> acts;
    // What the headless record must hold, so that the comparison is not between two empty
    // records.
    std::vector<std::string> includes;
};

// The slider's track is 60 x 10 at (10, 35), its 8-pixel thumb at position 5 of 0 ... 20 over
// track columns 13 to 20; the button is 16 x 12 at (10, 10).
const std::vector<Script>& Scripts() {
    static const std::vector<Script> scripts = {
        {"double clicks on the thumb and on the button",
         {MoveTo(27, 40), kDown, kUp, kDown, kUp, MoveTo(18, 16), kDown, kUp, kDown, kUp},
         {"dblclk 27,40", "dblclk 18,16", "command 7"}},
        {"a drag of the thumb",
         {MoveTo(27, 40), kDown, MoveTo(32, 40), MoveTo(40, 41), MoveTo(51, 43), kUp},
         {"slider 5 at 6", "slider 5 at 14", "slider 4 at 14"}},
        // The pointer stays with the surface the button went down on, wherever it goes; the
        // last press is too far from the one before to make a double click.
        {"drags that leave the window",
         {MoveTo(27, 40), kDown, MoveTo(90, 40), MoveTo(160, 90), MoveTo(-kReachLeft, 120),
          MoveTo(kReachRight, kReachDown), kUp, MoveTo(18, 16), kDown, MoveTo(200, 100),
          MoveTo(18, 17), kUp, MoveTo(24, 19), kDown, MoveTo(200, 100), kUp},
         {"move -40,120", "slider 5 at 0", "up 300,250", "slider 4 at 20", "command 7",
          "up 200,100"}},
    };
    return scripts;
}

class WaylandInputSequences : public WlTest {
protected:
    void TearDown() override {
        frame_.reset();
        WlTest::TearDown();
    }

    void Load() {
        const InputSkin skin = MakeInputSkin(kButton, kSlider);
        LoadSkin(skin.globals, skin.designs);
    }

    // A fresh frame at (kX, kY), painted; double clicks may be far apart in real time.
    Recorder& Open() {
        frame_ = std::make_unique<Recorder>();
        CRect rect(kX, kY, kX + 10, kY + 10);
        EXPECT_TRUE(frame_->Create("Veneer input", WS_POPUP | WS_VISIBLE, rect, nullptr, 0));
        SetDoubleClickTime(10000);
        return *frame_;
    }

    std::vector<std::string> PlayHeadless(const Script& script) {
        Recorder& f = Open();
        headless::Pump();
        f.log.clear();
        for (const Act& a : script.acts) {
            switch (a.kind) {
            case Act::Move:
                headless::MouseMove(kX + a.x, kY + a.y);
                break;
            case Act::Down:
            case Act::Up:
                InputMouseButton(VK_LBUTTON, a.kind == Act::Down);
                break;
            case Act::WheelUp:
            case Act::WheelDown:
                InputMouseWheel(a.kind == Act::WheelUp ? 120 : -120);
                break;
            }
            headless::Pump();
        }
        std::vector<std::string> log = f.log;
        frame_.reset();
        return log;
    }

    // The frame opened where the compositor leaves room for every script around it (weston
    // places windows at random).
    Recorder* OpenWithRoom(POINT* at) {
        for (int attempt = 0; attempt < 20; ++attempt) {
            Recorder& f = Open();
            if (!Shown(f.GetSafeHwnd(), at))
                return nullptr;
            if (at->x >= kReachLeft && at->x + kReachRight < desktop_.width &&
                at->y + kReachDown < desktop_.height)
                return &f;
            frame_.reset();
        }
        return nullptr;
    }

    std::vector<std::string> PlayCompositor(const Script& script) {
        // The pointer away from where any script starts, over no window.
        EXPECT_TRUE(MovePointer(Scaled(2), Scaled(2)));
        POINT at{};
        Recorder* f = OpenWithRoom(&at);
        EXPECT_NE(f, nullptr) << "the compositor left no room around the frame";
        if (!f)
            return {};
        f->log.clear();
        for (const Act& a : script.acts) {
            std::function<bool()> taken;
            bool sent = false;
            switch (a.kind) {
            case Act::Move:
                sent = MovePointer(at.x + a.x, at.y + a.y);
                taken = [&] {
                    return winsys::S().cursor.x == kX + a.x && winsys::S().cursor.y == kY + a.y;
                };
                break;
            case Act::Down:
            case Act::Up:
                sent = compositor_->PointerButton(BTN_LEFT, a.kind == Act::Down);
                taken = [&] { return (GetAsyncKeyState(VK_LBUTTON) < 0) == (a.kind == Act::Down); };
                break;
            case Act::WheelUp:
            case Act::WheelDown:
                ADD_FAILURE() << "the rig has no wheel";
                return {};
            }
            EXPECT_TRUE(sent);
            EXPECT_TRUE(PumpUntil(taken)) << script.name;
            DispatchQueued();
        }
        std::vector<std::string> log = f->log;
        frame_.reset();
        return log;
    }

    std::unique_ptr<Recorder> frame_;
};

TEST_P(WaylandInputSequences, RealInputReachesTheFrameAsInjectedInputDoes) {
    Load();
    std::vector<std::vector<std::string>> real;
    for (const Script& s : Scripts())
        real.push_back(PlayCompositor(s));
    app_.reset();
    headless::Reset(1024, 768);
    Load();
    for (size_t i = 0; i < Scripts().size(); ++i) {
        const Script& s = Scripts()[i];
        SCOPED_TRACE(s.name);
        const std::vector<std::string> injected = PlayHeadless(s);
        for (const std::string& line : s.includes)
            EXPECT_NE(std::find(injected.begin(), injected.end(), line), injected.end()) << line;
        EXPECT_EQ(real[i], injected);
    }
}

INSTANTIATE_TEST_SUITE_P(On, WaylandInputSequences, AllCompositors(), CompositorName);

} // namespace
} // namespace veneer::test
