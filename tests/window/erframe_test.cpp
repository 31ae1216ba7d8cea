// Whole windows built from a skin file: designs found in a shared file one frame after
// another, the outline script, every control kind with its record's settings, rebuilding
// after a skin switch, and hostile sizes and shapes.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "tests/support/bmpbuilder.h"
#include "tests/support/designbuilder.h"
#include "tests/support/picture.h"
#include "tests/support/skinbuilder.h"
#include "tests/support/tempdir.h"
#include "veneer/platform/base/resource.h"
#include "veneer/platform/gdi/region.h"
#include "veneer/sprite/spriteanimation.h"
#include "veneer/sprite/spritebutton.h"
#include "veneer/sprite/spriteslider.h"
#include "veneer/sprite/spritetext.h"
#include "veneer/window/gmwerapp.h"
#include "veneer/window/gmwerframe.h"
#include "veneer/window/rtooltip.h"
#include "window_fixtures.h"

namespace veneer::test {
namespace {

// Builds skins from pictures and records made in code, opens frame windows on them and checks the
// windows' size, region, pixels and controls. LoadGroup writes the skin and gives its path to the
// one application object, and Open makes a frame that looks its design up in the file that
// application holds open. The frames share that file's position, so a lookup, found or not, has to
// end back at designOffset_ or the next frame would start its search in the wrong place. Frames go
// before the application whose bitmaps they use. The colour here is the see-through one in Keyed's
// pictures.
constexpr std::uint32_t kKey = 0xFF00FF;

// Takes its file from path, which is read again on a refresh: changing path and then calling
// RefreshApp is how a test switches skins. It accepts whatever info the skin holds.
class SkinApp : public CGMWERApp {
public:
    std::string path;
    void GetResourceFilePath(CString& out) override { out = path.c_str(); }
    int VerifyResourceInfo(CVMKInfo*) override { return 1; }
};

// A frame whose design number is chosen at construction, before Create, because the number is
// asked for while the window is being made. It also opens up the members that the tests call or
// inspect directly.
class Frame : public CGMWERFrame {
public:
    explicit Frame(unsigned short id) : design(id) {}
    unsigned short design;
    unsigned short GetDesignID() override { return design; }
    // The control IDs of the commands received, in order of arrival. Each is noted before the base
    // class handles it, so the list holds commands whether or not the base does anything with
    // them.
    std::vector<UINT> commands;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        commands.push_back(LOWORD(wParam));
        return CGMWERFrame::OnCommand(wParam, lParam);
    }
    using CGMWERFrame::ExecuteRegionScript;
    using CGMWERFrame::m_SpriteList;
    using CGMWERFrame::RefreshVmkFrame;
    // The outline built so far, given up by the frame.
    HRGN TakeOutline() {
        // An outline already applied to the window is not handed out, so the result is null then.
        // Otherwise the caller owns the region and must delete it. Clearing m_hRgn keeps the frame
        // from using it again and lets the next script start without an outline.
        HRGN rgn = m_bRegionApplied ? nullptr : m_hRgn;
        m_hRgn = nullptr;
        return rgn;
    }
};

// A picture with every pixel different, and a key-coloured top-left pixel and diagonal.
CDibEdit Keyed(int w, int h, std::uint32_t seed) {
    // Red comes from the column and green from the row, so no two pixels off the diagonal are
    // alike while both fit their byte. With seed 1, pixel (1, 0) is 49, 0, 60, that is 0x31003C.
    // Blue is 60 for seed 1 and 120 for seed 2, never the key's 255, so only the diagonal is
    // see-through.
    Rows rows(h, std::vector<std::uint32_t>(w));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            rows[y][x] = x == y ? kKey : ((seed * 40 + x * 9) << 16 | (y * 11) << 8 | seed * 60);
    return DibFromRows(24, rows);
}

// A background whose colour tells the position: red is twice the column, green three times the
// row. Blue stays at 0x80, so no pixel can equal the key colour. Red fits its byte up to a width
// of 128; the 1500 pixel wide background goes beyond that, and its test looks at the size and the
// outline, not at colours.
CDibEdit Gradient(int w, int h) {
    Rows rows(h, std::vector<std::uint32_t>(w));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            rows[y][x] = (x * 2) << 16 | (y * 3) << 8 | 0x80;
    return DibFromRows(24, rows);
}

// Wraps a record's bytes with its kind and ID. A test that needs a record to claim a false size
// sets the size field on the result.
ControlLayout Control(DWORD kind, WORD id, const std::vector<BYTE>& record) {
    ControlLayout c{kind, id, record, "control", {}};
    return c;
}

// Owns the application and the frames of one test. A test loads first and opens frames afterwards,
// since a frame finds its design through the application's open file.
class DesignFrameTest : public DesktopTest {
protected:
    void TearDown() override {
        // The frames may hold bitmap nodes of the application's list, so they are destroyed while
        // the application still exists, and both are gone before the desktop is torn down.
        frames_.clear();
        app_.reset();
        DesktopTest::TearDown();
    }

