// The sprite base on its own: creation, placement flags, hit testing, repainting, tooltips
// and copies; and the type code of every sprite kind.
#include "sprite_fixtures.h"
#include "tests/support/bmpbuilder.h"
#include "veneer/sprite/spriteanimation.h"
#include "veneer/sprite/spritebutton.h"
#include "veneer/sprite/spritemovable.h"
#include "veneer/sprite/spriteslider.h"
#include "veneer/sprite/spritetext.h"

namespace veneer::test {
namespace {

// Fixture with one open frame on a plain grey 40 x 30 background and a small picture for the
// sprites. The frame opens with no layouts, so it starts without sprites and each test adds its
// own through Make. Frame coordinates turn into screen coordinates by adding (100, 50), the place
// where Open puts the frame.
class SpriteTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        // The background has to be filled and handed over before Open, because Open creates the
        // frame and paints it. The picture can wait, as no sprite uses it yet.
        background = Solid(40, 30, 0x404040);
        frame.background = &background;
        Open(frame);
        // 4 x 3, key colour in the top-left pixel.
        picture = DibFromRows(24, {{0xFF00FF, 0x010203, 0x040506, 0x070809},
                                   {0x111111, 0x222222, 0x333333, 0x444444},
                                   {0x555555, 0x666666, 0x777777, 0x888888}});
    }
    // Appends the sprite before creating it, because a visible one paints inside Create and the
    // frame has to know it by then. With the defaults it covers x 10 to 13 and y 10 to 12, with ID
    // 7 and z-order 5, the numbers the tests below compare against.
    RecSprite* Make(DWORD style = SPRITE_STYLE_VISIBLE, DWORD key = kMagenta,
                    CRect* bitmapRect = nullptr, CPoint at = {10, 10}) {
        RecSprite* s = RecSprite::Make("S");
        frame.m_SpriteList.AppendNode(s);
        s->Create(&picture, style, &frame, at, 7, bitmapRect, key, 5);
        return s;
    }

    // Members are destroyed in reverse order, so the frame goes first, while the bitmaps that it
    // and its sprites point to still exist. Keep the frame declared last.
    CDibEdit background, picture;
    TestFrame frame;
};

TEST_F(SpriteTest, CreateTakesTheWholeBitmapAndRefusesASecondTime) {
    RecSprite* s = Make();
    CRect pos;
    s->GetSpritePos(pos);
    // The 4 x 3 picture at (10, 10) gives right = 14 and bottom = 13, both just outside the
    // sprite.
    EXPECT_EQ(pos, CRect(10, 10, 14, 13));
    EXPECT_TRUE(s->IsVisible());
    EXPECT_EQ(s->GetZOrder(), 5u);
    CPoint elsewhere(0, 0);
    // Every argument that could overwrite something differs from the first call, so the unchanged
    // rectangle and ID below show that a refused Create leaves them alone.
    EXPECT_EQ(s->Create(&background, 0, &frame, elsewhere, 9, nullptr, SPRITE_NO_KEY, 1), 0);
    s->GetSpritePos(pos);
    EXPECT_EQ(pos, CRect(10, 10, 14, 13));
    EXPECT_EQ(s->GetID(), 7);
    EXPECT_EQ(s->GetOffsetPoint(CPoint(10, 10)), CPoint(0, 0));
}

TEST_F(SpriteTest, ShowingAndHidingRepaintAtOnceAndOnlyOnAChange) {
    RecSprite* s = Make(0);
    EXPECT_TRUE(s->painted.empty());
    s->ShowSprite(1);
    // Painted inside the call: invalidated, then painted at once.
    EXPECT_EQ(s->painted.size(), 1u);
    // The sprite is already visible, so the count of paints must stay at 1.
    s->ShowSprite(1);
    EXPECT_EQ(s->painted.size(), 1u);
    EXPECT_EQ(s->UpdateSprite(0), 1);
    EXPECT_EQ(s->painted.size(), 2u);
    s->ShowSprite(0);
    // With 0 a hidden sprite is not updated and the call returns 0. With 1 the call reports 1 even
    // though the sprite is hidden.
    EXPECT_EQ(s->UpdateSprite(0), 0);
    EXPECT_EQ(s->UpdateSprite(1), 1);
    // Destroy(0) on a visible sprite repaints nothing; the sprite can be created again.
    s->ShowSprite(1);
    const size_t before = s->painted.size();
    s->Destroy(0);
    EXPECT_EQ(s->GetDibEditPtr(), nullptr);
    CRect pos;
    s->GetSpritePos(pos);
    EXPECT_TRUE(pos.IsRectEmpty());
    // Gives a repaint that was only queued the chance to arrive, so the unchanged count covers
    // late paints as well as immediate ones.
    headless::Pump();
    EXPECT_EQ(s->painted.size(), before);
    CPoint at(1, 1);
    // Without the Destroy above this second Create would return 0, as the first test shows.
    EXPECT_EQ(s->Create(&picture, 0, &frame, at, 7, nullptr, kMagenta, 0), 1);
}

