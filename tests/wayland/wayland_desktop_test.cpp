// Windows on a real compositor as a desktop user meets them: an owned window stays where the
// application put it beside its owner while the owner is dragged by its background through
// the compositor, and dragged alone it moves relative to the owner; the tooltip appears beside
// its frame after its delay and goes again; a resizable frame's grip sizes it through the
// compositor, and the frame is built again at the new size.
#include <linux/input-event-codes.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/bmpbuilder.h"
#include "veneer/platform/backend/internal/backend.h"
#include "veneer/platform/backend/wayland/internal/wayland.h"
#include "veneer/platform/base/resource.h"
#include "veneer/platform/framework/cwinapp.h"
#include "veneer/platform/winsys/sizing.h"
#include "veneer/window/gmwerframe.h"
#include "veneer/window/gmwresizeframe.h"
#include "wltest.h"

namespace veneer::test {
namespace {

using namespace veneer::backend;

constexpr WORD kButton = 7, kGrip = 20;
constexpr UINT kTipText = 3001;

bool Has(const std::vector<std::string>& log, const std::string& line) {
    return std::find(log.begin(), log.end(), line) != log.end();
}

// What the window heard of its moving and sizing, in order.
void Note(std::vector<std::string>& log, UINT message, LPARAM lParam) {
    const auto a = std::to_string(static_cast<SHORT>(LOWORD(lParam)));
    const auto b = std::to_string(static_cast<SHORT>(HIWORD(lParam)));
    switch (message) {
    case WM_ENTERSIZEMOVE:
        log.push_back("enter");
        break;
    case WM_EXITSIZEMOVE:
        log.push_back("exit");
        break;
    case WM_SIZE:
        log.push_back("size " + a + "," + b);
        break;
    default:
        break;
    }
}

// A press on the background moves the window, as skinned applications do it.
class Frame : public CGMWERFrame {
public:
    explicit Frame(unsigned short design) : design_(design) {}
    std::vector<std::string> log;
    // No pointer over the window, so that nothing of the pointer's is in its pictures.
    bool hideCursor = false;
    unsigned short GetDesignID() override { return design_; }
    int LeftButtonDown(CSprite* hit) override {
        if (hit)
            return 1;
        SendMessage(WM_NCLBUTTONDOWN, HTCAPTION, 0);
        return 0;
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        Note(log, message, lParam);
        if (message == WM_SETCURSOR && hideCursor) {
            ::SetCursor(nullptr);
            return TRUE;
        }
        return CGMWERFrame::WindowProc(message, wParam, lParam);
    }

private:
    unsigned short design_;
};

// A press on the grip sizes the window by its bottom-right corner.
class SizingFrame : public CGMWReSizeFrame {
public:
    std::vector<std::string> log;
    std::atomic<int> width{0}, height{0};
    unsigned short GetDesignID() override { return 1; }
    int GetTileInfo(int tile, UINT* id, CRect* rect) override {
        // Corners of 10, edges and centre of 4, of a 100 x 60 design.
        static const CRect tiles[9] = {{0, 0, 10, 10},   {90, 0, 100, 10}, {90, 50, 100, 60},
                                       {0, 50, 10, 60},  {10, 0, 14, 10},  {90, 10, 100, 14},
                                       {10, 50, 14, 60}, {0, 10, 10, 14},  {10, 10, 14, 14}};
        *id = 0;
        *rect = tiles[tile];
        return 1;
    }
    int LeftButtonDown(CSprite* hit) override {
        if (!hit || hit->GetID() != kGrip)
            return 1;
        ReleaseCapture();
        SendMessage(WM_NCLBUTTONDOWN, HTBOTTOMRIGHT, 0);
        return 0;
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        Note(log, message, lParam);
        if (message == WM_SIZE) {
            width = LOWORD(lParam);
            height = HIWORD(lParam);
        }
        return CGMWReSizeFrame::WindowProc(message, wParam, lParam);
    }
};

CDibEdit Pattern(int w, int h) {
    Rows rows(h, std::vector<std::uint32_t>(w));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            rows[y][x] = (x * 7 % 256) << 16 | (y * 5 % 256) << 8 | 0x33;
    return DibFromRows(24, rows);
}

// Whether the compositor has read the library's request to take the drag over, as a timer
// running with the application (on its thread) last saw it.
std::atomic<bool> handedOver{false};
void LookAtDrag(HWND, UINT, UINT_PTR, DWORD) {
    handedOver = veneer::backend::wl::C().drag != nullptr && veneer::backend::wl::C().dragSynced;
}

class WaylandDesktop : public WlTest {
protected:
    void TearDown() override {
        owned_.reset();
        owner_.reset();
        sizing_.reset();
        WlTest::TearDown();
    }

