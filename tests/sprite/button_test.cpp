// Push and check buttons on the headless desktop: the image each mouse step leaves on the
// screen (worked out from the strip), the commands the frame receives, enabling, SetCheck
// and creation.
#include "sprite_fixtures.h"
#include "tests/support/bmpbuilder.h"
#include "veneer/sprite/spritebutton.h"

namespace veneer::test {
namespace {

// With the button at kAtA it covers x 5 to 16 and y 5 to 12; at kAtB it covers x 25 to 36, so the
// two never overlap.
constexpr int W = 12, H = 8;
constexpr std::uint32_t kBack = 0x203040;

// `images` images of W x H side by side; each has its own red level and a key-coloured
// top-left pixel, so the screen tells which one is shown and that the key is honoured.
CDibEdit Strip(int images) {
    Rows rows(H, std::vector<std::uint32_t>(images * W));
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < images * W; ++x) {
            // n is the image and i the column inside it. Red reaches 0xF8 in the sixth image, so
            // it still fits its byte and no ordinary pixel equals the key colour; a seventh image
            // would overflow.
            const int n = x / W, i = x % W;
            rows[y][x] = (i == 0 && y == 0)
                             ? 0xFF00FF
                             : std::uint32_t(0x30 + 0x28 * n) << 16 | std::uint32_t(i * 16) << 8 |
                                   std::uint32_t(y * 24 + 8);
        }
    return DibFromRows(24, rows);
}

// Exposes the protected image switch.
class ProbeButton : public CSpriteButton {
public:
    static ProbeButton* Make() { return new ProbeButton; }
    using CSpriteButton::DoButtonStateChange;
};

constexpr CPoint kAtA(5, 5), kAtB(25, 5);
// kOnA and kOnB each lie inside one button only and off its key-coloured corner; kOff lies outside
// both.
constexpr CPoint kOnA(10, 9), kOnB(30, 9), kOff(50, 25);
constexpr CPoint kKeyOfA(5, 5); // the key-coloured pixel of every image: A is not there

// The clicks are a running total, since the received commands are not cleared between the steps of
// a case. A check of -1 skips the GetCheck test, as push buttons need.
struct Step {
    Do what;
    CPoint at;
    int a;              // the image A shows afterwards
    std::size_t clicks; // commands received so far (all from A)
    int b = 0;          // the image B shows afterwards
    int check = -1;     // A's GetCheck afterwards, for check buttons
};

struct ButtonCase {
    const char* name;
    bool check; // A is a check button (B is always a push button)
    std::vector<Step> steps;
};

// Opens a window for each test and offers the two strips, a way to create a button on either, and
// a way to tell from the screen which image is showing. The tests judge a button by its pixels and
// by what the frame has counted, not by its inner state.
class ButtonTest : public OwnSpritesTest {
protected:
    void SetUp() override {
        // The base goes first, and the window must be open before any test calls Make, which
        // passes the frame to Create.
        OwnSpritesTest::SetUp();
        OpenOn(60, 30, kBack);
    }

    // A template, so the caller gets back the type it passed in and can use SetCheck or the
    // probe's image switch without a cast.
    template <typename Button>
    Button* Make(Button* button, CDibEdit& strip, CPoint at, WORD id) {
        Adopt(button);
        // The first image is given explicitly because the default, a quarter of the bitmap, suits
        // only four images: the six-image strip is 72 wide, and a quarter would be 18 instead of
        // 12.
        CRect first(0, 0, W, H);
        EXPECT_EQ(button->Create(&strip, SPRITE_STYLE_VISIBLE, &frame, at, id, &first, kMagenta, 1),
                  1);
        return button;
    }

    // The image of `strip` the screen shows at `at`, or -1 when none matches.
    int Shown(const CDibEdit& strip, CPoint at) const {
        const CRect area(at, CSize(W, H));
        const Rows screen = ScreenArea(100 + at.x, 50 + at.y, W, H);
        // Each image is laid over the background with its key pixel left out and compared with the
        // screen whole. A button that ignored the key would show magenta in its corner and match
        // none. The red levels differ from image to image, so at most one can match.
        for (int n = 0; n * W < strip.GetWidth(); ++n)
            if (screen ==
                Composed(background, area, {{&strip, CRect(n * W, 0, n * W + W, H), at, kMagenta}}))
                return n;
        return -1;
    }

