// Horizontal and vertical sliders on the headless desktop: the mouse table with the picture
// after each step (body and thumb worked out from the strips) and the scroll codes the frame
// receives, thumb placement and clamping, movable bounds, extreme ranges, a thumb as long as
// its track, a body that does not start at the bitmap's edge, hidden sliders and thumb images
// reaching past the bitmap.
#include <climits>
#include <functional>
#include <string>

#include "sprite_fixtures.h"
#include "tests/support/bmpbuilder.h"
#include "veneer/sprite/spriteslider.h"

namespace veneer::test {
namespace {

constexpr std::uint32_t kBack = 0x203040;
constexpr int kLong = 40, kWide = 10, kThumb = 8; // body 40 x 10, thumb 8 x 10

// A strip picture along x (or y when `stacked`): `pad` lines of grey, two body images of
// kLong, then four thumb images of kThumb. Body pixels change along the axis; thumb images
// each have their own green and key-coloured first and last pixels on their first line.
CDibEdit SliderBits(bool stacked, int pad = 0, int length = -1) {
    const int along = length >= 0 ? length : pad + 2 * kLong + 4 * kThumb;
    Rows rows(stacked ? along : kWide, std::vector<std::uint32_t>(stacked ? kWide : along));
    for (int u = 0; u < along; ++u)
        for (int v = 0; v < kWide; ++v) {
            std::uint32_t p;
            const int k = u - pad;
            if (k < 0) {
                p = 0x808080;
            } else if (k < 2 * kLong) {
                p = std::uint32_t(0x40 + 0x60 * (k / kLong)) << 16 |
                    std::uint32_t(k % kLong * 6) << 8 | std::uint32_t(v * 20);
            } else {
                const int m = (k - 2 * kLong) / kThumb, i = (k - 2 * kLong) % kThumb;
                p = (v == 0 && (i == 0 || i == kThumb - 1))
                        ? 0xFF00FF
                        : 0x100000 | std::uint32_t(0x50 + 0x30 * m) << 8 | std::uint32_t(i * 30);
            }
            (stacked ? rows[u][v] : rows[v][u]) = p;
        }
    return DibFromRows(24, rows);
}

// An image of a strip along the axis, starting `from` lines in.
CRect Along(bool stacked, int from, int length) {
    return stacked ? CRect(0, from, kWide, from + length) : CRect(from, 0, from + length, kWide);
}

// Exposes where the thumb stands and its hit test.
template <class Slider>
class Probe : public Slider {
public:
    static Probe* Make() { return new Probe; }
    CRect Thumb() const { return this->m_rcThumbScreen; }
    using Slider::IsHitThumb;
};
using ProbeH = Probe<CSpriteSliderH>;
using ProbeV = Probe<CSpriteSliderV>;

// Records, with each notice, the position the sender reports while the handler runs.
class SliderFrame : public NoticeFrame {
public:
    std::vector<int> positions;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_SPRITE_HNOTIFY)
            positions.push_back(reinterpret_cast<CSpriteSliderH*>(lParam)->GetPos());
        if (message == WM_SPRITE_VNOTIFY)
            positions.push_back(reinterpret_cast<CSpriteSliderV*>(lParam)->GetPos());
        return NoticeFrame::WindowProc(message, wParam, lParam);
    }
};

constexpr CPoint kAtH(10, 10), kAtV(70, 10);

struct Step {
    Do what;
    CPoint at;
    int pos;                 // afterwards
    int thumb;               // the thumb image shown afterwards
    std::vector<UINT> codes; // scroll codes received during the step, in order
};

struct SliderCase {
    const char* name;
    bool vertical;
    int start;
    std::vector<Step> steps;
};

class SliderTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        background = Solid(120, 70, kBack);
        frame.background = &background;
        Open(frame);
        h = MakeH(hbits, kAtH, 0);
        v = MakeV(vbits, kAtV, 0);
        for (auto* s : {static_cast<CSprite*>(h), static_cast<CSprite*>(v)})
            ASSERT_NE(s, nullptr);
        h->SetRange(0, 100, 1);
        v->SetRange(0, 100, 1);
    }

    // Made as the design loader makes them: hidden, set up, then shown.
    ProbeH* MakeH(CDibEdit& bits, CPoint at, int pad, CRect* thumb = nullptr) {
        ProbeH* s = ProbeH::Make();
        frame.m_SpriteList.AppendNode(s);
        CRect body = Along(false, pad, kLong);
        CRect first = Along(false, pad + 2 * kLong, kThumb);
        EXPECT_EQ(s->Create(&bits, 0, &frame, at, 1, body, kMagenta, 1, thumb ? thumb : &first), 1);
        s->ShowSprite(1);
        return s;
    }
    ProbeV* MakeV(CDibEdit& bits, CPoint at, int pad, CRect* thumb = nullptr) {
        ProbeV* s = ProbeV::Make();
        frame.m_SpriteList.AppendNode(s);
        CRect body = Along(true, pad, kLong);
        CRect first = Along(true, pad + 2 * kLong, kThumb);
        EXPECT_EQ(s->Create(&bits, 0, &frame, at, 2, body, kMagenta, 1, thumb ? thumb : &first), 1);
        s->ShowSprite(1);
        return s;
    }

    // What a slider at `at` must show: body image `body`, thumb image `thumb` with its
    // top-left at `thumbAt`, all of `bits` laid out after `pad` lines.
    Rows Picture(const CDibEdit& bits, bool stacked, CPoint at, int pad, int body, int thumb,
                 CPoint thumbAt) const {
        const CRect area =
            stacked ? CRect(at, CSize(kWide, kLong)) : CRect(at, CSize(kLong, kWide));
        return Composed(
            background, area,
            {{&bits, Along(stacked, pad + body * kLong, kLong), at, kMagenta},
             {&bits, Along(stacked, pad + 2 * kLong + thumb * kThumb, kThumb), thumbAt, kMagenta}});
    }
    Rows Screen(bool stacked, CPoint at) const {
        return stacked ? ScreenArea(100 + at.x, 50 + at.y, kWide, kLong)
                       : ScreenArea(100 + at.x, 50 + at.y, kLong, kWide);
    }
    // Where the thumb of a 0..100 slider stands for `pos`: the travel is 32 pixels.
    static CPoint ThumbFor(bool stacked, CPoint at, int pos) {
        return stacked ? CPoint(at.x, at.y + 32 - 32 * pos / 100)
                       : CPoint(at.x + 32 * pos / 100, at.y);
    }

    // Everything the frame heard since the last call, as codes; checks the message, the
    // sender and that the new position was stored before each send.
    std::vector<UINT> Heard(CSprite* sender, UINT message, int pos) {
        std::vector<UINT> codes;
        for (std::size_t i = 0; i < frame.notices.size(); ++i) {
            const Notice& n = frame.notices[i];
            EXPECT_EQ(n.message, message);
            EXPECT_EQ(n.sprite, reinterpret_cast<LPARAM>(sender));
            EXPECT_EQ(frame.positions[i], pos);
            codes.push_back(static_cast<UINT>(n.code));
        }
        frame.notices.clear();
        frame.positions.clear();
        return codes;
    }

    CDibEdit background;
    CDibEdit hbits = SliderBits(false), vbits = SliderBits(true);
    SliderFrame frame;
    ProbeH* h = nullptr;
    ProbeV* v = nullptr;
    MouseScript script;
};

class SliderTable : public SliderTest, public ::testing::WithParamInterface<SliderCase> {};

TEST_P(SliderTable, FollowsTheMouseAndReportsEachChange) {
    const SliderCase& c = GetParam();
    CSprite* slider = c.vertical ? static_cast<CSprite*>(v) : static_cast<CSprite*>(h);
    const CPoint at = c.vertical ? kAtV : kAtH;
    const CDibEdit& bits = c.vertical ? vbits : hbits;
    const UINT message = c.vertical ? WM_SPRITE_VNOTIFY : WM_SPRITE_HNOTIFY;
    c.vertical ? v->SetPos(c.start, 1) : h->SetPos(c.start, 1);
    bool enabled = true;
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
        const Step& s = c.steps[i];
        SCOPED_TRACE("step " + std::to_string(i));
        script.Play(s.what, frame.GetSafeHwnd(), s.at, slider);
        enabled = s.what == Do::Disable ? false : s.what == Do::Enable ? true : enabled;
        const int pos = c.vertical ? v->GetPos() : h->GetPos();
        EXPECT_EQ(pos, s.pos);
        EXPECT_EQ(Heard(slider, message, pos), s.codes);
        EXPECT_TRUE(
            SameRows(Screen(c.vertical, at), Picture(bits, c.vertical, at, 0, enabled ? 0 : 1,
                                                     s.thumb, ThumbFor(c.vertical, at, s.pos))));
    }
}