    // Writes the skin (globals 100: background, 101: keyed sprite) and loads it.
    void Load(const std::vector<DesignLayout>& designs, const char* name = "skin.vmk",
              std::vector<EntryLayout> globals = {}) {
        LoadGroup(BuildDesignGroup(designs), name, std::move(globals));
    }
    // The first call creates the application and loads the file. A later call only writes the new
    // file and changes the path: the old skin stays open until the test calls RefreshApp itself.
    // To load from scratch within a test, clear frames_ and reset app_ first.
    void LoadGroup(const SkinBytes& group, const char* name = "skin.vmk",
                   std::vector<EntryLayout> globals = {}) {
        // An empty list means the two usual bitmaps, an 80 x 50 background and a 12 x 10 keyed
        // sprite, so a skin without any globals cannot be asked for here.
        if (globals.empty())
            globals = {EntryLayout::FromDib(100, "back", Gradient(80, 50)),
                       EntryLayout::FromDib(101, "sprite", Keyed(12, 10, 1))};
        const SkinBytes bytes = BuildSkin(InfoFields{}, &globals, group);
        // The design group is the last thing in the file, so its start is the file's size less the
        // group's size.
        designOffset_ = bytes.Size() - group.Size();
        WriteBytes(Path(name), bytes.Bytes());
        if (!app_) {
            app_.emplace();
            app_->path = Path(name);
            ASSERT_EQ(app_->LoadApp(), 1);
        } else {
            app_->path = Path(name);
        }
    }
    // The default size of 33 x 22 matches none of the backgrounds used, so a window that was not
    // resized to its background shows up in the size checks. The reference stays good while more
    // frames are opened, because the vector holds pointers, and ends with frames_.clear().
    Frame& Open(unsigned short design, int x = 50, int y = 40, int w = 33, int h = 22) {
        frames_.push_back(std::make_unique<Frame>(design));
        Frame& f = *frames_.back();
        CRect rect(x, y, x + w, y + h);
        // An EXPECT rather than an ASSERT, because an ASSERT can only return from a function
        // without a result.
        EXPECT_TRUE(f.Create("frame", WS_POPUP | WS_VISIBLE, rect, nullptr, 0));
        headless::Pump();
        return f;
    }
    // Where the application's skin file stands now. It needs a file to be open.
    ULONGLONG Position() const { return app_->m_VMKFormat.GetFilePtr()->GetPosition(); }
    static CRect WindowRect(const Frame& f) {
        CRect r;
        ::GetWindowRect(f.GetSafeHwnd(), &r);
        return r;
    }
    // The window's region as rectangles relative to the window's own corner. A window without a
    // region gives an empty list, as GetWindowRgn reports ERROR for it.
    static std::vector<CRect> Outline(const Frame& f) {
        // GetWindowRgn copies into a region that already exists, so an empty one is made first,
        // and it is deleted here since the copy is the caller's.
        HRGN rgn = CreateRectRgn(0, 0, 0, 0);
        std::vector<CRect> rects;
        if (::GetWindowRgn(f.GetSafeHwnd(), rgn) != ERROR)
            for (const RECT& r : GetRegionRects(rgn))
                rects.emplace_back(r);
        DeleteObject(rgn);
        return rects;
    }

    std::optional<SkinApp> app_;
    std::vector<std::unique_ptr<Frame>> frames_;
    // Where the design group starts in the file written last; after each lookup the file has to
    // stand here again.
    size_t designOffset_ = 0;
};

TEST_F(DesignFrameTest, FramesMadeOneAfterAnotherEachFindTheirDesign) {
    // Design one draws with the global bitmap 101, while design two brings bitmaps 7 and 8 of its
    // own for its sprite and its background. Both ways of finding a picture are thus used on the
    // same open file.
    const tagSPRITEDETAIL sprite = Detail(101, 12, 10, 5, 6, 1, false, POINT{0, 0});
    const tagSPRITEDETAIL local = Detail(7, 6, 6, 20, 3, 2, true);
    Load({DesignLayout{
              1,
              "one",
              {},
              FrameLayout{100, 0, 0},
              {},
              std::vector<ControlLayout>{Control(VMK_KIND_SPRITE, 11, RecordBytes(sprite))}},
          DesignLayout{
              2,
              "two",
              std::vector<EntryLayout>{EntryLayout::FromDib(7, "local", Solid(6, 6, 0x00AA00)),
                                       EntryLayout::FromDib(8, "localback", Gradient(40, 30))},
              FrameLayout{8, 1, 0},
              {},
              std::vector<ControlLayout>{Control(VMK_KIND_SPRITE, 21, RecordBytes(local))}}});
    Frame& one = Open(1, 50, 40);
    // Had the first frame left the file behind its own design, the second would begin its search
    // too late; the check is repeated after the second for the same reason.
    EXPECT_EQ(Position(), designOffset_);
    Frame& two = Open(2, 300, 40);
    EXPECT_EQ(Position(), designOffset_);
    // Each is sized to its background and holds its own controls.
    EXPECT_EQ(WindowRect(one), CRect(50, 40, 130, 90));
    // The 40 x 30 background of design two, placed at 300, 40, ends at 340, 70.
    EXPECT_EQ(WindowRect(two), CRect(300, 40, 340, 70));
    ASSERT_NE(one.FindSprite(11), nullptr);
    EXPECT_EQ(two.FindSprite(11), nullptr);
    ASSERT_NE(two.FindSprite(21), nullptr);

    // The screen shows the background with the keyed sprite over it, worked out here from
    // the source pictures.
    const CDibEdit back = Gradient(80, 50), keyed = Keyed(12, 10, 1);
    // The sprite covers columns 5 to 16 and rows 6 to 15. At (5, 6) its own pixel (0, 0) has the
    // key colour, so the background is expected; at (6, 6) its pixel (1, 0) is expected instead.
    const Rows shown = ScreenArea(50, 40, 80, 50);
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 80; ++x) {
            std::uint32_t want = PixelAt(back, x, y);
            if (x >= 5 && x < 17 && y >= 6 && y < 16 && PixelAt(keyed, x - 5, y - 6) != kKey)
                want = PixelAt(keyed, x - 5, y - 6);
            ASSERT_EQ(shown[y][x], want) << x << "," << y;
        }
    // The local sprite lies at 20, 3 in a window at 300, 40, so its corner is at 320, 43 on the
    // screen.
    EXPECT_EQ(ScreenArea(320, 43, 1, 1)[0][0], 0x00AA00u);
}

