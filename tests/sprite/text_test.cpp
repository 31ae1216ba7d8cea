// Text sprites: creation and fonts, the text on the screen against what the text layer draws,
// hit testing, moves that keep the layout, copies and destruction.
#include <algorithm>
#include <climits>
#include <cstring>

#include "sprite_fixtures.h"
#include "tests/support/bmpbuilder.h"
#include "veneer/platform/gdi/dc.h"
#include "veneer/platform/gdi/stockobj.h"
#include "veneer/sprite/spritetext.h"

namespace veneer::test {
namespace {

// A text sprite that counts its text passes and lets the tests read the layout rectangle. It can
// stand on the stack, or be made with Make and later be freed by SelfDestruct.
class Text : public CSpriteText {
public:
    Text() = default;
    static Text* Make() { return new Text; }
    int textPasses = 0;
    CRect TextRect() const { return m_rcText; }
    // Counts first and then draws as usual, so the pictures on the screen stay comparable with the
    // reference drawings.
    void PaintControlText(CDC& dc, CRect rect) override {
        ++textPasses;
        CSpriteText::PaintControlText(dc, rect);
    }
    // Valid only for sprites from Make. On a local object this would delete stack memory.
    void SelfDestruct() override { delete this; }
};

// Returns a zeroed description when the font is null. The failure is recorded and the caller's
// comparisons still run, without touching the null pointer.
LOGFONTA Described(const CFont* font) {
    LOGFONTA lf{};
    EXPECT_NE(font, nullptr);
    if (font) {
        EXPECT_EQ(font->GetLogFont(&lf), static_cast<int>(sizeof lf));
    }
    return lf;
}

TEST(MulDiv, RoundsHalvesAwayFromZeroAndFailsAsMinusOne) {
    struct Case {
        int number, numerator, denominator, result;
    };
    // 10 * 96 / 72 is 13.33 and gives 13, 11 * 96 / 72 is 14.67 and gives 15, and -2.5 becomes -3.
    // A zero denominator or a result that doesn't fit an int gives -1, which is also the proper
    // answer for -1 * 1 / 2, so -1 alone doesn't prove a failure. The last two cases overflow 32
    // bits halfway but have a result that fits, so the product must be held in a wider type.
    for (const Case& c :
         {Case{12, 96, 72, 16}, Case{10, 96, 72, 13}, Case{11, 96, 72, 15}, Case{1, 1, 2, 1},
          Case{-1, 1, 2, -1}, Case{5, -1, 2, -3}, Case{-5, 1, -2, 3}, Case{7, 0, 3, 0},
          Case{3, 1, 0, -1}, Case{INT_MAX, 2, 1, -1}, Case{INT_MIN, -1, 1, -1},
          Case{INT_MAX, INT_MAX, INT_MAX, INT_MAX}, Case{INT_MIN, INT_MIN, INT_MIN, INT_MIN}})
        EXPECT_EQ(MulDiv(c.number, c.numerator, c.denominator), c.result)
            << c.number << " * " << c.numerator << " / " << c.denominator;
}

TEST(SpriteText, MakesItsFontAtNinetySixPixelsPerInch) {
    struct Case {
        int points, weight, height;
    };
    // The height is points * 96 / 72, rounded and negated: 8 points are 10.67 pixels and become
    // -11. A negative lfHeight asks for the height of the characters and not of the line cell. The
    // weight passes through unchanged, even 0.
    for (const Case& c : {Case{12, FW_NORMAL, -16}, Case{9, FW_BOLD, -12}, Case{10, 0, -13},
                          Case{11, FW_LIGHT, -15}, Case{8, FW_NORMAL, -11}}) {
        Text t;
        CRect screen(0, 0, 50, 20);
        ASSERT_EQ(
            t.Create(0, nullptr, screen, 1, 0, "x", "DejaVu Serif", c.weight, c.points, nullptr),
            1);
        const LOGFONTA lf = Described(t.GetFont());
        EXPECT_EQ(lf.lfHeight, c.height) << c.points << " points";
        EXPECT_EQ(lf.lfWeight, c.weight);
        EXPECT_EQ(lf.lfWidth, 0);
        EXPECT_EQ(lf.lfItalic | lf.lfUnderline | lf.lfStrikeOut, 0);
        EXPECT_EQ(lf.lfCharSet, DEFAULT_CHARSET);
        EXPECT_STREQ(lf.lfFaceName, "DejaVu Serif");
    }
    Text plain;
    CRect screen(0, 0, 50, 20);
    // The missing face name alone decides this: weight and size are given, and still no font is
    // made.
    plain.Create(0, nullptr, screen, 1, 0, "x", nullptr, FW_BOLD, 12, nullptr);
    EXPECT_EQ(plain.GetFont(), nullptr);
}

TEST(SpriteText, CreateWithoutABitmapTakesTheRectangleWholeAndMayRepeat) {
    Text t;
    CRect screen(5, 6, 80, 30), inner(8, 9, 70, 28);
    EXPECT_EQ(
        t.Create(SPRITE_STYLE_VISIBLE, nullptr, screen, 4, 7, nullptr, nullptr, 0, 0, nullptr), 1);
    // A null text counts as empty text.
    EXPECT_EQ(t.IsEmpty(), 1);
    // With no text rectangle given, the layout uses the whole screen rectangle.
    EXPECT_EQ(t.TextRect(), screen);
    EXPECT_NE(t.IsVisible(), 0u);
    EXPECT_EQ(t.GetZOrder(), 7u);
    EXPECT_EQ(t.GetID(), 4);
    EXPECT_EQ(t.GetDrawFormat(), DT_WORDBREAK);
    EXPECT_EQ(t.GetTextColor(), SPRITE_TEXT_DEVICE_COLOR);
    CRect again(1, 2, 3, 4);
    // Unlike the form with a bitmap, this one accepts a second call and replaces everything,
    // including the visible style, which is now off.
    EXPECT_EQ(t.Create(0, nullptr, again, 5, 1, "abc", nullptr, 0, 0, &inner), 1);
    CRect pos;
    t.GetSpritePos(pos);
    EXPECT_EQ(pos, again);
    // The text rectangle is stored as given. It isn't cut to the screen rectangle, which is only 2
    // x 2 here.
    EXPECT_EQ(t.TextRect(), inner);
    EXPECT_EQ(t.IsVisible(), 0u);
    CString text;
    t.GetText(text);
    EXPECT_STREQ(text.GetString(), "abc");
}

TEST(SpriteText, CreateWithABitmapIsRefusedOnceCreated) {
    CDibEdit dib = Solid(16, 10, 0x808080);
    Text t;
    // The bitmap part is 10 x 8. The sprite takes just its top-left corner from screen and its
    // size from the part, while the text layout keeps the full rectangle.
    CRect screen(20, 30, 200, 300), part(2, 1, 12, 9);
    ASSERT_EQ(t.Create(&dib, 0, nullptr, screen, 1, &part, SPRITE_NO_KEY, 0, "one", "DejaVu Sans",
                       FW_NORMAL, 12, nullptr),
              1);
    CRect pos;
    t.GetSpritePos(pos);
    EXPECT_EQ(pos, CRect(20, 30, 30, 38)); // the bitmap rectangle's size
    EXPECT_EQ(t.TextRect(), screen);
    CFont* font = t.GetFont();
    // A refused call changes nothing: not the text, the font or the layout either.
    CRect other(0, 0, 5, 5);
    EXPECT_EQ(t.Create(&dib, 0, nullptr, other, 2, nullptr, SPRITE_NO_KEY, 0, "two", "DejaVu Serif",
                       FW_BOLD, 20, &other),
              0);
    CString text;
    t.GetText(text);
    EXPECT_STREQ(text.GetString(), "one");
    // The same font object is still in place, and the height of -16 belongs to the first call's 12
    // points. The refused 20 points would have given -27.
    EXPECT_EQ(t.GetFont(), font);
    EXPECT_EQ(Described(font).lfHeight, -16);
    EXPECT_EQ(t.TextRect(), screen);
    t.GetSpritePos(pos);
    EXPECT_EQ(pos, CRect(20, 30, 30, 38));
}

TEST(SpriteText, IsHitInsideUnlessKeyedOrHidden) {
    // 4 x 2 with a key-coloured pixel at (1, 0); the bitmap rectangle reaches past the bitmap.
    CDibEdit dib = DibFromRows(
        24, {{0x808080, 0xFF00FF, 0x808080, 0x808080}, {0x808080, 0x808080, 0x808080, 0x808080}});
    // Both rectangles are 6 x 2, so client x shows bitmap column x - 10, and columns 4 and 5 have
    // no pixel behind them.
    CRect screen(10, 10, 16, 12), wide(0, 0, 6, 2);
    Text bare, opaque, keyed;
    bare.Create(SPRITE_STYLE_VISIBLE, nullptr, screen, 1, 0, "a", nullptr, 0, 0, nullptr);
    opaque.Create(&dib, SPRITE_STYLE_VISIBLE, nullptr, screen, 2, &wide, SPRITE_NO_KEY, 0, "a",
                  nullptr, 0, 0, nullptr);
    keyed.Create(&dib, SPRITE_STYLE_VISIBLE, nullptr, screen, 3, &wide, kMagenta, 0, "a", nullptr,
                 0, 0, nullptr);
    struct Case {
        CPoint at;
        int bare, opaque, keyed;
    };
    // Without a key the rectangle alone decides, so the opaque sprite is hit at (15, 11) although
    // column 5 is past the bitmap. A plain CSprite misses in that place. With a key, both the
    // key-coloured pixel and the missing one are misses. The last two points lie on the exclusive
    // right and bottom edges.
    for (const Case& c : {Case{{10, 10}, 1, 1, 1}, Case{{11, 10}, 1, 1, 0},
                          Case{{15, 11}, 1, 1, 0}, // past the bitmap's edge
                          Case{{16, 11}, 0, 0, 0}, Case{{12, 12}, 0, 0, 0}}) {
        EXPECT_EQ(bare.IsHit(c.at), c.bare) << c.at.x << "," << c.at.y;
        EXPECT_EQ(opaque.IsHit(c.at), c.opaque) << c.at.x << "," << c.at.y;
        EXPECT_EQ(keyed.IsHit(c.at), c.keyed) << c.at.x << "," << c.at.y;
    }
    bare.ShowSprite(0);
    EXPECT_EQ(bare.IsHit(CPoint(10, 10)), 0);
}

// What the text layer draws by itself: `text` over a plain picture in `rect`, with `font`
// (null: the default GUI font) and `color`.
Rows Drawn(int w, int h, std::uint32_t under, const char* text, HFONT font, COLORREF color,
           CRect rect, UINT format) {
    Surface s(w, h, under);
    HDC dc = CreateSurfaceDC(&s, POINT{0, 0}, nullptr);
    HGDIOBJ old = SelectObject(dc, font ? font : GetStockObject(DEFAULT_GUI_FONT));
    // Leaves the background between the strokes alone, so every pixel that differs from `under` is
    // ink.
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, color);
    DrawTextA(dc, text, -1, &rect, format);
    // The font is taken out of the device context before the callers delete it, as a font must not
    // be deleted while it is selected.
    SelectObject(dc, old);
    DeleteDC(dc);
    Rows rows(h, std::vector<std::uint32_t>(w));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            rows[y][x] = s.At(x, y);
    return rows;
}

// The bounds of the pixels that differ from `under`, and how many there are.
std::pair<CRect, int> Ink(const Rows& rows, std::uint32_t under) {
    // Starts empty, and stays empty with a count of 0 when no pixel differs.
    CRect box;
    int count = 0;
    for (int y = 0; y < static_cast<int>(rows.size()); ++y)
        for (int x = 0; x < static_cast<int>(rows[y].size()); ++x)
            if (rows[y][x] != under) {
                const CRect px(x, y, x + 1, y + 1);
                // UnionRect ignores an empty rectangle, so the first ink pixel sets the box by
                // itself and the box isn't stretched from (0, 0).
                box.UnionRect(&box, &px);
                ++count;
            }
    return {box, count};
}

constexpr std::uint32_t kGround = 0x102040;
constexpr int kFrameW = 200, kFrameH = 70;

// A frame on a plain ground with one text sprite that is in the frame's list but not yet created,
// so each test chooses its own text, font and style. The usual check compares the whole window
// with Reference, which draws the same text without any sprite.
class TextOnScreen : public OwnSpritesTest {
protected:
    void SetUp() override {
        OwnSpritesTest::SetUp();
        OpenOn(kFrameW, kFrameH, kGround);
        sprite = Adopt(Text::Make());
    }
    // Draws at the size of the whole client area, so a comparison also catches ink outside the
    // text and leftovers from an earlier paint.
    Rows Reference(const char* text, HFONT font, COLORREF color, UINT format = DT_WORDBREAK) {
        return Drawn(kFrameW, kFrameH, kGround, text, font, color, textRect, format);
    }