    // As the cases show, the four images are idle, under the cursor, pressed and disabled. Of the
    // six, 0 and 1 are unchecked, idle and under the cursor; 2 is checked and idle, or unchecked
    // and pressed; 3 is checked and under the cursor or pressed; 4 and 5 are disabled, unchecked
    // and checked.
    CDibEdit push = Strip(4), twoState = Strip(6);
    CSpriteButton* a = nullptr;
    CSpriteButton* b = nullptr;
    MouseScript script;
};

class ButtonTable : public ButtonTest, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(ButtonTable, ShowsEachImageAndPostsOneCommandPerClick) {
    const ButtonCase& c = GetParam();
    CDibEdit& stripA = c.check ? twoState : push;
    // The template argument is spelled out so that both arms of the conditional have the type
    // CSpriteButton*.
    a = c.check ? Make<CSpriteButton>(CSpriteCheckButton::CreateSpriteObject(), stripA, kAtA, 1)
                : Make(CSpriteButton::CreateSpriteObject(), stripA, kAtA, 1);
    b = Make(CSpriteButton::CreateSpriteObject(), push, kAtB, 2);
    // The steps list only what follows them, so the image before the first step is checked here.
    ASSERT_EQ(Shown(stripA, kAtA), 0);
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
        const Step& s = c.steps[i];
        SCOPED_TRACE("step " + std::to_string(i));
        script.Play(s.what, frame.GetSafeHwnd(), s.at, a);
        EXPECT_EQ(Shown(stripA, kAtA), s.a);
        EXPECT_EQ(Shown(push, kAtB), s.b);
        EXPECT_EQ(frame.commands.size(), s.clicks);
        // The cast is valid only for a check button, so a case with a push button must leave check
        // at -1.
        if (s.check >= 0) {
            EXPECT_EQ(static_cast<CSpriteCheckButton*>(a)->GetCheck(), s.check);
        }
    }
    // B has id 2, so a command sent by it would show here even where the total happens to be
    // right.
    for (UINT id : frame.commands)
        EXPECT_EQ(id, 1u);
}