TEST_F(DesignFrameTest, AMissingDesignLeavesTheFrameBareAndTheNextStillFindsItsOwn) {
    const tagSPRITEDETAIL sprite = Detail(101, 12, 10, 5, 6);
    Load({DesignLayout{
        1,
        "one",
        {},
        FrameLayout{100, 0, 0},
        {},
        std::vector<ControlLayout>{Control(VMK_KIND_SPRITE, 11, RecordBytes(sprite))}}});
    // The skin holds design 1 alone, so the search for 9 passes over it without a match and must
    // still put the file back.
    Frame& missing = Open(9, 10, 10, 33, 22);
    EXPECT_EQ(missing.m_SpriteList.GetCount(), 0u);
    EXPECT_EQ(Position(), designOffset_);
    // Without a background it keeps the size it was created with and shows black.
    EXPECT_EQ(WindowRect(missing), CRect(10, 10, 43, 32));
    EXPECT_EQ(ScreenArea(20, 20, 1, 1)[0][0], 0u);
    // Design number 0 is not in the skin either and leaves the frame just as bare.
    Frame& none = Open(0, 100, 10, 20, 20);
    EXPECT_EQ(none.m_SpriteList.GetCount(), 0u);
    EXPECT_EQ(Position(), designOffset_);
    // This frame is found only if both failed searches before it returned the file to the start of
    // the group.
    Frame& found = Open(1, 200, 10);
    EXPECT_NE(found.FindSprite(11), nullptr);
    EXPECT_EQ(Position(), designOffset_);
}

TEST_F(DesignFrameTest, UnknownAndMovableRecordsAreSkippedByTheirSize) {
    const tagSPRITEDETAIL a = Detail(101, 12, 10, 0, 0), b = Detail(101, 12, 10, 20, 0);
    // Thirteen bytes fit no sprite record, so the reader can get past this unknown kind only by
    // the size stored with it.
    std::vector<BYTE> junk(13, 0xEE);
    Load({DesignLayout{1,
                       "one",
                       {},
                       FrameLayout{100, 0, 0},
                       {},
                       std::vector<ControlLayout>{Control(VMK_KIND_SPRITE, 1, RecordBytes(a)),
                                                  Control(VMK_KIND_MOVABLE, 2, RecordBytes(a)),
                                                  Control(0x9999, 3, junk),
                                                  Control(VMK_KIND_SPRITE, 4, RecordBytes(b))}}});
    Frame& f = Open(1);
    EXPECT_NE(f.FindSprite(1), nullptr);
    EXPECT_EQ(f.FindSprite(2), nullptr);
    EXPECT_EQ(f.FindSprite(3), nullptr);
    ASSERT_NE(f.FindSprite(4), nullptr);
    // The position shows that the fourth record was read from its true start: a reader that had
    // lost its place after the skipped ones would find other numbers than 20, 0.
    CRect pos;
    f.FindSprite(4)->GetSpritePos(pos);
    EXPECT_EQ(pos, CRect(20, 0, 32, 10));
}

