// The resizable frame: the background rebuilt from nine tiles at any size, sprites following
// the edges and the centre, the outline cut at the corners, reloading, the least size, and
// the user's drag on a sizing grip.
//
// The expected pictures are worked out here from the design background by where each window
// pixel comes from, never by repeating tiles.
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/bmpbuilder.h"
#include "tests/support/designbuilder.h"
#include "tests/support/picture.h"
#include "tests/support/skinbuilder.h"
#include "veneer/platform/gdi/region.h"
#include "veneer/platform/winsys/sizing.h"
#include "veneer/window/gmwerapp.h"
#include "veneer/window/gmwresizeframe.h"
#include "window_fixtures.h"

namespace veneer::test {
namespace {

constexpr std::uint32_t kCut = 0xFF00FF;
// Corner tiles are kC square, edge and centre tiles 4 pixels across.
constexpr int kC = 10;
constexpr int kE = 4;
constexpr WORD kBack = 8;
constexpr WORD kPad = 20;

class SkinApp : public CGMWERApp {
public:
    std::string path;
    void GetResourceFilePath(CString& out) override { out = path.c_str(); }
    int VerifyResourceInfo(CVMKInfo*) override { return 1; }
};

// The tile rectangles of a W x H design background laid out as corners, edges and centre.
std::array<std::optional<CRect>, 9> StandardTiles(int w, int h) {
    return {
        CRect(0, 0, kC, kC),           CRect(w - kC, 0, w, kC),   CRect(w - kC, h - kC, w, h),
        CRect(0, h - kC, kC, h),       CRect(kC, 0, kC + kE, kC), CRect(w - kC, kC, w, kC + kE),
        CRect(kC, h - kC, kC + kE, h), CRect(0, kC, kC, kC + kE), CRect(kC, kC, kC + kE, kC + kE)};
}

class Frame : public CGMWReSizeFrame {
public:
    std::array<std::optional<CRect>, 9> tiles;
    std::optional<DWORD> regionColor;
    CSize reported{0, 0};
    unsigned short GetDesignID() override { return 1; }
    int GetTileInfo(int i, UINT* id, CRect* rect) override {
        *id = 0;
        if (!tiles[i])
            return 0;
        *rect = *tiles[i];
        return 1;
    }
    int GetRegionColor(DWORD* color) override {
        if (!regionColor)
            return 0;
        *color = *regionColor;
        return 1;
    }
    void GetMinSizeSpriteInfo() override { SetMinimumSize(reported.cx, reported.cy); }
    // A press on the grip sizes the window by its bottom-right corner.
    int LeftButtonDown(CSprite* hit) override {
        if (!hit || hit->GetID() != kPad)
            return 1;
        ReleaseCapture();
        SendMessage(WM_NCLBUTTONDOWN, HTBOTTOMRIGHT, 0);
        return 0;
    }
    using CGMWReSizeFrame::m_SpriteList;
};

// Every pixel different, with the cut colour in a 2 x 2 block at each outer corner.
CDibEdit Design(int w, int h) {
    Rows rows(h, std::vector<std::uint32_t>(w));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool corner = (x < 2 || x >= w - 2) && (y < 2 || y >= h - 2);
            rows[y][x] = corner ? kCut : (x * 7 % 256) << 16 | (y * 5 % 256) << 8 | 0x33;
        }
    return DibFromRows(24, rows);
}

// Where a window coordinate takes its design coordinate from: the near corner, the far corner
// (shifted with the far edge), or the repeated middle.
int SourceOf(int at, int size, int design) {
    if (at < kC)
        return at;
    if (at >= size - kC)
        return at - (size - design);
    return kC + (at - kC) % kE;
}

Rows Expected(const CDibEdit& design, int cx, int cy) {
    Rows rows(cy, std::vector<std::uint32_t>(cx));
    for (int y = 0; y < cy; ++y)
        for (int x = 0; x < cx; ++x)
            rows[y][x] = PixelAt(design, SourceOf(x, cx, design.GetWidth()),
                                 SourceOf(y, cy, design.GetHeight()));
    return rows;
}

ControlLayout Control(WORD id, const tagSPRITEDETAIL& d) {
    return ControlLayout{VMK_KIND_SPRITE, id, RecordBytes(d), "control", {}};
}

tagSPRITEDETAIL Aligned(int x, int y, DWORD h, DWORD v) {
    tagSPRITEDETAIL d = Detail(101, kE, kE, x, y);
    d.dwAlignX = h;
    d.dwAlignY = v;
    return d;
}

class ResizeFrameTest : public DesktopTest {
protected:
    static constexpr int kX = 50, kY = 40;