// One call of SetSpritePosition and the state it must leave. Each case starts from a visible
// sprite at (10, 10, 14, 13) with z-order 5 and asks for z-order 9, so only SWP_NOZORDER keeps the
// 5.
struct PositionCase {
    DWORD flags;
    int x, y, cx, cy;
    CRect rect;
    bool visible;
    DWORD z;
};

TEST_F(SpriteTest, SetSpritePositionHonoursEachFlag) {
    // In the second row x and y are ignored and 6 x 2 counts from the old corner: 10 + 6 = 16 and
    // 10 + 2 = 12. In the third the natural 4 x 3 is placed at (3, 4), giving (3, 4, 7, 7). When
    // hide and show are both set, hiding wins.
    const PositionCase cases[] = {
        {0, 3, 4, 0, 0, CRect(3, 4, 7, 7), true, 9},              // zero size: natural size
        {SWP_NOMOVE, 3, 4, 6, 2, CRect(10, 10, 16, 12), true, 9}, // resized in place
        {SWP_NOSIZE, 3, 4, 6, 2, CRect(3, 4, 7, 7), true, 9},
        {SWP_NOZORDER | SWP_NOSIZE | SWP_NOMOVE, 0, 0, 0, 0, CRect(10, 10, 14, 13), true, 5},
        {SWP_NOSIZE | SWP_NOMOVE | SWP_HIDEWINDOW, 0, 0, 0, 0, CRect(10, 10, 14, 13), false, 9},
        {SWP_NOSIZE | SWP_NOMOVE | SWP_HIDEWINDOW | SWP_SHOWWINDOW, 0, 0, 0, 0,
         CRect(10, 10, 14, 13), false, 9},
        // No redraw: the show and hide bits are ignored too.
        {SWP_NOSIZE | SWP_NOMOVE | SWP_NOREDRAW | SWP_HIDEWINDOW, 0, 0, 0, 0, CRect(10, 10, 14, 13),
         true, 9},
    };
    for (const PositionCase& c : cases) {
        SCOPED_TRACE(c.flags);
        // Drops the sprite of the previous case, so no position, visibility or z-order carries
        // over.
        frame.m_SpriteList.DeleteAllNode(0);
        RecSprite* s = Make();
        s->SetSpritePosition(9, c.x, c.y, c.cx, c.cy, c.flags);
        CRect pos;
        s->GetSpritePos(pos);
        EXPECT_EQ(pos, c.rect);
        EXPECT_EQ(s->IsVisible() != 0, c.visible);
        EXPECT_EQ(s->GetZOrder(), c.z);
    }
}

TEST_F(SpriteTest, HitTestingUsesTheRectangleAndTheKeyColour) {
    RecSprite* keyed = Make();
    EXPECT_EQ(keyed->IsHit(CPoint(10, 10)), 0); // key-coloured pixel
    EXPECT_EQ(keyed->IsHit(CPoint(11, 10)), 1);
    EXPECT_EQ(keyed->IsHit(CPoint(13, 12)), 1);
    EXPECT_EQ(keyed->IsHit(CPoint(14, 12)), 0); // right edge is outside
    EXPECT_EQ(keyed->IsHit(CPoint(13, 13)), 0); // so is the bottom
    keyed->ShowSprite(0);
    EXPECT_EQ(keyed->IsHit(CPoint(11, 10)), 0);
    // Lies exactly over the first sprite. IsHit asks one sprite about itself, so the overlap
    // doesn't matter, and without a key the same magenta pixel now counts as a hit.
    RecSprite* opaque = Make(SPRITE_STYLE_VISIBLE, SPRITE_NO_KEY);
    EXPECT_EQ(opaque->IsHit(CPoint(10, 10)), 1);
    // Disabled sprites are still hit.
    opaque->EnableSprite(0, 0);
    EXPECT_EQ(opaque->IsHit(CPoint(10, 10)), 1);
}

TEST_F(SpriteTest, ABitmapRectanglePastTheBitmapDrawsAndIsHitOnlyInside) {
    // Starts one pixel left of the bitmap and ends two past its right edge.
    CRect wide(-1, 0, 6, 3);
    // Source column -1 lands on client x 20, so client x shows bitmap column x - 21. The sprite is
    // 7 wide, but only x 21 to 24 have a bitmap pixel behind them.
    RecSprite* s = Make(SPRITE_STYLE_VISIBLE, SPRITE_NO_KEY, &wide, CPoint(20, 5));
    EXPECT_EQ(s->IsHit(CPoint(20, 5)), 0); // column -1 of the bitmap
    EXPECT_EQ(s->IsHit(CPoint(21, 5)), 1);
    EXPECT_EQ(s->IsHit(CPoint(25, 5)), 0); // column 4, past the bitmap
    // Each bitmap pixel lands where its column says: column 0 at x = 21.
    const Rows shown = ScreenArea(100 + 20, 50 + 5, 7, 1);
    // shown[0][i] is bitmap column i - 1, so indexes 0 and 5 fall outside the bitmap and show the
    // background. Index 1 shows magenta because this sprite has no key colour.
    EXPECT_EQ(shown[0][0], 0x404040u);
    EXPECT_EQ(shown[0][1], 0xFF00FFu);
    EXPECT_EQ(shown[0][2], 0x010203u);
    EXPECT_EQ(shown[0][4], 0x070809u);
    EXPECT_EQ(shown[0][5], 0x404040u);
}