// A record whose size is smaller than its kind's record is read whole all the same, and the
// controls after it follow; only a record that runs past the chunk's end ends the chunk.
TEST_F(DesignFrameTest, ARecordSmallerThanItsKindIsReadAndOnlyTheChunksEndStopsTheControls) {
    const tagSPRITEDETAIL a = Detail(101, 12, 10, 0, 0), b = Detail(101, 12, 10, 20, 0);
    ControlLayout small = Control(VMK_KIND_SPRITE, 2, RecordBytes(b));
    small.size = 10; // claims less than the 57 bytes its kind needs
    const SkinBytes group = BuildDesignGroup(
        {DesignLayout{1,
                      "one",
                      {},
                      FrameLayout{100, 0, 0},
                      {},
                      std::vector<ControlLayout>{Control(VMK_KIND_SPRITE, 1, RecordBytes(a)), small,
                                                 Control(VMK_KIND_SPRITE, 3, RecordBytes(a))}}});
    const struct {
        const char* what;
        DWORD chunkSizeCut; // bytes taken off the control chunk's size
        bool third;
    } cases[] = {{"whole chunk", 0, true}, {"chunk ending inside the third record", 20, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SkinBytes patched = group;
        // The chunk size is a four byte field, and the control chunk runs to the end of the group,
        // so its true size is everything after the field. Taking 20 off ends the chunk inside the
        // third record's 57 bytes, while the bytes themselves stay in the file: what stops the
        // reader is the chunk's size, not the file's end.
        const size_t at = group.Field("design: control size").offset;
        patched.PutU32At(at, static_cast<DWORD>(group.Size() - at - 4 - c.chunkSizeCut));
        // Without an application LoadGroup makes a new one and really loads the patched file; with
        // the old one it would only change the path.
        frames_.clear();
        app_.reset();
        LoadGroup(patched);
        Frame& f = Open(1);
        EXPECT_NE(f.FindSprite(1), nullptr);
        ASSERT_NE(f.FindSprite(2), nullptr);
        CRect pos;
        // The record that claims 10 bytes still yields its full position, so it was read by the
        // size of its kind.
        f.FindSprite(2)->GetSpritePos(pos);
        EXPECT_EQ(pos, CRect(20, 0, 32, 10));
        EXPECT_EQ(f.FindSprite(3) != nullptr, c.third);
        EXPECT_EQ(Position(), designOffset_);
    }
}

// The first shape of a script becomes the outline. A later shape waits until a COMB step joins it
// to the outline with that step's mode, and one that no COMB follows is lost.
TEST_F(DesignFrameTest, TheRegionScriptCombinesOnlyWhatACombineStepFollows) {
    struct Case {
        const char* name;
        std::vector<tagRGNDETAIL> script;
        // A plain function pointer, so these lambdas can capture nothing. The region is worked out
        // when the case runs, not when the table is built.
        std::vector<RECT> (*expected)();
    };
    const auto rgnRects = [](HRGN r) {
        std::vector<RECT> out = GetRegionRects(r);
        DeleteObject(r);
        return out;
    };
    (void)rgnRects;
    const Case cases[] = {
        {"union",
         {Step("RECT", 0, 0, 60, 30), Step("ELLP", 50, 0, 80, 30), Step("COMB", RGN_OR)},
         [] {
             // The wanted outline is made with the region calls themselves, so the curved edge is
             // compared with the same ellipse and not with numbers written by hand. The shapes
             // overlap in columns 50 to 59.
             HRGN a = CreateRectRgn(0, 0, 60, 30), b = CreateEllipticRgn(50, 0, 80, 30);
             CombineRgn(a, a, b, RGN_OR);
             std::vector<RECT> r = GetRegionRects(a);
             DeleteObject(a);
             DeleteObject(b);
             return r;
         }},
        {"no combine: the ellipse is dropped",
         {Step("RECT", 0, 0, 60, 30), Step("ELLP", 50, 0, 80, 30)},
         [] {
             return std::vector<RECT>{RECT{0, 0, 60, 30}};
         }},
        {"difference",
         {Step("RECT", 0, 0, 60, 30), Step("RECT", 10, 10, 20, 20), Step("COMB", RGN_DIFF)},
         [] {
             // The second rectangle lies wholly within the first, so the difference leaves a 10 x
             // 10 hole and the outer edge as it was.
             HRGN a = CreateRectRgn(0, 0, 60, 30), b = CreateRectRgn(10, 10, 20, 20);
             CombineRgn(a, a, b, RGN_DIFF);
             std::vector<RECT> r = GetRegionRects(a);
             DeleteObject(a);
             DeleteObject(b);
             return r;
         }},
        {"a combine with nothing pending does nothing",
         {Step("COMB", RGN_AND), Step("RRCT", 0, 0, 40, 20, 8, 8)},
         [] {
             // The COMB comes before any shape and has nothing to work on, so the rounded
             // rectangle after it counts as the first shape and becomes the outline, RGN_AND or
             // not.
             HRGN a = CreateRoundRectRgn(0, 0, 40, 20, 8, 8);
             std::vector<RECT> r = GetRegionRects(a);
             DeleteObject(a);
             return r;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        headless::Reset(kScreenWidth, kScreenHeight);
        frames_.clear();
        app_.reset();
        Load({DesignLayout{1, "one", {}, FrameLayout{100, 0, 0}, c.script, {}}});
        Frame& f = Open(1);
        std::vector<CRect> want;
        for (const RECT& r : c.expected())
            want.emplace_back(r);
        EXPECT_EQ(Outline(f), want);
    }
}

// The area an outline is built in for the 80 x 50 background: the window grown by 1024 pixels
// on every side.
constexpr RECT kOutlineArea{-1024, -1024, 80 + 1024, 50 + 1024};

// Only reads the region; the caller keeps it and must delete it.
std::vector<CRect> RectsOf(HRGN rgn) {
    std::vector<CRect> rects;
    for (const RECT& r : GetRegionRects(rgn))
        rects.emplace_back(r);
    return rects;
}

// The region layer's own shape, cut to the area.
std::vector<CRect> CutToArea(HRGN shape) {
    // Takes over the shape and deletes it, so a region can be passed straight from the call that
    // creates it, but must not be used afterwards.
    HRGN area = CreateRectRgnIndirect(&kOutlineArea);
    CombineRgn(shape, shape, area, RGN_AND);
    std::vector<CRect> rects = RectsOf(shape);
    DeleteObject(shape);
    DeleteObject(area);
    return rects;
}

// Shapes of any size are built where they meet the window and its margin, in as many rows as
// that area has: an ellipse 6000 pixels wide gives the arc that crosses the window, and shapes
// as large as 32 bits allow give their part of it. The controls after the script still come.
TEST_F(DesignFrameTest, ShapesOfAnySizeGiveTheirPartNearTheWindow) {
    // From the lowest to the highest coordinate is 4294967295, more than a 32-bit int holds, so a
    // width worked out as right minus left in that type would overflow. The wanted outlines of
    // these cases are written out: the huge ellipse covers the whole area, and the bar takes rows
    // 20 to 29 out of the rectangle, leaving 0 to 20 and 30 to 50.
    constexpr std::int32_t kMin = INT32_MIN, kMax = INT32_MAX;
    const struct {
        const char* name;
        std::vector<tagRGNDETAIL> script;
        std::vector<CRect> outline;
    } cases[] = {
        {"the tip of an ellipse 6000 wide",
         {Step("ELLP", -5940, -100, 60, 150)},
         CutToArea(CreateEllipticRgn(-5940, -100, 60, 150))},
        {"rounded corners far wider than the window",
         {Step("RRCT", -5000, 0, 5080, 50, 20000, 20)},
         CutToArea(CreateRoundRectRgn(-5000, 0, 5080, 50, 20000, 20))},
        {"an ellipse as large as the coordinates reach",
         {Step("ELLP", kMin, kMin, kMax, kMax)},
         {CRect(kOutlineArea)}},
        {"a bar as wide as the coordinates reach, cut out",
         {Step("RECT", 0, 0, 80, 50), Step("RECT", kMin, 20, kMax, 30), Step("COMB", RGN_DIFF)},
         {CRect(0, 0, 80, 20), CRect(0, 30, 80, 50)}},
    };
    const tagSPRITEDETAIL sprite = Detail(101, 12, 10, 5, 6);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        headless::Reset(kScreenWidth, kScreenHeight);
        frames_.clear();
        app_.reset();
        Load({DesignLayout{
            1,
            "one",
            {},
            FrameLayout{100, 0, 0},
            c.script,
            std::vector<ControlLayout>{Control(VMK_KIND_SPRITE, 11, RecordBytes(sprite))}}});
        // The outline is relative to the window, so the window's place on the screen plays no part
        // in the comparison.
        Frame& f = Open(1, 0, 0);
        EXPECT_EQ(Outline(f), c.outline);
        EXPECT_NE(f.FindSprite(11), nullptr);
        EXPECT_EQ(Position(), designOffset_);
    }
}

// Every shape is the region layer's own shape cut to the area, for shapes inside it and
// shapes crossing its edges alike.
TEST_F(DesignFrameTest, EachShapeIsTheRegionLayersShapeCutToTheArea) {
    // A design without a script, so no region gets applied to the window and TakeOutline can hand
    // over each outline built below.
    Load({DesignLayout{1, "one", {}, FrameLayout{100, 0, 0}, {}, {}}});
    Frame& f = Open(1, 0, 0);
    std::uint32_t seed = 12345;
    const auto next = [&](int lo, int hi) {
        // A fixed seed gives the same shapes on every run, and unsigned arithmetic wraps around
        // without overflow. The result lies in lo to hi, both included. The first call turns the
        // seed into 3554416254; shifted right by 8 that is 13884438, which leaves 300 when divided
        // by 2601, so the first left edge is -1300 + 300 = -1000.
        seed = seed * 1103515245u + 12345u;
        return lo + static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(hi - lo + 1));
    };
    for (int i = 0; i < 300; ++i) {
        const int l = next(-1300, 1300), t = next(-1300, 1300);
        // The offset may be negative, so right can lie left of left and bottom above top.
        // Coordinates reach from -2500 to 2500, well beyond the area, which ends at 1104 to the
        // right and 1074 below.
        const int r = l + next(-1200, 1200), b = t + next(-1200, 1200);
        // Corner sizes include negative ones, zero, and ones larger than the shape itself.
        const int cw = next(-10, 1300), ch = next(-10, 1300);
        // Each of the three kinds gets 100 of the 300 shapes.
        const int kind = i % 3;
        SCOPED_TRACE(testing::Message() << kind << ": " << l << ", " << t << ", " << r << ", " << b
                                        << ", " << cw << ", " << ch);
        tagRGNDETAIL step = kind == 0   ? Step("RECT", l, t, r, b)
                            : kind == 1 ? Step("ELLP", l, t, r, b)
                                        : Step("RRCT", l, t, r, b, cw, ch);
        HRGN shape = kind == 0   ? CreateRectRgn(l, t, r, b)
                     : kind == 1 ? CreateEllipticRgn(l, t, r, b)
                                 : CreateRoundRectRgn(l, t, r, b, cw, ch);
        f.ExecuteRegionScript(&step, 1);
        // Taking the outline away after each step makes the next shape a first shape again;
        // otherwise it would wait for a COMB and the old outline would be compared.
        HRGN built = f.TakeOutline();
        ASSERT_NE(built, nullptr);
        // CutToArea deletes the shape, so only the built region is left to delete below.
        EXPECT_EQ(RectsOf(built), CutToArea(shape));
        DeleteObject(built);
    }
}

// A window wider than the margin the outline may reach past its picture: the outline is held
// to the design's background, not to the window's picture that is not made yet.
TEST_F(DesignFrameTest, AWideDesignGetsItsOutlineAndItsControls) {
    // The window is created 33 pixels wide, and with the margin of 1024 that reaches only to 1057.
    // The background is 1500 wide and the sprite stands at 1400, so an outline held to the created
    // size would lose the right part of the design.
    const tagSPRITEDETAIL sprite = Detail(101, 12, 10, 1400, 6);
    Load({DesignLayout{
             1,
             "wide",
             {},
             FrameLayout{100, 0, 0},
             std::vector<tagRGNDETAIL>{Step("RRCT", 0, 0, 1501, 41, 20, 20)},
             std::vector<ControlLayout>{Control(VMK_KIND_SPRITE, 11, RecordBytes(sprite))}}},
         "skin.vmk",
         {EntryLayout::FromDib(100, "back", Gradient(1500, 40)),
          EntryLayout::FromDib(101, "sprite", Keyed(12, 10, 1))});
    Frame& f = Open(1, 0, 0);
    EXPECT_EQ(WindowRect(f).Width(), 1500);
    // An empty list would also mean that no region was set at all, so this shows that the outline
    // was both built and applied.
    EXPECT_FALSE(Outline(f).empty());
    EXPECT_NE(f.FindSprite(11), nullptr);
    EXPECT_EQ(Position(), designOffset_);
}

TEST_F(DesignFrameTest, RecordStatesBecomeEnabledCheckedAndHiddenControls) {
    // Strips: buttons of 4 images, check buttons of 6, slider body 2 images and a thumb.
    std::vector<EntryLayout> globals = {EntryLayout::FromDib(100, "back", Gradient(120, 80)),
                                        EntryLayout::FromDib(101, "button", Gradient(40, 8)),
                                        EntryLayout::FromDib(102, "check", Gradient(60, 8)),
                                        EntryLayout::FromDib(103, "slider", Gradient(100, 8)),
                                        EntryLayout::FromDib(104, "frames", Gradient(40, 8))};
    // A push button with state 0 comes out disabled; with 1 or 3 it is enabled. The x positions 0,
    // 12 and 24 keep the 10 pixel wide buttons apart, so a click can hit just one.
    auto button = [](WORD, DWORD state, int x) {
        tagBUTTONEDIT b{};
        b.detail = Detail(101, 10, 8, x, 0);
        b.detail.dwState = state;
        return b;
    };
    // State 3 makes a check button that is enabled and checked, state 1 one that is enabled and
    // not checked.
    auto check = [](DWORD state, int x) {
        tagBUTTONEDIT b{};
        b.detail = Detail(102, 10, 8, x, 10);
        b.detail.dwState = state;
        return b;
    };
    // The same state numbers read differently here: a slider with 1 is enabled and one with 3 is
    // disabled. The style decides whether it shows: 0x10000000 is WS_VISIBLE, and 0 leaves it
    // hidden.
    auto slider = [](DWORD state, DWORD style, int y) {
        tagSLIDEREDIT s{};
        s.detail = Detail(103, 50, 8, 0, y);
        s.detail.dwState = state;
        s.detail.dwStyle = style;
        // The top stays 0 from the initialisation, so the thumb is 5 wide and 8 high, at 80, 0.
        s.rcThumb[0] = 80;
        s.rcThumb[2] = 85;
        s.rcThumb[3] = 8;
        s.nRangeMin = 0;
        s.nRangeMax = 10;
        s.nPosition = 4;
        s.nMovableFirst = VMK_DEFAULT_BOUND;
        s.nPageSize = 3;
        s.nLineSize = 1;
        return s;
    };
    tagANIMATIONEDIT anim{};
    anim.detail = Detail(104, 10, 8, 60, 40);
    // Style 0 makes the animation start hidden. Its strip of 40 pixels holds four frames of 10,
    // numbered 0 to 3, and it begins at frame 2.
    anim.detail.dwStyle = 0;
    anim.nFirstFrame = 0;
    anim.nLastFrame = 3;
    anim.nStartFrame = 2;
    Load({DesignLayout{1,
                       "one",
                       {},
                       FrameLayout{100, 0, 0},
                       {},
                       std::vector<ControlLayout>{
                           Control(VMK_KIND_BUTTON, 1, RecordBytes(button(1, 0, 0))),
                           Control(VMK_KIND_BUTTON, 2, RecordBytes(button(2, 1, 12))),
                           Control(VMK_KIND_BUTTON, 3, RecordBytes(button(3, 3, 24))),
                           Control(VMK_KIND_CHECKBUTTON, 4, RecordBytes(check(3, 0))),
                           Control(VMK_KIND_CHECKBUTTON, 5, RecordBytes(check(1, 12))),
                           Control(VMK_KIND_SLIDERH, 6, RecordBytes(slider(1, 0x10000000, 30))),
                           Control(VMK_KIND_SLIDERH, 7, RecordBytes(slider(3, 0x10000000, 40))),
                           Control(VMK_KIND_SLIDERV, 8, RecordBytes(slider(1, 0, 50))),
                           Control(VMK_KIND_ANIMATION, 9, RecordBytes(anim))}}},
         "skin.vmk", globals);
    Frame& f = Open(1);
    const struct {
        WORD id;
        bool enabled, visible;
    } expect[] = {{1, false, true}, {2, true, true},  {3, true, true},
                  {4, true, true},  {5, true, true},  {6, true, true},
                  {7, false, true}, {8, true, false}, {9, true, false}};
    for (const auto& e : expect) {
        SCOPED_TRACE(e.id);
        CSprite* s = f.FindSprite(e.id);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->IsSpriteEnabled() != 0, e.enabled);
        EXPECT_EQ(s->IsVisible() != 0, e.visible);
    }
    // These casts are not checked at run time: they rely on each record's kind giving the class
    // named here, so an ID or kind changed above must be changed here too.
    EXPECT_NE(static_cast<CSpriteCheckButton*>(f.FindSprite(4))->GetCheck(), 0);
    EXPECT_EQ(static_cast<CSpriteCheckButton*>(f.FindSprite(5))->GetCheck(), 0);
    // Hidden ones are fully set up: shown, they are what their records say.
    auto* vert = static_cast<CSpriteSliderV*>(f.FindSprite(8));
    int lo = 0, hi = 0;
    vert->GetRange(lo, hi);
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 10);
    EXPECT_EQ(vert->GetPos(), 4);
    auto* animation = static_cast<CSpriteAnimation*>(f.FindSprite(9));
    EXPECT_EQ(animation->GetCurFrame(), 2);
    animation->ShowSprite(1);
    EXPECT_TRUE(animation->IsVisible());
    // The window works: a click on the enabled push button reaches the application, one on
    // the disabled one does not.
    for (int x : {50 + 14, 50 + 2}) {
        // The first click falls on the button at 12 to 21 with state 1, the second on the one at 0
        // to 9 with state 0. Only the first may leave a command, so the list below holds just ID
        // 2.
        headless::MouseMove(x, 40 + 3);
        headless::MouseDown(VK_LBUTTON);
        headless::MouseUp(VK_LBUTTON);
        headless::Pump();
    }
    EXPECT_EQ(f.commands, (std::vector<UINT>{2}));
}

