// What the window system tells its backend, seen from the headless desktop: top-level windows
// coming, going, moving, showing, their titles and shapes, what is presented, the active
// window, the pointer grab, the cursor and the work area.
#include "window_system_fixtures.h"

#include "veneer/platform/gdi/dc.h"
#include "veneer/platform/gdi/region.h"

namespace wstest {
namespace {

namespace headless = veneer::headless;
using Seam = WindowSystemTest;

headless::DesktopWindow Told(HWND w) {
    headless::DesktopWindow told;
    EXPECT_TRUE(headless::DescribeWindow(w, &told));
    return told;
}

bool Known(HWND w) {
    headless::DesktopWindow told;
    return headless::DescribeWindow(w, &told);
}

bool Same(const RECT& a, const RECT& b) {
    return EqualRect(&a, &b) != FALSE;
}

TEST_F(Seam, TopLevelWindowsAreToldOfFromCreationToDestruction) {
    HWND w = Popup(10, 20, 30, 40, WS_POPUP);
    HWND child = Child(w, 1, 1, 5, 5);
    EXPECT_FALSE(Known(child)); // part of its top-level window's picture
    EXPECT_TRUE(Same(Told(w).rect, RECT{10, 20, 40, 60}));
    EXPECT_FALSE(Told(w).shown);
    EXPECT_EQ(Told(w).title, "popup"); // the creation text

    ShowWindow(w, SW_SHOWNA);
    EXPECT_TRUE(Told(w).shown);
    MoveWindow(w, 50, 60, 30, 40, TRUE);
    EXPECT_TRUE(Same(Told(w).rect, RECT{50, 60, 80, 100}));
    SetWindowPos(w, nullptr, 0, 0, 70, 80, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_TRUE(Same(Told(w).rect, RECT{50, 60, 120, 140}));
    ShowWindow(w, SW_MINIMIZE);
    EXPECT_FALSE(Told(w).shown);
    ShowWindow(w, SW_RESTORE);
    EXPECT_TRUE(Told(w).shown);
    DestroyWindow(w);
    EXPECT_FALSE(Known(w));

    // A window that refuses creation was told of, and is gone for the desktop too.
    HWND refused = nullptr;
    bool knownWhileCreated = false;
    J().classOverride = [&](HWND h, UINT m, WPARAM, LPARAM, LRESULT* r) {
        if (m != WM_NCCREATE)
            return false;
        refused = h;
        knownWhileCreated = Known(h);
        *r = FALSE;
        return true;
    };
    EXPECT_EQ(Popup(0, 0, 5, 5), nullptr);
    J().classOverride = nullptr;
    EXPECT_TRUE(knownWhileCreated);
    EXPECT_FALSE(Known(refused));
}

TEST_F(Seam, TitlesFollowTheWindowText) {
    HWND w = Popup(0, 0, 20, 20);
    HWND child = Child(w, 0, 0, 5, 5);
    SetWindowTextA(w, "first");
    EXPECT_EQ(Told(w).title, "first");
    SendMessageA(w, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("second"));
    EXPECT_EQ(Told(w).title, "second");
    SetWindowTextA(child, "child");
    EXPECT_EQ(Told(w).title, "second");
    SetWindowTextA(w, nullptr);
    EXPECT_EQ(Told(w).title, "");
    // A window that keeps its text to itself has not changed it.
    J().overrides[w] = [](HWND, UINT m, WPARAM, LPARAM, LRESULT* r) {
        *r = TRUE;
        return m == WM_SETTEXT;
    };
    SetWindowTextA(w, "kept");
    EXPECT_EQ(Told(w).title, "");
}

TEST_F(Seam, TheShapeIsTheWindowRegion) {
    HWND w = Popup(5, 5, 40, 30);
    EXPECT_TRUE(Told(w).shape.empty());
    HRGN ellipse = CreateEllipticRgn(0, 0, 40, 30);
    const std::vector<RECT> expected = veneer::GetRegionRects(ellipse);
    ASSERT_GT(expected.size(), 1u);
    SetWindowRgn(w, ellipse, FALSE);
    const std::vector<RECT> told = Told(w).shape;
    ASSERT_EQ(told.size(), expected.size());
    for (std::size_t i = 0; i < told.size(); ++i)
        EXPECT_TRUE(Same(told[i], expected[i])) << i;
    SetWindowRgn(w, nullptr, TRUE);
    EXPECT_TRUE(Told(w).shape.empty());
}

TEST_F(Seam, ActivationAndTheGrabAreTold) {
    HWND a = Popup(0, 0, 50, 50);
    HWND b = Popup(100, 0, 50, 50);
    HWND inB = Child(b, 5, 5, 10, 10);
    SetActiveWindow(a);
    EXPECT_EQ(headless::ActiveWindow(), a);
    SetFocus(inB); // focus activates the child's top-level window
    EXPECT_EQ(headless::ActiveWindow(), b);
    ShowWindow(b, SW_HIDE);
    EXPECT_EQ(headless::ActiveWindow(), nullptr);
    SetActiveWindow(a);
    DestroyWindow(a);
    EXPECT_EQ(headless::ActiveWindow(), nullptr);

    // The grab is for the top-level window of whatever holds the capture.
    HWND c = Popup(200, 0, 50, 50);
    SetCapture(inB);
    EXPECT_EQ(headless::GrabWindow(), b);
    SetCapture(c);
    EXPECT_EQ(headless::GrabWindow(), c);
    ReleaseCapture();
    EXPECT_EQ(headless::GrabWindow(), nullptr);
    SetCapture(inB);
    DestroyWindow(inB);
    EXPECT_EQ(headless::GrabWindow(), nullptr);
    SetCapture(c);
    DestroyWindow(c);
    EXPECT_EQ(headless::GrabWindow(), nullptr);
}

TEST_F(Seam, EverySetCursorReachesTheDesktop) {
    HCURSOR arrow = LoadCursorA(nullptr, IDC_ARROW);
    EXPECT_EQ(headless::CurrentCursor(), arrow);
    SetCursor(nullptr);
    EXPECT_EQ(headless::CurrentCursor(), nullptr);
    // The default window procedure sets the arrow over a border, through SetCursor.
    HWND w = Popup(0, 0, 100, 100, WS_POPUP | WS_VISIBLE | WS_BORDER);
    ASSERT_NE(w, nullptr);
    headless::MouseMove(0, 50);
    headless::Pump();
    EXPECT_EQ(headless::CurrentCursor(), arrow);
    SetCursor(nullptr);
    // A fresh desktop shows the arrow again, in the window system and on the desktop alike.
    headless::Reset(640, 480);
    EXPECT_EQ(GetCursor(), arrow);
    EXPECT_EQ(headless::CurrentCursor(), arrow);
}

TEST_F(Seam, WhatChangesIsPresentedAsTheTopLevelWindowsDamage) {
    HWND top = Popup(100, 100, 200, 150);
    HWND child = Child(top, 10, 10, 30, 20);
    headless::Pump();
    EXPECT_TRUE(Same(Told(top).damaged, RECT{0, 0, 200, 150})); // its first paint
    headless::Screenshot();
    EXPECT_TRUE(Same(Told(top).damaged, RECT{}));

    struct Case {
        const char* name;
        std::function<void()> change;
        RECT damaged; // in the top-level window
    };
    const Case cases[] = {
        // Where the child was and where it is now.
        {"child moved", [&] { MoveWindow(child, 50, 60, 30, 20, TRUE); }, {10, 10, 80, 80}},
        {"child hidden", [&] { ShowWindow(child, SW_HIDE); }, {50, 60, 80, 80}},
        {"child reshaped",
         [&] {
             ShowWindow(child, SW_SHOWNA);
             headless::Pump();
             headless::Screenshot();
             SetWindowRgn(child, CreateEllipticRgn(0, 0, 30, 20), FALSE);
         },
         {50, 60, 80, 80}},
        {"child moved off the window",
         [&] { MoveWindow(child, 190, 140, 30, 20, FALSE); },
         {50, 60, 200, 150}},
        {"drawn outside painting",
         [&] {
             HDC dc = GetDC(top);
             ReleaseDC(top, dc);
             headless::Pump();
         },
         {0, 0, 200, 150}},
    };
    for (const Case& c : cases) {
        c.change();
        EXPECT_TRUE(Same(Told(top).damaged, c.damaged)) << c.name;
        headless::Screenshot();
    }

    // A frame drawn by the default procedure is presented with the client area painted.
    HWND framed = Popup(300, 300, 80, 60, WS_POPUP | WS_CAPTION | WS_VISIBLE);
    headless::Pump();
    EXPECT_TRUE(Same(Told(framed).damaged, RECT{0, 0, 80, 60}));
}

TEST_F(Seam, TheWorkAreaIsWhereFullScreenWindowsGo) {
    EXPECT_EQ(GetSystemMetrics(SM_CXFULLSCREEN), 640);
    EXPECT_EQ(GetSystemMetrics(SM_CYFULLSCREEN), 480);
    ASSERT_TRUE(headless::SetWorkArea(RECT{0, 24, 600, 480}));
    EXPECT_EQ(GetSystemMetrics(SM_CXFULLSCREEN), 600);
    EXPECT_EQ(GetSystemMetrics(SM_CYFULLSCREEN), 456);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 640);
    for (const RECT& bad : {RECT{0, 0, 641, 480}, RECT{-1, 0, 10, 10}, RECT{10, 10, 10, 20},
                            RECT{20, 20, 10, 10}, RECT{700, 0, 800, 10}})
        EXPECT_FALSE(headless::SetWorkArea(bad)) << bad.left << "," << bad.top;
    EXPECT_EQ(GetSystemMetrics(SM_CXFULLSCREEN), 600);
    headless::Reset(640, 480);
    EXPECT_EQ(GetSystemMetrics(SM_CYFULLSCREEN), 480);
}

} // namespace
} // namespace wstest
