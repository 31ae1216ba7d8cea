// The demo player's scripted run, end to end: the messages the application receives at each
// step, in order, and what each screenshot shows. The expected pictures come from the skins'
// own bitmaps (as the art program wrote them) and from where the controls must stand, worked
// out here from the skins' layout; text is looked at only for being there, since its pixels
// are the font engine's.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "script.h"
#include "veneer/bitmap/dibedit.h"
#include "veneer/platform/backend/headless/desktop.h"
#include "veneer/platform/gdi/dc.h"
#include "veneer/platform/gdi/gdiobj.h"

namespace player {
namespace {

constexpr std::uint32_t kKey = 0xFF00FF;

// The skins' bitmaps as the art program drew them.
struct Art {
    CDibEdit main, transport, play, pause, toggles, position, volume, activity, caption, list,
        scroll, grip;
};

Art LoadArt(const std::string& skin) {
    const std::string dir = std::string(PLAYER_ART) + "/" + skin + "/";
    Art a;
    const std::pair<CDibEdit*, const char*> files[] = {
        {&a.main, "main.bmp"},     {&a.transport, "transport.bmp"}, {&a.play, "play.bmp"},
        {&a.pause, "pause.bmp"},   {&a.toggles, "toggles.bmp"},     {&a.position, "position.bmp"},
        {&a.volume, "volume.bmp"}, {&a.activity, "activity.bmp"},   {&a.caption, "caption.bmp"},
        {&a.list, "list.bmp"},     {&a.scroll, "scroll.bmp"},       {&a.grip, "grip.bmp"},
    };
    for (const auto& [dib, name] : files)
        EXPECT_EQ(dib->Load((dir + name).c_str()), DIBERR_NONE) << dir << name;
    return a;
}

std::uint32_t Rgb(CDibEdit& dib, int x, int y) {
    DWORD bgr = 0;
    dib.GetColorFromPoint(CPoint(x, y), &bgr);
    return (bgr & 0xFF) << 16 | (bgr & 0xFF00) | (bgr >> 16 & 0xFF);
}

// The screen shows the image `part` of the bitmap with its top-left corner at `at`, but for
// the key-coloured pixels, which show what lies under the control.
::testing::AssertionResult Shows(const veneer::Surface& screen, CPoint at, CDibEdit& dib,
                                 const CRect& part) {
    int compared = 0;
    for (int y = part.top; y < part.bottom; ++y)
        for (int x = part.left; x < part.right; ++x) {
            const std::uint32_t want = Rgb(dib, x, y);
            if (want == kKey)
                continue;
            const std::uint32_t got = screen.At(at.x + x - part.left, at.y + y - part.top);
            if (got != want)
                return ::testing::AssertionFailure()
                       << "image pixel " << x << "," << y << " at screen " << at.x + x - part.left
                       << "," << at.y + y - part.top << ": " << std::hex << got << ", want "
                       << want;
            ++compared;
        }
    if (compared == 0)
        return ::testing::AssertionFailure() << "the image is all key colour";
    return ::testing::AssertionSuccess();
}

// Image n of a strip of w-wide (or, stacked, h-high) images starting at `first`.
CRect Image(CRect first, int n, bool stacked = false) {
    if (stacked)
        first.OffsetRect(0, first.Height() * n);
    else
        first.OffsetRect(first.Width() * n, 0);
    return first;
}

// Pixels of the rectangle that differ from the background bitmap there: text drawn on it.
int Drawn(const veneer::Surface& screen, CPoint origin, CDibEdit& back, const CRect& r) {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            n += screen.At(origin.x + x, origin.y + y) != Rgb(back, x, y);
    return n;
}

// ---- The skins' layout (skins/*/skin.toml), which both skins share.
const CRect kPlayButton(176, 101, 204, 123);
const CRect kRepeat(274, 104, 304, 120);
const CPoint kPosition(144, 83);
constexpr int kPositionTravel = 186 - 16; // the body less the thumb
const CRect kPositionThumb(372, 0, 388, 14);
const CPoint kVolume(342, 32);
constexpr int kVolumeTravel = 68 - 12;
const CRect kVolumeThumb(0, 136, 14, 148);
const CRect kDisc(0, 0, 104, 104);
const CPoint kDiscAt(16, 18);
const CRect kMeter(0, 0, 100, 76);
const CPoint kMeterAt(20, 32);
const CRect kTimeText(152, 50, 240, 75);
// Plain background of the player: the header, below the buttons, the pod's ring (midnight)
// or the copper band, inside the display.
const CPoint kPlayerBack[] = {{262, 20}, {200, 127}, {68, 6}, {147, 40}};
// The playlist: its scroll slider (centred on the height), close button and grip.
const CRect kScrollThumb(0, 216, 14, 240);
constexpr int kScrollLength = 108, kScrollThumbLength = 24;
const CRect kCloseButton(0, 28, 14, 42);
const CRect kGrip(0, 0, 12, 12);
constexpr int kListDesignHeight = 248;

// The player window's and the playlist's top-left corners in each step.
const CPoint kPlayerAt(20, 20), kPlayerMoved(60, 274), kListAt(416, 20);

class ScriptedRun : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dcs_ = veneer::LiveDCCount();
        objects_ = veneer::LiveGdiObjectCount();
        steps_ = new std::vector<Step>;
        RunOptions options;
        options.skins = {std::string(PLAYER_SKINS) + "/midnight.vmk",
                         std::string(PLAYER_SKINS) + "/copper.vmk"};
        ran_ = RunScript(options, steps_);
        midnight_ = new Art(LoadArt("midnight"));
        copper_ = new Art(LoadArt("copper"));
    }
    static void TearDownTestSuite() {
        delete steps_;
        delete midnight_;
        delete copper_;
    }
    void SetUp() override {
        ASSERT_TRUE(ran_);
        ASSERT_EQ(steps_->size(), 14u);
    }

