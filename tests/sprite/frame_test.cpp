// The skinned frame on the headless desktop: composition against pictures worked out from the
// sources, the mouse routing table, the text pass, accelerators and creation.
#include <algorithm>

#include "sprite_fixtures.h"
#include "tests/support/bmpbuilder.h"
#include "veneer/platform/backend/internal/backend.h"

namespace veneer::test {
namespace {

// Opens a frame on the headless desktop, feeds it mouse, keyboard and paint work, and compares the
// screen and a shared log of sprite and frame calls with expected values. Pictures are built pixel
// by pixel and the expected composition is worked out from those sources, so it does not depend on
// the frame's own painting. Tests fill in the frame's background and layouts first and then call
// Open, which paints and may log calls, so a test clears the log before the steps it wants to
// judge alone. Mouse cases are rows of a table, each replayed on a fresh frame.
constexpr std::uint32_t M = 0xFF00FF; // the key colour as a pixel

// A 24-bit picture whose every pixel differs from its neighbours and from the sprites.
CDibEdit Gradient(int w, int h) {
    Rows rows(h, std::vector<std::uint32_t>(w));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            rows[y][x] = (0x20 + x * 3) << 16 | (0x30 + y * 5) << 8 | 0x40;
    // Red grows by 3 a column and green by 5 a row, so the sizes here stay inside a byte: at 60 x
    // 40 the last pixel has red 32 + 177 = 209 and green 48 + 195 = 243. A width above 75 or a
    // height above 42 would carry into the next channel. Blue stays 0x40, so no pixel can equal
    // the key colour.
    return DibFromRows(24, rows);
}

// A solid block of colour with a key-coloured hole at its centre column and row.
CDibEdit Holed(int w, int h, std::uint32_t color) {
    Rows rows(h, std::vector<std::uint32_t>(w, color));
    // For 20 x 16 the hole is column 10 and row 8, counted from the sprite's own corner; the click
    // test depends on that row.
    for (int y = 0; y < h; ++y)
        rows[y][w / 2] = M;
    for (int x = 0; x < w; ++x)
        rows[h / 2][x] = M;
    return DibFromRows(24, rows);
}

class FrameWith3 : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        background = Gradient(60, 40);
        a = Holed(20, 16, 0xC00000);
        b = Holed(20, 16, 0x00C000);
        c = Holed(20, 16, 0x0000C0);
        frame.background = &background;
        // b is above a, c above both; they overlap pairwise.
        frame.layouts = {{"A", &a, {5, 5}, kMagenta, 1},
                         {"C", &c, {25, 15}, kMagenta, 3},
                         {"B", &b, {15, 10}, kMagenta, 2}};
        Open(frame);
    }

    // The layouts and the frame hold pointers to these pictures, so they are declared before the
    // frame: members are destroyed in reverse order, and the frame goes first.
    CDibEdit background, a, b, c;
    TestFrame frame;
};

// The layouts list C before B although B has the lower z, so painting in list order would put B
// over C and fail here.
TEST_F(FrameWith3, ComposesEverySpriteOverTheBackgroundInZOrder) {
    EXPECT_TRUE(SameRows(ScreenArea(100, 50, 60, 40), Expected(background, frame.layouts)));
}

