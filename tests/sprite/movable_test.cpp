// Movable sprites dragged with the mouse through the headless desktop.
#include "sprite_fixtures.h"
#include "tests/support/bmpbuilder.h"
#include "veneer/sprite/spritemovable.h"

namespace veneer::test {
namespace {

// Records how it is moved, then moves as a movable sprite does.
class RecMovable : public CSpriteMovable {
public:
    static RecMovable* Make() { return new RecMovable; }
    std::vector<std::string> moves;
    void SetSpritePosition(DWORD z, int x, int y, int cx, int cy, DWORD flags) override {
        moves.push_back(std::to_string(z) + " " + std::to_string(x) + "," + std::to_string(y) +
                        " " + std::to_string(cx) + "x" + std::to_string(cy) + " " +
                        std::to_string(flags));
        CSpriteMovable::SetSpritePosition(z, x, y, cx, cy, flags);
    }
    void SelfDestruct() override { delete this; }
};

class MovableTest : public OwnSpritesTest {
protected:
    void SetUp() override {
        OwnSpritesTest::SetUp();
        OpenOn(160, 100, 0x336699);
        picture = Solid(12, 8, 0xC04000);
        sprite = Adopt(RecMovable::Make());
        CPoint at(10, 10);
        ASSERT_EQ(sprite->Create(&picture, SPRITE_STYLE_VISIBLE, &frame, at, 3, nullptr,
                                 SPRITE_NO_KEY, 1),
                  1);
    }
    CRect Place() const {
        CRect r;
        sprite->GetSpritePos(r);
        return r;
    }
    Rows At(int x, int y) {
        return Expected(background, {{"", &picture, {x, y}, SPRITE_NO_KEY, 0}});
    }

    CDibEdit picture;
    RecMovable* sprite = nullptr;
};

TEST_F(MovableTest, KeepsTheGrabbedPointUnderTheCursor) {
    Press(frame, 15, 12); // 5 from the left, 2 from the top
    MoveTo(frame, 100, 40);
    EXPECT_EQ(Place(), CRect(95, 38, 107, 46));
    EXPECT_EQ(sprite->moves, std::vector<std::string>{"0 95,38 0x0 5"});
    // Both the old and the new place are repainted.
    EXPECT_TRUE(SameRows(Window(), At(95, 38)));
    Release(frame, 100, 40);
    EXPECT_TRUE(SameRows(Window(), At(95, 38)));
}

TEST_F(MovableTest, FollowsOutsideTheWindowUnderCapture) {
    // Disabled sprites move too: nothing consults the enabled bit.
    sprite->EnableSprite(0, 0);
    Press(frame, 15, 12);
    headless::MouseMove(30, 20); // the window stands at (100, 50)
    headless::Pump();
    EXPECT_EQ(Place(), CRect(-75, -32, -63, -24));
    EXPECT_TRUE(SameRows(Window(), At(-75, -32)));
    headless::MouseMove(140, 80);
    headless::Pump();
    EXPECT_EQ(Place(), CRect(35, 28, 47, 36));
    EXPECT_TRUE(SameRows(Window(), At(35, 28)));
    headless::MouseUp(VK_LBUTTON);
    headless::Pump();
}

// Each way a drag ends: the sprite then stays put under a hovering cursor.
struct EndCase {
    const char* name;
    void (*end)(MovableTest&, TestFrame&);
};

class DragEnd : public MovableTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(DragEnd, StopsTheSprite) {
    // A sprite above the drag's path, to release over; columns 60 and 61 stay uncovered.
    CDibEdit cover = Solid(20, 20, 0x00FF00);
    CSprite* over = Adopt(CSprite::CreateSpriteObject());
    CPoint coverAt(62, 10);
    ASSERT_EQ(
        over->Create(&cover, SPRITE_STYLE_VISIBLE, &frame, coverAt, 4, nullptr, SPRITE_NO_KEY, 9),
        1);
    Press(frame, 15, 12);
    MoveTo(frame, 40, 30);
    ASSERT_EQ(Place(), CRect(35, 28, 47, 36));
    GetParam().end(*this, frame);
    const CRect rest = Place();
    sprite->moves.clear();
    // Over the sprite, away from the grabbed point, with the button up.
    MoveTo(frame, rest.left, rest.top + 1);
    MoveTo(frame, rest.left + 1, rest.top + 6);
    EXPECT_EQ(Place(), rest);
    EXPECT_TRUE(sprite->moves.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Movable, DragEnd,
    ::testing::Values(EndCase{"ReleasedOverIt",
                              [](MovableTest& tc, TestFrame& f) { tc.Release(f, 40, 30); }},
                      EndCase{"ReleasedOverAnother",
                              [](MovableTest& tc, TestFrame& f) {
                                  // The sprite follows under the cover's edge; the cover, on
                                  // top there, gets the release.
                                  tc.Release(f, 65, 15);
                              }},
                      EndCase{"CaptureLost",
                              [](MovableTest&, TestFrame&) {
                                  HWND other = CreateWindowExA(0, CGMWFrame::kClassName, "other",
                                                               WS_POPUP, 0, 0, 5, 5, nullptr,
                                                               nullptr, nullptr, nullptr);
                                  SetCapture(other);
                                  headless::Pump();
                                  ReleaseCapture();
                                  DestroyWindow(other);
                                  headless::MouseUp(VK_LBUTTON);
                                  headless::Pump();
                              }}),
    [](const auto& test) { return std::string(test.param.name); });

} // namespace
} // namespace veneer::test