    static const Step& S(const char* name) {
        for (const Step& s : *steps_)
            if (s.name == name)
                return s;
        ADD_FAILURE() << "no step " << name;
        return steps_->front();
    }

    static inline std::vector<Step>* steps_ = nullptr;
    static inline bool ran_ = false;
    static inline Art* midnight_ = nullptr;
    static inline Art* copper_ = nullptr;
    static inline std::size_t dcs_ = 0, objects_ = 0;
};

TEST_F(ScriptedRun, EachStepReceivesItsMessagesInOrder) {
    const std::map<std::string, std::vector<std::string>> expected = {
        {"01-start",
         {"WM_SIZE            player 372 x 140 (x2)", "WM_MOVE            player at 20, 20",
          "WM_SIZE            list   260 x 200 (x3)", "WM_TIMER           player clock (x2)"}},
        {"02-hover", {"WM_TIMER           player clock (x7)"}},
        {"03-play",
         {"WM_COMMAND         player play (id 1002): playing",
          "WM_TIMER           player clock (x40)"}},
        {"04-seek",
         {"WM_SPRITE_HNOTIFY  player position 39 (SB_THUMBTRACK)",
          "WM_SPRITE_HNOTIFY  player position 74 (SB_THUMBTRACK)",
          "WM_SPRITE_HNOTIFY  player position 111 (SB_THUMBTRACK)",
          "WM_SPRITE_HNOTIFY  player position 111 (SB_THUMBPOSITION)",
          "WM_SPRITE_HNOTIFY  player position 111 (SB_ENDSCROLL)",
          "WM_TIMER           player clock (x3)"}},
        {"05-volume",
         {"WM_SPRITE_VNOTIFY  player volume 48 (SB_THUMBTRACK)",
          "WM_SPRITE_VNOTIFY  player volume 26 (SB_THUMBTRACK)",
          "WM_SPRITE_VNOTIFY  player volume 26 (SB_THUMBPOSITION)",
          "WM_SPRITE_VNOTIFY  player volume 26 (SB_ENDSCROLL)",
          "WM_TIMER           player clock (x3)"}},
        {"06-repeat",
         {"WM_COMMAND         player repeat (id 1006): on",
          "WM_TIMER           player clock (x3)"}},
        {"07-skin",
         {"WM_COMMAND         player skin (id 1008): copper",
          // The playlist comes back at its design size, then at the user's.
          "WM_SIZE            list   260 x 200 (x2)", "WM_TIMER           player clock (x3)"}},
        {"08-scroll",
         {"WM_SPRITE_VNOTIFY  list   scroll to row 4 (SB_PAGEDOWN)",
          "WM_SPRITE_VNOTIFY  list   scroll to row 4 (SB_ENDSCROLL)",
          "WM_TIMER           player clock (x2)"}},
        {"09-resize",
         {"WM_SIZE            list   320 x 248 (x4)", "WM_TIMER           player clock (x2)"}},
        {"10-pick",
         {"WM_LBUTTONDOWN     list   row 6: Signal Fires",
          "WM_TIMER           player clock (x10)"}},
        // No tick while the button holds the window.
        {"11-move",
         {"WM_MOVE            player at 60, 274 (x5)", "WM_TIMER           player clock (x2)"}},
        {"12-keys",
         {"WM_COMMAND         player play (id 1002) from the keyboard: paused",
          "WM_COMMAND         player next (id 1005) from the keyboard: 7. Paper Moons",
          "WM_COMMAND         player play (id 1002) from the keyboard: playing",
          "WM_COMMAND         player skin (id 1008) from the keyboard: midnight",
          "WM_SIZE            list   320 x 248 (x2)", "WM_TIMER           player clock (x20)"}},
        {"13-controls",
         {"WM_COMMAND         player shuffle (id 1007): on",
          "WM_COMMAND         player stop (id 1004): stopped",
          "WM_COMMAND         player previous (id 1001): 6. Signal Fires",
          "WM_COMMAND         player volume up (id 1101) from the keyboard: 31%",
          "WM_COMMAND         player playlist (id 1103) from the keyboard: hidden",
          "WM_TIMER           player clock (x3)"}},
        {"14-close",
         {"WM_TIMER           player clock", "WM_COMMAND         player close (id 1010)",
          "WM_DESTROY         list   the playlist closes",
          "WM_DESTROY         player the player window closes"}},
    };
    for (const Step& step : *steps_) {
        std::vector<std::string> got;
        for (const Received& r : step.received)
            got.push_back(r.Text());
        EXPECT_EQ(got, expected.at(step.name)) << step.name;
    }
}