TEST_F(FrameWith3, RepaintsWhatMovedAndOnlyTheClipBox) {
    // Sprite 2 is C, the same one as layouts[1]; both have to be moved to the same place for the
    // comparison to hold.
    CSprite* cs = frame.FindSprite(2);
    ASSERT_NE(cs, nullptr);
    // A mark outside any later clip box stays in the working picture: only the clip box is
    // restored from the pristine background.
    CDibEdit* work = frame.GetBackGroundDib();
    CPoint origin(0, 0);
    CRect one(0, 0, 1, 1);
    CDibEdit dot = DibFromRows(24, {{0x123456}});
    ASSERT_EQ(work->CombineDib(dot, SPRITE_NO_KEY, &origin, &one, 0), DIBERR_NONE);

    auto* rec = static_cast<RecSprite*>(cs);
    // Drops what earlier paints recorded, so the loop below judges this move alone.
    rec->painted.clear();
    // The z of 0 is ignored because of SWP_NOZORDER. The screen is read straight afterwards
    // without a pump, so the move itself has to repaint.
    cs->SetSpritePosition(0, 38, 20, 0, 0, SWP_NOZORDER);
    frame.layouts[1].at = CPoint(38, 20);
    // Row 20 crosses both C's old place (rows 15 to 30) and its new one (from row 20), so it shows
    // the old pixels restored as well as the new ones drawn.
    EXPECT_EQ(ScreenArea(100, 50, 60, 40).at(20), Expected(background, frame.layouts).at(20));
    EXPECT_EQ(PixelAt(*work, 0, 0), 0x123456u);
    // Composed over the clip box only: the union of the old and the new place.
    for (const CRect& r : rec->painted) {
        // C is 20 wide and goes from x = 25 to x = 38, so the union runs from 25 to 38 + 20 = 58.
        EXPECT_GE(r.left, 25);
        EXPECT_LE(r.right, 58);
    }
    // After a full repaint everything matches the sources again.
    frame.Invalidate(FALSE);
    frame.UpdateWindow();
    EXPECT_TRUE(SameRows(ScreenArea(100, 50, 60, 40), Expected(background, frame.layouts)));
}

TEST_F(FrameWith3, ClicksGoToTheTopmostSpriteThatIsNotKeyedThere) {
    // (26, 16) lies in A, B and C: C is on top and opaque there.
    Press(frame, 26, 16);
    Release(frame, 26, 16);
    EXPECT_EQ(CallsOf("C"), (std::vector<std::string>{"Move 26,16", "LDown 26,16", "LUp 26,16"}));
    CallLog().clear();
    // (30, 23) is on C's key-coloured row: the press falls through to B, the sprite below.
    Press(frame, 30, 23);
    // In C's own coordinates the point is (30 - 25, 23 - 15) = (5, 8), on its key row 8. In B's it
    // is (15, 13), clear of column 10 and row 8. C was hovered until now, so it is told that the
    // cursor has left.
    EXPECT_EQ(CallsOf("C"), (std::vector<std::string>{"NotOver"}));
    EXPECT_EQ(CallsOf("B"), (std::vector<std::string>{"Move 30,23", "LDown 30,23"}));
    Release(frame, 30, 23);
}

// Each row: the moves and buttons a user makes, and every sprite call that must follow.
struct RouteCase {
    // Becomes the end of the test's name, so it must be unique in the table and hold only letters,
    // digits and underscores.
    const char* name;
    // A plain function pointer, so the lambdas cannot capture; they get the fixture and the frame
    // as arguments.
    void (*play)(FrameTest&, TestFrame&);
    std::vector<std::string> calls;
};

class Routing : public FrameTest, public ::testing::WithParamInterface<RouteCase> {};

// These shorthands expect parameters named tc and f in every lambda that uses them.
#define PRESS(x, y) tc.Press(f, x, y)
#define RELEASE(x, y) tc.Release(f, x, y)
#define MOVE(x, y) tc.MoveTo(f, x, y)

TEST_P(Routing, FollowsTheTable) {
    CDibEdit background = Gradient(60, 40);
    CDibEdit a = Solid(10, 10, 0xAA0000);
    CDibEdit b = Solid(10, 10, 0x00AA00);
    TestFrame frame;
    frame.background = &background;
    frame.layouts = {{"A", &a, {0, 0}, SPRITE_NO_KEY, 1}, {"B", &b, {30, 0}, SPRITE_NO_KEY, 2}};
    Open(frame);
    // Opening may log calls of its own. The whole log is compared below, so an extra call fails a
    // case just as a missing one does.
    CallLog().clear();
    GetParam().play(*this, frame);
    EXPECT_EQ(CallLog(), GetParam().calls);
}

