// Animations: the frame sequences of each end mode, long steps against single steps, the
// stop notification, and the frames as the screen shows them.
#include <climits>

#include "sprite_fixtures.h"
#include "tests/support/bmpbuilder.h"
#include "veneer/sprite/spriteanimation.h"
#include "veneer/sprite/spritemsg.h"

namespace veneer::test {
namespace {

// Shown hands the tests the source rectangle that the base class keeps in m_rcBitmap, so they can
// check which part of the strip is picked without looking at the screen. SelfDestruct deletes the
// object and so fits only one that came from Make; the Anim objects that tests declare as locals
// must never reach it.
class Anim : public CSpriteAnimation {
public:
    Anim() = default;
    static Anim* Make() { return new Anim; }
    CRect Shown() const { return m_rcBitmap; }
    void SelfDestruct() override { delete this; }
};

// Records the current frame after every step, so the result is as long as steps. The animation is
// used as it stands and not set up again: a second call goes on from the frame and direction the
// first one left, which the reset test relies on.
std::vector<int> Steps(Anim& a, const std::vector<int>& steps) {
    std::vector<int> frames;
    for (int step : steps) {
        a.IncrementFrame(step);
        frames.push_back(a.GetCurFrame());
    }
    return frames;
}

// Because the vectors are compared whole, steps and frames must have the same length. The start
// frame may lie outside first..last, as in NoFrames, where it is 0 with a cycle of 3..2.
struct SequenceCase {
    const char* name;
    int first, last, start;
    DWORD mode;
    std::vector<int> steps;
    std::vector<int> frames; // after each step
};

class Sequence : public ::testing::TestWithParam<SequenceCase> {};

// No sprite is created here, so the animation has neither a bitmap nor a window and the frame
// arithmetic is tested alone. The start frame is checked before any step is taken.
TEST_P(Sequence, FollowsTheEndMode) {
    const SequenceCase& c = GetParam();
    Anim a;
    a.SetAnimationInfo(c.first, c.last, c.start, c.mode, 0, 0);
    EXPECT_EQ(a.GetCurFrame(), c.start);
    EXPECT_EQ(Steps(a, c.steps), c.frames);
}

constexpr DWORD kStop = SPRITE_ANIMATION_STOP;
constexpr DWORD kReverse = SPRITE_ANIMATION_REVERSE;
constexpr DWORD kWrap = SPRITE_ANIMATION_WRAP;

// A wrapping cycle 0..3 counts modulo 4: from 1 a step of 10 gives 11, which is frame 3, and 9
// more give frame 0. A reversing one repeats every 6 steps as 0 1 2 3 2 1: steps of 10 from 0
// reach places 4, 2, 0 and 4, which are frames 2, 2, 0 and 2. In the widest cycle, wrapping gives
// 2^32 - 3, less the 2^32 frames, so -3; reversing uses one step to reach INT_MAX and the other
// INT_MAX - 1 to come back to 1.
INSTANTIATE_TEST_SUITE_P(
    Animation, Sequence,
    ::testing::Values(
        SequenceCase{"Wrap", 2, 5, 2, kWrap, {1, 1, 1, 1, 1, 1}, {3, 4, 5, 2, 3, 4}},
        SequenceCase{"Reverse", 2, 5, 2, kReverse, {1, 1, 1, 1, 1, 1, 1}, {3, 4, 5, 4, 3, 2, 3}},
        SequenceCase{"Stop", 2, 5, 2, kStop, {1, 1, 1, 1, 1}, {3, 4, 5, 5, 5}},
        // A step that would pass the end is not cut short: frame 3 is never shown.
        SequenceCase{"StopBeforeAStepPastTheEnd", 0, 3, 2, kStop, {2, 1}, {2, 3}},
        SequenceCase{"WrapFromTheLast", 0, 3, 3, kWrap, {1}, {0}},
        SequenceCase{"ReverseTurnsAtBothEnds", 0, 3, 3, kReverse, {1, 1, 1, 1, 1}, {2, 1, 0, 1, 2}},
        SequenceCase{"WrapSteps", 0, 3, 0, kWrap, {2, 2, 3}, {2, 0, 3}},
        SequenceCase{"ReverseSteps", 0, 3, 0, kReverse, {3, 3, 3, 2}, {3, 0, 3, 1}},
        // Longer than the cycle: still inside it, as single steps would be.
        SequenceCase{"WrapPastTheCycle", 0, 3, 1, kWrap, {10, 9}, {3, 0}},
        SequenceCase{"ReversePastTheCycle", 0, 3, 0, kReverse, {10, 10, 10, 10}, {2, 2, 0, 2}},
        SequenceCase{"OneFrameReverse", 4, 4, 4, kReverse, {1, 2, 1}, {4, 4, 4}},
        SequenceCase{"OneFrameWrap", 4, 4, 4, kWrap, {1, 5}, {4, 4}},
        SequenceCase{"NoStepForZeroOrLess", 0, 3, 1, kWrap, {0, -1, INT_MIN}, {1, 1, 1}},
        // The widest cycle: nothing overflows.
        SequenceCase{"WrapWidest", INT_MIN, INT_MAX, INT_MAX - 1, kWrap, {INT_MAX}, {-3}},
        SequenceCase{"ReverseWidest", INT_MIN, INT_MAX, INT_MAX - 1, kReverse, {INT_MAX}, {1}},
        // A cycle without frames stays where it is.
        SequenceCase{"NoFrames", 3, 2, 0, kWrap, {1, 1}, {0, 0}}),
    [](const auto& test) { return std::string(test.param.name); });

// A long step lands where as many single steps land, direction included.
TEST(Animation, ALongStepIsThatManySingleSteps) {
    struct Cycle {
        int first, last;
    };
    // Stop mode is left out because the rule does not hold there: from frame 2 of 0..3 a step of 2
    // stays at 2, while two single steps reach 3.
    for (DWORD mode : {kWrap, kReverse})
        for (Cycle c : {Cycle{0, 3}, Cycle{2, 5}, Cycle{-3, 4}, Cycle{5, 6}})
            for (int start = c.first; start <= c.last; ++start)
                for (int lead : {0, 1, c.last - c.first + 1})
                    for (int n = 1; n <= 3 * (c.last - c.first + 1) + 2; ++n) {
                        // Both animations get the same lead in single steps, so they part from the
                        // same frame and direction. The longest lead is one step per frame, which
                        // makes some reversing cycles start backward: 0..3 from 0 goes 1, 2, 3, 2.
                        // Step lengths go up to 14 for four frames, more than two full
                        // there-and-back rounds of 6.
                        Anim once, single;
                        for (Anim* a : {&once, &single}) {
                            a->SetAnimationInfo(c.first, c.last, start, mode, 0, 0);
                            for (int i = 0; i < lead; ++i)
                                a->IncrementFrame(1);
                        }
                        once.IncrementFrame(n);
                        for (int i = 0; i < n; ++i)
                            single.IncrementFrame(1);
                        SCOPED_TRACE(testing::Message()
                                     << "mode " << mode << " cycle " << c.first << ".." << c.last
                                     << " start " << start << " lead " << lead << " step " << n);
                        ASSERT_EQ(once.GetCurFrame(), single.GetCurFrame());
                        // Equal frames do not prove equal directions: frame 2 of 0..3 may be
                        // followed by 3 or by 1. One more single step on both brings such a
                        // difference to light.
                        once.IncrementFrame(1);
                        single.IncrementFrame(1);
                        ASSERT_EQ(once.GetCurFrame(), single.GetCurFrame());
                    }
}

TEST(Animation, ResetKeepsTheDirectionAndANewCycleRunsForward) {
    Anim a;
    a.SetAnimationInfo(0, 3, 1, kReverse, 0, 0);
    EXPECT_EQ(Steps(a, {1, 1, 1}), (std::vector<int>{2, 3, 2})); // now backward
    // The reset goes back to the start frame 1 but still runs backward, so the next frames are 0
    // and 1; a forward run would have given 2 and 3.
    a.ResetAnimation(0);
    EXPECT_EQ(a.GetCurFrame(), 1);
    EXPECT_EQ(Steps(a, {1, 1}), (std::vector<int>{0, 1}));
    // These steps turn at 3 and leave the animation running backward again. Without that, the 2
    // expected after the new SetAnimationInfo would not show that the direction was set to
    // forward.
    EXPECT_EQ(Steps(a, {1, 1, 1}), (std::vector<int>{2, 3, 2}));
    a.SetAnimationInfo(0, 3, 1, kReverse, 0, 0);
    EXPECT_EQ(Steps(a, {1}), (std::vector<int>{2}));
}

// Pixel (x, y) of frame k of a strip: distinct for every frame and place in it.
std::uint32_t FramePixel(int k, int x, int y) {
    // Each channel has to stay within its byte, which holds for k up to 3, x up to 12 and y up to
    // 8. In the 8 x 6 frames compared on the screen the highest values are 0xD0 for red, 140 for
    // green and 155 for blue.
    return static_cast<std::uint32_t>((0x40 + 0x30 * k) << 16 | (x * 20) << 8 | (y * 30 + 5));
}

// `frames` frames of w x h side by side (or stacked), the last `cut` columns (or rows)
// missing from the bitmap.
CDibEdit Strip(int frames, int w, int h, bool vertical, int cut = 0) {
    // The cut shortens the bitmap only along the strip: three frames of width 8 with a cut of 4
    // give 20 columns, so the last frame keeps its first 4.
    const int W = vertical ? w : frames * w - cut, H = vertical ? frames * h - cut : h;
    Rows rows(H, std::vector<std::uint32_t>(W));
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            rows[y][x] = vertical ? FramePixel(y / h, x, y % h) : FramePixel(x / w, x % w, y);
    return DibFromRows(24, rows);
}

// Frame k's picture, its first `w` columns.
CDibEdit Frame(int k, int w, int h) {
    // Coordinates count from the frame's own corner, so a width below the strip's frame width
    // gives just the visible part of a cut frame.
    Rows rows(h, std::vector<std::uint32_t>(w));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            rows[y][x] = FramePixel(k, x, y);
    return DibFromRows(24, rows);
}

// Its red, 0x20, is below the 0x40 of frame 0, so no strip pixel can be mistaken for the ground.
constexpr std::uint32_t kGround = 0x203040;
constexpr int kW = 8, kH = 6;

// Place puts a real sprite on the window, and Showing works out the whole window with one picture
// at the same position; the two must keep using the same point (10, 5).
class AnimationOnScreen : public OwnSpritesTest {
protected:
    // An animation at (10, 5) on a 60 x 30 frame, on frame 0 of `strip`.
    Anim* Place(CDibEdit& strip, CRect frame0) {
        OpenOn(60, 30, kGround);
        Anim* a = Adopt(Anim::Make());
        CPoint at(10, 5);
        EXPECT_EQ(a->Create(&strip, SPRITE_STYLE_VISIBLE, &frame, at, 7, frame0, SPRITE_NO_KEY, 1),
                  1);
        return a;
    }
    // The picture is taken by value so that a test can pass the result of Frame directly and its
    // address stays valid for the whole call.
    Rows Showing(CDibEdit picture) {
        return Expected(background, {{"", &picture, {10, 5}, SPRITE_NO_KEY, 0}});
    }
};

class Strips : public AnimationOnScreen, public ::testing::WithParamInterface<bool> {};

TEST_P(Strips, ShowEachFrame) {
    const bool vertical = GetParam();
    CDibEdit strip = Strip(4, kW, kH, vertical);
    Anim* a = Place(strip, CRect(0, 0, kW, kH));
    a->SetAnimationInfo(0, 3, 0, kWrap, vertical, 1);
    // The check comes before the step, so the first pass sees what SetAnimationInfo alone has
    // shown, and the closing 0 proves the wrap. Frame 3 lies at (24, 0, 32, 6) in the horizontal
    // strip and at (0, 18, 8, 24) in the vertical one.
    for (int k : {0, 1, 2, 3, 0}) {
        const CRect at =
            vertical ? CRect(0, k * kH, kW, (k + 1) * kH) : CRect(k * kW, 0, (k + 1) * kW, kH);
        EXPECT_EQ(a->Shown(), at) << "frame " << k;
        EXPECT_TRUE(SameRows(Window(), Showing(Frame(k, kW, kH)))) << "frame " << k;
        a->IncrementFrame(1);
    }
}

INSTANTIATE_TEST_SUITE_P(Animation, Strips, ::testing::Values(false, true), [](const auto& test) {
    return std::string(test.param ? "Vertical" : "Horizontal");
});

TEST_F(AnimationOnScreen, AVerticalSixteenSquareStripShowsFrameThreeAt48) {
    CDibEdit strip = Strip(4, 16, 16, true);
    Anim* a = Place(strip, CRect(0, 0, 16, 16));
    // The cycle starts on frame 3 and no step follows, so SetAnimationInfo itself has to move the
    // rectangle, to 3 * 16 = 48.
    a->SetAnimationInfo(0, 3, 3, kStop, 1, 1);
    EXPECT_EQ(a->Shown(), CRect(0, 48, 16, 64));
}

TEST_F(AnimationOnScreen, StopModeNotifiesAtOnceAndRepaintsNothing) {
    CDibEdit strip = Strip(4, kW, kH, false);
    Anim* a = Place(strip, CRect(0, 0, kW, kH));
    a->SetAnimationInfo(0, 3, 2, kStop, 0, 1);
    // Cleared only now, so that paints caused by the setup do not count.
    frame.paints = 0;
    a->IncrementFrame(1);
    EXPECT_EQ(a->GetCurFrame(), 3);
    EXPECT_EQ(frame.paints, 1);
    EXPECT_TRUE(frame.notices.empty());
    const Notice end{WM_SPRITE_HNOTIFY, SPRITE_ANIMATION_END, reinterpret_cast<LPARAM>(a)};
    // Sent, not posted: it has arrived when the call returns, with nothing pumped.
    a->IncrementFrame(1);
    EXPECT_EQ(frame.notices, std::vector<Notice>{end});
    // A step that cannot be taken sends one notice, however long it is, and paints nothing.
    // Reaching the last frame, as the first step did, sends none.
    a->IncrementFrame(5);
    EXPECT_EQ(frame.notices, (std::vector<Notice>{end, end}));
    EXPECT_EQ(a->GetCurFrame(), 3);
    EXPECT_EQ(frame.paints, 1);
    EXPECT_TRUE(SameRows(Window(), Showing(Frame(3, kW, kH))));
    // The reset returns to the start frame 2 and not to the cycle's first frame, and it paints at
    // once.
    a->ResetAnimation(1);
    EXPECT_EQ(frame.paints, 2);
    EXPECT_TRUE(SameRows(Window(), Showing(Frame(2, kW, kH))));
}

TEST_F(AnimationOnScreen, AFramePartlyOutsideTheBitmapShowsOnlyItsInside) {
    // Frame 2 has 4 of its 8 columns in the bitmap.
    CDibEdit strip = Strip(3, kW, kH, false, kW / 2);
    Anim* a = Place(strip, CRect(0, 0, kW, kH));
    a->SetAnimationInfo(0, 2, 2, kWrap, 0, 1);
    EXPECT_TRUE(SameRows(Window(), Showing(Frame(2, kW / 2, kH))));
    // Frame 2 covers columns 16 to 23 of a bitmap that ends after column 19. With the sprite at x
    // = 10, columns 10 to 13 can be hit and 14 is already outside.
    EXPECT_EQ(a->IsHit(CPoint(13, 7)), 1);
    EXPECT_EQ(a->IsHit(CPoint(14, 7)), 0);
    a->IncrementFrame(1);
    EXPECT_TRUE(SameRows(Window(), Showing(Frame(0, kW, kH))));
}

// A cycle without frames, or frames without size: nothing on the screen, nothing hit.
struct BlankCase {
    const char* name;
    CRect frame0;
    int first, last;
    bool vertical;
    // A cycle without frames stays at 0, while frames without size are still counted, so a step
    // leads to 1 although nothing can be seen.
    int frameAfterAStep;
};

class Blank : public AnimationOnScreen, public ::testing::WithParamInterface<BlankCase> {};

TEST_P(Blank, ShowsNothing) {
    const BlankCase& c = GetParam();
    CDibEdit strip = Strip(4, kW, kH, c.vertical);
    Anim* a = Place(strip, c.frame0);
    a->SetAnimationInfo(c.first, c.last, 0, kWrap, c.vertical, 1);
    a->IncrementFrame(1);
    EXPECT_EQ(a->GetCurFrame(), c.frameAfterAStep);
    // The blank result has to hold after AnimateNow as well as after a plain step.
    a->AnimateNow(1);
    EXPECT_TRUE(SameRows(Window(), Expected(background, {})));
    EXPECT_EQ(a->IsHit(CPoint(10, 5)), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Animation, Blank,
    ::testing::Values(BlankCase{"NoFrames", CRect(0, 0, kW, kH), 1, 0, false, 0},
                      BlankCase{"ZeroWidth", CRect(0, 0, 0, kH), 0, 3, false, 1},
                      BlankCase{"ZeroHeight", CRect(0, 0, kW, 0), 0, 3, true, 1}),
    [](const auto& test) { return std::string(test.param.name); });

} // namespace
} // namespace veneer::test
