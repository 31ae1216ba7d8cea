// The cursor the server shows over the application's windows, read back with XFixes: each
// standard cursor the window system hands out as its X cursor-font shape (compared with a
// window of the test's own showing that shape), a hidden cursor hidden over every window,
// one made while it is hidden too, and the cursor set while the capture's grab holds the
// pointer over another client's window.
#include "x11test.h"

#include <vector>

#include "veneer/platform/backend/x11/internal/x11.h"

#include <X11/cursorfont.h>
#ifdef VENEER_TEST_XFIXES
#include <X11/extensions/Xfixes.h>
#endif

namespace veneer::test {
namespace {

#ifdef VENEER_TEST_XFIXES

struct CursorPicture {
    int width = 0, height = 0, xhot = 0, yhot = 0;
    std::vector<unsigned long> pixels; // ARGB
    bool operator==(const CursorPicture&) const = default;
    bool Blank() const {
        for (unsigned long p : pixels)
            if (p >> 24 & 0xFF)
                return false;
        return true;
    }
};

class Cursors : public XTest {
protected:
    void SetUp() override {
        XTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        int event = 0, error = 0;
        if (!XFixesQueryExtension(peer_, &event, &error))
            GTEST_SKIP() << "the server has no XFixes";
        WNDCLASSA wc{};
        wc.lpfnWndProc = DefWindowProcA;
        wc.lpszClassName = "CursorTest"; // no class cursor: SetCursor alone decides
        ASSERT_NE(RegisterClassA(&wc), 0);
        probe_ = XCreateSimpleWindow(peer_, DefaultRootWindow(peer_), 400, 300, 60, 60, 0, 0, 0);
        XMapWindow(peer_, probe_);
        XSync(peer_, False);
    }
    void TearDown() override {
        if (probe_)
            XDestroyWindow(peer_, probe_);
        for (Cursor c : made_)
            XFreeCursor(peer_, c);
        XTest::TearDown();
    }

    HWND MakeWindow(int x, int y) {
        HWND h = CreateWindowExA(0, "CursorTest", "", WS_POPUP | WS_VISIBLE, x, y, 50, 40, nullptr,
                                 nullptr, nullptr, nullptr);
        EXPECT_NE(h, nullptr);
        EXPECT_TRUE(PumpUntil([&] {
            XWindowAttributes a{};
            return XGetWindowAttributes(peer_, IdOf(h), &a) && a.map_state == IsViewable;
        }));
        return h;
    }
    // What the server shows with the pointer at (x, y), once the library's requests are in.
    CursorPicture ShownAt(int x, int y) {
        XSync(backend::x11::X().dpy, False);
        XWarpPointer(peer_, 0, DefaultRootWindow(peer_), 0, 0, 0, 0, x, y);
        XSync(peer_, False);
        CursorPicture p;
        if (XFixesCursorImage* img = XFixesGetCursorImage(peer_)) {
            p = CursorPicture{img->width, img->height, img->xhot, img->yhot, {}};
            p.pixels.assign(img->pixels, img->pixels + img->width * img->height);
            XFree(img);
        }
        return p;
    }
    // The cursor font's shape as the server shows it over the test's own window.
    CursorPicture FontShape(unsigned shape) {
        made_.push_back(XCreateFontCursor(peer_, shape));
        XDefineCursor(peer_, probe_, made_.back());
        return ShownAt(420, 320);
    }

    Window probe_ = 0;
    std::vector<Cursor> made_;
};

TEST_F(Cursors, EachStandardCursorShowsAsItsFontShapeAndHiddenStaysHidden) {
    const HWND w = MakeWindow(100, 100);
    const struct {
        WORD id;
        unsigned shape;
    } cases[] = {
        {32512, XC_left_ptr},
        {32513, XC_xterm},
        {32514, XC_watch},
        {32515, XC_crosshair},
        {32516, XC_center_ptr},
        {32642, XC_bottom_right_corner},
        {32643, XC_bottom_left_corner},
        {32644, XC_sb_h_double_arrow},
        {32645, XC_sb_v_double_arrow},
        {32646, XC_fleur},
        {32648, XC_X_cursor},
        {32649, XC_hand2},
        {32650, XC_watch},
        {32651, XC_question_arrow},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        const HCURSOR cursor = LoadCursorA(nullptr, MAKEINTRESOURCEA(c.id));
        ASSERT_NE(cursor, nullptr);
        const CursorPicture want = FontShape(c.shape);
        ASSERT_FALSE(want.pixels.empty());
        SetCursor(cursor);
        EXPECT_EQ(ShownAt(120, 120), want);
    }

    const CursorPicture arrow = FontShape(XC_left_ptr);
    SetCursor(nullptr);
    EXPECT_TRUE(ShownAt(120, 120).Blank());
    // A window made while the cursor is hidden hides it too.
    const HWND later = MakeWindow(200, 100);
    EXPECT_TRUE(ShownAt(220, 120).Blank());
    // So does the capture's grab with the pointer over another client's window, and there the
    // cursor still follows what the application sets.
    SetCapture(later);
    EXPECT_TRUE(ShownAt(420, 320).Blank());
    SetCursor(LoadCursorA(nullptr, IDC_ARROW));
    EXPECT_EQ(ShownAt(420, 320), arrow);
    ReleaseCapture();
    EXPECT_EQ(ShownAt(120, 120), arrow);
    EXPECT_EQ(ShownAt(220, 120), arrow);
    DestroyWindow(later);
    DestroyWindow(w);
}

#else

TEST(Cursors, EachStandardCursorShowsAsItsFontShapeAndHiddenStaysHidden) {
    GTEST_SKIP() << "built without libxfixes-dev, so the cursor cannot be read back";
}

#endif // VENEER_TEST_XFIXES

} // namespace
} // namespace veneer::test