TEST_F(ScriptedRun, ButtonsShowTheirStates) {
    Art& m = *midnight_;
    const CPoint play = kPlayerAt + kPlayButton.TopLeft();
    const CRect first(0, 0, 28, 22);
    // At rest, under the pointer, and swapped for pause while playing.
    EXPECT_TRUE(Shows(S("01-start").screen, play, m.play, Image(first, 0)));
    EXPECT_TRUE(Shows(S("02-hover").screen, play, m.play, Image(first, 1)));
    EXPECT_TRUE(Shows(S("03-play").screen, play, m.pause, Image(first, 1)));
    // Repeat: off, then on with the pointer on it, then on in the other skin.
    const CPoint repeat = kPlayerAt + kRepeat.TopLeft();
    const CRect check(0, 0, 30, 16);
    EXPECT_TRUE(Shows(S("01-start").screen, repeat, m.toggles, Image(check, 0)));
    EXPECT_TRUE(Shows(S("06-repeat").screen, repeat, m.toggles, Image(check, 3)));
    EXPECT_TRUE(Shows(S("07-skin").screen, repeat, copper_->toggles, Image(check, 2)));
    // Playing again from the keyboard, in the moved window and the first skin.
    EXPECT_TRUE(
        Shows(S("12-keys").screen, kPlayerMoved + kPlayButton.TopLeft(), m.pause, Image(first, 0)));
    // Stopped: play again; shuffle on, the pointer left on previous.
    const CPoint previous = kPlayerMoved + CPoint(144, 101);
    EXPECT_TRUE(Shows(S("13-controls").screen, kPlayerMoved + kPlayButton.TopLeft(), m.play,
                      Image(first, 0)));
    EXPECT_TRUE(Shows(S("13-controls").screen, kPlayerMoved + CPoint(307, 104), m.toggles,
                      Image(CRect(0, 16, 30, 32), 2)));
    EXPECT_TRUE(Shows(S("13-controls").screen, previous, m.transport, Image(first, 1)));
    // The playlist's close button, from the global bitmap, at its right edge at any width.
    EXPECT_TRUE(Shows(S("01-start").screen, kListAt + CPoint(238, 6), m.caption, kCloseButton));
    EXPECT_TRUE(
        Shows(S("09-resize").screen, kListAt + CPoint(298, 6), copper_->caption, kCloseButton));
}

