/*
 * Checks CombineDib, which lays a source image or a rectangle of it over a destination at a given
 * point, and GetColorFromPoint, which reads one pixel as a colour. CombineDib is tried in place
 * and in the form that writes background plus source into this image; where both forms apply, they
 * must agree. The point and rectangle are in-out arguments, so tests compare their values after
 * the call as well as the pixels. The TEST_P tests run once for each of the parameters 0 and 1.
 */
#include <gtest/gtest.h>
#include <optional>

#include "tests/bitmap/bitmap_fixtures.h"
#include "tests/support/picture.h"

using namespace veneer::test;

namespace {

// A 24-bit picture whose every pixel is distinct: 0xYYXX00 + tag.
CDibEdit Numbered(int w, int h, std::uint32_t tag) {
    // Pixel (3, 2) with tag 1 is 0x020301. The tag tells destination from source at equal
    // coordinates. Pixels are distinct only up to 256 by 256, since a larger x would spill into
    // the byte that holds y.
    Rows rows(static_cast<std::size_t>(h), std::vector<std::uint32_t>(static_cast<std::size_t>(w)));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            rows[y][x] = static_cast<std::uint32_t>(y << 16 | x << 8) | tag;
    return DibFromRows(24, rows);
}

class CombineDibTest : public BothPaths {};

INSTANTIATE_TEST_SUITE_P(Paths, CombineDibTest, ::testing::Values(0, 1), PathName);

// Every refusal must come before the first write, to the pixels or to the caller's point. A 32-bit
// destination is refused even with a 32-bit source, and two 16-bit images must also share their
// channel layout.
TEST_P(CombineDibTest, FailingChecksChangeNothing) {
    CDibEdit empty;
    CDibEdit d8 = DibFromRows(8, {{1, 2}}), d16 = DibFromRows(16, {{1, 2}});
    CDibEdit d565 = DibFromRows(16, {{1, 2}}, true), d24 = DibFromRows(24, {{1, 2}});
    CDibEdit d32 = DibFromRows(32, {{1, 2}}), d1 = DibFromRows(1, {{1, 0}});
    struct Case {
        CDibEdit* dest;
        CDibEdit* source;
        DWORD result;
    };
    const Case inPlace[] = {
        {&empty, &d24, DIBERR_EMPTY},          {&d24, &empty, DIBERR_EMPTY},
        {&d8, &d16, DIBERR_UNSUPPORTEDDEPTH},  {&d16, &d24, DIBERR_UNSUPPORTEDDEPTH},
        {&d32, &d32, DIBERR_UNSUPPORTEDDEPTH}, {&d32, &d24, DIBERR_UNSUPPORTEDDEPTH},
        {&d1, &d1, DIBERR_UNSUPPORTEDDEPTH},   {&d16, &d565, DIBERR_MISMATCH},
    };
    for (const Case& c : inPlace) {
        const Snapshot dest = Snap(*c.dest), source = Snap(*c.source);
        CPoint point(0, 0);
        CRect rect(0, 0, 1, 1);
        EXPECT_EQ(c.dest->CombineDib(*c.source, 0, &point, &rect, 1), c.result);
        EXPECT_EQ(Snap(*c.dest), dest);
        EXPECT_EQ(Snap(*c.source), source);
        EXPECT_EQ(point, CPoint(0, 0));
    }
    // Three-image form: this image is left alone, whatever the pair holds.
    const Case threeImage[] = {
        {&empty, &d24, DIBERR_EMPTY},          {&d24, &empty, DIBERR_EMPTY},
        {&d24, &d32, DIBERR_UNSUPPORTEDDEPTH}, {&d32, &d32, DIBERR_UNSUPPORTEDDEPTH},
        {&d565, &d16, DIBERR_MISMATCH},
    };
    // The three-image form refuses a 32-bit source over a 24-bit background, a pair that the
    // in-place form accepts and blends by alpha.
    for (const Case& c : threeImage) {
        // The target has another depth and size than the inputs, so taking on the background's
        // shape too early would show in the snapshot.
        CDibEdit target = DibFromRows(8, {{9}});
        const Snapshot before = Snap(target);
        EXPECT_EQ(target.CombineDib(*c.dest, *c.source, 0, nullptr, nullptr, 1), c.result);
        EXPECT_EQ(Snap(target), before);
    }
}

// A coordinate equal to the width or height is allowed and lays nothing; one greater is an error.
// The image is 4 by 3, so (4, 0) succeeds and (5, 0) fails. A negative coordinate does not rescue
// the other one: (-9, 4) fails for y.
TEST_P(CombineDibTest, PointOnTheFarEdgeIsAcceptedAndBeyondItRefused) {
    CDibEdit dest = Numbered(4, 3, 1);
    const CDibEdit source = Numbered(2, 2, 2);
    const Snapshot before = Snap(dest);
    for (CPoint edge : {CPoint(4, 0), CPoint(0, 3)}) {
        // CombineDib takes its source by non-const reference, hence the cast. The object itself is
        // const, so the call must not write to it.
        EXPECT_EQ(dest.CombineDib(const_cast<CDibEdit&>(source), 0, &edge, nullptr, 0),
                  DIBERR_NONE);
        EXPECT_EQ(Snap(dest), before);
    }
    for (CPoint beyond : {CPoint(5, 0), CPoint(-9, 4)}) {
        const CPoint asPassed = beyond;
        // This rectangle would be clipped on all four sides, so finding it unchanged shows that
        // the refusal comes before any write-back.
        CRect rect(-1, -1, 50, 50);
        EXPECT_EQ(dest.CombineDib(const_cast<CDibEdit&>(source), 0, &beyond, &rect, 0),
                  DIBERR_RECTOUTOFRANGE);
        EXPECT_EQ(beyond, asPassed);
        EXPECT_EQ(CRect(rect), CRect(-1, -1, 50, 50));
        EXPECT_EQ(Snap(dest), before);
    }
}

// Where the area lands, given as the caller's point and rectangle before and after, and the
// laid area: its top-left in the destination, its size, and its top-left in the source.
struct ClipCase {
    const char* name;
    int destW, destH, sourceW, sourceH;
    // An absent point or rectangle is passed as a null pointer, which stands for the top-left
    // corner or the whole source.
    std::optional<CPoint> point;
    // The corners may lie anywhere in the int range. A left edge of INT32_MAX cut by a point at x
    // = -5 passes the largest int; it must end at the source width, 8, and not wrap to a negative
    // number.
    std::optional<CRect> rect;
    // Compared only if the case passes a point; rectAfter likewise needs a rectangle. Cases
    // without them leave these empty.
    CPoint pointAfter;
    CRect rectAfter;
    CPoint at;
    CSize size;
    CPoint from;
};

// A negative point is moved to 0, and the part that stuck out is cut from the rectangle: point
// (-5, -3) with (0, 0, 10, 10) leaves (5, 3, 10, 10), an area of 5 by 7. Without a rectangle
// nothing is cut, and the whole source is laid at 0. The cut is added to the left edge before
// clamping: INT32_MIN plus 2^31 is 0, so the extreme case still lays all 8 by 8 pixels. A negative
// corner with a positive point is only clamped and does not shift the point.
TEST_P(CombineDibTest, ClipsOnEverySideAndWritesBack) {
    // clang-format off
    const ClipCase cases[] = {
        {"left and top cut from the rectangle", 20, 20, 20, 20, CPoint(-5, -3),
         CRect(0, 0, 10, 10), {0, 0}, {5, 3, 10, 10}, {0, 0}, {5, 7}, {5, 3}},
        {"negative point without rectangle lays the whole source", 20, 20, 6, 4,
         CPoint(-5, -3), std::nullopt, {0, 0}, {}, {0, 0}, {6, 4}, {0, 0}},
        {"rectangle beyond the source", 30, 30, 20, 10, CPoint(0, 0), CRect(0, 0, 100, 100),
         {0, 0}, {0, 0, 20, 10}, {0, 0}, {20, 10}, {0, 0}},
        {"right and bottom cut by the destination", 100, 100, 30, 30, CPoint(90, 95),
         std::nullopt, {90, 95}, {}, {90, 95}, {10, 5}, {0, 0}},
        {"negative rectangle corner", 10, 10, 8, 8, CPoint(2, 1), CRect(-3, -2, 4, 3),
         {2, 1}, {0, 0, 4, 3}, {2, 1}, {4, 3}, {0, 0}},
        {"cut left only", 10, 10, 8, 8, CPoint(-2, 4), CRect(1, 1, 8, 8),
         {0, 4}, {3, 1, 8, 8}, {0, 4}, {5, 6}, {3, 1}},
        {"no point, inner rectangle", 10, 10, 8, 8, std::nullopt, CRect(2, 3, 5, 7),
         {}, {2, 3, 5, 7}, {0, 0}, {3, 4}, {2, 3}},
        {"top below the source's bottom", 10, 10, 8, 8, CPoint(0, -20), CRect(0, 0, 8, 8),
         {0, 0}, {0, 8, 8, 8}, {0, 0}, {0, 0}, {0, 0}},
        {"extreme coordinates", 10, 10, 8, 8, CPoint(INT32_MIN, INT32_MIN),
         CRect(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX),
         {0, 0}, {0, 0, 8, 8}, {0, 0}, {8, 8}, {0, 0}},
        {"cut past the largest coordinate", 10, 10, 8, 8, CPoint(-5, 0),
         CRect(INT32_MAX, 0, 8, 8), {0, 0}, {8, 0, 8, 8}, {0, 0}, {0, 0}, {0, 0}},
    };
    // clang-format on
    for (const ClipCase& c : cases) {
        SCOPED_TRACE(c.name);
        for (bool threeImage : {false, true}) {
            CDibEdit dest = Numbered(c.destW, c.destH, 1);
            CDibEdit source = Numbered(c.sourceW, c.sourceH, 2);
            // Copied before the call, as the in-place form overwrites dest and the pixels outside
            // the laid area are compared with the old ones.
            const CDibEdit original(dest);
            CPoint point = c.point.value_or(CPoint());
            CRect rect = c.rect.value_or(CRect());
            CPoint* pp = c.point ? &point : nullptr;
            CRect* pr = c.rect ? &rect : nullptr;
            CDibEdit result;
            if (threeImage) {
                ASSERT_EQ(result.CombineDib(dest, source, 0, pp, pr, 0), DIBERR_NONE);
                // In this form the background is an input only, so its pixels must stay as they
                // were.
                EXPECT_EQ(Snap(dest).bits, Snap(original).bits);
            } else {
                // The in-place result is copied into the same variable, so one pixel loop serves
                // both forms.
                ASSERT_EQ(dest.CombineDib(source, 0, pp, pr, 0), DIBERR_NONE);
                result = dest;
            }
            if (c.point) {
                EXPECT_EQ(point, c.pointAfter);
            }
            if (c.rect) {
                EXPECT_EQ(CRect(rect), c.rectAfter);
            }
            // Every destination pixel is checked, not just the laid ones: inside the area the
            // source pixel at the same offset from its corner, outside it the old pixel. This also
            // catches an area that is one row or column too large.
            for (int y = 0; y < c.destH; ++y)
                for (int x = 0; x < c.destW; ++x) {
                    const bool laid = x >= c.at.x && x < c.at.x + c.size.cx && y >= c.at.y &&
                                      y < c.at.y + c.size.cy;
                    const std::uint32_t want =
                        laid ? PixelAt(source, c.from.x + x - c.at.x, c.from.y + y - c.at.y)
                             : PixelAt(original, x, y);
                    ASSERT_EQ(PixelAt(result, x, y), want) << "at " << x << "," << y;
                }
        }
    }
}

// Key rules: one source pixel over a destination pixel, with the key and the flag.
struct KeyCase {
    const char* name;
    int bitCount;
    bool rgb565;
    // Pixel values are raw for the depth: a table index at 8 bits, a 16-bit word, or 0xRRGGBB at
    // 24 bits.
    std::uint32_t under;
    std::uint32_t source;
    // The key has red in its low byte, 0x00BBGGRR, so key 0x112233 matches the 24-bit pixel
    // 0x332211.
    DWORD key;
    int transparent;
    bool kept; // the destination keeps its pixel
};

// The key is turned into the image's own pixel form and compared there. 0x00FF00FF, full red and
// blue, becomes 0xF81F in 5-6-5 and 0x7C1F in 5-5-5. The whole word is compared, so 0xFC1F, the
// same colour with bit 15 set, is laid. At 8 bits the key is looked up in the colour table, and a
// key that is not there makes index 0 transparent.
TEST_P(CombineDibTest, KeyColourRulesPerDepth) {
    // DibFromRows gives colour-table entry i the bytes (B, G, R) = (i*29, i*13, i*7).
    const auto entry = [](DWORD i) {
        // Builds the key in its own byte order, red lowest: entry 3 has R 21, G 39, B 87 and gives
        // 0x572715. The masks wrap each product to a byte, as the table does.
        return (i * 7 & 0xFF) | (i * 13 & 0xFF) << 8 | (i * 29 & 0xFF) << 16;
    };
    const KeyCase cases[] = {
        {"8-bit key index", 8, false, 1, 3, entry(3), 1, true},
        {"8-bit other index laid", 8, false, 1, 4, entry(3), 1, false},
        {"8-bit key's top byte ignored", 8, false, 1, 3, entry(3) | 0xFF000000, 1, true},
        {"8-bit key missing: index 0 is transparent", 8, false, 1, 0, 0x123456, 1, true},
        {"8-bit key missing: other index laid", 8, false, 1, 5, 0x123456, 1, false},
        {"5-6-5 reduced key left out", 16, true, 1, 0xF81F, 0x00FF00FF, 1, true},
        {"5-6-5 one off laid", 16, true, 1, 0xF81E, 0x00FF00FF, 1, false},
        {"5-5-5 reduced key left out", 16, false, 1, 0x7C1F, 0x00FF00FF, 1, true},
        {"5-5-5 with bit 15 never matches", 16, false, 1, 0xFC1F, 0x00FF00FF, 1, false},
        {"24-bit key left out", 24, false, 1, 0x332211, 0x112233, 1, true},
        {"24-bit one off in red laid", 24, false, 1, 0x332211, 0x112234, 1, false},
        {"24-bit one off in blue laid", 24, false, 1, 0x332211, 0x122233, 1, false},
        {"flag 0 copies the key colour", 24, false, 1, 0x332211, 0x112233, 0, false},
        {"flag 0 copies the 8-bit key index", 8, false, 1, 3, entry(3), 0, false},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The source pixel sits at x = 1 and its neighbour at 0 is always laid.
        CDibEdit dest = DibFromRows(c.bitCount, {{c.under, c.under}}, c.rgb565);
        CDibEdit source = DibFromRows(c.bitCount, {{2, c.source}}, c.rgb565);
        // The background has to be copied before the next call changes dest, or the three-image
        // form would start from a finished picture.
        CDibEdit background(dest), result;
        ASSERT_EQ(dest.CombineDib(source, c.key, nullptr, nullptr, c.transparent), DIBERR_NONE);
        ASSERT_EQ(result.CombineDib(background, source, c.key, nullptr, nullptr, c.transparent),
                  DIBERR_NONE);
        for (const CDibEdit* d : {&dest, &result}) {
            EXPECT_EQ(PixelAt(*d, 0, 0), 2u);
            EXPECT_EQ(PixelAt(*d, 1, 0), c.kept ? c.under : c.source);
        }
    }
}

// In this pairing the fourth byte of each source pixel decides how much of it shows. The key is
// pure red, 0x0000FF in its order, while the first source pixel is pure blue with the same digits;
// it must be blended, not left out.
TEST_P(CombineDibTest, AlphaSourceOnTwentyFourBits) {
    CDibEdit dest = DibFromRows(24, {{0x00FF00, 0x000000, 0xFFFFFF}});
    // Blue 255 and red 0 at alpha 128, then opaque, then fully transparent.
    const CDibEdit source = DibFromRows(32, {{0x800000FF, 0xFF123456, 0x00000000}});
    ASSERT_EQ(dest.CombineDib(const_cast<CDibEdit&>(source), 0x0000FF, nullptr, nullptr, 1),
              DIBERR_NONE);
    // d + s blended: blue 0 under 255 gives 128, green 255 under 0 gives 127.
    EXPECT_EQ(PixelAt(dest, 0, 0), 0x007F80u);
    EXPECT_EQ(PixelAt(dest, 1, 0), 0x123456u);
    EXPECT_EQ(PixelAt(dest, 2, 0), 0xFFFFFFu);
}

// The result takes over everything from the background: size, depth, header, the short colour
// table and even the row padding. Only the laid pixels differ.
TEST_P(CombineDibTest, ThreeImageFormKeepsTheBackgroundsShapeAndInputs) {
    BmpLayout layout;
    layout.width = 5;
    layout.height = 3;
    layout.bitCount = 8;
    layout.clrUsed = 20;
    const std::vector<BYTE> file = BuildBmp(layout);
    CMemFile stream(file.data(), file.size());
    CDibEdit background;
    ASSERT_EQ(background.Load(stream, FALSE), DIBERR_NONE);
    CDibEdit source = DibFromRows(8, {{7, 8}});
    const Snapshot bg = Snap(background), src = Snap(source);

    // Starts as a 24-bit image of one pixel, so the call has to replace both its size and its
    // depth.
    CDibEdit result = DibFromRows(24, {{1}});
    CPoint at(4, 2);
    ASSERT_EQ(result.CombineDib(background, source, 0, &at, nullptr, 0), DIBERR_NONE);
    EXPECT_EQ(Snap(background), bg);
    EXPECT_EQ(Snap(source), src);
    const Snapshot out = Snap(result);
    EXPECT_EQ(out.info, bg.info); // header and 20-entry table alike
    std::vector<BYTE> want = bg.bits;
    want[0 * 8 + 4] = 7;       // picture row 2 is stored row 0; only one column fits
    EXPECT_EQ(out.bits, want); // padding included

    // This image may be the background or the source.
    CDibEdit self(background);
    // Here the background is also the output, so it must survive until its pixels have been taken
    // over.
    ASSERT_EQ(self.CombineDib(self, source, 0, &at, nullptr, 0), DIBERR_NONE);
    EXPECT_EQ(Snap(self).bits, want);
    CDibEdit sprite(source);
    CDibEdit bg2 = DibFromRows(8, {{1, 1, 1}});
    // Here the source is the output. Its two pixels must still be readable after this image has
    // become 3 wide: the row ends as 7, 8 from the old sprite and 1 from the background.
    ASSERT_EQ(sprite.CombineDib(bg2, sprite, 0, nullptr, nullptr, 0), DIBERR_NONE);
    EXPECT_EQ(sprite.GetWidth(), 3);
    EXPECT_EQ(PixelAt(sprite, 0, 0), 7u);
    EXPECT_EQ(PixelAt(sprite, 1, 0), 8u);
    EXPECT_EQ(PixelAt(sprite, 2, 0), 1u);

    // Nothing to lay: an unchanged copy of the background.
    CPoint far(5, 0);
    // The result still holds the 7 laid earlier, so equal bits show that the background was copied
    // afresh although nothing was laid.
    ASSERT_EQ(result.CombineDib(background, source, 0, &far, nullptr, 0), DIBERR_NONE);
    EXPECT_EQ(Snap(result).bits, bg.bits);
}

// The row 1, 2, 3 ... 20 must become 1, 1, 2 ... 19: pixel 0 is not covered, and the 20 falls off
// the right edge. A smearing walk would give 1 everywhere.
TEST_P(CombineDibTest, ImageOntoItselfReadsTheSourceBeforeWriting) {
    // Shifting a row right by one over itself: a walk that read pixels it had already
    // written would smear the first pixel along the row.
    CDibEdit dib =
        DibFromRows(24, {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}});
    CPoint at(1, 0);
    ASSERT_EQ(dib.CombineDib(dib, 0, &at, nullptr, 0), DIBERR_NONE);
    for (int x = 0; x < 20; ++x)
        EXPECT_EQ(PixelAt(dib, x, 0), static_cast<std::uint32_t>(x == 0 ? 1 : x));
}