    // Design 1: a 90 x 40 frame whose button (16 x 12 at 10, 10) has a tooltip; design 2: a
    // 60 x 30 frame of another picture.
    void LoadFrames() {
        ASSERT_TRUE(AddStringResource(AfxGetResourceHandle(), kTipText, "Play"));
        tagBUTTONEDIT button{};
        button.detail = Detail(101, 16, 12, 10, 10);
        button.detail.wToolTipID = kTipText;
        LoadSkin({EntryLayout::FromDib(100, "back", Gradient(90, 40)),
                  EntryLayout::FromDib(101, "button", Solid(64, 12, 0x2060C0)),
                  EntryLayout::FromDib(102, "other", Pattern(60, 30))},
                 {DesignLayout{1,
                               "main",
                               {},
                               FrameLayout{100, 0, VMK_TOOLTIP_AUTOHIDE},
                               {},
                               std::vector<ControlLayout>{ControlLayout{
                                   VMK_KIND_BUTTON, kButton, RecordBytes(button), "play", {}}}},
                  DesignLayout{2, "owned", {}, FrameLayout{102, 0, 0}, {}, {}}});
    }
    Frame& OpenOwner(int x, int y) {
        owner_ = std::make_unique<Frame>(1);
        CRect rect(x, y, x + 10, y + 10);
        EXPECT_TRUE(owner_->Create("Veneer owner", WS_POPUP | WS_VISIBLE, rect, nullptr, 0));
        return *owner_;
    }
    Frame& OpenOwned(int x, int y) {
        owned_ = std::make_unique<Frame>(2);
        CRect rect(x, y, x + 10, y + 10);
        EXPECT_TRUE(owned_->Create("Veneer owned", WS_POPUP | WS_VISIBLE, rect, owner_.get(), 0));
        return *owned_;
    }


    // Presses at `from` (on `window`) and drags to `to`. The library's handling of the press
    // is the move or size loop, which returns once the button is up, so this thread runs the
    // library while another moves the pointer: to `to` and one pixel short of it in turn,
    // until `arrived` (which reads only the compositor) says the drag took the window where it
    // should, and then releases. A drag handed to the compositor follows the pointer from
    // where it is when the compositor reads the request, so for one of those (byCompositor)
    // the pointer waits for that.
    bool Drag(HWND window, bool byCompositor, POINT from, POINT to,
              const std::function<bool()>& arrived, const std::function<bool()>& over) {
        if (!MovePointer(from.x, from.y) || !compositor_->PointerButton(BTN_LEFT, true))
            return false;
        handedOver = false;
        const UINT_PTR timer = SetTimer(window, 99, 10, LookAtDrag);
        std::atomic<bool> released{false}, reached{false};
        std::thread hand([&] {
            const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            if (byCompositor)
                wlrig::WaitFor([] { return handedOver.load(); },
                            [] { std::this_thread::sleep_for(std::chrono::milliseconds(5)); });
            for (int i = 0; !reached && std::chrono::steady_clock::now() < end; ++i) {
                const int back = i % 2;
                MovePointer(to.x - back, to.y - back);
                if (back)
                    continue;
                reached = wlrig::WaitFor(arrived, [] {
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
                }, 1000);
            }
            compositor_->PointerButton(BTN_LEFT, false);
            released = true;
        });
        const bool done = PumpUntil([&] { return released && over(); }, 20000);
        hand.join();
        KillTimer(window, timer);
        EXPECT_TRUE(reached) << "the drag did not take the window there";
        return done && reached;
    }

