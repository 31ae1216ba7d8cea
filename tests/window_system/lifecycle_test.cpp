// Creation and destruction: message order, failure paths, ownership of handles.
#include "window_system_fixtures.h"

#include "veneer/platform/gdi/region.h"

namespace wstest {
namespace {

using Lifecycle = WindowSystemTest;

// Popup's default title is "popup", which the text check below relies on. The journal starts empty
// here, so the list is the full creation sequence and its indexes can be used directly.
TEST_F(Lifecycle, CreationSendsNcCreateCalcSizeCreateThenSizeAndMove) {
    HWND w = Popup(10, 20, 100, 50, WS_POPUP);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(J().Messages(w),
              (std::vector<UINT>{WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE}));
    // Entry 3 is the WM_SIZE of the order just checked. Its lParam packs the client width in the
    // low word and the height in the high word; a frameless popup's client area equals the window,
    // so 100 by 50.
    const Logged& size = J().entries[3];
    EXPECT_EQ(LOWORD(size.lParam), 100);
    EXPECT_EQ(HIWORD(size.lParam), 50);
    EXPECT_FALSE(IsWindowVisible(w));
    char text[16];
    // The returned length leaves out the terminating null: 5 for "popup".
    EXPECT_EQ(GetWindowTextA(w, text, sizeof text), 5);
    EXPECT_STREQ(text, "popup");

    // WS_VISIBLE shows the window after WM_CREATE.
    J().Clear();
    HWND v = Popup(0, 0, 10, 10);
    const auto order = J().Messages(v, {WM_CREATE, WM_SHOWWINDOW, WM_WINDOWPOSCHANGED});
    EXPECT_EQ(order, (std::vector<UINT>{WM_CREATE, WM_SHOWWINDOW, WM_WINDOWPOSCHANGED}));
    EXPECT_TRUE(IsWindowVisible(v));
}

TEST_F(Lifecycle, FailedCreationLeavesNoWindow) {
    struct Case {
        UINT refuse;
        LRESULT answer;
        std::vector<UINT> expected;
    };
    // The two messages refuse in different ways, FALSE for WM_NCCREATE and -1 for WM_CREATE. A
    // window refused at WM_NCCREATE never heard WM_CREATE, so it gets WM_NCDESTROY without a
    // WM_DESTROY.
    const Case cases[] = {
        {WM_NCCREATE, FALSE, {WM_NCCREATE, WM_NCDESTROY}},
        {WM_CREATE, -1, {WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_DESTROY, WM_NCDESTROY}},
    };
    for (const Case& c : cases) {
        // A new journal for each case, so that the first entry belongs to the window this case
        // creates.
        J() = Journal{};
        J().classOverride = [&](HWND, UINT m, WPARAM, LPARAM, LRESULT* r) {
            if (m != c.refuse)
                return false;
            *r = c.answer;
            // True makes *r the answer to the message; false lets it go on to its usual handling.
            return true;
        };
        EXPECT_EQ(Popup(0, 0, 10, 10), nullptr);
        ASSERT_FALSE(J().entries.empty());
        // Popup returned null, so the journal is the only place to learn the handle.
        HWND dead = J().entries.front().hwnd;
        EXPECT_EQ(J().Messages(), c.expected);
        EXPECT_FALSE(IsWindow(dead));
    }
    EXPECT_EQ(CreateWindowExA(0, "NoSuchClass", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr,
                              nullptr),
              nullptr);
    // A child needs a live parent.
    EXPECT_EQ(Child(reinterpret_cast<HWND>(0x1234), 0, 0, 1, 1), nullptr);
}

TEST_F(Lifecycle, DestroySendsDestroyDownTheTreeAndNcDestroyUpIt) {
    HWND p = Popup(0, 0, 100, 100);
    HWND c1 = Child(p, 0, 0, 10, 10);
    HWND g = Child(c1, 0, 0, 5, 5);
    HWND c2 = Child(p, 20, 0, 10, 10);
    // An owner must be a top-level window, so passing the child c1 makes its top-level ancestor p
    // the owner.
    HWND owned = Popup(5, 5, 10, 10, WS_POPUP | WS_VISIBLE, kClass, c1); // owner: p
    J().Clear();
    EXPECT_TRUE(DestroyWindow(p));
    // Owned windows go first; c2 is above c1, so it is destroyed first.
    const auto got = J().Pairs({WM_DESTROY, WM_NCDESTROY});
    // A window hears WM_DESTROY before its children and WM_NCDESTROY after they are gone. For c1
    // that gives its own WM_DESTROY, both messages of g, then its WM_NCDESTROY.
    const std::vector<std::pair<HWND, UINT>> expected = {
        {owned, WM_DESTROY}, {owned, WM_NCDESTROY}, {p, WM_DESTROY}, {c2, WM_DESTROY},
        {c2, WM_NCDESTROY},  {c1, WM_DESTROY},      {g, WM_DESTROY}, {g, WM_NCDESTROY},
        {c1, WM_NCDESTROY},  {p, WM_NCDESTROY},
    };
    EXPECT_EQ(got, expected);
    for (HWND h : {p, c1, g, c2, owned})
        EXPECT_FALSE(IsWindow(h));
    EXPECT_FALSE(DestroyWindow(p));
    // Handles are never reused, so a stale one stays dead.
    HWND fresh = Popup(0, 0, 1, 1);
    EXPECT_NE(fresh, p);
    EXPECT_FALSE(IsWindow(p));
}

TEST_F(Lifecycle, DestroyingFromInsideWmDestroyIsRefused) {
    HWND w = Popup(0, 0, 10, 10);
    // Starts as TRUE so that the check below also fails if the handler never runs.
    BOOL nested = TRUE;
    J().overrides[w] = [&](HWND h, UINT m, WPARAM, LPARAM, LRESULT*) {
        if (m == WM_DESTROY)
            nested = DestroyWindow(h);
        return false;
    };
    EXPECT_TRUE(DestroyWindow(w));
    EXPECT_FALSE(nested);
    // One pair only: the refused inner call sends no messages of its own, and the outer
    // destruction still completes.
    EXPECT_EQ(J().Messages(w, {WM_DESTROY, WM_NCDESTROY}),
              (std::vector<UINT>{WM_DESTROY, WM_NCDESTROY}));
}

TEST_F(Lifecycle, SetWindowPosReportsOnlyWhatChanged) {
    HWND w = Popup(0, 0, 100, 50);
    J().Clear();
    SetWindowPos(w, nullptr, 0, 0, 100, 50, SWP_NOZORDER);
    EXPECT_TRUE(J().Messages(w, {WM_WINDOWPOSCHANGED, WM_SIZE, WM_MOVE}).empty());
    // SWP_NOSIZE makes the zero width and height irrelevant; the window stays 100 by 50.
    SetWindowPos(w, nullptr, 5, 6, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    EXPECT_EQ(J().Messages(w, {WM_WINDOWPOSCHANGED, WM_SIZE, WM_MOVE}),
              (std::vector<UINT>{WM_WINDOWPOSCHANGED, WM_MOVE}));
    J().Clear();
    SetWindowPos(w, nullptr, 0, 0, 80, 40, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(J().Messages(w, {WM_WINDOWPOSCHANGED, WM_SIZE, WM_MOVE}),
              (std::vector<UINT>{WM_WINDOWPOSCHANGED, WM_SIZE}));
    RECT r;
    GetWindowRect(w, &r);
    // Position from the second call, size from the third: 5 + 80 = 85 and 6 + 40 = 46.
    EXPECT_EQ(r.left, 5);
    EXPECT_EQ(r.top, 6);
    EXPECT_EQ(r.right, 85);
    EXPECT_EQ(r.bottom, 46);

    // A bordered window's client area lies inside its frame.
    HWND b = Popup(100, 100, 50, 30, WS_POPUP | WS_BORDER);
    // The border takes one pixel on each side: 50 - 2 = 48 and 30 - 2 = 28. The client origin is
    // therefore at screen (101, 101).
    GetClientRect(b, &r);
    EXPECT_EQ(r.right, 48);
    EXPECT_EQ(r.bottom, 28);
    POINT pt{101, 101};
    ScreenToClient(b, &pt);
    EXPECT_EQ(pt.x, 0);
    EXPECT_EQ(pt.y, 0);
}

TEST_F(Lifecycle, ZOrderPlacement) {
    HWND a = Popup(0, 0, 10, 10);
    HWND b = Popup(0, 0, 10, 10);
    HWND c = Popup(0, 0, 10, 10);
    EXPECT_EQ(GetTopWindow(nullptr), c);
    SetWindowPos(a, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    // TopLevelWindows lists from bottom to top, so the window just raised comes last.
    EXPECT_EQ(veneer::backend::TopLevelWindows(), (std::vector<HWND>{b, c, a}));
    SetWindowPos(a, c, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); // just below c
    EXPECT_EQ(veneer::backend::TopLevelWindows(), (std::vector<HWND>{b, a, c}));
    SetWindowPos(b, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    // HWND_TOP raises c only to the top of the windows that are not topmost, which leaves it below
    // b.
    SetWindowPos(c, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(GetTopWindow(nullptr), b); // a topmost window stays above the others
    // An owned window comes along above its owner.
    HWND owned = Popup(0, 0, 5, 5, WS_POPUP | WS_VISIBLE, kClass, a);
    // Puts c above both a and its owned window first, so that raising a has to carry the owned
    // window past c.
    SetWindowPos(c, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    SetWindowPos(a, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(veneer::backend::TopLevelWindows(), (std::vector<HWND>{c, a, owned, b}));
}

TEST_F(Lifecycle, WindowRegionIsOwnedByTheWindow) {
    HWND w = Popup(0, 0, 40, 40);
    veneer::headless::Pump(); // no update region left to count
    HRGN r = CreateRectRgn(0, 0, 20, 20);
    // The count includes r, so handing it over to the window must not change it.
    const auto before = veneer::LiveGdiObjectCount();
    ASSERT_EQ(SetWindowRgn(w, r, TRUE), 1);
    veneer::headless::Pump();
    // The caller's handle is gone: deleting it again cannot touch the window's shape.
    EXPECT_FALSE(DeleteObject(r));
    // GetWindowRgn copies the shape into a region that already exists, and that copy stays the
    // caller's to delete.
    HRGN copy = CreateRectRgn(0, 0, 0, 0);
    ASSERT_NE(GetWindowRgn(w, copy), ERROR);
    RECT box;
    GetRgnBox(copy, &box);
    EXPECT_EQ(box.right, 20);
    DeleteObject(copy);
    // Replacing and destroying free what the window held.
    SetWindowRgn(w, CreateRectRgn(0, 0, 5, 5), FALSE);
    // The 20 by 20 region is freed and the 5 by 5 one takes its place, so the count is level.
    // Destroying the window then frees the replacement, one less than before.
    EXPECT_EQ(veneer::LiveGdiObjectCount(), before);
    DestroyWindow(w);
    EXPECT_EQ(veneer::LiveGdiObjectCount(), before - 1);
    // A failed call leaves the region with the caller.
    HRGN kept = CreateRectRgn(0, 0, 1, 1);
    // The window is already destroyed, so the call returns 0 and takes no ownership.
    EXPECT_EQ(SetWindowRgn(w, kept, FALSE), 0);
    EXPECT_TRUE(DeleteObject(kept));
}

} // namespace
} // namespace wstest