    Text* sprite = nullptr;
    CRect screen{10, 8, 190, 62};
    // 104 x 46, set 6 and 4 pixels in from the corner of the screen rectangle. The offsets tell
    // the two rectangles apart: text laid out in the wrong one would land elsewhere.
    CRect textRect{16, 12, 120, 58};
};

TEST_F(TextOnScreen, DrawsInItsRectangleInItsColourAndFont) {
    const char* text = "Veneer draws words"; // breaks into lines in a 104-pixel rectangle
    ASSERT_EQ(sprite->Create(SPRITE_STYLE_VISIBLE, &frame, screen, 1, 1, text, "DejaVu Sans",
                             FW_BOLD, 14, &textRect),
              1);
    sprite->SetTextColor(RGB(255, 200, 0), 1);
    // 14 points are 14 * 96 / 72 = 18.67 pixels, hence the 19.
    HFONT same =
        CreateFontA(-19, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "DejaVu Sans");
    const Rows want = Reference(text, same, RGB(255, 200, 0));
    DeleteObject(same);
    const auto [box, count] = Ink(want, kGround);
    // Makes sure the reference holds real ink, since two blank pictures would compare equal.
    ASSERT_GT(count, 50);
    // The intersection equals the box only when the box lies wholly inside the text rectangle.
    EXPECT_EQ(box & textRect, box) << "ink outside the text rectangle";
    EXPECT_GT(box.Height(), 30) << "the words break into lines";
    EXPECT_TRUE(SameRows(Window(), want));
    // Another text, colour and format land at once, the same way.
    sprite->SetText("Right", 0);
    sprite->SetDrawFormat(DT_SINGLELINE | DT_RIGHT | DT_BOTTOM);
    // SetText was told not to repaint, so the repaint asked for here must bring the new text,
    // format and colour to the screen together.
    sprite->SetTextColor(RGB(0, 255, 128), 1);
    same = CreateFontA(-19, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "DejaVu Sans");
    const Rows right =
        Reference("Right", same, RGB(0, 255, 128), DT_SINGLELINE | DT_RIGHT | DT_BOTTOM);
    DeleteObject(same);
    EXPECT_EQ(Ink(right, kGround).first.right, textRect.right);
    EXPECT_TRUE(SameRows(Window(), right));
}

TEST_F(TextOnScreen, DrawsWithTheDefaultGuiFontOnceItsOwnIsFreed) {
    ASSERT_EQ(sprite->Create(SPRITE_STYLE_VISIBLE, &frame, screen, 1, 1, "Words", "DejaVu Serif",
                             FW_NORMAL, 20, &textRect),
              1);
    HFONT serif =
        CreateFontA(-27, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "DejaVu Serif");
    const Rows inSerif = Reference("Words", serif, 0);
    DeleteObject(serif);
    EXPECT_TRUE(SameRows(Window(), inSerif));
    sprite->Destroy(0);
    // Destroy also frees the sprite's font, so the next Create starts with none.
    EXPECT_EQ(sprite->GetFont(), nullptr);
    EXPECT_TRUE(SameRows(Window(), inSerif)) << "Destroy(0) repaints nothing";
    // Created again without a face: no font of its own.
    ASSERT_EQ(sprite->Create(SPRITE_STYLE_VISIBLE, &frame, screen, 1, 1, "Words", nullptr, 0, 0,
                             &textRect),
              1);
    sprite->SetTextColor(RGB(255, 255, 255), 1);
    const Rows want = Reference("Words", nullptr, RGB(255, 255, 255));
    EXPECT_GT(Ink(want, kGround).second, 20);
    // A match over the whole window also means that the old serif text has been painted over.
    EXPECT_TRUE(SameRows(Window(), want));
}

TEST_F(TextOnScreen, EmptyTextGetsNoTextPassAndNewTextShowsAtOnce) {
    ASSERT_EQ(
        sprite->Create(SPRITE_STYLE_VISIBLE, &frame, screen, 1, 1, "", nullptr, 0, 0, &textRect),
        1);
    // Forces a full paint of the frame, so a count of 0 means the text pass was skipped and not
    // that no paint took place.
    frame.Invalidate(FALSE);
    frame.UpdateWindow();
    EXPECT_EQ(sprite->textPasses, 0);
    sprite->SetText("abc", 1);
    EXPECT_EQ(sprite->textPasses, 1);
    // No colour has been set, so the text comes out in the device's own colour, which is black
    // here.
    EXPECT_TRUE(SameRows(Window(), Reference("abc", nullptr, 0)));
    // Without the repaint flag nothing happens until the next paint.
    sprite->SetText("xyz", 0);
    sprite->SetTextColor(RGB(200, 0, 0), 0);
    EXPECT_EQ(sprite->textPasses, 1);
    // The window still shows the old text, because both setters only stored their values.
    EXPECT_TRUE(SameRows(Window(), Reference("abc", nullptr, 0)));
}

TEST_F(TextOnScreen, PutsBackTheDevicesFontAndColour) {
    // Hidden and without a parent, so nothing paints by itself and the direct call below makes the
    // only drawing.
    ASSERT_EQ(
        sprite->Create(0, nullptr, screen, 1, 1, "abc", "DejaVu Sans", FW_NORMAL, 12, &textRect),
        1);
    sprite->SetTextColor(RGB(1, 2, 3), 0);
    Surface s(kFrameW, kFrameH, kGround);
    CDC dc;
    ASSERT_TRUE(dc.Attach(CreateSurfaceDC(&s, POINT{0, 0}, nullptr)));
    HFONT mine = CreateFontA(-30, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "DejaVu Serif");
    HGDIOBJ old = SelectObject(dc, mine);
    dc.SetTextColor(RGB(9, 9, 9));
    // The rectangle passed in is empty and the text still appears, so the layout comes from the
    // sprite's own text rectangle.
    sprite->PaintControlText(dc, CRect());
    EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), mine);
    EXPECT_EQ(dc.GetTextColor(), RGB(9, 9, 9));
    // A COLORREF holds red in its low byte, while the surface holds 0xRRGGBB. RGB(3, 2, 1) is
    // therefore the number 0x010203, which is how the surface stores the colour RGB(1, 2, 3).
    EXPECT_NE(std::count(s.pixels.begin(), s.pixels.end(), RGB(3, 2, 1)), 0)
        << "drawn in its own colour (0xRRGGBB here)";
    // The test's font has to leave the device context before it is deleted.
    SelectObject(dc, old);
    DeleteObject(mine);
}

