/*
 * Checks regions against plain pixel pictures. Expected pixels are drawn into a Raster from text
 * rows, from rectangles or from a formula; CanonicalRects turns them into the one list of
 * rectangles a region of those pixels must give, and ExpectRegionIs compares it with
 * GetRegionRects. This tests the banded form as well as the pixels, since equal sets must have
 * equal forms. The fixture collects handles through Own, deletes them after the test and then
 * expects the live object count to be back where it started.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "veneer/platform/gdi/region.h"

namespace {

// A pixel picture of a region over a small window, and the canonical rectangles a region
// of that picture must enumerate: rows of spans, equal neighbouring rows merged.
constexpr int kMin = -4, kMax = 28;

// Covers 32 x 32 pixels, from -4 to 27 each way, all clear at first. At and Set do not check their
// arguments, so test shapes must stay inside that window.
struct Raster {
    std::vector<std::vector<bool>> px =
        std::vector<std::vector<bool>>(kMax - kMin, std::vector<bool>(kMax - kMin));
    bool At(int x, int y) const { return px[y - kMin][x - kMin]; }
    void Set(int x, int y, bool v) { px[y - kMin][x - kMin] = v; }
};

// The band still growing is kept in prev and the finished ones in out, which yields rectangles
// from top to bottom and, within a band, from left to right.
std::vector<RECT> CanonicalRects(const Raster& r) {
    std::vector<RECT> out;
    std::vector<RECT> prev;
    const auto flush = [&] { out.insert(out.end(), prev.begin(), prev.end()); };
    for (int y = kMin; y < kMax; ++y) {
        std::vector<RECT> row;
        // A set pixel that touches the last span extends it; after a gap or at the start of the
        // row it opens a new one. A row XX.X from x 0 gives the spans 0-2 and 3-4.
        for (int x = kMin; x < kMax; ++x)
            if (r.At(x, y) && (row.empty() || row.back().right != x))
                row.push_back({x, y, x + 1, y + 1});
            else if (r.At(x, y))
                row.back().right = x + 1;
        // Rows join only if the band above ends exactly here and has the same spans. The checks
        // depend on their order: front() needs a band that is not empty, and std::equal reads as
        // many elements of prev as row has.
        const bool same =
            !prev.empty() && prev.size() == row.size() && prev.front().bottom == y &&
            std::equal(row.begin(), row.end(), prev.begin(), [](const RECT& a, const RECT& b) {
                return a.left == b.left && a.right == b.right;
            });
        if (same) {
            for (RECT& p : prev)
                p.bottom = y + 1;
        } else {
            flush();
            prev = row;
        }
    }
    // The loop stores a band only once a different row follows, so a band still open at the bottom
    // is stored here.
    flush();
    return out;
}

// Lists are compared as text so that a failed check prints both in readable form.
std::string Str(const std::vector<RECT>& rects) {
    std::string s;
    for (const RECT& r : rects)
        s += "(" + std::to_string(r.left) + "," + std::to_string(r.top) + "," +
             std::to_string(r.right) + "," + std::to_string(r.bottom) + ")";
    return s;
}

// The region holds exactly the picture's pixels, in canonical form.
void ExpectRegionIs(HRGN rgn, const Raster& expected) {
    EXPECT_EQ(Str(veneer::GetRegionRects(rgn)), Str(CanonicalRects(expected)));
}

// A character other than X leaves its pixel clear, as do rows and columns that are not given, so
// tables may stop at the last row in use.
Raster RasterOfRows(const std::vector<std::string>& rows, int x0 = 0, int y0 = 0) {
    Raster r;
    for (int y = 0; y < static_cast<int>(rows.size()); ++y)
        for (int x = 0; x < static_cast<int>(rows[y].size()); ++x)
            r.Set(x0 + x, y0 + y, rows[y][x] == 'X');
    return r;
}

// Overlapping rectangles simply set the same pixels again. One with equal or swapped edges adds
// nothing, because its loops do not run.
Raster RasterOfRects(const std::vector<RECT>& rects) {
    Raster r;
    for (const RECT& rc : rects)
        for (int y = rc.top; y < rc.bottom; ++y)
            for (int x = rc.left; x < rc.right; ++x)
                r.Set(x, y, true);
    return r;
}

bool Apply(int mode, bool a, bool b) {
    switch (mode) {
    case RGN_AND:
        return a && b;
    case RGN_OR:
        return a || b;
    case RGN_XOR:
        return a != b;
    case RGN_DIFF:
        return a && !b;
    // RGN_COPY ends up here: the result is a, whatever b holds.
    default:
        return a;
    }
}

// The kind follows from the number of canonical rectangles: none, one or several. Counting before
// merging would call two touching halves of one box complex.
int KindOf(const Raster& r) {
    const auto rects = CanonicalRects(r);
    return rects.empty() ? NULLREGION : rects.size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

// Deletes the handles at the end of a test and checks nothing else was left behind.
class RegionTest : public ::testing::Test {
protected:
    void SetUp() override { m_live = veneer::LiveGdiObjectCount(); }
    void TearDown() override {
        for (HRGN h : m_owned)
            DeleteObject(h);
        // The results of the deletes are not looked at; a handle that was missed shows up in this
        // count.
        EXPECT_EQ(veneer::LiveGdiObjectCount(), m_live);
    }
    // Returns the handle so that a creating call can be wrapped in place. A test must not delete
    // what it passes here, since TearDown does.
    HRGN Own(HRGN h) {
        EXPECT_NE(h, nullptr);
        m_owned.push_back(h);
        return h;
    }
    HRGN Rects(const std::vector<RECT>& rects) { return Own(veneer::CreateRegionFromRects(rects)); }

    std::size_t m_live = 0;
    std::vector<HRGN> m_owned;
};

TEST_F(RegionTest, CombineModesTable) {
    // a: two boxes side by side with a gap; b: a bar across the gap and below.
    const std::vector<RECT> a = {{0, 0, 4, 4}, {6, 0, 10, 4}};
    const std::vector<RECT> b = {{2, 2, 8, 6}};
    // In rows 2 and 3 a covers 0-4 and 6-10 while b covers 2-8. So AND leaves 2-4 and 6-8, XOR
    // leaves 0-2, 4-6 and 8-10, and DIFF leaves 0-2 and 8-10.
    struct Case {
        int mode;
        std::vector<std::string> rows;
        int kind;
    } cases[] = {
        {RGN_AND, {"..........", "..........", "..XX..XX..", "..XX..XX.."}, COMPLEXREGION},
        {RGN_OR,
         {"XXXX..XXXX", "XXXX..XXXX", "XXXXXXXXXX", "XXXXXXXXXX", "..XXXXXX..", "..XXXXXX.."},
         COMPLEXREGION},
        {RGN_XOR,
         {"XXXX..XXXX", "XXXX..XXXX", "XX..XX..XX", "XX..XX..XX", "..XXXXXX..", "..XXXXXX.."},
         COMPLEXREGION},
        {RGN_DIFF, {"XXXX..XXXX", "XXXX..XXXX", "XX......XX", "XX......XX"}, COMPLEXREGION},
        {RGN_COPY, {"XXXX..XXXX", "XXXX..XXXX", "XXXX..XXXX", "XXXX..XXXX"}, COMPLEXREGION},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // The destination starts with a pixel of its own, which must not survive: the AND picture
        // has (0, 0) clear.
        HRGN dest = Own(CreateRectRgn(0, 0, 1, 1));
        EXPECT_EQ(CombineRgn(dest, Rects(a), Rects(b), c.mode), c.kind);
        ExpectRegionIs(dest, RasterOfRows(c.rows));
    }
}

TEST_F(RegionTest, ResultKindsAndErrors) {
    HRGN a = Own(CreateRectRgn(0, 0, 4, 4));
    HRGN b = Own(CreateRectRgn(2, 0, 6, 4));
    HRGN far = Own(CreateRectRgn(10, 10, 12, 12));
    HRGN dest = Own(CreateRectRgn(0, 0, 1, 1));
    EXPECT_EQ(CombineRgn(dest, a, far, RGN_AND), NULLREGION);
    EXPECT_EQ(CombineRgn(dest, a, b, RGN_OR), SIMPLEREGION); // one rectangle again
    // The overlap from 2 to 4 drops out, leaving the separate boxes 0-2 and 4-6.
    EXPECT_EQ(CombineRgn(dest, a, b, RGN_XOR), COMPLEXREGION);
    EXPECT_EQ(CombineRgn(dest, a, a, RGN_DIFF), NULLREGION);
    EXPECT_EQ(CombineRgn(dest, a, nullptr, RGN_COPY), SIMPLEREGION); // b is not used

    // Errors leave dest as it was.
    HRGN gone = CreateRectRgn(0, 0, 9, 9);
    ASSERT_TRUE(DeleteObject(gone));
    EXPECT_FALSE(DeleteObject(gone));
    // The copy above left 0,0,4,4 in dest, so an error that emptied or replaced it would be
    // noticed.
    const auto before = veneer::GetRegionRects(dest);
    // Modes 0 and 6 lie just outside the valid range from RGN_AND, 1, to RGN_COPY, 5. The other
    // cases put a dead or null handle in each position where it matters.
    for (auto [d, x, y, mode] : {std::tuple{dest, a, b, 0},
                                 {dest, a, b, 6},
                                 {dest, gone, b, RGN_OR},
                                 {dest, a, gone, RGN_AND},
                                 {dest, nullptr, b, RGN_COPY},
                                 {gone, a, b, RGN_OR}}) {
        EXPECT_EQ(CombineRgn(d, x, y, mode), ERROR);
        EXPECT_EQ(Str(veneer::GetRegionRects(dest)), Str(before));
    }
    RECT box;
    EXPECT_EQ(GetRgnBox(gone, &box), ERROR);
    EXPECT_EQ(OffsetRgn(gone, 1, 1), ERROR);
    EXPECT_FALSE(SetRectRgn(gone, 0, 0, 1, 1));
    EXPECT_FALSE(PtInRegion(gone, 0, 0));
    // A dead handle is not even equal to itself, so FALSE can mean an error as well as a
    // difference.
    EXPECT_FALSE(EqualRgn(gone, gone));
    EXPECT_TRUE(veneer::GetRegionRects(gone).empty());
}

TEST_F(RegionTest, RandomCombinesMatchPixels) {
    // The fixed seed repeats the same cases on every run, so a failure can be reproduced.
    std::mt19937 rng(6);
    // The range from -3 to 26 keeps the shapes inside the Raster window.
    std::uniform_int_distribution<int> coord(-3, 26), count(0, 6);
    const auto randomRects = [&] {
        std::vector<RECT> rects(count(rng));
        for (RECT& r : rects) // unordered, overlapping, some empty or inverted
            r = {coord(rng), coord(rng), coord(rng), coord(rng)};
        return rects;
    };
    // CreateRegionFromRects gets the full list and must skip empty and inverted rectangles by
    // itself; the picture is drawn without them.
    const auto validOnly = [](std::vector<RECT> rects) {
        std::erase_if(rects, [](const RECT& r) { return r.right <= r.left || r.bottom <= r.top; });
        return rects;
    };
    for (int round = 0; round < 300; ++round) {
        const auto ra = randomRects(), rb = randomRects();
        const Raster pa = RasterOfRects(validOnly(ra)), pb = RasterOfRects(validOnly(rb));
        HRGN a = Rects(ra), b = Rects(rb);
        // Checks the building of a region before combining it, so the two kinds of failure can be
        // told apart.
        ExpectRegionIs(a, pa);
        for (int mode : {RGN_AND, RGN_OR, RGN_XOR, RGN_DIFF}) {
            Raster expected;
            for (int y = kMin; y < kMax; ++y)
                for (int x = kMin; x < kMax; ++x)
                    expected.Set(x, y, Apply(mode, pa.At(x, y), pb.At(x, y)));
            HRGN dest = Own(CreateRectRgn(0, 0, 0, 0));
            ASSERT_EQ(CombineRgn(dest, a, b, mode), KindOf(expected));
            ExpectRegionIs(dest, expected);
            // The destination may be either operand.
            HRGN a2 = Own(CreateRectRgn(0, 0, 0, 0)), b2 = Own(CreateRectRgn(0, 0, 0, 0));
            CombineRgn(a2, a, nullptr, RGN_COPY);
            CombineRgn(b2, b, nullptr, RGN_COPY);
            CombineRgn(a2, a2, b, mode);
            CombineRgn(b2, a, b2, mode);
            EXPECT_TRUE(EqualRgn(a2, dest));
            EXPECT_TRUE(EqualRgn(b2, dest));
        }
        // Stops at the first bad round and prints the rectangles that led to it.
        if (HasFailure())
            FAIL() << "a " << Str(ra) << " b " << Str(rb);
    }
}

TEST_F(RegionTest, EqualSetsHaveEqualForms) {
    // The same L shape reached three ways.
    HRGN built = Rects({{0, 0, 2, 4}, {2, 2, 4, 4}});
    HRGN unsorted = Rects({{3, 3, 4, 4}, {0, 0, 1, 4}, {1, 0, 2, 3}, {1, 3, 3, 4}, {2, 2, 4, 3}});
    HRGN cut = Own(CreateRectRgn(0, 0, 4, 4));
    HRGN corner = Own(CreateRectRgn(2, 0, 4, 2));
    CombineRgn(cut, cut, corner, RGN_DIFF);
    EXPECT_TRUE(EqualRgn(built, unsorted));
    EXPECT_TRUE(EqualRgn(built, cut));
    // Bands break where the row pattern changes: rows 0-1 have the span 0-2 and rows 2-3 the span
    // 0-4. The upright split that built was made from does not survive.
    EXPECT_EQ(Str(veneer::GetRegionRects(cut)), "(0,0,2,2)(0,2,4,4)");
    // Touching pieces fuse; equal rows stacked merge into one band.
    HRGN pieces = Rects({{0, 0, 2, 1}, {2, 0, 5, 1}, {0, 1, 5, 3}});
    EXPECT_EQ(Str(veneer::GetRegionRects(pieces)), "(0,0,5,3)");
    EXPECT_FALSE(EqualRgn(built, pieces));
}

TEST_F(RegionTest, OffsetBoxAndQueries) {
    HRGN r = Rects({{0, 0, 2, 4}, {2, 2, 4, 4}});
    EXPECT_EQ(OffsetRgn(r, 10, -5), COMPLEXREGION);
    EXPECT_EQ(Str(veneer::GetRegionRects(r)), "(10,-5,12,-3)(10,-3,14,-1)");
    RECT box;
    EXPECT_EQ(GetRgnBox(r, &box), COMPLEXREGION);
    EXPECT_EQ(Str({box}), "(10,-5,14,-1)");
    EXPECT_EQ(GetRgnBox(r, nullptr), ERROR);

    // The bounding box also covers the cut-out corner, so an answer taken from the box alone would
    // be wrong for the first probe.
    struct Probe {
        RECT rect;
        BOOL in;
    } probes[] = {
        {{12, -5, 14, -3}, FALSE}, // the cut-out corner
        {{13, -4, 20, -3}, FALSE}, // touches the corner's lower edge only
        {{13, -4, 20, -2}, TRUE},   {{0, 0, 100, 100}, FALSE},
        {{0, -100, 11, 100}, TRUE}, {{11, -4, 11, -2}, FALSE}, // empty
    };
    for (const Probe& p : probes)
        EXPECT_EQ(RectInRegion(r, &p.rect), p.in) << Str({p.rect});
    EXPECT_TRUE(PtInRegion(r, 10, -5));
    EXPECT_TRUE(PtInRegion(r, 13, -2));
    // In turn a point in the cut-out corner, one on the exclusive right edge and one on the
    // exclusive bottom edge.
    EXPECT_FALSE(PtInRegion(r, 12, -4));
    EXPECT_FALSE(PtInRegion(r, 14, -2));
    EXPECT_FALSE(PtInRegion(r, 10, -1));

    // A move that would leave the coordinate range fails and keeps the region.
    EXPECT_EQ(OffsetRgn(r, 0x7FFFFFFA, 0), ERROR);
    EXPECT_EQ(OffsetRgn(r, 0, -0x7FFFFFFF), ERROR);
    EXPECT_EQ(Str(veneer::GetRegionRects(r)), "(10,-5,12,-3)(10,-3,14,-1)");

    HRGN empty = Own(CreateRectRgn(5, 5, 5, 9));
    EXPECT_EQ(OffsetRgn(empty, 3, 3), NULLREGION);
    // An empty region has no place: its box is all zeros, not the 5,5,5,9 it was made from.
    EXPECT_EQ(GetRgnBox(empty, &box), NULLREGION);
    EXPECT_EQ(Str({box}), "(0,0,0,0)");
    // Swapped edges are put in order here, while CreateRegionFromRects drops such a rectangle.
    EXPECT_TRUE(SetRectRgn(empty, 7, 8, 3, 4)); // edges swapped
    EXPECT_EQ(Str(veneer::GetRegionRects(empty)), "(3,4,7,8)");
    RECT flipped{9, 9, 1, 1};
    HRGN indirect = Own(CreateRectRgnIndirect(&flipped));
    EXPECT_EQ(Str(veneer::GetRegionRects(indirect)), "(1,1,9,9)");
    EXPECT_EQ(CreateRectRgnIndirect(nullptr), nullptr);
}

TEST_F(RegionTest, ShapesMatchHandCheckedRasters) {
    // A pixel belongs to the shape if its centre lies within the curve. In the 4 x 4 ellipse the
    // corner pixel is 1.5 off the centre both ways, and (2.25 + 2.25) / 4 = 1.125 exceeds 1, so it
    // is out. Its neighbour gives (0.25 + 2.25) / 4 = 0.625 and is in.
    struct Case {
        RECT box;
        int w, h; // corner size; -1: ellipse
        std::vector<std::string> rows;
    } cases[] = {
        {{0, 0, 1, 1}, -1, 0, {"X"}},
        {{0, 0, 4, 4}, -1, 0, {".XX.", "XXXX", "XXXX", ".XX."}},
        {{0, 0, 5, 3}, -1, 0, {".XXX.", "XXXXX", ".XXX."}},
        {{0, 0, 8, 6},
         -1,
         0,
         {"..XXXX..", ".XXXXXX.", "XXXXXXXX", "XXXXXXXX", ".XXXXXX.", "..XXXX.."}},
        {{0, 0, 6, 5}, 4, 4, {".XXXX.", "XXXXXX", "XXXXXX", "XXXXXX", ".XXXX."}},
        {{0, 0, 7, 4}, 6, 4, {".XXXXX.", "XXXXXXX", "XXXXXXX", ".XXXXX."}},
        {{0, 0, 9, 7},
         8,
         6,
         {"..XXXXX..", ".XXXXXXX.", "XXXXXXXXX", "XXXXXXXXX", "XXXXXXXXX", ".XXXXXXX.",
          "..XXXXX.."}},
        {{0, 0, 3, 3}, 0, 2, {"XXX", "XXX", "XXX"}}, // no rounding
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Str({c.box}) + " " + std::to_string(c.w));
        HRGN r = Own(c.w < 0 ? CreateEllipticRgnIndirect(&c.box)
                             : CreateRoundRectRgn(c.box.left, c.box.top, c.box.right, c.box.bottom,
                                                  c.w, c.h));
        ExpectRegionIs(r, RasterOfRows(c.rows));
        // Moving the box moves the shape.
        HRGN moved = Own(c.w < 0 ? CreateEllipticRgn(c.box.left + 3, c.box.top - 2, c.box.right + 3,
                                                     c.box.bottom - 2)
                                 : CreateRoundRectRgn(c.box.left + 3, c.box.top - 2,
                                                      c.box.right + 3, c.box.bottom - 2, c.w, c.h));
        // The shift takes the shape to negative y, so the result must not depend on the sign of
        // the coordinates.
        OffsetRgn(r, 3, -2);
        EXPECT_TRUE(EqualRgn(r, moved));
    }
}

TEST_F(RegionTest, ShapesFollowThePixelCentreRule) {
    // Against a direct evaluation of the rule in floating point (exact for these sizes).
    for (int w = 0; w <= 12; ++w)
        for (int h = 0; h <= 11; ++h)
            for (int cw : {-1, 0, 1, 3, 4, 7, 20})
                for (int ch : {0, 2, 5, 20}) {
                    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h) + " corner " +
                                 std::to_string(cw) + "x" + std::to_string(ch));
                    // A corner width of -1 asks for an ellipse, whose curve spans the whole box;
                    // ch is then not used.
                    const bool ellipse = cw < 0;
                    // A corner larger than the box is cut down to it, so the size 20 always gives
                    // full curves here.
                    const double ew = ellipse ? w : std::clamp(cw, 0, w);
                    const double eh = ellipse ? h : std::clamp(ch, 0, h);
                    Raster expected;
                    for (int y = 0; y < h; ++y)
                        for (int x = 0; x < w; ++x) {
                            // Distance past the straight middle part, or 0 within it. With w 7 and
                            // ew 4 the straight part reaches 1.5 from the centre: pixel 0 gives 3
                            // - 1.5 = 1.5, and pixel 2 gives 1 - 1.5, raised to 0.
                            const double dx =
                                std::max(0.0, std::abs(x + 0.5 - w / 2.0) - (w - ew) / 2);
                            const double dy =
                                std::max(0.0, std::abs(y + 0.5 - h / 2.0) - (h - eh) / 2);
                            // A corner without width or height means no rounding. Testing this
                            // first also avoids a division by zero.
                            const bool in =
                                ew == 0 || eh == 0 ||
                                dx * dx / (ew * ew / 4) + dy * dy / (eh * eh / 4) <= 1.0;
                            // The region is built with its corner at (1, 2), so the picture is
                            // shifted to match.
                            expected.Set(x + 1, y + 2, in);
                        }
                    HRGN r = Own(ellipse ? CreateEllipticRgn(1 + w, 2 + h, 1, 2) // swapped
                                         : CreateRoundRectRgn(1, 2, 1 + w, 2 + h, cw, ch));
                    ExpectRegionIs(r, expected);
                    // Leaves at the first mismatch, since one fault could otherwise repeat through
                    // all 13 * 12 * 7 * 4 = 4368 combinations.
                    if (HasFailure())
                        return;
                }
}

TEST_F(RegionTest, ShapesStayExactForFarCoordinates) {
    // Large boxes far from the origin: symmetric, and equal to the same box built at 0.
    const int big = 0x7FFFFF00;
    HRGN far = Own(CreateEllipticRgn(big - 40, -big, big, -big + 30));
    HRGN near = Own(CreateEllipticRgn(0, 0, 40, 30));
    // Brings the corner of the far box, (big - 40, -big), to the origin, where near was built.
    OffsetRgn(far, -(big - 40), big);
    EXPECT_TRUE(EqualRgn(far, near));
    // A box as wide as the coordinate range (its squares need more than 64 bits), corners
    // clamped to it: rows grow towards the middle and every row is centred.
    HRGN wide = Own(CreateRoundRectRgn(-big, 0, big, 20, INT_MAX, 10));
    RECT box;
    EXPECT_EQ(GetRgnBox(wide, &box), COMPLEXREGION);
    EXPECT_EQ(Str({box}), Str({{-big, 0, big, 20}}));
    const auto rects = veneer::GetRegionRects(wide);
    // Must stop the test, because the code below indexes into the list. The top curve, the
    // straight part and the bottom curve give at least one band each.
    ASSERT_GE(rects.size(), 3u);
    for (std::size_t i = 0; i < rects.size(); ++i) {
        EXPECT_EQ(rects[i].left, -rects[i].right);
        // Looks only at the top curve; there each band must reach further left than the one above
        // it, which the first band does not have.
        if (rects[i].bottom <= 10 && i > 0) {
            EXPECT_LT(rects[i].left, rects[i - 1].left);
        }
    }
    // A corner height of 10 rounds five rows at the top and five at the bottom, so the middle band
    // runs from row 5 to 15 at full width.
    EXPECT_EQ(Str({rects[rects.size() / 2]}), Str({{-big, 5, big, 15}}));
}

TEST_F(RegionTest, BuilderRefusesBandsOutOfOrder) {
    veneer::RegionBuilder b;
    b.BeginBand(5, 6);
    b.AddSpan(0, 2);
    b.AddSpan(1, 4); // overlapping spans merge
    b.BeginBand(6, 7);
    b.AddSpan(0, 4); // equal to the band above: merged
    EXPECT_EQ(Str(veneer::GetRegionRects(Own(b.Create()))), "(0,5,4,7)");
    b.BeginBand(5, 6);
    // A band may not start above the end of the one before: 4 is less than 6. The mistake is
    // reported by Create, which returns null instead of sorting the bands.
    b.BeginBand(4, 8);
    EXPECT_EQ(b.Create(), nullptr);
    b.BeginBand(0, 1);
    b.AddSpan(3, 4);
    // Spans must run from left to right within a band. An overlap like 0-2 and 1-4 above is
    // merged, but a span that lies before the last one makes Create fail.
    b.AddSpan(1, 2);
    EXPECT_EQ(b.Create(), nullptr);
}

} // namespace
