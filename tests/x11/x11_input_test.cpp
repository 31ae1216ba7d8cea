// Real pointer input (xdotool on the test's own X server) reaches a design-driven frame and
// its sprites exactly as the same input injected on the headless desktop does: the same
// messages in the same order at the same points, the same commands and slider notices with
// the same positions. Each script runs on both backends in this program and the two records
// are compared; each step on X waits until the core has taken it, so runs of moves are never
// merged and the comparison is exact.
#include "x11test.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/serverskin.h"
#include "veneer/platform/backend/headless/desktop.h"
#include "veneer/platform/backend/internal/backend.h"
#include "veneer/platform/backend/x11/internal/x11.h"
#include "veneer/platform/winsys/internal/wndcore.h"
#include "veneer/sprite/spriteslider.h"
#include "veneer/window/gmwerframe.h"

namespace veneer::test {
namespace {

constexpr WORD kButton = 7, kSlider = 8;
// The frame's place on both screens; it is 120 x 60.
constexpr int kX = 100, kY = 80;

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
    int x = 0, y = 0; // screen, for a move
};
Act MoveTo(int x, int y) {
    return Act{Act::Move, kX + x, kY + y};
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
        // The last press is too far from the one before to make a double click.
        {"drags that leave the window under capture",
         {MoveTo(27, 40), kDown, MoveTo(90, 40), MoveTo(160, 90), MoveTo(-40, 120),
          MoveTo(300, 250), kUp, MoveTo(18, 16), kDown, MoveTo(200, 100), MoveTo(18, 17), kUp,
          MoveTo(24, 19), kDown, MoveTo(200, 100), kUp},
         {"move -40,120", "slider 5 at 0", "up 300,250", "slider 4 at 20", "command 7",
          "up 200,100"}},
        {"the wheel",
         {MoveTo(60, 20), kWheelUp, kWheelDown, kWheelDown},
         {"wheel 120 at 160,100", "wheel -120 at 160,100"}},
    };
    return scripts;
}

class InputSequences : public XTest {
protected:
    void TearDown() override {
        frame_.reset();
        XTest::TearDown();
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
                headless::MouseMove(a.x, a.y);
                break;
            case Act::Down:
            case Act::Up:
                backend::InputMouseButton(VK_LBUTTON, a.kind == Act::Down);
                break;
            case Act::WheelUp:
            case Act::WheelDown:
                backend::InputMouseWheel(a.kind == Act::WheelUp ? 120 : -120);
                break;
            }
            headless::Pump();
        }
        std::vector<std::string> log = f.log;
        frame_.reset();
        return log;
    }

    std::vector<std::string> PlayX(const Script& script) {
        // The pointer away from where any script starts, over no window.
        EXPECT_EQ(XRun("xdotool mousemove 5 5"), 0);
        Recorder& f = Open();
        EXPECT_TRUE(PumpUntil([&] {
            XWindowAttributes a{};
            return XGetWindowAttributes(peer_, IdOf(f.GetSafeHwnd()), &a) &&
                   a.map_state == IsViewable;
        }));
        f.log.clear();
        for (const Act& a : script.acts) {
            std::string command = "xdotool ";
            std::function<bool()> taken;
            const int wheels = f.wheels;
            switch (a.kind) {
            case Act::Move:
                command += "mousemove " + std::to_string(a.x) + " " + std::to_string(a.y);
                taken = [&] { return winsys::S().cursor.x == a.x && winsys::S().cursor.y == a.y; };
                break;
            case Act::Down:
            case Act::Up:
                command += a.kind == Act::Down ? "mousedown 1" : "mouseup 1";
                taken = [&] { return (GetAsyncKeyState(VK_LBUTTON) < 0) == (a.kind == Act::Down); };
                break;
            case Act::WheelUp:
            case Act::WheelDown:
                command += a.kind == Act::WheelUp ? "click 4" : "click 5";
                taken = [&] { return f.wheels > wheels; };
                break;
            }
            EXPECT_EQ(XRun(command), 0);
            EXPECT_TRUE(PumpUntil(taken)) << command;
            backend::DispatchQueued();
        }
        std::vector<std::string> log = f.log;
        frame_.reset();
        return log;
    }

    std::unique_ptr<Recorder> frame_;
};

TEST_F(InputSequences, RealInputReachesTheFrameAsInjectedInputDoes) {
    Load();
    std::vector<std::vector<std::string>> real;
    for (const Script& s : Scripts())
        real.push_back(PlayX(s));
    app_.reset();
    headless::Reset(640, 480);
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

} // namespace
} // namespace veneer::test
