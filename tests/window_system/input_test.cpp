// Mouse routing, hit testing with regions, capture, double clicks and keyboard focus.
#include "window_system_fixtures.h"

#include "veneer/platform/gdi/region.h"

namespace wstest {
namespace {

using Input = WindowSystemTest;
using veneer::headless::MouseDown;
using veneer::headless::MouseMove;
using veneer::headless::MouseUp;
using veneer::headless::Pump;

std::vector<Logged> MouseOf(HWND w) {
    std::vector<Logged> out;
    for (const Logged& e : J().entries)
        if (e.hwnd == w && e.message >= WM_MOUSEFIRST && e.message <= WM_MOUSELAST)
            out.push_back(e);
    return out;
}

POINT At(const Logged& e) {
    return CPoint(e.lParam);
}

TEST_F(Input, MouseMessagesCarryClientPointAndKeyFlags) {
    HWND p = Popup(100, 50, 200, 100, WS_POPUP | WS_VISIBLE | WS_BORDER);
    HWND c = Child(p, 10, 10, 30, 30);
    Pump();
    J().Clear();
    MouseMove(120, 60); // parent client (19, 9)
    MouseDown(VK_LBUTTON);
    MouseMove(125, 65); // child client (14, 4): parent client (24, 14) minus child (10, 10)
    MouseUp(VK_LBUTTON);
    MouseMove(100, 50); // on the border: non-client
    MouseMove(10, 10);  // the desktop: nobody
    Pump();
    const auto pm = MouseOf(p);
    ASSERT_EQ(pm.size(), 2u);
    EXPECT_EQ(pm[0].message, WM_MOUSEMOVE);
    EXPECT_EQ(At(pm[0]).x, 19);
    EXPECT_EQ(At(pm[0]).y, 9);
    EXPECT_EQ(pm[1].message, WM_LBUTTONDOWN);
    EXPECT_EQ(pm[1].wParam, MK_LBUTTON);
    const auto cm = MouseOf(c);
    ASSERT_EQ(cm.size(), 2u);
    EXPECT_EQ(cm[0].message, WM_MOUSEMOVE);
    EXPECT_EQ(cm[0].wParam, MK_LBUTTON);
    EXPECT_EQ(At(cm[0]).x, 14);
    EXPECT_EQ(At(cm[0]).y, 4);
    EXPECT_EQ(cm[1].message, WM_LBUTTONUP);
    EXPECT_EQ(cm[1].wParam, 0u);
    EXPECT_EQ(J().Messages(p, {WM_NCMOUSEMOVE}).size(), 1u);
    POINT cursor;
    GetCursorPos(&cursor);
    EXPECT_EQ(cursor.x, 10);
}

TEST_F(Input, OverlappingShapedWindowsAreHitThroughTheirRegions) {
    HWND below = Popup(0, 0, 100, 100);
    HWND above = Popup(50, 50, 100, 100);
    // The upper window is a ring: its centre and everything outside the ellipse is cut away.
    HRGN ring = CreateEllipticRgn(0, 0, 100, 100);
    HRGN hole = CreateRectRgn(40, 40, 60, 60);
    CombineRgn(ring, ring, hole, RGN_DIFF);
    DeleteObject(hole);
    SetWindowRgn(above, ring, FALSE);
    struct Case {
        POINT pt;
        HWND expected;
    };
    const Case cases[] = {
        {{55, 55}, below},   // the upper window's cut-away corner
        {{60, 100}, above},  // on the ring
        {{95, 95}, below},   // the hole (client 45, 45)
        {{60, 55}, below},   // outside the upper window's ellipse, inside the lower window
        {{120, 120}, above}, // ring, beyond the lower window
        {{50, 20}, below},   {{300, 300}, nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WindowFromPoint(c.pt), c.expected) << c.pt.x << "," << c.pt.y;
    J().Clear();
    MouseMove(95, 95);
    MouseDown(VK_LBUTTON);
    Pump();
    EXPECT_EQ(J().Messages(below, {WM_LBUTTONDOWN}).size(), 1u);
    EXPECT_TRUE(J().Messages(above, {WM_LBUTTONDOWN}).empty());
}

TEST_F(Input, CaptureRoutesEverythingAndLosersHearAboutIt) {
    HWND a = Popup(0, 0, 50, 50);
    HWND b = Popup(200, 0, 50, 50);
    // a takes the capture on its press.
    J().overrides[a] = [](HWND h, UINT m, WPARAM, LPARAM, LRESULT*) {
        if (m == WM_LBUTTONDOWN)
            SetCapture(h);
        return false;
    };
    MouseMove(10, 10);
    MouseDown(VK_LBUTTON);
    MouseMove(210, 5); // over b, still a's: client (210, 5)
    MouseMove(-5, -5); // off screen: negative client coordinates
    Pump();
    EXPECT_EQ(GetCapture(), a);
    const auto am = MouseOf(a);
    ASSERT_EQ(am.size(), 4u);
    EXPECT_EQ(At(am[2]).x, 210);
    EXPECT_EQ(At(am[3]).x, -5);
    EXPECT_TRUE(MouseOf(b).empty());

    // Another window takes the capture in the middle of the press: a is told, with b.
    J().Clear();
    EXPECT_EQ(SetCapture(b), a);
    ASSERT_EQ(J().Messages(a, {WM_CAPTURECHANGED}).size(), 1u);
    EXPECT_EQ(J().entries.back().lParam, reinterpret_cast<LPARAM>(b));
    MouseUp(VK_LBUTTON);
    Pump();
    EXPECT_EQ(J().Messages(b, {WM_LBUTTONUP}).size(), 1u);
    // Releasing tells the holder, with no new holder; releasing again tells nobody.
    J().Clear();
    EXPECT_TRUE(ReleaseCapture());
    EXPECT_TRUE(ReleaseCapture());
    EXPECT_EQ(J().Pairs({WM_CAPTURECHANGED}),
              (std::vector<std::pair<HWND, UINT>>{{b, WM_CAPTURECHANGED}}));
    EXPECT_EQ(J().entries.back().lParam, 0);
    EXPECT_EQ(GetCapture(), nullptr);
    // A destroyed holder loses the capture (and is told first).
    SetCapture(a);
    J().Clear();
    DestroyWindow(a);
    EXPECT_EQ(J().Messages(a, {WM_CAPTURECHANGED, WM_DESTROY}),
              (std::vector<UINT>{WM_CAPTURECHANGED, WM_DESTROY}));
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(Input, DoubleClicksNeedTheClassStyleTimeAndDistance) {
    struct Case {
        const char* cls;
        DWORD waitMs;
        int dx, dy;
        UINT second;
    };
    const Case cases[] = {
        {kDblClass, 100, 0, 0, WM_LBUTTONDBLCLK},
        {kDblClass, 500, 2, 2, WM_LBUTTONDBLCLK}, // the limits themselves still count
        {kDblClass, 501, 0, 0, WM_LBUTTONDOWN},
        {kDblClass, 100, 3, 0, WM_LBUTTONDOWN},
        {kDblClass, 100, 0, 3, WM_LBUTTONDOWN},
        {kClass, 100, 0, 0, WM_LBUTTONDOWN},
    };
    for (const Case& c : cases) {
        veneer::headless::Reset(640, 480);
        SetUp();
        HWND w = Popup(0, 0, 100, 100, WS_POPUP | WS_VISIBLE, c.cls);
        Pump();
        J().Clear();
        MouseMove(50, 50);
        MouseDown(VK_LBUTTON);
        MouseUp(VK_LBUTTON);
        veneer::headless::Advance(c.waitMs);
        MouseMove(50 + c.dx, 50 + c.dy);
        MouseDown(VK_LBUTTON);
        MouseUp(VK_LBUTTON);
        Pump();
        EXPECT_EQ(J().Messages(w, {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK}),
                  (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP, c.second, WM_LBUTTONUP}))
            << c.cls << " " << c.waitMs << " " << c.dx << "," << c.dy;
    }
    // A third quick press starts a new pair; another button does not pair with the left.
    HWND w = Popup(0, 0, 100, 100, WS_POPUP | WS_VISIBLE, kDblClass);
    Pump();
    J().Clear();
    MouseMove(10, 10);
    for (int i = 0; i < 3; ++i) {
        MouseDown(VK_LBUTTON);
        MouseUp(VK_LBUTTON);
    }
    MouseDown(VK_RBUTTON);
    Pump();
    EXPECT_EQ(
        J().Messages(w, {WM_LBUTTONDOWN, WM_LBUTTONDBLCLK, WM_RBUTTONDOWN, WM_RBUTTONDBLCLK}),
        (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONDBLCLK, WM_LBUTTONDOWN, WM_RBUTTONDOWN}));
}

TEST_F(Input, ChildWindowFromPointExSkipsHiddenChildrenOnRequest) {
    HWND p = Popup(0, 0, 100, 100);
    HWND hidden = Child(p, 0, 0, 50, 50, WS_CHILD);
    HWND shown = Child(p, 40, 40, 50, 50);
    HWND top = Child(p, 10, 10, 10, 10, WS_CHILD); // hidden and above the others
    struct Case {
        POINT pt;
        UINT flags;
        HWND expected;
    };
    const Case cases[] = {
        {{15, 15}, CWP_ALL, top},
        {{15, 15}, CWP_SKIPINVISIBLE, p},
        {{45, 45}, CWP_SKIPINVISIBLE, shown},
        {{45, 45}, CWP_ALL, shown}, // shown lies above the earlier hidden child
        {{5, 5}, CWP_ALL, hidden},
        {{5, 5}, CWP_SKIPINVISIBLE, p},
        {{95, 5}, CWP_SKIPINVISIBLE, p},
        {{100, 5}, CWP_SKIPINVISIBLE, nullptr}, // outside the parent
        {{-1, 5}, CWP_ALL, nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChildWindowFromPointEx(p, c.pt, c.flags), c.expected)
            << c.pt.x << "," << c.pt.y << " " << c.flags;
    // A point in the parent's cut-away part is not in the parent.
    SetWindowRgn(p, CreateRectRgn(0, 0, 60, 60), FALSE);
    EXPECT_EQ(ChildWindowFromPointEx(p, POINT{80, 80}, CWP_SKIPINVISIBLE), nullptr);
}

TEST_F(Input, KeysGoToTheFocusWindow) {
    HWND a = Popup(0, 0, 10, 10);
    HWND b = Popup(20, 0, 10, 10);
    EXPECT_EQ(GetActiveWindow(), b); // shown last, activated
    EXPECT_EQ(GetFocus(), b);
    HWND c = Child(a, 0, 0, 5, 5);
    J().Clear();
    SetFocus(c);
    EXPECT_EQ(GetActiveWindow(), a);
    EXPECT_EQ(J().Pairs({WM_ACTIVATE, WM_KILLFOCUS, WM_SETFOCUS}).front(),
              (std::pair<HWND, UINT>{b, WM_ACTIVATE}));
    J().Clear();
    veneer::headless::KeyDown(VK_SHIFT);
    veneer::headless::KeyDown('A');
    veneer::headless::KeyUp('A');
    veneer::headless::KeyUp(VK_SHIFT);
    Pump();
    EXPECT_EQ(J().Messages(c, {WM_KEYDOWN, WM_KEYUP, WM_CHAR}),
              (std::vector<UINT>{WM_KEYDOWN, WM_KEYDOWN, WM_CHAR, WM_KEYUP, WM_KEYUP}));
    for (const Logged& e : J().entries) {
        if (e.message == WM_CHAR) {
            EXPECT_EQ(e.wParam, static_cast<WPARAM>('A'));
        }
    }
    EXPECT_EQ(GetKeyState(static_cast<int>(VK_SHIFT)) & 0x8000, 0);
}

} // namespace
} // namespace wstest
