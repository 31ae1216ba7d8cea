/*
 * Records what sprites and their frame do in the headless tests and works out, pixel by pixel, the
 * picture they should have drawn. Sprites and frame append to one shared call log, which the
 * fixture empties before and after each test. The frame builds its sprites from the layouts a test
 * gives it, so the test must fill in background and layouts before opening the window. The two
 * picture builders read the source bitmaps directly and do not use the sprites' own painting code.
 */
#include "sprite_fixtures.h"

#include "tests/support/bmpbuilder.h"
#include "veneer/bitmap/dibedit.h"
#include "veneer/sprite/spritemsg.h"

namespace veneer::test {
namespace {

std::string Pt(CPoint p) {
    return std::to_string(p.x) + "," + std::to_string(p.y);
}

void Log(const std::string& name, const std::string& call) {
    CallLog().push_back(name + ":" + call);
}

// 24-bit DIB pixel (x, y from the top) as 0xRRGGBB.
std::uint32_t Rgb(const CDibEdit& dib, int x, int y) {
    return PixelAt(dib, x, y);
}

} // namespace

// The function-local static makes one log for the whole process, and the reference lets callers
// append to it or clear it.
std::vector<std::string>& CallLog() {
    static std::vector<std::string> log;
    return log;
}

// The colon is part of the prefix, so asking for "a" skips entries of "ab". An entry "a:LUp 3,4"
// comes back as "LUp 3,4", oldest first.
std::vector<std::string> CallsOf(const std::string& name) {
    std::vector<std::string> out;
    for (const auto& e : CallLog())
        if (e.rfind(name + ":", 0) == 0)
            out.push_back(e.substr(name.size() + 1));
    return out;
}

RecSprite* RecSprite::Make(const char* name) {
    auto* s = new RecSprite;
    s->name = name;
    return s;
}

int RecSprite::PaintControl(CDibEdit& dest, CRect& rect) {
    // Stored before the base call, because rect is a mutable reference and the test wants the
    // value as it was passed in.
    painted.push_back(rect);
    return CSprite::PaintControl(dest, rect);
}
void RecSprite::OnLButtonDown(CPoint p, CRToolTip* t) {
    Log(name, "LDown " + Pt(p));
    CSprite::OnLButtonDown(p, t);
}
// Logs without calling CSprite, unlike the press, move and not-over handlers, so no base class
// behaviour runs on a release.
void RecSprite::OnLButtonUp(CPoint p) {
    Log(name, "LUp " + Pt(p));
}
void RecSprite::OnLButtonDblClk(CPoint p) {
    Log(name, "LDbl " + Pt(p));
}
void RecSprite::OnRButtonDblClk(CPoint p) {
    Log(name, "RDbl " + Pt(p));
}
void RecSprite::OnRButtonDown(CPoint p) {
    Log(name, "RDown " + Pt(p));
}
void RecSprite::OnRButtonUp(CPoint p) {
    Log(name, "RUp " + Pt(p));
}
void RecSprite::OnMouseMove(CPoint p, CRToolTip* t) {
    Log(name, "Move " + Pt(p));
    CSprite::OnMouseMove(p, t);
}
void RecSprite::OnLButtonUpNotMine(CPoint p) {
    Log(name, "UpNotMine " + Pt(p));
}
void RecSprite::OnCaptureChanged() {
    Log(name, "CaptureChanged");
}
void RecSprite::OnMouseNotOver(CRToolTip* t) {
    Log(name, "NotOver");
    CSprite::OnMouseNotOver(t);
}
void RecSprite::SelfDestruct() {
    // Must come before the delete, since name is a member. Deleting itself also means the sprite
    // has to come from new, as Make does it.
    Log(name, "SelfDestruct");
    delete this;
}

RecText* RecText::Make(const char* name) {
    auto* s = new RecText;
    s->name = name;
    return s;
}

int RecText::PaintControl(CDibEdit& dest, CRect& rect) {
    CSprite::PaintControl(dest, rect);
    // Reports 1 whatever the base painting returned.
    return 1;
}

void RecText::PaintControlText(CDC&, CRect rect) {
    Log(name, "Text " + std::to_string(rect.left) + "," + std::to_string(rect.top) + "," +
                  std::to_string(rect.right) + "," + std::to_string(rect.bottom));
}

int TestFrame::PrepareBackGroundnRegion() {
    m_pDibEditBackOrg = background;
    return 1;
}

int TestFrame::PrepareSprite() {
    for (const SpriteLayout& l : layouts) {
        CSprite* s = l.text ? static_cast<CSprite*>(RecText::Make(l.name))
                            : static_cast<CSprite*>(RecSprite::Make(l.name));
        CPoint at = l.at;
        // Ids follow layout order: sprites grows after each Create, so in an empty list the first
        // layout gets 1 and the second 2.
        s->Create(l.dib, SPRITE_STYLE_VISIBLE, this, at, static_cast<WORD>(sprites.size() + 1),
                  nullptr, l.key, l.z);
        m_SpriteList.AppendNode(s);
        sprites.push_back(s);
    }
    // Nodes were appended in layout order, so the z values take effect in the list only here,
    // after the last append.
    m_SpriteList.SortZOrder();
    return 1;
}

int TestFrame::LeftButtonDown(CSprite* hit) {
    // The entry ends in the sprite's name, in "?" for a sprite that is not a RecSprite, or in
    // "null" when nothing was hit.
    CallLog().push_back(std::string("frame:LeftButtonDown ") +
                        (hit ? (dynamic_cast<RecSprite*>(hit) ? dynamic_cast<RecSprite*>(hit)->name
                                                              : std::string("?"))
                             : std::string("null")));
    return allowPress;
}

BOOL TestFrame::OnCommand(WPARAM wParam, LPARAM lParam) {
    commands.push_back(LOWORD(wParam));
    return CGMWFrame::OnCommand(wParam, lParam);
}

void FrameTest::SetUp() {
    HeadlessTest::SetUp();
    CallLog().clear();
    app_.emplace();
    ASSERT_EQ(AfxGetApp(), &*app_);
}

void FrameTest::TearDown() {
    // The base teardown runs while the application object still exists, and the log is cleared
    // last so that entries made during teardown do not reach the next test.
    HeadlessTest::TearDown();
    app_.reset();
    CallLog().clear();
}

void FrameTest::Open(TestFrame& frame, int x, int y) {
    const int w = frame.background ? frame.background->GetWidth() : 10;
    const int h = frame.background ? frame.background->GetHeight() : 10;
    CRect rect(x, y, x + w, y + h);
    // A failed assertion leaves only this helper; the calling test carries on.
    ASSERT_TRUE(frame.Create("frame", WS_POPUP | WS_VISIBLE, rect, nullptr, 0));
    headless::Pump();
}

Rows Expected(const CDibEdit& background, const std::vector<SpriteLayout>& layouts) {
    const int w = background.GetWidth(), h = background.GetHeight();
    Rows rows(h, std::vector<std::uint32_t>(w));
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i)
            rows[j][i] = Rgb(background, i, j);
    std::vector<const SpriteLayout*> order;
    for (const auto& l : layouts)
        order.push_back(&l);
    // Lower z is drawn first and so ends up underneath. The sort is stable, so of two layouts with
    // equal z the later one covers the earlier.
    std::stable_sort(order.begin(), order.end(),
                     [](const SpriteLayout* a, const SpriteLayout* b) { return a->z < b->z; });
    for (const SpriteLayout* l : order)
        for (int j = 0; j < l->dib->GetHeight(); ++j)
            for (int i = 0; i < l->dib->GetWidth(); ++i) {
                const int x = l->at.x + i, y = l->at.y + j;
                if (x < 0 || y < 0 || x >= w || y >= h)
                    continue;
                const std::uint32_t p = Rgb(*l->dib, i, j);
                // The key is a COLORREF (0x00BBGGRR); the pixel here is 0xRRGGBB.
                const std::uint32_t asRef = ((p & 0xFF) << 16) | (p & 0xFF00) | ((p >> 16) & 0xFF);
                if (l->key != SPRITE_NO_KEY && asRef == l->key)
                    continue;
                rows[y][x] = p;
            }
    return rows;
}

