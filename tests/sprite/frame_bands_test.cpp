// The frame paints its clip box a band of rows at a time. Whatever the bands, the window and
// the working picture must show what composing the whole clip box at once shows: sprites cut
// by a band edge, sprites overlapping in z-order on both sides of an edge, clip boxes whose
// edges fall anywhere, and text sprites drawn once per paint in z-order.
#include <algorithm>
#include <deque>
#include <string>

#include "sprite_fixtures.h"
#include "tests/support/bmpbuilder.h"
#include "veneer/window/internal/paintbands.h"

namespace veneer::test {
namespace {

constexpr std::uint32_t M = 0xFF00FF; // the key colour as a pixel

// A picture whose neighbouring pixels differ, none of them the key.
CDibEdit Varied(int w, int h, std::uint32_t seed) {
    Rows rows(h, std::vector<std::uint32_t>(w));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::uint32_t v =
                (seed + static_cast<std::uint32_t>(x * 7 + y * 131)) * 2654435761u;
            rows[y][x] = (v >> 8 & 0xFFFFFF) == M ? 0x010203 : v >> 8 & 0xFFFFFF;
        }
    return DibFromRows(24, rows);
}

// A sprite picture with key-coloured holes in a checker of 3 x 3 blocks.
CDibEdit Holed(int w, int h, std::uint32_t seed) {
    CDibEdit dib = Varied(w, h, seed);
    Rows rows(h, std::vector<std::uint32_t>(w));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            rows[y][x] = (x / 3 + y / 3) % 2 ? M : PixelAt(dib, x, y);
    return DibFromRows(24, rows);
}

constexpr int kW = 600, kH = 400, kX = 20, kY = 40;

class FrameBands : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        rows = window::PaintBandRows(kW);
        // Several bands in the window whatever the clip box, or the cases test nothing.
        ASSERT_LT(3 * rows, kH);
        background = Varied(kW, kH, 1);
        for (int i = 0; i < 4; ++i)
            pictures.push_back(Holed(40 + 10 * i, 9 + 4 * i, 11u + static_cast<unsigned>(i)));
        frame.background = &background;
    }

    // Sprites on both sides of every band edge of a paint whose clip box starts at `top`: two
    // across each edge, overlapping each other, a third one row above it and a fourth from
    // it, each pair in the opposite z-order to the last.
    void AcrossEdges(int top, int left) {
        for (int edge = top + rows, n = 0; edge < kH; edge += rows, ++n) {
            const DWORD z = static_cast<DWORD>(10 * n);
            const bool flip = n % 2;
            Add(0, CPoint(left + 10, edge - 4), z + (flip ? 2 : 1));
            Add(1, CPoint(left + 30, edge - 9), z + (flip ? 1 : 2));
            Add(2, CPoint(left + 90, edge - 2 - 13), z + 3);
            Add(3, CPoint(left + 150, edge), z + 4);
        }
    }

    void Add(int picture, CPoint at, DWORD z) {
        names.push_back("S" + std::to_string(names.size()));
        frame.layouts.push_back({names.back().c_str(), &pictures[picture], at, kMagenta, z});
    }

    // The window and the working picture against the composition worked out from the sources.
    void ExpectComposed(const char* what) {
        const Rows want = Expected(background, frame.layouts);
        EXPECT_TRUE(SameRows(ScreenArea(kX, kY, kW, kH), want)) << what;
        EXPECT_TRUE(SameRows(PixelsOf(*frame.GetBackGroundDib()), want)) << what;
    }

    int rows = 0;
    CDibEdit background;
    std::vector<CDibEdit> pictures;
    std::deque<std::string> names; // the layouts keep pointers into it
    TestFrame frame;
};

TEST_F(FrameBands, AWholePaintIsTheCompositionOfTheWholeWindow) {
    AcrossEdges(0, 0);
    // One sprite taller than a band, over the others, reaching past the window's bottom.
    CDibEdit tall = Holed(30, rows + 20, 99);
    frame.layouts.push_back({"tall", &tall, CPoint(60, kH - rows - 10), kMagenta, 1000});
    Open(frame, kX, kY);
    ExpectComposed("first paint");
    frame.InvalidateRect(nullptr, FALSE);
    frame.UpdateWindow();
    ExpectComposed("repaint");
}

// Partial repaints: the clip box's edges at any row and column, the bands counted from its
// top. Inside it the new places show; outside it the window and the working picture keep
// what the last paint left.
TEST_F(FrameBands, ClipBoxesAnywhereShowTheCompositionInsideAndKeepTheRestOutside) {
    struct Case {
        CRect clip;
    };
    const Case cases[] = {
        {CRect(0, 0, kW, kH)},      {CRect(17, 3, 583, 397)},  {CRect(0, 50, kW, 333)},
        {CRect(201, 1, 202, kH)},   {CRect(5, 129, 595, 131)}, {CRect(300, 77, 451, 312)},
        {CRect(0, kH - 1, kW, kH)},
    };
    for (const Case& c : cases) {
        TestFrame f;
        f.background = &background;
        frame.layouts.clear();
        AcrossEdges(c.clip.top, c.clip.left);
        // Painted once with the sprites a column to the left of where the case wants them.
        f.layouts = frame.layouts;
        for (SpriteLayout& l : f.layouts)
            l.at.x -= 1;
        Open(f, kX, kY);
        const Rows before = Expected(background, f.layouts);
        for (std::size_t i = 0; i < f.layouts.size(); ++i) {
            f.layouts[i].at.x += 1;
            f.sprites[i]->SetSpritePosition(0, f.layouts[i].at.x, f.layouts[i].at.y, 0, 0,
                                            SWP_NOZORDER | SWP_NOREDRAW);
        }
        CRect clip = c.clip;
        f.InvalidateRect(&clip, FALSE);
        f.UpdateWindow();
        const Rows after = Expected(background, f.layouts);
        Rows want = before;
        for (int y = clip.top; y < clip.bottom; ++y)
            for (int x = clip.left; x < clip.right; ++x)
                want[y][x] = after[y][x];
        SCOPED_TRACE(::testing::Message() << "clip (" << clip.left << "," << clip.top << ")-("
                                          << clip.right << "," << clip.bottom << ")");
        EXPECT_TRUE(SameRows(ScreenArea(kX, kY, kW, kH), want));
        EXPECT_TRUE(SameRows(PixelsOf(*f.GetBackGroundDib()), want));
        f.DestroyWindow();
    }
}

TEST_F(FrameBands, TextSpritesAcrossBandsGetOneTextPassEachInZOrder) {
    CDibEdit block = Varied(50, rows + 10, 5);
    // T2 is below T1 in z-order but starts in an earlier band; both cross band edges.
    frame.layouts = {{"T1", &block, CPoint(100, 2 * rows - 5), SPRITE_NO_KEY, 2, true},
                     {"T2", &block, CPoint(120, rows - 5), SPRITE_NO_KEY, 1, true}};
    Open(frame, kX, kY);
    ExpectComposed("first paint");
    const std::string t1 =
        "Text 100," + std::to_string(2 * rows - 5) + ",150," + std::to_string(3 * rows + 5);
    const std::string t2 =
        "Text 120," + std::to_string(rows - 5) + ",170," + std::to_string(2 * rows + 5);
    std::vector<std::string> texts;
    for (const std::string& call : CallLog())
        if (call.find(":Text ") != std::string::npos)
            texts.push_back(call);
    EXPECT_EQ(texts, (std::vector<std::string>{"T2:" + t2, "T1:" + t1}));
}

} // namespace
} // namespace veneer::test
