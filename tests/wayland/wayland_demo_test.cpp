// The demo player as a user starts it on a Wayland desktop: nothing tells it which backend to
// use, it runs natively, and its playlist, owned by the player, is where the player puts it:
// dragged by its background through the compositor, the player takes the playlist along;
// dragged alone, the playlist moves relative to the player. Its picture is the README's.
#include <linux/input-event-codes.h>

#include <string>
#include <thread>
#include <vector>

#include "wlprogram.h"
#include "wltest.h"

namespace veneer::test {
namespace {

// Where the player opens its windows (examples/player: Placement) and what of them is safe to
// press: the player's disc moves it, the playlist's title moves the playlist.
constexpr POINT kPlayer{40, 40}, kList{420, 40};
constexpr POINT kDisc{68, 70}, kListTitle{100, 14};
constexpr SIZE kListSize{260, 200};

class WaylandDemo : public ::testing::TestWithParam<wlrig::Kind> {
protected:
    void SetUp() override {
        std::string why;
        // Wide enough for the playlist beside a player placed in the middle (sway, KWin).
        compositor_ = wlrig::Compositor::Start(GetParam(), wlrig::Options{1600, 900}, &why);
        if (!compositor_)
            GTEST_SKIP() << wlrig::KindName(GetParam()) << " cannot run here: " << why;
        ASSERT_TRUE(compositor_->Screenshot(&desktop_));
    }
    void TearDown() override {
        demo_.reset();
        if (HasFailure() && compositor_)
            std::fprintf(stderr, "--- the compositor's log ---\n%s\n", compositor_->Log().c_str());
    }

    static void Idle() { std::this_thread::sleep_for(std::chrono::milliseconds(10)); }
    // The compositor's place of the toplevel with this title.
    bool PlaceOf(const std::string& title, POINT* at) {
        for (const wlrig::WindowInfo& w : compositor_->Windows())
            if (w.title == title) {
                *at = POINT{w.x, w.y};
                return true;
            }
        return false;
    }
    Rows Area(POINT at, int w, int h) {
        wlrig::Picture p;
        Rows rows;
        if (!compositor_->Screenshot(&p))
            return rows;
        rows.assign(h, std::vector<std::uint32_t>(w, 0));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (at.x + x >= 0 && at.y + y >= 0 && at.x + x < p.width && at.y + y < p.height)
                    rows[y][x] = p.At(at.x + x, at.y + y);
        return rows;
    }
    // Pixels of the area that are not the desktop's.
    int Drawn(const Rows& area, POINT at) const {
        int n = 0;
        for (int y = 0; y < int(area.size()); ++y)
            for (int x = 0; x < int(area[y].size()); ++x)
                n += at.x + x < desktop_.width && at.y + y < desktop_.height &&
                     area[y][x] != desktop_.At(at.x + x, at.y + y);
        return n;
    }
    // Presses at `from` and drags towards `to` a few pixels at a time until arrived() (which
    // may take a moment to come true for a step), then releases. The compositor follows the
    // pointer from where it is when it has read the program's request, which the test cannot
    // see: the steps before it are lost to the drag, so how far the window went is the
    // compositor's to say.
    bool Drag(POINT from, POINT to, const std::function<bool()>& arrived) {
        if (!compositor_->PointerMove(from.x, from.y) ||
            !compositor_->PointerButton(BTN_LEFT, true))
            return false;
        bool reached = false;
        constexpr int kSteps = 20;
        for (int i = 1; !reached && i <= kSteps; ++i) {
            compositor_->PointerMove(from.x + (to.x - from.x) * i / kSteps,
                                     from.y + (to.y - from.y) * i / kSteps);
            reached = wlrig::WaitFor(arrived, [] { Idle(); }, i == kSteps ? 3000 : 100);
        }
        compositor_->PointerButton(BTN_LEFT, false);
        return reached;
    }