// Moves keep the text rectangle's margins: 5, 2, -10, -5 from the screen rectangle's edges.
struct MoveCase {
    // Becomes the last part of the test's name, so it has to be unique and made of letters and
    // digits.
    const char* name;
    int x, y, cx, cy;
    DWORD flags;
    CRect screen, text;
};

// Adds the parameter to the fixture, so every MoveCase runs on a fresh desktop, frame and sprite.
class TextMoves : public TextOnScreen, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(TextMoves, KeepTheMargins) {
    const MoveCase& c = GetParam();
    CRect at(10, 10, 110, 50), inner(15, 12, 100, 45);
    ASSERT_EQ(sprite->Create(SPRITE_STYLE_VISIBLE, &frame, at, 1, 1, "ab", nullptr, 0, 0, &inner),
              1);
    sprite->SetSpritePosition(3, c.x, c.y, c.cx, c.cy, c.flags);
    CRect pos;
    sprite->GetSpritePos(pos);
    EXPECT_EQ(pos, c.screen);
    EXPECT_EQ(sprite->TextRect(), c.text);
    // The sprite starts with z-order 1 and each call passes 3, so only SWP_NOZORDER leaves the 1.
    EXPECT_EQ(sprite->GetZOrder(), (c.flags & SWP_NOZORDER) ? 1u : 3u);
    EXPECT_NE(sprite->IsVisible(), 0u);
}