// The horizontal slider's thumb covers x 10..17 at 0 and moves 32 pixels over the range; the
// vertical one's covers y 42..49 at 0 and rises 32 pixels.
INSTANTIATE_TEST_SUITE_P(
    Sliders, SliderTable,
    ::testing::Values(
        SliderCase{"HoverLightsTheThumbButNotItsKeyedPixel",
                   false,
                   0,
                   {{Do::Move, {40, 15}, 0, 0, {}},
                    {Do::Move, {14, 15}, 0, 1, {}},
                    {Do::Move, {17, 10}, 0, 0, {}},
                    {Do::Move, {14, 15}, 0, 1, {}},
                    {Do::Move, {100, 60}, 0, 0, {}}}},
        SliderCase{"PagesBesideTheThumb",
                   false,
                   50,
                   {{Do::Press, {45, 15}, 60, 0, {SB_PAGEDOWN, SB_ENDSCROLL}},
                    {Do::Release, {45, 15}, 60, 0, {}},
                    {Do::Press, {12, 15}, 50, 0, {SB_PAGEUP, SB_ENDSCROLL}},
                    {Do::Release, {12, 15}, 50, 0, {}}}},
        SliderCase{"PagesStopAtTheEnds",
                   false,
                   95,
                   {{Do::Press, {49, 15}, 100, 0, {SB_PAGEDOWN, SB_ENDSCROLL}},
                    {Do::Release, {49, 15}, 100, 0, {}},
                    {Do::Move, {48, 15}, 100, 1, {}}}},
        SliderCase{"PageLeftStopsAtTheMinimum",
                   false,
                   5,
                   {{Do::Press, {10, 15}, 0, 0, {SB_PAGEUP, SB_ENDSCROLL}}}},
        SliderCase{"DragAcrossTheTravel",
                   false,
                   0,
                   {{Do::Press, {14, 15}, 0, 2, {}},
                    {Do::Move, {22, 15}, 25, 2, {SB_THUMBTRACK}},
                    {Do::Move, {22, 17}, 25, 2, {}},
                    {Do::Move, {23, 15}, 28, 2, {SB_THUMBTRACK}},
                    {Do::Move, {80, 15}, 100, 2, {SB_THUMBTRACK}},
                    {Do::Move, {90, 15}, 100, 2, {}},
                    {Do::Move, {0, 15}, 0, 2, {SB_THUMBTRACK}},
                    {Do::Release, {14, 15}, 0, 1, {SB_THUMBPOSITION, SB_ENDSCROLL}}}},
        SliderCase{"PressAndReleaseTheThumbWithoutMoving",
                   false,
                   0,
                   {{Do::Press, {14, 15}, 0, 2, {}},
                    {Do::Release, {14, 15}, 0, 1, {SB_THUMBPOSITION, SB_ENDSCROLL}}}},
        SliderCase{
            "DragReleasedOutside",
            false,
            0,
            {{Do::Press, {14, 15}, 0, 2, {}},
             {Do::Release, {100, 60}, 100, 0, {SB_THUMBTRACK, SB_THUMBPOSITION, SB_ENDSCROLL}}}},
        SliderCase{"CaptureLostEndsTheDrag",
                   false,
                   0,
                   {{Do::Press, {14, 15}, 0, 2, {}},
                    {Do::Move, {22, 15}, 25, 2, {SB_THUMBTRACK}},
                    {Do::StealCapture, {}, 25, 0, {SB_THUMBPOSITION, SB_ENDSCROLL}},
                    {Do::Release, {22, 15}, 25, 0, {}},
                    {Do::GiveBack, {}, 25, 1, {}},
                    {Do::Move, {14, 15}, 25, 0, {}}}},
        SliderCase{"DisabledIgnoresTheMouse",
                   false,
                   50,
                   {{Do::Disable, {}, 50, 3, {}},
                    {Do::Press, {45, 15}, 50, 3, {}},
                    {Do::Release, {45, 15}, 50, 3, {}},
                    {Do::Press, {30, 15}, 50, 3, {}},
                    {Do::Move, {40, 15}, 50, 3, {}},
                    {Do::Release, {40, 15}, 50, 3, {}},
                    {Do::Enable, {}, 50, 0, {}},
                    {Do::Move, {30, 15}, 50, 1, {}}}},
        SliderCase{"DisabledDuringADragStillReportsItsEnd",
                   false,
                   0,
                   {{Do::Press, {14, 15}, 0, 2, {}},
                    {Do::Disable, {}, 0, 3, {}},
                    {Do::Move, {30, 15}, 0, 3, {}},
                    {Do::Release, {30, 15}, 0, 3, {SB_THUMBPOSITION, SB_ENDSCROLL}}}},
        // The second press of a double click comes without the capture and its release
        // reaches no sprite: the first move with the button up ends the drag.
        SliderCase{"DoubleClickedThumbStopsWhenTheButtonIsUp",
                   false,
                   0,
                   {{Do::Press, {14, 15}, 0, 2, {}},
                    {Do::Release, {14, 15}, 0, 1, {SB_THUMBPOSITION, SB_ENDSCROLL}},
                    {Do::DoublePress, {14, 15}, 0, 2, {}},
                    {Do::Release, {14, 15}, 0, 2, {}},
                    {Do::Move, {30, 15}, 0, 0, {SB_THUMBPOSITION, SB_ENDSCROLL}},
                    {Do::Move, {31, 15}, 0, 0, {}}}},
        SliderCase{"DoubleClickedThumbDragsWhileTheButtonIsHeld",
                   false,
                   0,
                   {{Do::Press, {14, 15}, 0, 2, {}},
                    {Do::Release, {14, 15}, 0, 1, {SB_THUMBPOSITION, SB_ENDSCROLL}},
                    {Do::DoublePress, {14, 15}, 0, 2, {}},
                    {Do::Move, {22, 15}, 25, 2, {SB_THUMBTRACK}},
                    {Do::Release, {22, 15}, 25, 2, {}},
                    {Do::Move, {23, 15}, 25, 1, {SB_THUMBPOSITION, SB_ENDSCROLL}}}},
        SliderCase{"DoubleClickOnTheBodyStepsTwice",
                   false,
                   0,
                   {{Do::Press, {40, 15}, 10, 0, {SB_PAGEDOWN, SB_ENDSCROLL}},
                    {Do::Release, {40, 15}, 10, 0, {}},
                    {Do::DoublePress, {40, 15}, 20, 0, {SB_PAGEDOWN, SB_ENDSCROLL}},
                    {Do::Release, {40, 15}, 20, 0, {}},
                    {Do::Move, {41, 15}, 20, 0, {}},
                    {Do::Move, {20, 15}, 20, 1, {}}}},
        SliderCase{"VerticalPagesUpTowardTheMaximum",
                   true,
                   0,
                   {{Do::Press, {75, 20}, 10, 0, {SB_PAGEUP, SB_ENDSCROLL}},
                    {Do::Release, {75, 20}, 10, 0, {}},
                    {Do::Press, {75, 49}, 0, 0, {SB_PAGEDOWN, SB_ENDSCROLL}},
                    {Do::Release, {75, 49}, 0, 0, {}}}},
        SliderCase{"VerticalDragsUpToTheMaximum",
                   true,
                   0,
                   {{Do::Press, {75, 46}, 0, 2, {}},
                    {Do::Move, {75, 38}, 25, 2, {SB_THUMBTRACK}},
                    {Do::Move, {74, 38}, 25, 2, {}},
                    {Do::Move, {75, 0}, 100, 2, {SB_THUMBTRACK}},
                    {Do::Move, {75, 69}, 0, 2, {SB_THUMBTRACK}},
                    {Do::Release, {75, 46}, 0, 1, {SB_THUMBPOSITION, SB_ENDSCROLL}}}},
        SliderCase{"VerticalDisabledIgnoresTheMouse",
                   true,
                   0,
                   {{Do::Disable, {}, 0, 3, {}},
                    {Do::Press, {75, 20}, 0, 3, {}},
                    {Do::Release, {75, 20}, 0, 3, {}}}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(SliderTest, PositionsAreClampedAgainstTheMaximumFirst) {
    struct Case {
        int min, max, set, pos;
    };
    const Case cases[] = {{0, 100, 150, 100},
                          {0, 100, -5, 0},
                          {0, 100, 37, 37},
                          {7, 7, 9, 7},
                          {INT_MIN, INT_MAX, INT_MIN, INT_MIN},
                          {10, 0, 5, 0},
                          {10, 0, -3, 10}}; // a maximum below the minimum
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        h->SetRange(c.min, c.max, 0);
        h->SetPos(c.set, 0);
        EXPECT_EQ(h->GetPos(), c.pos);
        int min = 1, max = 1;
        h->GetRange(min, max);
        EXPECT_EQ(min, c.min);
        EXPECT_EQ(max, c.max);
    }
    h->SetRange(0, 100, 0);
    h->SetPos(100, 0);
    h->SetRange(20, 40, 0);
    EXPECT_EQ(h->GetPos(), 40);
    h->SetPos(0, 0);
    h->SetRange(20, 40, 0);
    EXPECT_EQ(h->GetPos(), 20);
    EXPECT_TRUE(frame.notices.empty());
}

TEST_F(SliderTest, TheThumbStandsWithinTheTravelForEveryRange) {
    // The travel is 32: the horizontal thumb's left edge goes from 10 to 42, the vertical
    // one's top from 42 up to 10.
    struct Case {
        int min, max, pos, shift;
    };
    const Case cases[] = {
        {0, 100, 0, 0},
        {0, 100, 100, 32},
        {0, 100, 33, 10},
        {-100, -50, -75, 16},
        {7, 7, 7, 0},                    // no range: the start
        {INT_MIN, INT_MAX, INT_MAX, 32}, // products past 32 bits
        {INT_MIN, INT_MAX, 0, 16},
        {INT_MIN, INT_MAX, INT_MIN + 1, 0},
        {10, 0, 5, 32}, // a maximum below the minimum: clamped to it, the end
        {10, 0, -5, 0}, // ... or to the minimum, the start
        {INT_MAX, INT_MIN, 0, 32},
        {INT_MAX, INT_MIN, INT_MAX, 32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.min) + ".." + std::to_string(c.max) + " at " +
                     std::to_string(c.pos));
        h->SetRange(c.min, c.max, 0);
        h->SetPos(c.pos, 0);
        v->SetRange(c.min, c.max, 0);
        v->SetPos(c.pos, 0);
        EXPECT_EQ(h->Thumb(), CRect(10 + c.shift, 10, 18 + c.shift, 20));
        EXPECT_EQ(v->Thumb(), CRect(70, 42 - c.shift, 80, 50 - c.shift));
    }
}

TEST_F(SliderTest, RepositioningRepaintsOnlyWhenAsked) {
    const int paints = frame.paints;
    h->SetPos(50, 0);
    headless::Pump();
    EXPECT_EQ(frame.paints, paints);
    EXPECT_TRUE(SameRows(Screen(false, kAtH),
                         Picture(hbits, false, kAtH, 0, 0, 0, ThumbFor(false, kAtH, 0))));
    frame.Invalidate(FALSE);
    frame.UpdateWindow();
    EXPECT_TRUE(SameRows(Screen(false, kAtH),
                         Picture(hbits, false, kAtH, 0, 0, 0, ThumbFor(false, kAtH, 50))));
    h->SetPos(75, 1);
    EXPECT_EQ(frame.paints, paints + 2);
    EXPECT_TRUE(SameRows(Screen(false, kAtH),
                         Picture(hbits, false, kAtH, 0, 0, 0, ThumbFor(false, kAtH, 75))));
}

TEST_F(SliderTest, ExtremeRangesMapDragsAndPagesWithoutOverflow) {
    h->SetRange(INT_MIN, INT_MAX, 1);
    h->SetPos(INT_MIN, 1);
    Press(frame, 14, 15);
    MoveTo(frame, 30, 15); // half the travel
    EXPECT_EQ(h->GetPos(), -1);
    EXPECT_EQ(Heard(h, WM_SPRITE_HNOTIFY, -1), (std::vector<UINT>{SB_THUMBTRACK}));
    Release(frame, 30, 15);
    EXPECT_EQ(Heard(h, WM_SPRITE_HNOTIFY, -1), (std::vector<UINT>{SB_THUMBPOSITION, SB_ENDSCROLL}));
    h->SetPos(1000, 1);
    h->SetPageSize(INT_MAX);
    headless::Advance(::GetDoubleClickTime() + 1);
    Press(frame, 45, 15);
    Release(frame, 45, 15);
    EXPECT_EQ(h->GetPos(), INT_MAX);
    EXPECT_EQ(Heard(h, WM_SPRITE_HNOTIFY, INT_MAX), (std::vector<UINT>{SB_PAGEDOWN, SB_ENDSCROLL}));
}

TEST_F(SliderTest, AThumbAsLongAsItsTrackDragsToTheMinimum) {
    // Columns 10..17 and the thumb is 8 wide: no travel at all.
    h->SetBitmapMovablePositions(10, 17);
    h->SetPos(60, 1);
    EXPECT_EQ(h->Thumb(), CRect(20, 10, 28, 20));
    Press(frame, 24, 15);
    MoveTo(frame, 30, 15);
    EXPECT_EQ(h->GetPos(), 0);
    EXPECT_EQ(Heard(h, WM_SPRITE_HNOTIFY, 0), (std::vector<UINT>{SB_THUMBTRACK}));
    MoveTo(frame, 49, 15);
    MoveTo(frame, 0, 15);
    Release(frame, 24, 15);
    EXPECT_EQ(Heard(h, WM_SPRITE_HNOTIFY, 0), (std::vector<UINT>{SB_THUMBPOSITION, SB_ENDSCROLL}));
    EXPECT_EQ(h->Thumb(), CRect(20, 10, 28, 20));
}

TEST_F(SliderTest, MovablePositionsBoundTheTravel) {
    // Horizontal: columns 4..35, so the thumb's left edge goes from 4 to 28.
    h->SetBitmapMovablePositions(4, 35);
    EXPECT_EQ(h->Thumb(), CRect(14, 10, 22, 20));
    h->SetPos(100, 0);
    EXPECT_EQ(h->Thumb(), CRect(38, 10, 46, 20));
    h->SetPos(0, 1);
    Press(frame, 11, 15); // left of the thumb at the minimum: nothing to step
    Release(frame, 11, 15);
    EXPECT_EQ(h->GetPos(), 0);
    EXPECT_TRUE(frame.notices.empty());
    headless::Advance(::GetDoubleClickTime() + 1);
    Press(frame, 18, 15);
    MoveTo(frame, 60, 15);
    Release(frame, 60, 15);
    EXPECT_EQ(h->GetPos(), 100);
    EXPECT_EQ(h->Thumb(), CRect(38, 10, 46, 20));
    // Vertical: the top reaches row 3 at the maximum, the bottom covers row 36 at the minimum.
    v->SetBitmapMovablePositions(3, 36);
    EXPECT_EQ(v->Thumb(), CRect(70, 39, 80, 47));
    v->SetPos(100, 0);
    EXPECT_EQ(v->Thumb(), CRect(70, 13, 80, 21));
    v->SetPos(50, 0);
    EXPECT_EQ(v->Thumb(), CRect(70, 26, 80, 34));
}

// Where the first body image lies in the bitmap moves the thumb as stored skins draw it: its
// leading edge starts S past that image's left (across) or bottom (stacked) edge, and
// movable positions count from the sprite's own edge. Drawing, dragging and the hit test all
// use that one place, and with movable positions the thumb never leaves the sprite.
struct PlaceCase {
    bool vertical;
    int pad;     // lines before the first body image in the bitmap
    bool bounds; // SetBitmapMovablePositions(5, 36)
};

class SliderPlace : public SliderTest, public ::testing::WithParamInterface<PlaceCase> {
protected:
    // The thumb's rectangle in the sprite for `pos` of 0..100, worked out from S, E and the
    // travel as the slider's own rules give them.
    static CRect Expected(const PlaceCase& c, int pos) {
        int S, E;
        if (!c.vertical) {
            S = c.bounds ? kThumb - c.pad + 5 : kThumb;
            E = c.bounds ? 36 - (c.pad + kLong) + 1 : 0;
            const int T = kLong + E - S;
            const int right = S + c.pad + pos * T / 100;
            return CRect(right - kThumb, 0, right, kWide);
        }
        E = c.bounds ? 5 - c.pad : 0;
        S = c.bounds ? -kThumb - (c.pad + kLong) + 36 + 1 : -kThumb;
        const int T = kLong - E + S;
        const int top = S + c.pad + kLong - pos * T / 100;
        return CRect(0, top, kWide, top + kThumb);
    }
};

TEST_P(SliderPlace, DrawnDraggedAndHitInOnePlace) {
    const PlaceCase c = GetParam();
    CDibEdit bits = SliderBits(c.vertical, c.pad);
    frame.m_SpriteList.DeleteAllNode(1);
    const CPoint at = c.vertical ? CPoint(90, 10) : CPoint(10, 30);
    CSprite* sprite;
    CRect (*thumb)(CSprite*);
    std::function<void(int)> setPos;
    if (c.vertical) {
        ProbeV* s = MakeV(bits, at, c.pad);
        if (c.bounds)
            s->SetBitmapMovablePositions(5, 36);
        s->SetRange(0, 100, 1);
        sprite = s;
        thumb = [](CSprite* x) { return static_cast<ProbeV*>(x)->Thumb(); };
        setPos = [s](int p) { s->SetPos(p, 1); };
    } else {
        ProbeH* s = MakeH(bits, at, c.pad);
        if (c.bounds)
            s->SetBitmapMovablePositions(5, 36);
        s->SetRange(0, 100, 1);
        sprite = s;
        thumb = [](CSprite* x) { return static_cast<ProbeH*>(x)->Thumb(); };
        setPos = [s](int p) { s->SetPos(p, 1); };
    }
    const auto pos = [&] {
        return c.vertical ? static_cast<CSpriteSliderV*>(sprite)->GetPos()
                          : static_cast<CSpriteSliderH*>(sprite)->GetPos();
    };
    const CRect sprite0(CPoint(0, 0), c.vertical ? CSize(kWide, kLong) : CSize(kLong, kWide));
    for (int p = 0; p <= 100; ++p) {
        setPos(p);
        CRect want = Expected(c, p);
        want.OffsetRect(at);
        ASSERT_EQ(thumb(sprite), want) << "position " << p;
        if (c.bounds) {
            CRect inSprite = Expected(c, p), both;
            both.IntersectRect(&inSprite, &sprite0);
            EXPECT_EQ(both, inSprite) << "position " << p << " leaves the sprite";
        }
    }
    setPos(0);
    // Movable positions re-place the thumb without painting, as the design loader sets them on
    // a hidden slider; this one was shown first.
    frame.Invalidate(FALSE);
    frame.UpdateWindow();
    const CRect start = thumb(sprite);
    EXPECT_TRUE(SameRows(Screen(c.vertical, at),
                         Picture(bits, c.vertical, at, c.pad, 0, 0, start.TopLeft())));
    // Pressed in the middle of the thumb and moved a quarter of the travel: the position is a
    // quarter of the range, and the thumb is drawn and hit where the cursor left it.
    const CPoint grab = start.CenterPoint();
    const int quarter = (c.bounds ? 24 : 32) / 4;
    const CPoint to = c.vertical ? CPoint(grab.x, grab.y - quarter) : CPoint(grab.x + quarter, grab.y);
    Press(frame, grab.x, grab.y);
    MoveTo(frame, to.x, to.y);
    EXPECT_EQ(pos(), 25);
    const CRect moved = thumb(sprite);
    CRect followed = start;
    followed.OffsetRect(to - grab);
    EXPECT_EQ(moved, followed);
    EXPECT_TRUE(SameRows(Screen(c.vertical, at),
                         Picture(bits, c.vertical, at, c.pad, 0, 2, moved.TopLeft())));
    Release(frame, to.x, to.y);
    if (sprite0.PtInRect(to - at)) {
        EXPECT_EQ(frame.m_SpriteList.HitTest(to), sprite);
    }
}

INSTANTIATE_TEST_SUITE_P(Slider, SliderPlace,
                         ::testing::Values(PlaceCase{false, 0, false}, PlaceCase{false, 10, false},
                                           PlaceCase{false, 0, true}, PlaceCase{false, 10, true},
                                           PlaceCase{true, 0, false}, PlaceCase{true, 10, false},
                                           PlaceCase{true, 0, true}, PlaceCase{true, 10, true}),
                         [](const auto& test) {
                             const PlaceCase& c = test.param;
                             return std::string(c.vertical ? "Vertical" : "Horizontal") +
                                    "BodyAt" + std::to_string(c.pad) +
                                    (c.bounds ? "WithBounds" : "");
                         });

TEST_F(SliderTest, AHiddenSliderIsNotHitEvenOnAThumbOutsideItsBody) {
    h->SetPos(100, 1);
    // Narrowed to 20 columns; a size change leaves the thumb at 42..49, outside the body.
    h->SetSpritePosition(0, 0, 0, 20, 0, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(h->Thumb(), CRect(42, 10, 50, 20));
    EXPECT_EQ(h->IsHit(CPoint(45, 15)), 1);
    EXPECT_EQ(frame.m_SpriteList.HitTest(CPoint(45, 15)), h);
    h->ShowSprite(0);
    EXPECT_EQ(h->IsHit(CPoint(45, 15)), 0);
    EXPECT_EQ(h->IsHit(CPoint(15, 15)), 0);
    EXPECT_EQ(frame.m_SpriteList.HitTest(CPoint(45, 15)), nullptr);
    Press(frame, 45, 15);
    Release(frame, 45, 15);
    EXPECT_TRUE(frame.notices.empty());
    // A destroyed slider keeps its thumb rectangle but is hidden with it.
    EXPECT_EQ(v->IsHit(CPoint(75, 46)), 1);
    v->Destroy(1);
    EXPECT_EQ(v->IsHit(CPoint(75, 46)), 0);
}

TEST_F(SliderTest, ThumbImagesPastTheBitmapAreCutToIt) {
    // A bitmap with one body image and nothing else but 8 columns right of it.
    CDibEdit small = SliderBits(false, 0, kLong + kThumb);
    frame.m_SpriteList.DeleteAllNode(1);
    struct Case {
        CRect thumb;
        CPoint inside, outside; // a thumb point over the bitmap and one past it
    };
    const Case cases[] = {{CRect(44, 0, 52, 10), {11, 15}, {15, 15}},
                          {CRect(-4, 0, 4, 10), {15, 15}, {11, 15}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.thumb.left);
        CRect thumb = c.thumb;
        ProbeH* s = MakeH(small, kAtH, 0, &thumb);
        s->SetRange(0, 100, 1);
        const CRect area(kAtH, CSize(kLong, kWide));
        EXPECT_TRUE(SameRows(Screen(false, kAtH),
                             Composed(background, area,
                                      {{&small, Along(false, 0, kLong), kAtH, kMagenta},
                                       {&small, c.thumb, kAtH, kMagenta}})));
        EXPECT_EQ(s->IsHitThumb(c.inside), 1);
        EXPECT_EQ(s->IsHitThumb(c.outside), 0);
        frame.m_SpriteList.DeleteNode(s);
    }
    // The default thumb is what lies right of the body; its hover image lies past the bitmap,
    // so hovering it shows the body alone.
    ProbeH* s = ProbeH::Make();
    frame.m_SpriteList.AppendNode(s);
    CRect body = Along(false, 0, kLong);
    CPoint at = kAtH;
    ASSERT_EQ(s->Create(&small, SPRITE_STYLE_VISIBLE, &frame, at, 1, body, kMagenta, 1, nullptr),
              1);
    s->SetRange(0, 100, 1);
    EXPECT_EQ(s->Thumb(), CRect(10, 10, 18, 20));
    MoveTo(frame, 14, 15);
    EXPECT_TRUE(SameRows(Screen(false, kAtH),
                         Composed(background, CRect(kAtH, CSize(kLong, kWide)),
                                  {{&small, Along(false, 0, kLong), kAtH, kMagenta}})));
    // The vertical default lies below the body and starts a thumb's height from its bottom.
    CDibEdit smallV = SliderBits(true, 0, kLong + kThumb);
    ProbeV* t = ProbeV::Make();
    frame.m_SpriteList.AppendNode(t);
    CRect bodyV = Along(true, 0, kLong);
    CPoint atV = kAtV;
    ASSERT_EQ(t->Create(&smallV, SPRITE_STYLE_VISIBLE, &frame, atV, 2, bodyV, kMagenta, 1, nullptr),
              1);
    EXPECT_EQ(t->Thumb(), CRect(70, 42, 80, 50));
}

TEST_F(SliderTest, MovingCarriesTheThumbAndResizingLeavesIt) {
    h->SetPos(50, 1);
    h->SetSpritePosition(0, 10, 40, 0, 0, SWP_NOZORDER | SWP_NOSIZE);
    const CPoint moved(10, 40);
    EXPECT_EQ(h->Thumb(), CRect(26, 40, 34, 50));
    EXPECT_TRUE(SameRows(Screen(false, moved),
                         Picture(hbits, false, moved, 0, 0, 0, ThumbFor(false, moved, 50))));
    EXPECT_TRUE(
        SameRows(Screen(false, kAtH), Composed(background, CRect(kAtH, CSize(kLong, kWide)), {})));
    // A second Create is refused and changes nothing.
    CRect body = Along(false, 0, kLong);
    CPoint elsewhere(0, 0);
    EXPECT_EQ(h->Create(&vbits, 0, &frame, elsewhere, 9, body, SPRITE_NO_KEY, 0, nullptr), 0);
    EXPECT_EQ(h->Thumb(), CRect(26, 40, 34, 50));
}

} // namespace
} // namespace veneer::test
