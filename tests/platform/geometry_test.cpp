/*
 * Checks the rectangle and point types: left and top edges belong to a rectangle, right and bottom
 * do not, and the set operations treat touching and empty rectangles accordingly.
 */
#include <gtest/gtest.h>

#include "veneer/platform/base/geometry.h"

namespace {

TEST(Rect, EdgesAreExclusive) {
    const CRect r(10, 20, 30, 40);
    EXPECT_EQ(r.Width(), 20);
    EXPECT_EQ(r.Height(), 20);
    EXPECT_TRUE(r.PtInRect(CPoint(10, 20)));
    EXPECT_TRUE(r.PtInRect(CPoint(29, 39)));
    EXPECT_FALSE(r.PtInRect(CPoint(30, 39)));
    EXPECT_FALSE(r.PtInRect(CPoint(29, 40)));
    EXPECT_TRUE(CRect(5, 5, 5, 9).IsRectEmpty());
    // A right edge before the left one counts as empty too.
    EXPECT_TRUE(CRect(5, 5, 4, 9).IsRectEmpty());
    EXPECT_FALSE(CRect(5, 5, 6, 6).IsRectEmpty());
}

TEST(Rect, IntersectUnionSubtract) {
    struct Case {
        CRect a, b, intersect, unite;
        BOOL overlaps;
    } cases[] = {
        {{0, 0, 10, 10}, {5, 5, 15, 15}, {5, 5, 10, 10}, {0, 0, 15, 15}, TRUE},
        {{0, 0, 10, 10}, {10, 0, 20, 10}, {0, 0, 0, 0}, {0, 0, 20, 10}, FALSE}, // touching
        {{0, 0, 10, 10}, {2, 2, 4, 4}, {2, 2, 4, 4}, {0, 0, 10, 10}, TRUE},
        {{0, 0, 10, 10}, {3, 3, 3, 8}, {0, 0, 0, 0}, {0, 0, 10, 10}, FALSE}, // empty operand
    };
    for (const Case& c : cases) {
        CRect i, u;
        EXPECT_EQ(IntersectRect(&i, &c.a, &c.b), c.overlaps);
        EXPECT_EQ(i, c.intersect);
        UnionRect(&u, &c.a, &c.b);
        EXPECT_EQ(u, c.unite);
    }
    CRect s;
    const CRect a(0, 0, 10, 10), top(0, 0, 10, 4), middle(3, 3, 6, 6);
    // The strip spans the full width of a, so what remains is one rectangle from y 4 down.
    SubtractRect(&s, &a, &top);
    EXPECT_EQ(s, CRect(0, 4, 10, 10));
    SubtractRect(&s, &a, &middle); // not a rectangle: unchanged
    EXPECT_EQ(s, a);
}

TEST(Rect, OffsetInflateAndPointPacking) {
    CRect r(1, 2, 3, 4);
    r.OffsetRect(10, 20);
    EXPECT_EQ(r, CRect(11, 22, 13, 24));
    // Each edge moves outwards, so the 2 x 2 box grows by twice the amounts, to 4 x 6.
    r.InflateRect(1, 2);
    EXPECT_EQ(r, CRect(10, 20, 14, 26));
    r.MoveToXY(0, 0);
    EXPECT_EQ(r, CRect(0, 0, 4, 6));
    // Message parameters carry signed 16-bit coordinates.
    const CPoint p(MAKELPARAM(static_cast<WORD>(-5), 300));
    // The low word is 0xFFFB; without sign extension x would be 65531.
    EXPECT_EQ(p, CPoint(-5, 300));
}

} // namespace