// Colours come back as 0x00BBGGRR, so the 24-bit pixel 0x1E140A reads as 0x0A141E. 16-bit channels
// are widened by a shift alone, with low bits left zero: white gives 0xF8 and 0xFC, not 0xFF.
TEST(GetColorFromPoint, ReadsEachDepth) {
    struct Case {
        const char* name;
        CDibEdit dib;
        DWORD want;
    };
    BmpLayout layout;
    layout.bitCount = 8;
    // The table has 4 entries and the pixel holds index 200, which must read as black and not from
    // the bytes behind the table.
    layout.clrUsed = 4;
    layout.bits = {200, 0, 0, 0};
    const std::vector<BYTE> file = BuildBmp(layout);
    CMemFile stream(file.data(), file.size());
    CDibEdit shortTable;
    ASSERT_EQ(shortTable.Load(stream, FALSE), DIBERR_NONE);
    Case cases[] = {
        {"5-6-5 white", DibFromRows(16, {{0xFFFF}}, true), 0x00F8FCF8},
        {"5-5-5 white", DibFromRows(16, {{0x7FFF}}), 0x00F8F8F8},
        {"5-5-5 bit 15 ignored", DibFromRows(16, {{0x8000}}), 0},
        {"24-bit", DibFromRows(24, {{0x1E140A}}), 0x000A141E},
        {"32-bit alpha ignored", DibFromRows(32, {{0x281E140A}}), 0x000A141E},
        {"8-bit entry 3", DibFromRows(8, {{3}}), 21 | 39 << 8 | 87 << 16},
        {"8-bit index past the table reads black", std::move(shortTable), 0},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        // None of the expected colours equals this value, so a call that reports success without
        // storing a colour fails the comparison.
        DWORD color = 0xDEADBEEF;
        ASSERT_EQ(c.dib.GetColorFromPoint(CPoint(0, 0), &color), DIBERR_NONE);
        EXPECT_EQ(color, c.want);
    }
}