TEST_F(DesignFrameTest, TextRecordsWorkWithoutABitmapOrAText) {
    ASSERT_TRUE(AddStringResource(AfxGetResourceHandle(), 3001, "Track one"));
    tagTEXTEDIT named{};
    named.detail = Detail(0, 60, 14, 4, 4);
    named.nFontSize = 9;
    named.nFontWeight = 700;
    named.dwTextID = 3001;
    named.dwTextColor = 0x00FFFFFF;
    tagTEXTEDIT empty = named;
    // The second text stands at row 24, below the 14 rows whose pixels are counted at the end, so
    // it cannot add to the count.
    empty.detail.ptPosition[1] = 24;
    empty.dwTextID = 0;
    Load({DesignLayout{1,
                       "one",
                       {},
                       FrameLayout{100, 0, 0},
                       {},
                       std::vector<ControlLayout>{Control(VMK_KIND_TEXT, 1, RecordBytes(named)),
                                                  Control(VMK_KIND_TEXT, 2, RecordBytes(empty))}}});
    Frame& f = Open(1);
    auto* text = dynamic_cast<CSpriteText*>(f.FindSprite(1));
    ASSERT_NE(text, nullptr);
    // Bitmap ID 0 leaves the control without a picture, and it is created all the same.
    EXPECT_EQ(text->GetDibEditPtr(), nullptr);
    CString s;
    text->GetText(s);
    EXPECT_STREQ(s, "Track one");
    EXPECT_EQ(text->GetTextColor(), 0x00FFFFFFu);
    auto* blank = dynamic_cast<CSpriteText*>(f.FindSprite(2));
    ASSERT_NE(blank, nullptr);
    blank->GetText(s);
    EXPECT_TRUE(s.IsEmpty());
    // The white text is drawn over the darker background: light pixels appear.
    const Rows shown = ScreenArea(50 + 4, 40 + 4, 60, 14);
    // In the counted area the background's red reaches at most 126, its green 51 and its blue 128,
    // all below 0xC0, so a light pixel can come only from the text. More than 40 of the 840 pixels
    // must be light.
    int light = 0;
    for (const auto& row : shown)
        light += static_cast<int>(std::count_if(row.begin(), row.end(), [](std::uint32_t p) {
            return (p >> 16 & 0xFF) > 0xC0 && (p >> 8 & 0xFF) > 0xC0 && (p & 0xFF) > 0xC0;
        }));
    EXPECT_GT(light, 40);
}