TEST_F(ScriptedRun, ThumbsStandForTheirPositions) {
    Art& m = *midnight_;
    // The position thumb runs the body's length; the track is 222 s long.
    const auto position = [](int seconds) {
        return kPlayerAt + kPosition + CPoint(seconds * kPositionTravel / 222, 0);
    };
    EXPECT_TRUE(Shows(S("01-start").screen, position(0), m.position, Image(kPositionThumb, 0)));
    EXPECT_TRUE(Shows(S("03-play").screen, position(4), m.position, Image(kPositionThumb, 0)));
    // Released where it was dragged, under the pointer.
    EXPECT_TRUE(Shows(S("04-seek").screen, position(111), m.position, Image(kPositionThumb, 1)));
    // The volume thumb: the maximum at the top.
    const auto volume = [](int v) {
        return kPlayerAt + kVolume + CPoint(0, 68 - 12 - v * kVolumeTravel / 100);
    };
    EXPECT_TRUE(Shows(S("01-start").screen, volume(70), m.volume, Image(kVolumeThumb, 0, true)));
    EXPECT_TRUE(Shows(S("05-volume").screen, volume(26), m.volume, Image(kVolumeThumb, 1, true)));
    // The playlist's scroll slider, centred on a 200-high window: at the top with the list at
    // its start, at the bottom after the page down.
    const int top = 200 / 2 + (74 - kListDesignHeight / 2);
    const int travel = kScrollLength - kScrollThumbLength;
    EXPECT_TRUE(Shows(S("07-skin").screen, kListAt + CPoint(238, top), copper_->scroll,
                      Image(kScrollThumb, 0, true)));
    EXPECT_TRUE(Shows(S("08-scroll").screen, kListAt + CPoint(238, top + travel), copper_->scroll,
                      Image(kScrollThumb, 0, true)));
}

TEST_F(ScriptedRun, TheAnimationAdvancesWithTheClock) {
    // Forty ticks of playing: frame 40 of a cycle of twelve.
    EXPECT_TRUE(Shows(S("03-play").screen, kPlayerAt + kDiscAt, midnight_->activity,
                      Image(kDisc, 40 % 12)));
    // The copper meter starts again with the new skin: three ticks into it.
    EXPECT_TRUE(
        Shows(S("07-skin").screen, kPlayerAt + kMeterAt, copper_->activity, Image(kMeter, 3)));
    // Stop puts the disc back to its first frame, and the clock leaves it there.
    EXPECT_TRUE(Shows(S("13-controls").screen, kPlayerMoved + kDiscAt, midnight_->activity,
                      Image(kDisc, 0)));
}

TEST_F(ScriptedRun, WindowsWearTheSkinOfTheMoment) {
    const struct {
        const char* step;
        Art* art;
        CPoint player;
    } cases[] = {
        {"01-start", midnight_, kPlayerAt}, {"06-repeat", midnight_, kPlayerAt},
        {"07-skin", copper_, kPlayerAt},    {"10-pick", copper_, kPlayerAt},
        {"11-move", copper_, kPlayerMoved}, {"12-keys", midnight_, kPlayerMoved},
    };
    for (const auto& c : cases) {
        const veneer::Surface& screen = S(c.step).screen;
        for (const CPoint p : kPlayerBack)
            EXPECT_EQ(screen.At(c.player.x + p.x, c.player.y + p.y), Rgb(c.art->main, p.x, p.y))
                << c.step << " at " << p.x << "," << p.y;
        // The playlist's title bar, between its title and its close button.
        EXPECT_EQ(screen.At(kListAt.x + 200, kListAt.y + 26), Rgb(c.art->list, 200, 26)) << c.step;
    }
    // Hidden, the playlist leaves the desktop bare.
    EXPECT_EQ(S("13-controls").screen.At(kListAt.x + 100, kListAt.y + 100),
              veneer::headless::kDesktopColor);
    // Where the player stood before it moved, the desktop shows.
    EXPECT_EQ(S("11-move").screen.At(kPlayerAt.x + 262, kPlayerAt.y + 20),
              veneer::headless::kDesktopColor);
    // The clock's text, in a real font, on the display.
    EXPECT_GT(Drawn(S("03-play").screen, kPlayerAt, midnight_->main, kTimeText), 40);
}

TEST_F(ScriptedRun, ThePlaylistIsRebuiltAtItsNewSize) {
    const veneer::Surface& screen = S("09-resize").screen;
    Art& c = *copper_;
    // 320 x 248: the grip keeps to the bottom-right corner.
    EXPECT_TRUE(Shows(screen, kListAt + CPoint(320 - 16, 248 - 16), c.grip, kGrip));
    // Every track shows, so the scroll slider is gone: the gutter is the right edge tile's,
    // its two rows repeated down from the top tiles.
    for (int y : {100, 140, 180}) {
        const int designY = 32 + (y - 32) % 32;
        EXPECT_EQ(screen.At(kListAt.x + 320 - 15, kListAt.y + y), Rgb(c.list, 260 - 15, designY))
            << y;
    }
    // The rounded corner is cut from the outline at the new size too.
    EXPECT_EQ(screen.At(kListAt.x + 319, kListAt.y + 247), veneer::headless::kDesktopColor);
    EXPECT_NE(screen.At(kListAt.x + 319, kListAt.y + 120), veneer::headless::kDesktopColor);
}