LRESULT NoticeFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // Noted before the base class handles the message. SliderFrame records positions for the same
    // two messages, and its test pairs both lists by index, so the conditions must stay alike.
    if (message == WM_SPRITE_HNOTIFY || message == WM_SPRITE_VNOTIFY)
        notices.push_back({message, wParam, lParam});
    if (message == WM_PAINT)
        ++paints;
    return TestFrame::WindowProc(message, wParam, lParam);
}

void OwnSpritesTest::OpenOn(int w, int h, std::uint32_t color) {
    // The frame keeps a pointer to this member, and Open takes the window size from it, so it has
    // to be filled first.
    background = Solid(w, h, color);
    frame.background = &background;
    Open(frame);
}

Rows OwnSpritesTest::Window() const {
    // The origin must match the default position of Open, which OpenOn relies on.
    return ScreenArea(100, 50, background.GetWidth(), background.GetHeight());
}

// Unlike Expected, this draws layers in the order given, without a z value, and the result is
// relative to area.
Rows Composed(const CDibEdit& background, const CRect& area, const std::vector<Layer>& layers) {
    Rows rows(area.Height(), std::vector<std::uint32_t>(area.Width()));
    for (int j = 0; j < area.Height(); ++j)
        for (int i = 0; i < area.Width(); ++i)
            rows[j][i] = Rgb(background, area.left + i, area.top + j);
    for (const Layer& l : layers)
        for (int y = l.source.top; y < l.source.bottom; ++y)
            for (int x = l.source.left; x < l.source.right; ++x) {
                if (x < 0 || y < 0 || x >= l.dib->GetWidth() || y >= l.dib->GetHeight())
                    continue;
                // Source pixels outside the bitmap are skipped without shifting the rest. With a
                // source starting at -4, drawn at 10 in an area starting at 10, bitmap column 0
                // lands in column 4.
                const int cx = l.at.x + x - l.source.left - area.left;
                const int cy = l.at.y + y - l.source.top - area.top;
                if (cx < 0 || cy < 0 || cx >= area.Width() || cy >= area.Height())
                    continue;
                const std::uint32_t p = Rgb(*l.dib, x, y);
                // Swaps red and blue to compare with a COLORREF: 0x102030 becomes 0x302010, while
                // magenta 0xFF00FF stays the same.
                const std::uint32_t asRef = ((p & 0xFF) << 16) | (p & 0xFF00) | ((p >> 16) & 0xFF);
                if (l.key != SPRITE_NO_KEY && asRef == l.key)
                    continue;
                rows[cy][cx] = p;
            }
    return rows;
}

} // namespace veneer::test