// In SizeOnly the right edge is 40 + 50 = 90 and the bottom 30 + 20 = 50, while the left and top
// stay at 10. The text then ends at 90 - 10 = 80 and 50 - 5 = 45. ZeroSize leaves a text rectangle
// whose right edge, 5 - 10 = -5, lies left of its left edge: the margins are applied without
// straightening the result.
INSTANTIATE_TEST_SUITE_P(
    SpriteText, TextMoves,
    ::testing::Values(
        MoveCase{"Move", 30, 20, 9, 9, SWP_NOSIZE, {30, 20, 130, 60}, {35, 22, 120, 55}},
        // The size counts from x and y even when the place stays.
        MoveCase{"SizeOnly",
                 40,
                 30,
                 50,
                 20,
                 SWP_NOMOVE | SWP_NOZORDER,
                 {10, 10, 90, 50},
                 {15, 12, 80, 45}},
        MoveCase{"MoveAndSize", 0, 0, 40, 30, 0, {0, 0, 40, 30}, {5, 2, 30, 25}},
        // No natural size: zero is zero.
        MoveCase{"ZeroSize", 5, 5, 0, 0, SWP_NOZORDER, {5, 5, 5, 5}, {10, 7, -5, 0}},
        MoveCase{"NoRedrawIgnoresHiding",
                 10,
                 10,
                 0,
                 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOREDRAW | SWP_HIDEWINDOW,
                 {10, 10, 110, 50},
                 {15, 12, 100, 45}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(TextOnScreen, MovesRepaintWhatIsOrWasShown) {
    ASSERT_EQ(sprite->Create(SPRITE_STYLE_VISIBLE, &frame, screen, 1, 1, "Moving", nullptr, 0, 0,
                             &textRect),
              1);
    // Clears the counter first, so the result is the number of frame paints this one move caused.
    const auto place = [&](int x, int y, DWORD flags) {
        frame.paints = 0;
        sprite->SetSpritePosition(0, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | flags);
        return frame.paints;
    };
    // textRect sits 6, 4 inside the screen rectangle's corner.
    const auto at = [&](int x, int y) {
        return Drawn(kFrameW, kFrameH, kGround, "Moving", nullptr, 0,
                     CRect(x + 6, y + 4, x + 6 + textRect.Width(), y + 4 + textRect.Height()),
                     DT_WORDBREAK);
    };
    // One paint has to cover both the place left behind and the new one, since the whole window is
    // compared afterwards.
    EXPECT_EQ(place(20, 10, 0), 1);
    EXPECT_TRUE(SameRows(Window(), at(20, 10)));
    // Moved and hidden in the same call: the sprite was visible before, so its old place needs one
    // paint to show the bare background.
    EXPECT_EQ(place(25, 12, SWP_HIDEWINDOW), 1);
    EXPECT_TRUE(SameRows(Window(), Expected(background, {})));
    EXPECT_EQ(place(30, 14, 0), 0); // hidden before and after
    // Shown by the move: it appears at once.
    EXPECT_EQ(place(35, 16, SWP_SHOWWINDOW), 1);
    EXPECT_TRUE(SameRows(Window(), at(35, 16)));
}

TEST(SpriteText, ACopyHasAFontOfItsOwnAndNoPlaceInAList) {
    CRect screen(0, 0, 60, 20);
    Text* original = Text::Make();
    ASSERT_EQ(
        original->Create(0, nullptr, screen, 1, 2, "copied", "DejaVu Serif", FW_BOLD, 15, nullptr),
        1);
    original->SetTextColor(RGB(1, 2, 3), 0);
    original->SetDrawFormat(DT_CENTER);
    Text* neighbour = Text::Make();
    // Sets both links, so a copy that took them over would be noticed.
    original->SetAfterTextNode(neighbour);
    original->SetBeforeTextNode(neighbour);

    Text copy(*original);
    Text assigned;
    CRect elsewhere(5, 5, 9, 9);
    // Gives the target a text, font, colour and layout of its own, so the assignment has to
    // replace existing values and not merely fill in blanks.
    assigned.Create(0, nullptr, elsewhere, 9, 9, "old", "DejaVu Sans", FW_NORMAL, 8, nullptr);
    assigned.SetAfterTextNode(&copy);
    assigned = *original;
    EXPECT_EQ(assigned.GetAfterTextNode(), &copy) << "an assigned sprite keeps its own links";
    EXPECT_EQ(copy.GetAfterTextNode(), nullptr);
    EXPECT_EQ(copy.GetBeforeTextNode(), nullptr);

    // Taken before the original is freed, because its font goes with it.
    const LOGFONTA was = Described(original->GetFont());
    // Freeing the original leaves the copies' fonts alive (the sanitizer sees any double free).
    original->SelfDestruct();
    neighbour->SelfDestruct();
    for (Text* t : {&copy, &assigned}) {
        ASSERT_NE(t->GetFont(), nullptr);
        const LOGFONTA lf = Described(t->GetFont());
        EXPECT_EQ(lf.lfHeight, was.lfHeight);
        // 15 points are exactly 20 pixels.
        EXPECT_EQ(lf.lfHeight, -20);
        EXPECT_EQ(lf.lfWeight, FW_BOLD);
        EXPECT_STREQ(lf.lfFaceName, "DejaVu Serif");
        CString text;
        t->GetText(text);
        EXPECT_STREQ(text.GetString(), "copied");
        EXPECT_EQ(t->GetTextColor(), RGB(1, 2, 3));
        EXPECT_EQ(t->GetDrawFormat(), static_cast<DWORD>(DT_CENTER));
        EXPECT_EQ(t->TextRect(), screen);
    }
    // Two separate font objects: each sprite frees its own, so sharing one would free it twice.
    EXPECT_NE(copy.GetFont(), assigned.GetFont());
    // A sprite without a font copies as one without.
    Text bare;
    bare.Create(0, nullptr, screen, 1, 2, "x", nullptr, 0, 0, nullptr);
    // The target still has a font from the previous assignment, which must go and not survive
    // because the source has none.
    assigned = bare;
    EXPECT_EQ(assigned.GetFont(), nullptr);
}

} // namespace
} // namespace veneer::test