TEST_F(ScriptedRun, ClosingLeavesNothingBehind) {
    const veneer::Surface& screen = S("14-close").screen;
    for (int y = 0; y < screen.height; y += 7)
        for (int x = 0; x < screen.width; x += 7)
            ASSERT_EQ(screen.At(x, y), veneer::headless::kDesktopColor) << x << "," << y;
    EXPECT_EQ(veneer::LiveDCCount(), dcs_);
    EXPECT_EQ(veneer::LiveGdiObjectCount(), objects_);
}

TEST_F(ScriptedRun, TheTooltipAppearsUnderThePointer) {
    // Below the player, where nothing else ever is, something shows only while the pointer
    // rests on play.
    const auto shown = [](const veneer::Surface& s) {
        int n = 0;
        for (int y = kPlayerAt.y + 141; y < kPlayerAt.y + 190; ++y)
            for (int x = kPlayerAt.x + 150; x < kPlayerAt.x + 372; ++x)
                n += s.At(x, y) != veneer::headless::kDesktopColor;
        return n;
    };
    EXPECT_EQ(shown(S("01-start").screen), 0);
    EXPECT_GT(shown(S("02-hover").screen), 200);
    EXPECT_EQ(shown(S("03-play").screen), 0);
}

} // namespace
} // namespace player

namespace player {
namespace {

// A skin switch in the middle of a drag on the position thumb: the slider the drag was on is
// rebuilt, so nothing ends the drag; the time must follow the clock again, not the thumb.
TEST(SkinSwitch, EndsADragInProgress) {
    veneer::headless::Reset(kDesktopWidth, kDesktopHeight);
    {
        CPlayerApp app({std::string(PLAYER_SKINS) + "/midnight.vmk",
                        std::string(PLAYER_SKINS) + "/copper.vmk"},
                       ScriptPlacement());
        ASSERT_TRUE(app.InitInstance());
        app.PlayPause();
        CRect window,
            thumb =
                dynamic_cast<CPlayerSliderH*>(app.Player()->FindSprite(ID_POSITION))->ThumbRect();
        app.Player()->GetWindowRect(&window);
        const CPoint at = window.TopLeft() + thumb.CenterPoint();
        veneer::headless::MouseMove(at.x, at.y);
        veneer::headless::MouseDown(VK_LBUTTON);
        veneer::headless::MouseMove(at.x + 80, at.y);
        veneer::headless::Pump();
        ASSERT_TRUE(app.GetState().seeking);
        ASSERT_TRUE(app.SwitchSkin());
        veneer::headless::MouseUp(VK_LBUTTON);
        veneer::headless::Pump();
        veneer::headless::Advance(2000);
        EXPECT_FALSE(app.GetState().seeking);
        CString time;
        app.Player()->Control<CSpriteText>(ID_TIME)->GetText(time);
        EXPECT_EQ(time.str(), Clock(app.GetState().elapsedMs / 1000));
        app.ExitInstance();
    }
    veneer::headless::Reset(kDesktopWidth, kDesktopHeight);
}

// Hiding the active playlist leaves no window active on this platform; the player takes the
// keys over, so that the keyboard can still play and bring the playlist back.
TEST(Keyboard, ReachesThePlayerOnceThePlaylistHides) {
    veneer::headless::Reset(kDesktopWidth, kDesktopHeight);
    {
        CPlayerApp app({std::string(PLAYER_SKINS) + "/midnight.vmk",
                        std::string(PLAYER_SKINS) + "/copper.vmk"},
                       ScriptPlacement());
        ASSERT_TRUE(app.InitInstance());
        const auto press = [](UINT vk) {
            veneer::headless::KeyDown(vk);
            veneer::headless::KeyUp(vk);
            veneer::headless::Pump();
        };
        CRect list;
        app.List()->GetWindowRect(&list);
        veneer::headless::MouseMove(list.left + 100, list.top + 12); // the title bar
        veneer::headless::MouseDown(VK_LBUTTON);
        veneer::headless::MouseUp(VK_LBUTTON);
        veneer::headless::Pump();
        ASSERT_EQ(::GetActiveWindow(), app.List()->GetSafeHwnd());
        press('L');
        EXPECT_FALSE(app.List()->IsWindowVisible());
        press(VK_SPACE);
        EXPECT_TRUE(app.GetState().playing);
        press('L');
        EXPECT_TRUE(app.List()->IsWindowVisible());
        app.ExitInstance();
    }
    veneer::headless::Reset(kDesktopWidth, kDesktopHeight);
}

} // namespace
} // namespace player