    void TearDown() override {
        frame_.reset();
        app_.reset();
        DesktopTest::TearDown();
    }

    // A skin with one design: its own background of w x h, the controls and region script.
    void Load(int w, int h, std::vector<ControlLayout> controls = {},
              std::optional<std::vector<tagRGNDETAIL>> region = {}) {
        design_ = Design(w, h);
        std::vector<EntryLayout> globals = {
            EntryLayout::FromDib(101, "pad", Solid(kE, kE, 0xC0C000))};
        const DesignLayout layout{
            1,
            "resizable",
            std::vector<EntryLayout>{EntryLayout::FromDib(kBack, "back", design_)},
            FrameLayout{kBack, 1, 0},
            region,
            controls};
        WriteBytes(Path("skin.vmk"),
                   BuildSkin(InfoFields{}, &globals, BuildDesignGroup({layout})).Bytes());
        app_.emplace();
        app_->path = Path("skin.vmk");
        ASSERT_EQ(app_->LoadApp(), 1);
    }
    Frame& Open(const std::function<void(Frame&)>& setUp = {}) {
        frame_ = std::make_unique<Frame>();
        frame_->tiles = StandardTiles(design_.GetWidth(), design_.GetHeight());
        if (setUp)
            setUp(*frame_);
        CRect rect(kX, kY, kX + 30, kY + 30);
        EXPECT_TRUE(frame_->Create("frame", WS_POPUP | WS_VISIBLE, rect, nullptr, 0));
        headless::Pump();
        return *frame_;
    }
    void Resize(int cx, int cy) {
        frame_->SetWindowPos(nullptr, 0, 0, cx, cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        headless::Pump();
    }
    CRect WindowRect() const {
        CRect r;
        ::GetWindowRect(frame_->GetSafeHwnd(), &r);
        return r;
    }
    CRect SpriteAt(WORD id) const {
        CRect r;
        if (CSprite* s = frame_->FindSprite(id))
            s->GetSpritePos(r);
        return r;
    }
    // Which window pixels the outline holds; every pixel when the window has none.
    std::vector<std::vector<bool>> Outline() const {
        const CRect w = WindowRect();
        HRGN rgn = CreateRectRgn(0, 0, 0, 0);
        const bool has = ::GetWindowRgn(frame_->GetSafeHwnd(), rgn) != ERROR;
        std::vector<std::vector<bool>> in(w.Height(), std::vector<bool>(w.Width(), true));
        for (int y = 0; has && y < w.Height(); ++y)
            for (int x = 0; x < w.Width(); ++x)
                in[y][x] = PtInRegion(rgn, x, y) != FALSE;
        DeleteObject(rgn);
        return in;
    }
    bool HasOutline() const {
        HRGN rgn = CreateRectRgn(0, 0, 0, 0);
        const bool has = ::GetWindowRgn(frame_->GetSafeHwnd(), rgn) != ERROR;
        DeleteObject(rgn);
        return has;
    }

    CDibEdit design_;
    std::optional<SkinApp> app_;
    std::unique_ptr<Frame> frame_;
};

TEST_F(ResizeFrameTest, TheBackgroundIsRebuiltFromTheTilesAtEverySize) {
    Load(24, 24);
    Frame& f = Open();
    // Created at the design size, the picture is the design's own.
    EXPECT_EQ(WindowRect(), CRect(kX, kY, kX + 24, kY + 24));
    EXPECT_TRUE(SameRows(PixelsOf(*f.GetBackGroundDibOrgPtr()), PixelsOf(design_)));
    // 100 wide: the top edge is 20 copies of its 4-pixel tile; 103 wide: 20 and a 3-pixel
    // rest. 50 high: the centre rows are 7 copies and a 2-row rest.
    for (const CSize size : {CSize(100, 50), CSize(103, 50), CSize(24, 24), CSize(37, 61),
                             CSize(20, 20), CSize(21, 33)}) {
        Resize(size.cx, size.cy);
        SCOPED_TRACE(std::to_string(size.cx) + "x" + std::to_string(size.cy));
        const CDibEdit& back = *f.GetBackGroundDibOrgPtr();
        ASSERT_EQ(back.GetWidth(), size.cx);
        ASSERT_EQ(back.GetHeight(), size.cy);
        EXPECT_TRUE(SameRows(PixelsOf(back), Expected(design_, size.cx, size.cy)));
        EXPECT_TRUE(SameRows(PixelsOf(*f.GetBackGroundDib()), PixelsOf(back)));
    }
    Resize(103, 50);
    const Rows top = PixelsOf(*f.GetBackGroundDibOrgPtr());
    int starts = 0;
    for (int x = kC; x < 103 - kC; ++x)
        starts += top[0][x] == PixelAt(design_, kC, 0);
    EXPECT_EQ(starts, 21); // 20 whole copies and the rest, each starting with the tile's column 0
}

TEST_F(ResizeFrameTest, TheScreenShowsTheTiledPictureAtThreeSizes) {
    Load(24, 24, {Control(kPad, Aligned(24 - 6, 24 - 6, 3, 3))});
    Open();
    const CDibEdit pad = Solid(kE, kE, 0xC0C000);
    for (const CSize size : {CSize(24, 24), CSize(103, 50), CSize(160, 90)}) {
        Resize(size.cx, size.cy);
        SCOPED_TRACE(std::to_string(size.cx) + "x" + std::to_string(size.cy));
        Rows want = Expected(design_, size.cx, size.cy);
        // The grip keeps its distance from the bottom-right corner.
        for (int y = 0; y < kE; ++y)
            for (int x = 0; x < kE; ++x)
                want[size.cy - 6 + y][size.cx - 6 + x] = PixelAt(pad, x, y);
        if (size.cx == 160) {
            ASSERT_TRUE(headless::SaveScreenshot("/tmp/resizeframe_160x90.png"));
        }
        EXPECT_TRUE(SameRows(ScreenArea(kX, kY, size.cx, size.cy), want));
    }
}

TEST_F(ResizeFrameTest, SpritesFollowTheirAlignmentAfterAResize) {
    struct Case {
        WORD id;
        int x, y;
        DWORD h, v;
        bool recorded;
        VMKAlignType storedH, storedV;
        CPoint after; // at 200 x 100
    };
    // A 100 x 60 design.
    const std::vector<Case> cases = {
        {11, 90, 5, 3, 1, true, VMKALIGN_FAR, VMKALIGN_NEAR, {190, 5}},
        {12, 40, 5, 2, 1, true, VMKALIGN_CENTER, VMKALIGN_NEAR, {90, 5}},
        {13, 20, 20, 1, 1, false, VMKALIGN_NEAR, VMKALIGN_NEAR, {20, 20}},
        {14, 5, 50, 1, 3, true, VMKALIGN_NEAR, VMKALIGN_FAR, {5, 90}},
        {15, 5, 20, 1, 2, true, VMKALIGN_NEAR, VMKALIGN_CENTER, {5, 40}},
        {16, 60, 45, 3, 3, true, VMKALIGN_FAR, VMKALIGN_FAR, {160, 85}},
        {17, 30, 30, 7, 0, true, VMKALIGN_NEAR, VMKALIGN_NEAR, {30, 30}},
    };
    std::vector<ControlLayout> controls;
    for (const Case& c : cases)
        controls.push_back(Control(c.id, Aligned(c.x, c.y, c.h, c.v)));
    Load(100, 60, controls);
    Frame& f = Open();
    Resize(200, 100);
    EXPECT_EQ(f.GetAlignList().GetCount(), 6u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        CSprite* s = f.FindSprite(c.id);
        ASSERT_NE(s, nullptr);
        const CSpriteAlignNode* n = f.GetAlignList().FindNode(s);
        ASSERT_EQ(n != nullptr, c.recorded);
        if (n) {
            EXPECT_EQ(n->GetAlignmentX(), c.storedH);
            EXPECT_EQ(n->GetAlignmentY(), c.storedV);
        }
        EXPECT_EQ(SpriteAt(c.id), CRect(c.after.x, c.after.y, c.after.x + kE, c.after.y + kE));
    }
    // Back at the design size every sprite stands where the design put it.
    Resize(100, 60);
    for (const Case& c : cases)
        EXPECT_EQ(SpriteAt(c.id).TopLeft(), CPoint(c.x, c.y)) << c.id;
}

TEST_F(ResizeFrameTest, TheRegionColourCutsTheCornersAtEverySize) {
    Load(24, 24);
    Frame& f = Open([](Frame& fr) { fr.regionColor = kCut; });
    EXPECT_TRUE(f.IsRegionEnabled());
    for (const CSize size : {CSize(60, 40), CSize(24, 24), CSize(103, 31)}) {
        Resize(size.cx, size.cy);
        SCOPED_TRACE(std::to_string(size.cx) + "x" + std::to_string(size.cy));
        const auto in = Outline();
        for (int y = 0; y < size.cy; ++y)
            for (int x = 0; x < size.cx; ++x) {
                const bool corner = (x < 2 || x >= size.cx - 2) && (y < 2 || y >= size.cy - 2);
                ASSERT_EQ(in[y][x], !corner) << x << "," << y;
            }
    }
}

TEST_F(ResizeFrameTest, WithoutRegionColourOrOutlineTheWindowStaysRectangular) {
    Load(24, 24);
    Frame& f = Open();
    EXPECT_FALSE(f.IsRegionEnabled());
    Resize(60, 40);
    EXPECT_FALSE(HasOutline());
}

TEST_F(ResizeFrameTest, TheDesignOutlineKeepsItsCornersAtOtherSizes) {
    // The design cuts a 3 x 3 square from its top-left and bottom-right corners.
    Load(24, 24, {},
         std::vector<tagRGNDETAIL>{Step("RECT", 0, 0, 24, 24), Step("RECT", 0, 0, 3, 3),
                                   Step("COMB", RGN_DIFF), Step("RECT", 21, 21, 24, 24),
                                   Step("COMB", RGN_DIFF)});
    Open();
    for (const CSize size : {CSize(24, 24), CSize(70, 45), CSize(24, 24), CSize(20, 20)}) {
        Resize(size.cx, size.cy);
        SCOPED_TRACE(std::to_string(size.cx) + "x" + std::to_string(size.cy));
        // The whole tiled picture shows, but for the corners the design cut away.
        const auto in = Outline();
        ASSERT_EQ(static_cast<int>(in.size()), size.cy);
        for (int y = 0; y < size.cy; ++y)
            for (int x = 0; x < size.cx; ++x) {
                const bool cut = (x < 3 && y < 3) || (x >= size.cx - 3 && y >= size.cy - 3);
                ASSERT_EQ(in[y][x], !cut) << x << "," << y;
            }
    }
}

TEST_F(ResizeFrameTest, MissingOrEmptyTilesAreLeftOutAndTheRestPlaced) {
    struct Case {
        const char* name;
        int tile;
        std::optional<CRect> rect; // none: not defined; else a rectangle with nothing in it
    };
    const std::vector<Case> cases = {
        {"no centre", 8, std::nullopt},
        {"no top edge", 4, std::nullopt},
        {"empty left edge", 7, CRect(0, kC, 0, kC + kE)},
        {"no corner", 0, std::nullopt},
        {"empty right edge", 5, CRect(24, 24, 30, 30)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load(24, 24);
        Frame& f = Open([&](Frame& fr) { fr.tiles[c.tile] = c.rect; });
        EXPECT_TRUE(f.GetTile(c.tile)->IsEmpty());
        Resize(60, 40);
        const CDibEdit& back = *f.GetBackGroundDibOrgPtr();
        const Rows want = Expected(design_, 60, 40);
        const CRect hole = c.tile == 8   ? CRect(kC, kC, 60 - kC, 40 - kC)
                           : c.tile == 4 ? CRect(kC, 0, 60 - kC, kC)
                           : c.tile == 7 ? CRect(0, kC, kC, 40 - kC)
                           : c.tile == 5 ? CRect(60 - kC, kC, 60, 40 - kC)
                                         : CRect(0, 0, kC, kC);
        // The missing tile's area keeps the cleared pixels; everything else is tiled.
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 60; ++x)
                ASSERT_EQ(PixelAt(back, x, y), hole.PtInRect(CPoint(x, y)) ? 0u : want[y][x])
                    << x << "," << y;
        TearDown();
        SetUp();
    }
}

TEST_F(ResizeFrameTest, TheBackgroundIsNeverBuiltBelowTheLeastSizeNorWhenMinimised) {
    Load(24, 24);
    Frame& f = Open();
    EXPECT_EQ(f.GetMinimumSize(), CSize(20, 20));
    Resize(5, 3);
    EXPECT_EQ(f.GetBackGroundDibOrgPtr()->GetWidth(), 20);
    EXPECT_EQ(f.GetBackGroundDibOrgPtr()->GetHeight(), 20);
    EXPECT_TRUE(SameRows(PixelsOf(*f.GetBackGroundDibOrgPtr()), Expected(design_, 20, 20)));
    Resize(40, 30);
    const Rows before = PixelsOf(*f.GetBackGroundDibOrgPtr());
    f.ShowWindow(SW_MINIMIZE);
    headless::Pump();
    EXPECT_TRUE(SameRows(PixelsOf(*f.GetBackGroundDibOrgPtr()), before));
    f.ShowWindow(SW_RESTORE);
    headless::Pump();
    EXPECT_TRUE(SameRows(PixelsOf(*f.GetBackGroundDibOrgPtr()), Expected(design_, 40, 30)));

    // Wider than window coordinates reach: the picture stops at the largest side.
    Resize(40000, 30);
    EXPECT_GE(WindowRect().Width(), 32767);
    EXPECT_EQ(f.GetBackGroundDibOrgPtr()->GetWidth(), 32767);
    EXPECT_EQ(f.GetBackGroundDibOrgPtr()->GetHeight(), 30);

    // An application's larger least size wins.
    frame_.reset();
    Frame& g = Open([](Frame& fr) { fr.reported = CSize(50, 30); });
    EXPECT_EQ(g.GetMinimumSize(), CSize(50, 30));
    Resize(25, 60);
    EXPECT_EQ(g.GetBackGroundDibOrgPtr()->GetWidth(), 50);
    EXPECT_EQ(g.GetBackGroundDibOrgPtr()->GetHeight(), 60);
}

TEST_F(ResizeFrameTest, AReloadRebuildsAtTheDesignSize) {
    Load(40, 30, {Control(11, Aligned(30, 20, 3, 3)), Control(12, Aligned(5, 5, 1, 1))});
    Frame& f = Open([](Frame& fr) { fr.regionColor = kCut; });
    // At the design size nothing changes size: the reload's own picture, places and outline.
    ASSERT_EQ(f.RefreshVmkFrame(1), 1);
    headless::Pump();
    EXPECT_EQ(WindowRect(), CRect(kX, kY, kX + 40, kY + 30));
    EXPECT_EQ(f.GetAlignList().GetCount(), 1u);
    EXPECT_EQ(SpriteAt(11).TopLeft(), CPoint(30, 20));
    EXPECT_TRUE(SameRows(PixelsOf(*f.GetBackGroundDibOrgPtr()), PixelsOf(design_)));
    EXPECT_FALSE(Outline()[0][0]);
    EXPECT_TRUE(Outline()[5][5]);
    // After a resize the reload brings the window back to the design size.
    Resize(90, 70);
    EXPECT_EQ(SpriteAt(11).TopLeft(), CPoint(80, 60));
    ASSERT_EQ(f.RefreshVmkFrame(0), 1);
    headless::Pump();
    EXPECT_EQ(WindowRect(), CRect(kX, kY, kX + 40, kY + 30));
    EXPECT_EQ(f.GetAlignList().GetCount(), 1u);
    EXPECT_EQ(SpriteAt(11).TopLeft(), CPoint(30, 20));
    // Tiles cut from the reloaded design, not from the picture tiled at the old size.
    EXPECT_TRUE(SameRows(PixelsOf(*f.GetBackGroundDibOrgPtr()), Expected(design_, 40, 30)));
    EXPECT_FALSE(Outline()[29][39]);
    EXPECT_TRUE(Outline()[29][20]);
}

TEST_F(ResizeFrameTest, DraggingTheGripResizesByTheMousesTravel) {
    Load(100, 60, {Control(kPad, Aligned(94, 54, 3, 3))});
    Frame& f = Open();
    const auto drag = [](int fromX, int fromY, int dx, int dy, bool escape) {
        headless::MouseMove(fromX, fromY);
        headless::MouseDown(VK_LBUTTON);
        headless::MouseMove(fromX + dx / 2, fromY + dy / 2);
        headless::MouseMove(fromX + dx, fromY + dy);
        if (escape)
            headless::KeyDown(VK_ESCAPE);
        headless::MouseUp(VK_LBUTTON);
        headless::Pump();
        if (escape)
            headless::KeyUp(VK_ESCAPE);
        // No double click with the next press.
        headless::Advance(1000);
    };
    drag(kX + 95, kY + 55, 30, 20, false);
    EXPECT_EQ(WindowRect(), CRect(kX, kY, kX + 130, kY + 80));
    EXPECT_EQ(SpriteAt(kPad).TopLeft(), CPoint(124, 74));
    EXPECT_TRUE(SameRows(PixelsOf(*f.GetBackGroundDibOrgPtr()), Expected(design_, 130, 80)));
    EXPECT_EQ(GetCapture(), nullptr);
    // Escape puts the window back as it was.
    drag(kX + 125, kY + 75, 40, 40, true);
    EXPECT_EQ(WindowRect(), CRect(kX, kY, kX + 130, kY + 80));
    EXPECT_EQ(SpriteAt(kPad).TopLeft(), CPoint(124, 74));
    // The drag stops at the least size the frame reports.
    drag(kX + 125, kY + 75, -150, -100, false);
    EXPECT_EQ(WindowRect(), CRect(kX, kY, kX + 20, kY + 20));
}

} // namespace
} // namespace veneer::test