INSTANTIATE_TEST_SUITE_P(
    Frame, Routing,
    ::testing::Values(RouteCase{"PressOnAReleaseOnB",
                                [](FrameTest& tc, TestFrame& f) {
                                    PRESS(2, 2);
                                    // The press gave A the capture, so this move goes to A though
                                    // the cursor is over B. At the release A hears first that it
                                    // was not over it, then B gets the button up.
                                    MOVE(32, 2);
                                    RELEASE(33, 3);
                                },
                                {"A:Move 2,2", "frame:LeftButtonDown A", "A:LDown 2,2",
                                 "A:Move 32,2", "A:Move 33,3", "A:UpNotMine 33,3", "B:LUp 33,3"}},
                      RouteCase{"ReleaseOutsideTheWindow",
                                [](FrameTest& tc, TestFrame& f) {
                                    PRESS(2, 2);
                                    // Screen coordinates: the window stands at (100, 50), so A
                                    // sees (10 - 100, 10 - 50) = (-90, -40). No sprite lies there
                                    // to receive an LUp.
                                    headless::MouseMove(10, 10);
                                    headless::MouseUp(VK_LBUTTON);
                                    headless::Pump();
                                    (void)tc;
                                },
                                {"A:Move 2,2", "frame:LeftButtonDown A", "A:LDown 2,2",
                                 "A:Move -90,-40", "A:UpNotMine -90,-40"}},
                      RouteCase{"CaptureLostToAnotherWindow",
                                [](FrameTest& tc, TestFrame& f) {
                                    PRESS(2, 2);
                                    HWND other = CreateWindowExA(0, CGMWFrame::kClassName, "other",
                                                                 WS_POPUP, 0, 0, 5, 5, nullptr,
                                                                 nullptr, nullptr, nullptr);
                                    // Taking the capture ends A's press, so the later release over
                                    // A must log nothing.
                                    SetCapture(other);
                                    headless::Pump();
                                    DestroyWindow(other);
                                    RELEASE(2, 2);
                                },
                                {"A:Move 2,2", "frame:LeftButtonDown A", "A:LDown 2,2",
                                 "A:CaptureChanged"}},
                      RouteCase{"MovesInsideTheHoveredSpriteReachItWithoutATooltip",
                                [](FrameTest& tc, TestFrame& f) {
                                    MOVE(2, 2);
                                    MOVE(3, 2);
                                    MOVE(4, 2);
                                },
                                {"A:Move 2,2", "A:Move 3,2", "A:Move 4,2"}},
                      RouteCase{"HoverFromAToBToTheBackground",
                                [](FrameTest& tc, TestFrame& f) {
                                    MOVE(2, 2);
                                    MOVE(32, 2);
                                    // (20, 20) is below A and left of B, so B is left with no
                                    // sprite entered after it.
                                    MOVE(20, 20);
                                },
                                {"A:Move 2,2", "A:NotOver", "B:Move 32,2", "B:NotOver"}},
                      RouteCase{"OutOfScopeDuringAPressChangesNothing",
                                [](FrameTest& tc, TestFrame& f) {
                                    PRESS(2, 2);
                                    // Ignored while the button is held; the same message after the
                                    // release does bring A's NotOver.
                                    f.SendMessage(WM_MOUSEOUTOFSCOPE, 0, 0);
                                    RELEASE(2, 2);
                                    f.SendMessage(WM_MOUSEOUTOFSCOPE, 0, 0);
                                },
                                {"A:Move 2,2", "frame:LeftButtonDown A", "A:LDown 2,2", "A:LUp 2,2",
                                 "A:NotOver"}},
                      RouteCase{"LeftButtonDownSayingNo",
                                [](FrameTest& tc, TestFrame& f) {
                                    // The frame is asked after the move but before the sprite gets
                                    // its LDown. A refusal means no LDown, no capture and no LUp
                                    // later.
                                    f.allowPress = 0;
                                    PRESS(2, 2);
                                    RELEASE(2, 2);
                                    EXPECT_EQ(GetCapture(), nullptr);
                                },
                                {"A:Move 2,2", "frame:LeftButtonDown A"}},
                      RouteCase{"BackgroundPressClearsTheActiveSprite",
                                [](FrameTest& tc, TestFrame& f) {
                                    PRESS(2, 2);
                                    RELEASE(2, 2);
                                    PRESS(20, 20);
                                    // Checked while the button is still down, so it is the press
                                    // that clears the active sprite, not the release.
                                    EXPECT_EQ(f.m_SpriteList.GetActiveSprite(), nullptr);
                                    EXPECT_EQ(GetCapture(), nullptr);
                                    RELEASE(20, 20);
                                },
                                {"A:Move 2,2", "frame:LeftButtonDown A", "A:LDown 2,2", "A:LUp 2,2",
                                 "A:NotOver", "frame:LeftButtonDown null"}},
                      RouteCase{"RightButtonsGoToTheSpriteUnderTheCursor",
                                [](FrameTest& tc, TestFrame& f) {
                                    MOVE(32, 2);
                                    // Right buttons go to the sprite without asking the frame
                                    // first, unlike the left one.
                                    headless::MouseDown(VK_RBUTTON);
                                    headless::MouseUp(VK_RBUTTON);
                                    headless::Pump();
                                    (void)tc;
                                },
                                {"B:Move 32,2", "B:RDown 32,2", "B:RUp 32,2"}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(FrameTest, TextSpritesGetOneTextPassPerPaint) {
    CDibEdit background = Gradient(40, 20);
    CDibEdit t = Solid(8, 5, 0x101010);
    TestFrame frame;
    frame.background = &background;
    frame.layouts = {{"T", &t, {4, 4}, SPRITE_NO_KEY, 1, true}};
    Open(frame);
    EXPECT_EQ(CallsOf("T"), (std::vector<std::string>{"Text 4,4,12,9"}));
    CallLog().clear();
    // The text pass gets the sprite's box cut to the clip box: (4,4)-(12,9) within (0,0)-(6,6)
    // leaves (4,4)-(6,6). The box further down starts at column 30, misses the sprite, and must
    // bring no text call.
    CRect part(0, 0, 6, 6);
    frame.InvalidateRect(&part, FALSE);
    frame.UpdateWindow();
    EXPECT_EQ(CallsOf("T"), (std::vector<std::string>{"Text 4,4,6,6"}));
    CallLog().clear();
    CRect away(30, 0, 40, 10);
    frame.InvalidateRect(&away, FALSE);
    frame.UpdateWindow();
    EXPECT_TRUE(CallsOf("T").empty());
}

TEST_F(FrameTest, AcceleratorsBecomeCommandsOnlyForKeyboardMessages) {
    const ACCEL keys[] = {{FVIRTKEY, 'P', 4001}};
    ASSERT_TRUE(AddAcceleratorTable(AfxGetResourceHandle(), 77, keys));
    CDibEdit background = Gradient(20, 20);
    TestFrame frame;
    frame.background = &background;
    frame.acceleratorID = 77;
    Open(frame);
    headless::KeyDown('P');
    headless::KeyUp('P');
    headless::Pump();
    // One entry for a key pressed and released: the key going up must not repeat the command.
    EXPECT_EQ(frame.commands, (std::vector<UINT>{4001}));
    // Window and 'P' match the accelerator case, so only the message number can make the frame
    // decline it.
    MSG notKey{frame.GetSafeHwnd(), 0x109, 'P', 0, 0, {}};
    EXPECT_FALSE(frame.PreTranslateMessage(&notKey));
}

TEST_F(FrameTest, CreationFailsWhenTheWindowCannotBeRegisteredForTracking) {
    // The fixture's application has to go first, so that the plain one is current when the frame
    // is created.
    app_.reset();
    CWinApp plain; // current, but it tracks no windows
    CDibEdit background = Gradient(20, 20);
    TestFrame frame;
    frame.background = &background;
    CRect rect(0, 0, 20, 20);
    EXPECT_FALSE(frame.Create("frame", WS_POPUP | WS_VISIBLE, rect, nullptr, 0));
    EXPECT_EQ(frame.GetSafeHwnd(), nullptr);
    // A null handle alone would not reveal a window that was made and then left behind; the
    // desktop's own list does.
    EXPECT_TRUE(veneer::backend::TopLevelWindows().empty());
}

} // namespace
} // namespace veneer::test