// Corners and margins at the ends of the int range: the text rectangle is worked out without
// overflow (the sanitizer build stops on one) and the window still works.
TEST_F(DesignFrameTest, TextRecordsWithExtremeCornersAndMarginsStillMakeTheWindow) {
    const std::int32_t lo = INT32_MIN, hi = INT32_MAX;
    // Each case strains another sum: a width from the lowest to the highest coordinate, margins
    // far larger than the text, a position at the very edge combined with negative margins, and
    // corners in reverse order.
    const struct {
        std::int32_t bitmap[4], margins[4], x;
    } cases[] = {{{lo, 0, hi, 14}, {0, 0, 0, 0}, 4},
                 {{0, 0, 60, 14}, {hi, hi, hi, hi}, 4},
                 {{0, 0, 60, 14}, {lo, lo, lo, lo}, hi},
                 {{hi, lo, lo, hi}, {lo, hi, lo, hi}, lo}};
    std::vector<ControlLayout> controls;
    WORD id = 1;
    for (const auto& c : cases) {
        tagTEXTEDIT t{};
        t.detail = Detail(0, 0, 0, c.x, 4);
        std::memcpy(t.detail.rcBitmap, c.bitmap, sizeof c.bitmap);
        std::memcpy(t.rcMargins, c.margins, sizeof c.margins);
        t.nFontSize = 9;
        t.nFontWeight = 400;
        t.dwTextColor = 0xFFFFFFFF;
        controls.push_back(Control(VMK_KIND_TEXT, id++, RecordBytes(t)));
    }
    Load({DesignLayout{1, "one", {}, FrameLayout{100, 0, 0}, {}, controls}});
    Frame& f = Open(1);
    EXPECT_EQ(WindowRect(f), CRect(50, 40, 130, 90));
    // The sprite list still holds together after four records with such values.
    EXPECT_EQ(f.m_SpriteList.VerifySpriteCount(), 1);
    headless::Screenshot();
    EXPECT_EQ(Position(), designOffset_);
}