    std::unique_ptr<Frame> owner_, owned_;
    std::unique_ptr<SizingFrame> sizing_;
};

TEST_P(WaylandDesktop, AnOwnedWindowTravelsWithItsOwnerAndMovesAloneWhenDragged) {
    LoadFrames();
    // Beside the owner, beyond its right edge.
    Frame& owner = OpenOwner(200, 100);
    Frame& owned = OpenOwned(300, 110);
    const HWND ownerHwnd = owner.GetSafeHwnd(), ownedHwnd = owned.GetSafeHwnd();
    POINT ownerAt{};
    ASSERT_TRUE(Shown(ownerHwnd, &ownerAt));
    // The owned window is no toplevel of the compositor's: it is where its owner is, at the
    // offset the application gave it.
    const Expected ownerPicture = Expect(ownerHwnd), ownedPicture = Expect(ownedHwnd);
    EXPECT_TRUE(PumpUntil([&] { return ShowsAt(ownedPicture, POINT{ownerAt.x + 100, ownerAt.y + 10}); }));
    for (const wlrig::WindowInfo& w : compositor_->Windows())
        EXPECT_NE(w.title, "Veneer owned");
    SavePicture(Area(POINT{ownerAt.x - 10, ownerAt.y - 10}, 180, 70),
                std::string("owned-before-") + wlrig::KindName(GetParam()));

    // The owner dragged by its background through the compositor, 60 right and 40 down: the
    // owned window comes along, and neither moved in the library's coordinates.
    const POINT ownerTo{ownerAt.x + 60, ownerAt.y + 40};
    owner.log.clear();
    ASSERT_TRUE(Drag(
        ownerHwnd, true, POINT{ownerAt.x + 50, ownerAt.y + 30}, POINT{ownerAt.x + 110, ownerAt.y + 70},
        [&] { return ShowsAt(ownerPicture, ownerTo); }, [&] { return Has(owner.log, "exit"); }));
    EXPECT_TRUE(wlrig::WaitFor(
        [&] { return ShowsAt(ownedPicture, POINT{ownerTo.x + 100, ownerTo.y + 10}); },
        [] { std::this_thread::sleep_for(std::chrono::milliseconds(10)); }));
    CRect r;
    ::GetWindowRect(ownerHwnd, &r);
    EXPECT_EQ(r.TopLeft(), CPoint(200, 100));
    ::GetWindowRect(ownedHwnd, &r);
    EXPECT_EQ(r.TopLeft(), CPoint(300, 110));
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_GE(GetAsyncKeyState(VK_LBUTTON), 0);

    // The owned window dragged alone, 30 right and 20 down: it moves, by the library's own
    // loop, relative to its owner, which stays.
    if (GetParam() == wlrig::Kind::Sway)
        GTEST_SKIP() << "sway sends pointer input to a window only inside its window geometry, "
                        "and an owned window beside its owner is outside the owner's";
    const POINT ownedAt{ownerTo.x + 100, ownerTo.y + 10};
    const POINT ownedTo{ownedAt.x + 30, ownedAt.y + 20};
    owned.log.clear();
    ASSERT_TRUE(Drag(
        ownedHwnd, false, POINT{ownedAt.x + 20, ownedAt.y + 15}, POINT{ownedAt.x + 50, ownedAt.y + 35},
        [&] { return ShowsAt(ownedPicture, ownedTo); }, [&] { return Has(owned.log, "exit"); }));
    ::GetWindowRect(ownedHwnd, &r);
    EXPECT_EQ(r.TopLeft(), CPoint(330, 130));
    ::GetWindowRect(ownerHwnd, &r);
    EXPECT_EQ(r.TopLeft(), CPoint(200, 100));
    // Waited for, as every picture is: the first picture weston gives once the loop is over
    // can still show its cursor where the pointer was before this drag, over the owner and
    // outside what the comparison leaves out for the pointer.
    EXPECT_TRUE(wlrig::WaitFor(
        [&] { return ShowsAt(ownerPicture, ownerTo); },
        [] { std::this_thread::sleep_for(std::chrono::milliseconds(10)); }));
    SavePicture(Area(POINT{ownerTo.x - 10, ownerTo.y - 10}, 210, 90),
                std::string("owned-after-") + wlrig::KindName(GetParam()));
}

TEST_P(WaylandDesktop, TheTooltipAppearsBesideItsFrameAfterItsDelayAndGoes) {
    LoadFrames();
    Frame& f = OpenOwner(100, 80);
    f.hideCursor = true;
    const HWND tip = f.GetToolTip() ? f.GetToolTip()->GetSafeHwnd() : nullptr;
    ASSERT_NE(tip, nullptr);
    POINT frameAt{};
    ASSERT_TRUE(Shown(f.GetSafeHwnd(), &frameAt));
    ASSERT_TRUE(MovePointer(frameAt.x + 50, frameAt.y + 30)); // the background
    ASSERT_TRUE(PumpUntil([&] {
        POINT p;
        return GetCursorPos(&p) && p.x == 150 && p.y == 110;
    }));
    // The delay starts once the library sees the pointer on the button, after now.
    const DWORD rested = GetTickCount();
    ASSERT_TRUE(MovePointer(frameAt.x + 18, frameAt.y + 16));
    pointerX_ = pointerY_ = -1000; // the frame hides it
    DWORD shown = 0;
    ASSERT_TRUE(PumpUntil([&] {
        if (!shown && ::IsWindowVisible(tip))
            shown = GetTickCount();
        return shown != 0;
    }));
    EXPECT_GE(shown - rested, CRToolTip::kDefaultShowDelay);
    // Just below the arrow's picture, where the library put it, beside its frame.
    RECT r;
    ::GetWindowRect(tip, &r);
    EXPECT_EQ(r.left, 118);
    EXPECT_EQ(r.top, 96 + 21);
    const Expected picture = Expect(tip);
    const POINT at{frameAt.x + (r.left - 100), frameAt.y + (r.top - 80)};
    EXPECT_TRUE(PumpUntil([&] { return ShowsAt(picture, at); }));
    SavePicture(Area(POINT{frameAt.x - 10, frameAt.y - 10}, 160, 100),
                std::string("tooltip-") + wlrig::KindName(GetParam()));
    // Off the button it goes at once.
    ASSERT_TRUE(MovePointer(frameAt.x + 60, frameAt.y + 25));
    EXPECT_TRUE(PumpUntil([&] { return !::IsWindowVisible(tip) && !ShowsAt(picture, at); }));
}

TEST_P(WaylandDesktop, TheGripSizesTheFrameThroughTheCompositor) {
    tagSPRITEDETAIL grip = Detail(101, 4, 4, 94, 54);
    grip.dwAlignX = grip.dwAlignY = 3; // follows the right and bottom edges
    LoadSkin({EntryLayout::FromDib(101, "grip", Solid(4, 4, 0xC0C000))},
             {DesignLayout{
                 1,
                 "resizable",
                 std::vector<EntryLayout>{EntryLayout::FromDib(8, "back", Pattern(100, 60))},
                 FrameLayout{8, 1, 0},
                 {},
                 std::vector<ControlLayout>{
                     ControlLayout{VMK_KIND_SPRITE, kGrip, RecordBytes(grip), "grip", {}}}}});
    sizing_ = std::make_unique<SizingFrame>();
    CRect rect(100, 80, 130, 110);
    ASSERT_TRUE(sizing_->Create("Veneer sizing", WS_POPUP | WS_VISIBLE, rect, nullptr, 0));
    SizingFrame& f = *sizing_;
    const HWND hwnd = f.GetSafeHwnd();
    POINT at{};
    ASSERT_TRUE(Shown(hwnd, &at));
    f.log.clear();
    // From the grip, 40 right and 30 down: 140 x 90.
    ASSERT_TRUE(Drag(
        hwnd, true, POINT{at.x + 95, at.y + 55}, POINT{at.x + 135, at.y + 85},
        [&] { return f.width == 140 && f.height == 90; },
        [&] { return Has(f.log, "exit") && Has(f.log, "size 140,90"); }));
    CRect r;
    ::GetWindowRect(hwnd, &r);
    EXPECT_EQ(r, CRect(100, 80, 240, 170));
    // The frame was built again at the new size: the grip followed the corner, the background
    // is the new size, and the compositor shows the library's picture where it was.
    CRect gripAt;
    f.FindSprite(kGrip)->GetSpritePos(gripAt);
    EXPECT_EQ(gripAt.TopLeft(), CPoint(134, 84));
    EXPECT_EQ(f.GetBackGroundDibOrgPtr()->GetWidth(), 140);
    const Expected picture = Expect(hwnd);
    EXPECT_TRUE(PumpUntil([&] { return ShowsAt(picture, at); }));
    SavePicture(Area(POINT{at.x - 10, at.y - 10}, 160, 110),
                std::string("sized-") + wlrig::KindName(GetParam()));
    EXPECT_GE(GetAsyncKeyState(VK_LBUTTON), 0);
}

INSTANTIATE_TEST_SUITE_P(On, WaylandDesktop, AllCompositors(), CompositorName);

} // namespace
} // namespace veneer::test
