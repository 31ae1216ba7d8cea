/*
 * Measures and draws text on a white 300 by 120 surface and checks the rectangles and ink that
 * result. The fixture keeps the surface, a DC over it and a selected font; Calc measures without
 * drawing, while Draw whitens the surface, draws and returns the box of changed pixels. SetUp
 * selects the font before reading the metrics, because they describe whatever font the DC holds.
 * Expectations are built mostly from those metrics and from Extent, so they do not hang on exact
 * glyph widths.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "veneer/platform/platform.h"

namespace {

constexpr std::uint32_t kWhite = 0xFFFFFF;

struct Box {
    CRect rect{0, 0, 0, 0};
    int count = 0;
};

// Where the surface differs from white.
Box Changed(const veneer::Surface& s) {
    Box b;
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x)
            if (s.At(x, y) != kWhite) {
                const RECT px{x, y, x + 1, y + 1};
                // UnionRect ignores an empty rectangle, so the first pixel becomes the box instead
                // of stretching it from (0, 0).
                UnionRect(&b.rect, &b.rect, &px);
                ++b.count;
            }
    return b;
}

class TextTest : public ::testing::Test {
protected:
    void SetUp() override {
        surface_.Resize(300, 120, kWhite);
        dc_ = veneer::CreateSurfaceDC(&surface_, POINT{0, 0}, nullptr);
        font_ =
            CreateFontA(-16, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "DejaVu Sans");
        old_ = SelectObject(dc_, font_);
        SetBkMode(dc_, TRANSPARENT);
        GetTextMetricsA(dc_, &tm_);
    }
    void TearDown() override {
        // The font has to leave the DC before it is deleted.
        SelectObject(dc_, old_);
        DeleteObject(font_);
        DeleteDC(dc_);
    }
    int Extent(const char* s) {
        SIZE size{};
        GetTextExtentPoint32A(dc_, s, -1, &size);
        return size.cx;
    }
    RECT Calc(const char* s, RECT r, UINT format) {
        DrawTextA(dc_, s, -1, &r, format | DT_CALCRECT);
        return r;
    }
    Box Draw(const char* s, RECT r, UINT format) {
        // Resizing to the same size refills the surface with white, so the box returned covers
        // this call's ink and not earlier drawing. The DC stays attached to the surface
        // throughout.
        surface_.Resize(surface_.width, surface_.height, kWhite);
        DrawTextA(dc_, s, -1, &r, format);
        return Changed(surface_);
    }

    veneer::Surface surface_;
    HDC dc_ = nullptr;
    HFONT font_ = nullptr;
    HGDIOBJ old_ = nullptr;
    TEXTMETRICA tm_{};
};

TEST_F(TextTest, FontHeightsFollowTheSignConvention) {
    // -16: a 16-pixel character, so the cell (ascent + descent) is taller.
    EXPECT_GT(tm_.tmHeight, 16);
    EXPECT_LT(tm_.tmHeight, 24);
    EXPECT_EQ(tm_.tmHeight, tm_.tmAscent + tm_.tmDescent);
    HFONT cell = CreateFontA(20, 0, 0, 0, FW_BOLD, 0, 0, 0, HANGEUL_CHARSET, 0, 0, 0, 0,
                             "No Such Face At All");
    ASSERT_NE(cell, nullptr);
    SelectObject(dc_, cell);
    TEXTMETRICA tm{};
    GetTextMetricsA(dc_, &tm);
    EXPECT_EQ(tm.tmHeight, 20); // the cell asked for, whichever face the fallback finds
    EXPECT_EQ(tm.tmWeight, FW_BOLD);
    EXPECT_GT(Draw("Fallback", RECT{0, 0, 300, 40}, 0).count, 0);
    // GetObjectA reports the font as requested, so the name stays the missing one although a
    // fallback face is drawn.
    LOGFONTA lf{};
    GetObjectA(cell, sizeof lf, &lf);
    EXPECT_STREQ(lf.lfFaceName, "No Such Face At All");
    EXPECT_EQ(lf.lfCharSet, HANGEUL_CHARSET);
    SelectObject(dc_, font_);
    DeleteObject(cell);
}

TEST_F(TextTest, CalcRectMeasuresLinesAndWords) {
    const int h = tm_.tmHeight;
    // Here right is the expected width and lines the expected height in text lines. In the first
    // word-break case the limit is two pixels more than "one two" needs, so "three" moves to a
    // second line and the space at the break is not counted. An expanded tab reaches 8 average
    // character widths, where "b" begins.
    struct Case {
        const char* text;
        LONG width;
        UINT format;
        int right, lines;
    } cases[] = {
        {"Hello", 300, DT_SINGLELINE, Extent("Hello"), 1},
        {"a\nbb\r\nccc", 300, 0, Extent("ccc"), 3},
        {"a\nbb\r\nccc", 300, DT_SINGLELINE, Extent("abbccc"), 1},
        {"one two three", Extent("one two") + 2, DT_WORDBREAK, Extent("one two"), 2},
        {"one two three", Extent("one") + 1, DT_WORDBREAK, Extent("three"), 3},
        // A word wider than the rectangle widens it instead of being broken.
        {"tiny enormousword", 10, DT_WORDBREAK, Extent("enormousword"), 2},
        {"&File", 300, 0, Extent("File"), 1},
        {"&File", 300, DT_NOPREFIX, Extent("&File"), 1},
        {"a&&b", 300, 0, Extent("a&b"), 1},
        {"a\tb", 300, DT_EXPANDTABS, 8 * tm_.tmAveCharWidth + Extent("b"), 1},
        {"a\tb", 300, 0, Extent("ab"), 1},
        {"", 300, 0, 0, 1}, // one empty line
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const RECT r = Calc(c.text, RECT{5, 7, 5 + c.width, 100}, c.format);
        EXPECT_EQ(r.left, 5);
        EXPECT_EQ(r.top, 7);
        EXPECT_EQ(r.right - r.left, c.right);
        EXPECT_EQ(r.bottom - r.top, c.lines * h);
    }
    EXPECT_EQ(Changed(surface_).count, 0); // measuring draws nothing
    // The alphabet does not fit in 60 pixels. The result must fit and still be wider than the
    // dots, so some letters are kept.
    const int ellipsized =
        Calc("abcdefghijklmnopqrstuvwxyz", RECT{0, 0, 60, 40}, DT_SINGLELINE | DT_END_ELLIPSIS)
            .right;
    EXPECT_LE(ellipsized, 60);
    EXPECT_GT(ellipsized, Extent("..."));
}

TEST_F(TextTest, AlignmentPlacesTheInk) {
    const RECT r{20, 10, 280, 110};
    const Box left = Draw("Mid", r, DT_SINGLELINE | DT_LEFT | DT_TOP);
    const Box center = Draw("Mid", r, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    const Box right = Draw("Mid", r, DT_SINGLELINE | DT_RIGHT | DT_BOTTOM);
    ASSERT_GT(left.count, 0);
    EXPECT_EQ(left.count, center.count); // the same glyphs, moved
    EXPECT_NEAR(left.rect.left, 20, 2);
    EXPECT_GE(left.rect.top, 10);
    EXPECT_LT(left.rect.bottom, 10 + tm_.tmHeight + 1);
    EXPECT_NEAR(right.rect.right, 280, 2);
    EXPECT_LE(right.rect.bottom, 110);
    // "Mid" has no descender, so its ink ends about tmDescent above the rectangle's bottom.
    EXPECT_GT(right.rect.bottom, 110 - tm_.tmDescent - 2);
    EXPECT_NEAR((center.rect.left + center.rect.right) / 2, 150, 2);
    // The cell is centred, not the ink, which is why the tolerance grows with the font height.
    EXPECT_NEAR((center.rect.top + center.rect.bottom) / 2, 60, tm_.tmHeight / 3);
    // The return value is the offset of the text's bottom from the top with VCENTER/BOTTOM.
    RECT rr = r;
    // The rectangle is 100 high, so bottom-aligned text ends at 100 whatever its own height.
    EXPECT_EQ(DrawTextA(dc_, "Mid", -1, &rr, DT_SINGLELINE | DT_BOTTOM), 100);
    rr = r;
    EXPECT_EQ(DrawTextA(dc_, "a\nb", -1, &rr, 0), 2 * tm_.tmHeight);
}

TEST_F(TextTest, WordBreakStacksLinesInsideTheRectangle) {
    const LONG width = Extent("alpha beta") + 4;
    const Box wrapped = Draw("alpha beta gam del", RECT{0, 0, width, 120}, DT_WORDBREAK);
    EXPECT_LE(wrapped.rect.right, width);
    EXPECT_GT(wrapped.rect.bottom, tm_.tmHeight); // at least a second line
    EXPECT_LE(wrapped.rect.bottom, 2 * tm_.tmHeight + 1);
    const Box centred =
        Draw("alpha beta gam del", RECT{0, 0, width, 120}, DT_WORDBREAK | DT_CENTER);
    // Centring may move lines but not change where they break, so the number of inked pixels is
    // the same.
    EXPECT_EQ(centred.count, wrapped.count);
}

TEST_F(TextTest, ClippingColourAndBackground) {
    // Clipped to the rectangle, unless DT_NOCLIP.
    const RECT small{10, 10, 40, 18};
    const Box clipped = Draw("Clipped text", small, DT_SINGLELINE);
    EXPECT_GE(clipped.rect.left, 10);
    EXPECT_LE(clipped.rect.right, 40);
    EXPECT_LE(clipped.rect.bottom, 18);
    const Box free = Draw("Clipped text", small, DT_SINGLELINE | DT_NOCLIP);
    EXPECT_GT(free.rect.right, 40);
    // And to the DC's clip.
    IntersectClipRect(dc_, 0, 0, 25, 120);
    // DT_NOCLIP lifts the rectangle's limit and leaves the DC's region in force.
    EXPECT_LE(Draw("Clipped text", small, DT_SINGLELINE | DT_NOCLIP).rect.right, 25);
    SelectClipRgn(dc_, nullptr);

    // Anti-aliased in the text colour: full coverage is the colour itself, edges blend.
    SetTextColor(dc_, RGB(255, 0, 0));
    Draw("WWW", RECT{0, 0, 300, 40}, DT_SINGLELINE);
    bool full = false, partial = false;
    for (std::uint32_t p : surface_.pixels) {
        full |= p == 0xFF0000;
        partial |= p != kWhite && p != 0xFF0000;
        if (p != kWhite) {
            EXPECT_EQ(p >> 16, 0xFFu); // blends between white and red keep red at 255
        }
    }
    EXPECT_TRUE(full);
    EXPECT_TRUE(partial);

    // Opaque mode fills the text's cell with the background colour.
    SetBkMode(dc_, OPAQUE);
    SetBkColor(dc_, RGB(0, 0, 255));
    const Box opaque = Draw("ab", RECT{30, 20, 300, 100}, DT_SINGLELINE);
    // The fill covers the text's cell alone, not the 270 by 80 rectangle passed in.
    EXPECT_EQ(opaque.rect, CRect(30, 20, 30 + Extent("ab"), 20 + tm_.tmHeight));
    EXPECT_EQ(surface_.At(30, 20), 0x0000FFu);
}

TEST_F(TextTest, RefusesWithoutDcOrText) {
    RECT r{0, 0, 10, 10};
    EXPECT_EQ(DrawTextA(nullptr, "x", -1, &r, 0), 0);
    EXPECT_EQ(DrawTextA(dc_, nullptr, -1, &r, 0), 0);
    EXPECT_EQ(DrawTextA(dc_, "x", -1, nullptr, 0), 0);
    // Counted text stops at the count; bytes that are not UTF-8 are read as Latin-1.
    RECT c{0, 0, 300, 10};
    DrawTextA(dc_, "abcdef", 3, &c, DT_CALCRECT);
    EXPECT_EQ(c.right, Extent("abc"));
    // Both strings spell the same word: C3 A9 is the UTF-8 form of one letter, and a lone E9 at
    // the end is not valid UTF-8.
    EXPECT_EQ(Extent("caf\xC3\xA9"), Extent("caf\xE9"));
    // Rectangles at the ends of the coordinate range neither wrap nor draw out of bounds.
    for (UINT format : {DT_CENTER | DT_VCENTER | DT_SINGLELINE,
                        DT_RIGHT | DT_BOTTOM | DT_SINGLELINE, DT_CALCRECT | DT_WORDBREAK}) {
        // Width and height are 2^32 - 1, more than an int holds. No result is compared; the calls
        // just have to return.
        RECT huge{INT_MIN, INT_MIN, INT_MAX, INT_MAX};
        DrawTextA(dc_, "edge", -1, &huge, format);
    }
}

} // namespace