TEST_F(SpriteTest, TooltipTextComesFromResourcesOrTheCaller) {
    ASSERT_TRUE(AddStringResource(AfxGetResourceHandle(), 2001, "Play"));
    RecSprite* s = Make();
    s->SetToolTipID(2001);
    frame.CreateToolTip(0);
    ASSERT_NE(frame.GetToolTip(), nullptr);
    s->OnMouseMove(CPoint(11, 10), frame.GetToolTip());
    // Goes a little past the show delay, so the tip must be up by the time it is checked.
    headless::Advance(CRToolTip::kDefaultShowDelay + 10);
    EXPECT_TRUE(::IsWindowVisible(frame.GetToolTip()->GetSafeHwnd()));
    char text[16] = {};
    ::GetWindowTextA(frame.GetToolTip()->GetSafeHwnd(), text, sizeof text);
    EXPECT_STREQ(text, "Play");
    // Time isn't advanced after this call, so the tip has to vanish within it.
    s->OnMouseNotOver(frame.GetToolTip());
    EXPECT_FALSE(::IsWindowVisible(frame.GetToolTip()->GetSafeHwnd()));
    // An empty text shows nothing.
    s->SetToolTipID(0);
    s->OnMouseMove(CPoint(11, 10), frame.GetToolTip());
    headless::Advance(CRToolTip::kDefaultShowDelay + 10);
    EXPECT_FALSE(::IsWindowVisible(frame.GetToolTip()->GetSafeHwnd()));
}

TEST_F(SpriteTest, ACopyHasNoPlaceInAnyList) {
    RecSprite* s = Make();
    RecSprite* t = Make();
    ASSERT_EQ(s->GetAfterNode(), t);
    // Copies only the CSprite part of the recording sprite. The bitmap pointer is shared with the
    // original, while the list links start out null.
    CSprite copy(*s);
    EXPECT_EQ(copy.GetAfterNode(), nullptr);
    EXPECT_EQ(copy.GetBeforeNode(), nullptr);
    EXPECT_EQ(copy.GetDibEditPtr(), &picture);
    *t = *s; // t keeps its place
    EXPECT_EQ(t->GetBeforeNode(), s);
    // The count still matches the links, so the assignment has not cut or redirected the chain
    // that t stands in.
    EXPECT_EQ(frame.m_SpriteList.VerifySpriteCount(), 1);
    copy.Destroy(0);
}

// The codes are fixed numbers: design records name their control kinds by them.
TEST(SpriteKinds, EachKindReportsItsOwnTypeCode) {
    // Holds the constant and the literal code side by side, so that renumbering a constant fails
    // the test even if the class and the constant still agree with each other.
    struct Kind {
        const char* name;
        CSprite* (*make)();
        DWORD constant;
        DWORD code;
    };
    // The lambdas spell out CSprite* as their return type because each factory returns its own
    // class, and a table of plain function pointers needs one common signature.
    const Kind kinds[] = {
        {"CSprite", [] { return CSprite::CreateSpriteObject(); }, SPRITE_TYPE_SPRITE, 0x1000},
        {"CSpriteMovable", []() -> CSprite* { return CSpriteMovable::CreateSpriteObject(); },
         SPRITE_TYPE_MOVABLE, 0x2000},
        {"CSpriteButton", []() -> CSprite* { return CSpriteButton::CreateSpriteObject(); },
         SPRITE_TYPE_BUTTON, 0x3000},
        {"CSpriteCheckButton",
         []() -> CSprite* { return CSpriteCheckButton::CreateSpriteObject(); },
         SPRITE_TYPE_CHECKBUTTON, 0x3001},
        {"CSpriteAnimation", []() -> CSprite* { return CSpriteAnimation::CreateSpriteObject(); },
         SPRITE_TYPE_ANIMATION, 0x4000},
        {"CSpriteText", []() -> CSprite* { return CSpriteText::CreateSpriteObject(); },
         SPRITE_TYPE_TEXT, 0x5000},
        {"CSpriteSliderH", []() -> CSprite* { return CSpriteSliderH::CreateSpriteObject(); },
         SPRITE_TYPE_SLIDERH, 0x6000},
        {"CSpriteSliderV", []() -> CSprite* { return CSpriteSliderV::CreateSpriteObject(); },
         SPRITE_TYPE_SLIDERV, 0x7000},
    };
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.name);
        CSprite* sprite = k.make();
        EXPECT_EQ(sprite->GetSpriteType(), k.code); // through the base, as lists ask
        EXPECT_EQ(k.constant, k.code);
        // These sprites are in no list, so the test has to free each one itself.
        sprite->SelfDestruct();
    }
}

} // namespace
} // namespace veneer::test