    std::unique_ptr<wlrig::Compositor> compositor_;
    wlrig::Picture desktop_;
    std::unique_ptr<Program> demo_;
};

TEST_P(WaylandDemo, ThePlayerRunsNativelyWithItsPlaylistDockedBesideIt) {
    // The player where the compositor leaves room beside it for the playlist and the drags
    // (weston places windows at random).
    POINT player{};
    for (int attempt = 0; attempt < 10; ++attempt) {
        demo_ = std::make_unique<Program>(
            VENEER_DEMO, std::vector<std::string>{},
            std::map<std::string, std::optional<std::string>>{
                {"VENEER_BACKEND", std::nullopt},
                {"WAYLAND_DISPLAY", compositor_->WaylandDisplay()},
                {"XDG_RUNTIME_DIR", compositor_->RuntimeDir()},
                {"WAYLAND_SOCKET", std::nullopt},
                {"DISPLAY", std::nullopt}});
        ASSERT_TRUE(wlrig::WaitFor(
            [&] {
                return demo_->Out().find("Veneer demo player on wayland.") != std::string::npos;
            },
            [&] { Idle(); }, 10000))
            << demo_->Out() << demo_->Err();
        ASSERT_TRUE(wlrig::WaitFor([&] { return PlaceOf("Veneer Player", &player); },
                                   [&] { Idle(); }, 10000));
        if (player.x + kList.x - kPlayer.x + kListSize.cx + 100 < desktop_.width &&
            player.y + kListSize.cy + 80 < desktop_.height)
            break;
        demo_.reset();
        ASSERT_TRUE(wlrig::WaitFor([&] { return !PlaceOf("Veneer Player", &player); }, [] {}));
    }
    ASSERT_NE(demo_, nullptr) << "the compositor left no room beside the player";
    // The player is the desktop's window; the playlist is part of it, not a window of its own.
    for (const wlrig::WindowInfo& w : compositor_->Windows()) {
        EXPECT_NE(w.title, "Playlist");
        if (w.title == "Veneer Player") {
            EXPECT_FALSE(w.decorated);
        }
    }
    // The playlist stands where the player put it, beside the player.
    const POINT list{player.x + kList.x - kPlayer.x, player.y + kList.y - kPlayer.y};
    ASSERT_TRUE(wlrig::WaitFor(
        [&] {
            return Drawn(Area(list, kListSize.cx, kListSize.cy), list) >
                   kListSize.cx * kListSize.cy * 3 / 4;
        },
        [&] { Idle(); }, 10000));
    const POINT corner{player.x - 12, player.y - 12};
    const int width = kList.x - kPlayer.x + kListSize.cx + 24, height = kListSize.cy + 24;
    SavePicture(Area(corner, width, height),
                std::string("player-") + wlrig::KindName(GetParam()));

    // Dragged by its disc through the compositor, the player takes the playlist along: its
    // picture is the same, moved as far as the player. (The compositor follows the pointer from
    // where it is when it reads the program's request, so how far is the compositor's.)
    const Rows listBefore = Area(list, kListSize.cx, kListSize.cy);
    POINT moved = player;
    ASSERT_TRUE(Drag(POINT{player.x + kDisc.x, player.y + kDisc.y},
                     POINT{player.x + kDisc.x + 60, player.y + kDisc.y + 50}, [&] {
                         POINT now{};
                         if (!PlaceOf("Veneer Player", &now) ||
                             (now.x == player.x && now.y == player.y))
                             return false;
                         const bool still = now.x == moved.x && now.y == moved.y;
                         moved = now;
                         return still;
                     }));
    const POINT listMoved{list.x + moved.x - player.x, list.y + moved.y - player.y};
    EXPECT_TRUE(wlrig::WaitFor(
        [&] { return Area(listMoved, kListSize.cx, kListSize.cy) == listBefore; },
        [&] { Idle(); }))
        << "the player moved by " << moved.x - player.x << "," << moved.y - player.y;

    // Dragged alone by its title, 30 right and 20 down, the playlist moves beside the player,
    // which stays.
    if (GetParam() == wlrig::Kind::Sway)
        GTEST_SKIP() << "sway sends pointer input to a window only inside its window geometry, "
                        "and the playlist is outside the player's";
    const POINT listTo{listMoved.x + 30, listMoved.y + 20};
    EXPECT_TRUE(Drag(POINT{listMoved.x + kListTitle.x, listMoved.y + kListTitle.y},
                     POINT{listMoved.x + kListTitle.x + 30, listMoved.y + kListTitle.y + 20},
                     [&] {
                         const Rows now = Area(listTo, kListSize.cx, kListSize.cy);
                         // The title row may show the pointer; the rows below it are the
                         // playlist's.
                         return std::equal(now.begin() + 40, now.end(), listBefore.begin() + 40);
                     }));
    POINT still{};
    ASSERT_TRUE(PlaceOf("Veneer Player", &still));
    EXPECT_EQ(still.x, moved.x);
    EXPECT_EQ(still.y, moved.y);
}

INSTANTIATE_TEST_SUITE_P(On, WaylandDemo, AllCompositors(), CompositorName);

} // namespace
} // namespace veneer::test