// In CheckClickedTwice the press shows 2, the release checks the button and shows 3 with one
// command; the second press keeps 3, and its release unchecks, shows 1 and brings the second
// command. A release off the button, or after the capture was taken, changes neither the check nor
// the total. The press of a double click leaves image 1, and the release after it adds no command.
// A disabled button keeps its image through every mouse step, and enabling it shows the idle image
// even when the cursor was last on it.
INSTANTIATE_TEST_SUITE_P(
    Buttons, ButtonTable,
    ::testing::Values(
        ButtonCase{"HoverAndLeave", false, {{Do::Move, kOnA, 1, 0}, {Do::Move, kOff, 0, 0}}},
        ButtonCase{"Click",
                   false,
                   {{Do::Move, kOnA, 1, 0}, {Do::Press, kOnA, 2, 0}, {Do::Release, kOnA, 1, 1}}},
        ButtonCase{"DragOffAndBackStillClicks",
                   false,
                   {{Do::Press, kOnA, 2, 0},
                    {Do::Move, kOff, 0, 0},
                    {Do::Move, {11, 9}, 2, 0},
                    {Do::Release, {11, 9}, 1, 1}}},
        ButtonCase{"ReleaseOutsideEverySprite",
                   false,
                   {{Do::Press, kOnA, 2, 0}, {Do::Release, kOff, 0, 0}, {Do::Move, kOnA, 1, 0}}},
        // B ignores a release it did not see pressed; it lights up on the next move only.
        ButtonCase{"PressOnAReleaseOnB",
                   false,
                   {{Do::Press, kOnA, 2, 0},
                    {Do::Move, kOnB, 0, 0},
                    {Do::Release, kOnB, 0, 0},
                    {Do::Move, {31, 9}, 0, 0, 1}}},
        ButtonCase{"KeyColouredPixelIsNotTheButton",
                   false,
                   {{Do::Press, kKeyOfA, 0, 0}, {Do::Release, kKeyOfA, 0, 0}}},
        ButtonCase{"DoubleClickIsOneClick",
                   false,
                   {{Do::Press, kOnA, 2, 0},
                    {Do::Release, kOnA, 1, 1},
                    {Do::DoublePress, kOnA, 1, 1},
                    {Do::Release, kOnA, 1, 1}}},
        ButtonCase{
            "CaptureLost",
            false,
            {{Do::Press, kOnA, 2, 0}, {Do::StealCapture, {}, 0, 0}, {Do::Release, kOnA, 0, 0}}},
        ButtonCase{"DisabledNeverClicks",
                   false,
                   {{Do::Disable, {}, 3, 0},
                    {Do::Move, kOnA, 3, 0},
                    {Do::Press, kOnA, 3, 0},
                    {Do::Release, kOnA, 3, 0},
                    {Do::Move, kOff, 3, 0},
                    {Do::Enable, {}, 0, 0},
                    {Do::Press, kOnA, 2, 0},
                    {Do::Release, kOnA, 1, 1}}},
        ButtonCase{"DisabledDuringAPress",
                   false,
                   {{Do::Press, kOnA, 2, 0},
                    {Do::Disable, {}, 3, 0},
                    {Do::Release, kOnA, 3, 0},
                    {Do::Enable, {}, 0, 0}}},
        ButtonCase{"CheckClickedTwice",
                   true,
                   {{Do::Move, kOnA, 1, 0, 0, 0},
                    {Do::Press, kOnA, 2, 0, 0, 0},
                    {Do::Release, kOnA, 3, 1, 0, 1},
                    {Do::Press, kOnA, 3, 1, 0, 1},
                    {Do::Release, kOnA, 1, 2, 0, 0},
                    {Do::Move, kOff, 0, 2, 0, 0}}},
        ButtonCase{"CheckPressedFollowsTheCursor",
                   true,
                   {{Do::Press, kOnA, 2, 0, 0, 0},
                    {Do::Move, kOff, 0, 0, 0, 0},
                    {Do::Move, {11, 9}, 2, 0, 0, 0},
                    {Do::Release, {11, 9}, 3, 1, 0, 1},
                    {Do::Press, kOnA, 3, 1, 0, 1},
                    {Do::Move, kOff, 2, 1, 0, 1},
                    {Do::Move, {11, 9}, 3, 1, 0, 1},
                    {Do::Release, kOff, 2, 1, 0, 1}}},
        ButtonCase{"CheckCaptureLostKeepsTheState",
                   true,
                   {{Do::Press, kOnA, 2, 0, 0, 0},
                    {Do::Release, kOnA, 3, 1, 0, 1},
                    {Do::Press, kOnA, 3, 1, 0, 1},
                    {Do::StealCapture, {}, 2, 1, 0, 1},
                    {Do::GiveBack, {}, 3, 1, 0, 1}}},
        ButtonCase{"CheckDisabled",
                   true,
                   {{Do::Disable, {}, 4, 0, 0, 0},
                    {Do::Press, kOnA, 4, 0, 0, 0},
                    {Do::Release, kOnA, 4, 0, 0, 0},
                    {Do::Enable, {}, 0, 0, 0, 0},
                    {Do::Press, kOnA, 2, 0, 0, 0},
                    {Do::Release, kOnA, 3, 1, 0, 1},
                    {Do::Move, kOff, 2, 1, 0, 1},
                    {Do::Disable, {}, 5, 1, 0, 1},
                    {Do::Move, kOnA, 5, 1, 0, 1},
                    {Do::Press, kOnA, 5, 1, 0, 1},
                    {Do::Release, kOnA, 5, 1, 0, 1},
                    {Do::Enable, {}, 2, 1, 0, 1}}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(ButtonTest, SetCheckStoresTheValueAndRepaintsACheckedImageAtOnce) {
    auto* c = Make(CSpriteCheckButton::CreateSpriteObject(), twoState, kAtA, 1);
    const int paints = frame.paints;
    // The value is kept as given, 2 and not 1, and a checked image is painted although the second
    // argument is 0.
    c->SetCheck(2, 0);
    EXPECT_EQ(c->GetCheck(), 2);
    EXPECT_EQ(Shown(twoState, kAtA), 2);
    EXPECT_EQ(frame.paints, paints + 1);
    c->SetCheck(2, 1); // the same value: nothing at all
    EXPECT_EQ(frame.paints, paints + 1);
    // Unchecking without a repaint switches the image for the next paint only.
    c->SetCheck(0, 0);
    // Nothing may be waiting in the queue either: after pumping, the screen still shows the
    // checked image while GetCheck would already speak of an unchecked button.
    headless::Pump();
    EXPECT_EQ(frame.paints, paints + 1);
    EXPECT_EQ(Shown(twoState, kAtA), 2);
    // Any paint of the window, here a forced one, brings out the image that was switched silently.
    frame.Invalidate(FALSE);
    frame.UpdateWindow();
    EXPECT_EQ(Shown(twoState, kAtA), 0);
    c->SetCheck(1, 1);
    EXPECT_EQ(Shown(twoState, kAtA), 2);
    // Disabled without a repaint, the button is then unchecked with one, so the screen goes
    // straight from 2 to 4, the disabled unchecked image.
    c->EnableSprite(0, 0);
    c->SetCheck(0, 1);
    EXPECT_EQ(Shown(twoState, kAtA), 4);
    // Commands come from clicks; none of the changes made by code above may send one.
    EXPECT_TRUE(frame.commands.empty());
}

TEST_F(ButtonTest, AnImageAlreadyShownRepaintsNothing) {
    ProbeButton* p = Make(ProbeButton::Make(), push, kAtA, 1);
    const int paints = frame.paints;
    // Image 0 is showing since creation, so asking for it again paints nothing even with the
    // repaint argument set.
    p->DoButtonStateChange(0, 1);
    EXPECT_EQ(frame.paints, paints);
    p->DoButtonStateChange(2, 1);
    EXPECT_EQ(frame.paints, paints + 1);
    EXPECT_EQ(Shown(push, kAtA), 2);
    // Here the image does change, from 2 to 1, but with a repaint argument of 0 no paint may
    // follow.
    p->DoButtonStateChange(1, 0);
    EXPECT_EQ(frame.paints, paints + 1);
}

TEST_F(ButtonTest, CreateTakesTheLeftQuarterByDefaultAndRefusesASecondTime) {
    struct Width {
        int bitmap, image;
    };
    // The quarter is rounded down: 64 / 4 is 16, 66 / 4 is also 16 with two columns left over, and
    // 3 / 4 is 0, which Create still accepts and which gives an empty sprite.
    for (const Width w : {Width{64, 16}, Width{66, 16}, Width{3, 0}}) {
        SCOPED_TRACE(w.bitmap);
        CDibEdit dib = Solid(w.bitmap, H, 0x808080);
        CSpriteButton* s = Adopt(CSpriteButton::CreateSpriteObject());
        CPoint at(1, 1);
        // The null image rectangle is what asks for the default; the height is then the whole
        // bitmap's.
        ASSERT_EQ(s->Create(&dib, 0, &frame, at, 9, nullptr, SPRITE_NO_KEY, 0), 1);
        CRect pos;
        s->GetSpritePos(pos);
        EXPECT_EQ(pos, CRect(1, 1, 1 + w.image, 1 + H));
        // The bitmap is local to this pass, so the sprite is taken off the list before the bitmap
        // goes out of scope. s must not be used after this.
        frame.m_SpriteList.DeleteNode(s);
    }
    // A refused Create keeps the first image: hovering still shows image 1 of the old strip.
    a = Make(CSpriteButton::CreateSpriteObject(), push, kAtA, 1);
    // Bitmap, position, id and image rectangle all differ from those of the first call, so a
    // refusal that had already stored some of them could show in the id or at the old place on the
    // screen.
    CRect otherImage(W, 0, 2 * W, H);
    CPoint elsewhere(30, 10);
    EXPECT_EQ(
        a->Create(&twoState, SPRITE_STYLE_VISIBLE, &frame, elsewhere, 5, &otherImage, SPRITE_NO_KEY, 0),
        0);
    EXPECT_EQ(a->GetID(), 1);
    MoveTo(frame, kOnA.x, kOnA.y);
    EXPECT_EQ(Shown(push, kAtA), 1);
}

} // namespace
} // namespace veneer::test