// Points count from the top of the picture, while rows are stored from the bottom up. With
// 0x111111 on the top row and 0x333333 below it, a missing flip would swap the two.
TEST(GetColorFromPoint, TopLeftIsTheLastStoredRowAndOutsideIsRefused) {
    CDibEdit dib = DibFromRows(24, {{0x111111, 0x222222}, {0x333333, 0x444444}});
    DWORD color = 0;
    ASSERT_EQ(dib.GetColorFromPoint(CPoint(0, 0), &color), DIBERR_NONE);
    EXPECT_EQ(color, 0x111111u);
    ASSERT_EQ(dib.GetColorFromPoint(CPoint(1, 1), &color), DIBERR_NONE);
    EXPECT_EQ(color, 0x444444u);

    CDibEdit empty, mono = DibFromRows(1, {{1}});
    struct Case {
        CDibEdit* dib;
        CPoint point;
        DWORD result;
    };
    // Valid coordinates end at width - 1 and height - 1. Here the far edge is refused, whereas
    // CombineDib accepts a point on it.
    const Case refused[] = {
        {&dib, {2, 0}, DIBERR_POINTOUTSIDE}, {&dib, {0, -1}, DIBERR_POINTOUTSIDE},
        {&dib, {0, 2}, DIBERR_POINTOUTSIDE}, {&dib, {-1, 0}, DIBERR_POINTOUTSIDE},
        {&empty, {0, 0}, DIBERR_EMPTY},      {&mono, {0, 0}, DIBERR_UNSUPPORTEDDEPTH},
    };
    for (const Case& c : refused) {
        // A fresh marker for each case shows that a refused call leaves the caller's variable
        // alone.
        DWORD out = 0xDEADBEEF;
        EXPECT_EQ(c.dib->GetColorFromPoint(c.point, &out), c.result);
        EXPECT_EQ(out, 0xDEADBEEFu);
    }
}

// The 32-bit worker reports a wrong depth with the same code as the 24-bit one, so the code alone
// does not tell which worker refused. The shared variable must still hold 7 after all four calls.
TEST(GetColorFromPoint, WorkersCheckTheirDepth) {
    EditAccess d8{DibFromRows(8, {{1}})}, d24{DibFromRows(24, {{1}})};
    DWORD out = 7;
    EXPECT_EQ(d24.Get8BitColorFromPoint(0, 0, &out), DIBERR_NOT8BIT);
    EXPECT_EQ(d8.Get16BitColorFromPoint(0, 0, &out), DIBERR_NOT16BIT);
    EXPECT_EQ(d8.Get24BitColorFromPoint(0, 0, &out), DIBERR_NOT24BIT);
    EXPECT_EQ(d24.Get32BitColorFromPoint(0, 0, &out), DIBERR_NOT24BIT);
    EXPECT_EQ(out, 7u);
}

} // namespace