TEST_F(DesignFrameTest, ARefreshAfterASkinSwitchResizesToTheNewBackground) {
    const tagSPRITEDETAIL sprite = Detail(101, 12, 10, 5, 6);
    const std::vector<DesignLayout> designs = {DesignLayout{
        1,
        "one",
        {},
        FrameLayout{100, 0, 0},
        {},
        std::vector<ControlLayout>{Control(VMK_KIND_SPRITE, 11, RecordBytes(sprite))}}};
    Load(designs, "a.vmk");
    Frame& f = Open(1);
    EXPECT_EQ(WindowRect(f), CRect(50, 40, 130, 90));
    // The application exists already, so this only writes the second file and points the path at
    // it. The new background is 64 x 32, unlike the first, so a resize can be seen.
    Load(designs, "b.vmk",
         {EntryLayout::FromDib(100, "back", Gradient(64, 32)),
          EntryLayout::FromDib(101, "sprite", Keyed(12, 10, 2))});
    // The application switches first, because the frame rebuilds itself from the file and the
    // bitmaps the application then holds. The window keeps its corner at 50, 40 and ends at 114,
    // 72.
    ASSERT_EQ(app_->RefreshApp(), 1);
    EXPECT_EQ(f.RefreshVmkFrame(1), 1);
    EXPECT_EQ(WindowRect(f), CRect(50, 40, 114, 72));
    EXPECT_NE(f.FindSprite(11), nullptr);
    EXPECT_EQ(Position(), app_->m_VMKFormat.GetFilePtr()->GetPosition());
    // Without repainting the size stays.
    EXPECT_EQ(f.RefreshVmkFrame(0), 1);
    EXPECT_EQ(WindowRect(f), CRect(50, 40, 114, 72));
}

// A group claiming billions of designs it does not hold: looking for a design that is not
// there ends at the end of the file, when loading and when refreshing alike.
TEST_F(DesignFrameTest, AMissingDesignInAGroupClaimingMoreDesignsThanItHoldsEndsTheSearch) {
    const tagSPRITEDETAIL sprite = Detail(101, 12, 10, 5, 6);
    const std::vector<DesignLayout> designs = {DesignLayout{
        1,
        "one",
        {},
        FrameLayout{100, 0, 0},
        {},
        std::vector<ControlLayout>{Control(VMK_KIND_SPRITE, 11, RecordBytes(sprite))}}};
    const std::vector<EntryLayout> globals = {
        EntryLayout::FromDib(100, "back", Gradient(80, 50)),
        EntryLayout::FromDib(101, "sprite", Keyed(12, 10, 1))};
    // The group states 4294967295 designs and holds one, so the count alone would keep a search
    // going far past the data.
    const SkinBytes group = BuildDesignGroup(designs, 0xFFFFFFFFu);
    const SkinBytes bytes = BuildSkin(InfoFields{}, &globals, group);
    // Two files with the same content, because a refresh with the path that is already open is
    // refused and would search nothing.
    for (const char* name : {"a.vmk", "b.vmk"})
        WriteBytes(Path(name), bytes.Bytes());
    app_.emplace();
    app_->path = Path("a.vmk");
    ASSERT_EQ(app_->LoadApp(), 1);
    designOffset_ = bytes.Size() - group.Size();
    Frame& missing = Open(9, 10, 10);
    Frame& found = Open(1, 200, 10);
    EXPECT_EQ(missing.m_SpriteList.GetCount(), 0u);
    EXPECT_NE(found.FindSprite(11), nullptr);
    app_->path = Path("b.vmk");
    ASSERT_EQ(app_->RefreshApp(), 1);
    // The failed search reports 0 and still puts the file back, which lets the refresh of the
    // other frame below find design 1.
    EXPECT_EQ(missing.RefreshVmkFrame(1), 0);
    EXPECT_EQ(Position(), designOffset_);
    EXPECT_EQ(found.RefreshVmkFrame(1), 1);
    EXPECT_EQ(Position(), designOffset_);
}

// A skin switch rebuilds every control: a tooltip shown for one of the old ones goes with it.
TEST_F(DesignFrameTest, ARefreshHidesTheTooltipOfTheControlsItReplaces) {
    veneer::ResourceModule strings;
    ASSERT_TRUE(veneer::AddStringResource(strings, 2001, "Old control"));
    // The tooltip's text is looked up through the current resource handle, which is shared by the
    // whole process, so the test sets it back at the end, before the module goes away.
    AfxSetResourceHandle(strings);
    tagSPRITEDETAIL sprite = Detail(101, 12, 10, 5, 6);
    sprite.wToolTipID = 2001;
    Load({DesignLayout{
        1,
        "one",
        {},
        FrameLayout{100, 0, VMK_TOOLTIP_STAYS},
        {},
        std::vector<ControlLayout>{Control(VMK_KIND_SPRITE, 11, RecordBytes(sprite))}}});
    Frame& f = Open(1);
    ASSERT_NE(f.GetToolTip(), nullptr);
    // The pointer lands inside the sprite, which covers 5 to 16 across and 6 to 15 down, on its
    // picture's pixel (5, 4), which is off the key-coloured diagonal. The move is pumped before
    // the clock advances, so that the delay is counted from it.
    headless::MouseMove(50 + 10, 40 + 10);
    headless::Pump();
    headless::Advance(CRToolTip::kDefaultShowDelay + 50);
    headless::Pump();
    ASSERT_TRUE(f.GetToolTip()->IsWindowVisible());
    EXPECT_EQ(f.RefreshVmkFrame(1), 1);
    headless::Pump();
    EXPECT_FALSE(f.GetToolTip()->IsWindowVisible());
    AfxSetResourceHandle(AfxGetInstanceHandle());
}

TEST_F(DesignFrameTest, ARefreshOfADestroyedWindowOnlyRefreshesItsBitmaps) {
    const tagSPRITEDETAIL local = Detail(7, 6, 6, 20, 3, 2, true);
    Load({DesignLayout{
        1,
        "one",
        std::vector<EntryLayout>{EntryLayout::FromDib(7, "local", Solid(6, 6, 0x00AA00))},
        FrameLayout{100, 0, 0},
        {},
        std::vector<ControlLayout>{Control(VMK_KIND_SPRITE, 21, RecordBytes(local))}}});
    Frame& f = Open(1);
    // The window goes but the frame object stays in frames_. Its refresh must succeed without a
    // window to resize or repaint, and must not create a new one.
    f.DestroyWindow();
    EXPECT_EQ(f.RefreshVmkFrame(1), 1);
    EXPECT_EQ(f.GetSafeHwnd(), nullptr);
}

} // namespace
} // namespace veneer::test
