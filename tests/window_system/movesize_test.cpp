// Moving a window with the mouse (by a caption the window claims, or on its own request) and
// the other system commands: close, minimize, restore.
#include "window_system_fixtures.h"

namespace wstest {
namespace {

using MoveSize = WindowSystemTest;
using veneer::headless::KeyDown;
using veneer::headless::MouseDown;
using veneer::headless::MouseMove;
using veneer::headless::MouseUp;
using veneer::headless::Pump;

RECT WindowRect(HWND w) {
    RECT r{};
    GetWindowRect(w, &r);
    return r;
}

std::string Str(const RECT& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + "-" + std::to_string(r.right) +
           "," + std::to_string(r.bottom);
}

// Every WM_MOVING proposal the window saw, and an optional change of its own.
struct Moving {
    std::vector<RECT> proposed;
    std::function<void(RECT*)> adjust;
};

bool LogMoving(Moving& log, UINT m, LPARAM l) {
    if (m != WM_MOVING)
        return false;
    auto* r = reinterpret_cast<RECT*>(l);
    log.proposed.push_back(*r);
    if (log.adjust)
        log.adjust(r);
    return false;
}

// The ways a window without a caption asks to be moved by its background. Posting runs the
// move before the rest of the queued drag is read; peeking first, as drag detection does,
// starts it with input already read.
enum class Idiom { HitTestCaption, SendNcLButtonDown, PostNcLButtonDown, PeekThenSend };

void MoveByBackground(HWND w, Idiom idiom, Moving& log) {
    J().overrides[w] = [idiom, &log](HWND h, UINT m, WPARAM, LPARAM l, LRESULT* r) {
        LogMoving(log, m, l);
        if (idiom == Idiom::HitTestCaption && m == WM_NCHITTEST) {
            *r = HTCAPTION;
            return true;
        }
        if (idiom != Idiom::HitTestCaption && m == WM_LBUTTONDOWN) {
            MSG next;
            if (idiom == Idiom::PeekThenSend)
                PeekMessageA(&next, h, WM_MOUSEFIRST, WM_MOUSELAST, PM_NOREMOVE);
            // As skinned windows do it, with a point that is no screen point at all.
            ReleaseCapture();
            if (idiom == Idiom::PostNcLButtonDown)
                PostMessageA(h, WM_NCLBUTTONDOWN, HTCAPTION, 0);
            else
                SendMessageA(h, WM_NCLBUTTONDOWN, HTCAPTION, 0);
            *r = 0;
            return true;
        }
        return false;
    };
}

const std::vector<UINT> kMoveMessages = {
    WM_NCLBUTTONDOWN,    WM_SYSCOMMAND,  WM_ENTERSIZEMOVE,  WM_MOVING,
    WM_WINDOWPOSCHANGED, WM_MOVE,        WM_CAPTURECHANGED, WM_EXITSIZEMOVE,
    WM_LBUTTONUP,        WM_NCLBUTTONUP, WM_MOUSEMOVE,      WM_NCMOUSEMOVE,
};

TEST_F(MoveSize, DraggingTheBackgroundMovesTheWindowByTheMousesTravel) {
    for (Idiom idiom : {Idiom::HitTestCaption, Idiom::SendNcLButtonDown, Idiom::PostNcLButtonDown,
                        Idiom::PeekThenSend}) {
        SetUp();
        HWND w = Popup(100, 100, 200, 100);
        HWND other = Popup(400, 300, 100, 100);
        SetActiveWindow(w);
        Moving log;
        MoveByBackground(w, idiom, log);
        MouseMove(150, 150);
        Pump();
        J().Clear();
        // The whole drag is queued before the press is read: the move drains it.
        MouseDown(VK_LBUTTON);
        MouseMove(160, 155);
        MouseMove(160, 155); // no travel: no step
        MouseMove(190, 170);
        MouseUp(VK_LBUTTON);
        MouseMove(450, 350); // after the release: an ordinary move, over the other window
        Pump();
        const int n = static_cast<int>(idiom);
        EXPECT_EQ(Str(WindowRect(w)), Str(RECT{140, 120, 340, 220})) << n;
        ASSERT_EQ(log.proposed.size(), 2u) << n;
        EXPECT_EQ(Str(log.proposed[0]), Str(RECT{110, 105, 310, 205})) << n;
        EXPECT_EQ(Str(log.proposed[1]), Str(RECT{140, 120, 340, 220})) << n;
        // The loop took the capture for the drag and gave it back; the release was its own,
        // and the mouse moves of the drag never reached the window.
        const std::vector<UINT> expected = {
            WM_NCLBUTTONDOWN, WM_SYSCOMMAND, WM_ENTERSIZEMOVE,    WM_MOVING, WM_WINDOWPOSCHANGED,
            WM_MOVE,          WM_MOVING,     WM_WINDOWPOSCHANGED, WM_MOVE,   WM_CAPTURECHANGED,
            WM_EXITSIZEMOVE,
        };
        EXPECT_EQ(J().Messages(w, kMoveMessages), expected) << n;
        EXPECT_EQ(GetCapture(), nullptr) << n;
        EXPECT_EQ(GetKeyState(static_cast<int>(VK_LBUTTON)) & 0x8000, 0) << n;
        EXPECT_EQ(J().Messages(other, {WM_MOUSEMOVE}).size(), 1u) << n;
        for (const Logged& e : J().entries) {
            if (e.hwnd == w && e.message == WM_SYSCOMMAND) {
                EXPECT_EQ(e.wParam, static_cast<WPARAM>(0xF012)) << n; // SC_MOVE | HTCAPTION
            }
        }
    }
}

TEST_F(MoveSize, TheWindowMayChangeEachProposal) {
    HWND w = Popup(100, 100, 200, 100);
    Moving log;
    log.adjust = [](RECT* r) { OffsetRect(r, 0, 100 - r->top); }; // sideways only
    MoveByBackground(w, Idiom::HitTestCaption, log);
    MouseMove(150, 150);
    MouseDown(VK_LBUTTON);
    MouseMove(180, 190);
    MouseMove(120, 250);
    MouseUp(VK_LBUTTON);
    Pump();
    EXPECT_EQ(Str(WindowRect(w)), Str(RECT{70, 100, 270, 200}));
    EXPECT_EQ(log.proposed.size(), 2u);
}

TEST_F(MoveSize, EscapeOrALostCaptureCancelsTheMoveWhereItStarted) {
    struct Case {
        const char* name;
        bool escape; // otherwise another window takes the capture on the second step
    };
    for (const Case& c : {Case{"escape", true}, Case{"capture", false}}) {
        SetUp();
        HWND w = Popup(100, 100, 200, 100);
        HWND thief = Popup(400, 400, 10, 10);
        Moving log;
        log.adjust = [&](RECT*) {
            if (!c.escape && log.proposed.size() == 2)
                SetCapture(thief);
        };
        MoveByBackground(w, Idiom::HitTestCaption, log);
        MouseMove(150, 150);
        MouseDown(VK_LBUTTON);
        MouseMove(170, 170);
        MouseMove(190, 190);
        if (c.escape)
            KeyDown(VK_ESCAPE);
        MouseMove(250, 150); // after the move ended: delivered as usual
        Pump();
        EXPECT_EQ(Str(WindowRect(w)), Str(RECT{100, 100, 300, 200})) << c.name;
        EXPECT_EQ(log.proposed.size(), 2u) << c.name;
        EXPECT_EQ(J().Messages(w, {WM_EXITSIZEMOVE}).size(), 1u) << c.name;
        EXPECT_EQ(GetCapture(), c.escape ? nullptr : thief) << c.name;
        if (c.escape) {
            EXPECT_EQ(J().Messages(w, {WM_EXITSIZEMOVE, WM_NCMOUSEMOVE}).back(), WM_NCMOUSEMOVE);
            EXPECT_TRUE(J().Messages(w, {WM_KEYDOWN}).empty()); // the move's own key
        }
    }
}

TEST_F(MoveSize, AMoveWithNothingQueuedEndsInsteadOfWaiting) {
    HWND w = Popup(100, 100, 200, 100);
    Moving log;
    MoveByBackground(w, Idiom::HitTestCaption, log);
    MouseMove(150, 150);
    MouseDown(VK_LBUTTON);
    MouseMove(160, 170);
    Pump(); // the release never comes: the move ends where the mouse last was
    EXPECT_EQ(Str(WindowRect(w)), Str(RECT{110, 120, 310, 220}));
    EXPECT_EQ(J().Messages(w, {WM_ENTERSIZEMOVE, WM_EXITSIZEMOVE}),
              (std::vector<UINT>{WM_ENTERSIZEMOVE, WM_EXITSIZEMOVE}));
    EXPECT_EQ(GetCapture(), nullptr);
    // Asked for with no button held: the same, and the window stays put.
    MouseUp(VK_LBUTTON);
    Pump();
    J().Clear();
    SendMessageA(w, WM_SYSCOMMAND, SC_MOVE, 0);
    EXPECT_EQ(J().Messages(w, {WM_ENTERSIZEMOVE, WM_MOVING, WM_EXITSIZEMOVE}),
              (std::vector<UINT>{WM_ENTERSIZEMOVE, WM_EXITSIZEMOVE}));
    EXPECT_EQ(Str(WindowRect(w)), Str(RECT{110, 120, 310, 220}));
}

TEST_F(MoveSize, CloseGoesThroughWmCloseWhichTheWindowMayRefuse) {
    HWND w = Popup(0, 0, 50, 50);
    HWND stubborn = Popup(100, 0, 50, 50);
    J().overrides[stubborn] = [](HWND, UINT m, WPARAM, LPARAM, LRESULT* r) {
        *r = 0;
        return m == WM_CLOSE;
    };
    J().Clear();
    SendMessageA(w, WM_SYSCOMMAND, SC_CLOSE, 0);
    SendMessageA(stubborn, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_FALSE(IsWindow(w));
    EXPECT_EQ(J().Messages(w, {WM_SYSCOMMAND, WM_CLOSE, WM_DESTROY, WM_NCDESTROY}),
              (std::vector<UINT>{WM_SYSCOMMAND, WM_CLOSE, WM_DESTROY, WM_NCDESTROY}));
    EXPECT_TRUE(IsWindow(stubborn));
    EXPECT_EQ(J().Messages(stubborn, {WM_CLOSE}).size(), 1u);
}

TEST_F(MoveSize, MinimizeTakesTheWindowAndItsOwnedWindowsOffTheScreenUntilRestored) {
    HWND w = Popup(0, 0, 100, 100);
    HWND owned = Popup(200, 0, 50, 50, WS_POPUP | WS_VISIBLE, kClass, w);
    HWND hiddenOwned = Popup(300, 0, 50, 50, WS_POPUP, kClass, w);
    SetActiveWindow(w);
    Pump();
    ASSERT_NE(veneer::headless::Screenshot().At(10, 10), veneer::headless::kDesktopColor);
    J().Clear();
    SendMessageA(w, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    Pump();
    EXPECT_TRUE(IsIconic(w));
    EXPECT_FALSE(IsWindowVisible(w));
    EXPECT_FALSE(IsWindowVisible(owned));
    EXPECT_EQ(GetActiveWindow(), nullptr);
    EXPECT_EQ(WindowFromPoint(POINT{10, 10}), nullptr);
    const veneer::Surface minimized = veneer::headless::Screenshot();
    EXPECT_EQ(minimized.At(10, 10), veneer::headless::kDesktopColor);
    EXPECT_EQ(minimized.At(210, 10), veneer::headless::kDesktopColor);
    for (const Logged& e : J().entries)
        if (e.hwnd == w && e.message == WM_SIZE) {
            EXPECT_EQ(e.wParam, SIZE_MINIMIZED);
        }
    EXPECT_EQ(J().Messages(w, {WM_SIZE}).size(), 1u);
    for (const Logged& e : J().entries) {
        if (e.hwnd == owned && e.message == WM_SHOWWINDOW) {
            EXPECT_EQ(e.lParam, SW_PARENTCLOSING);
        }
    }

    // Shown as it is, a minimized window stays minimized.
    ShowWindow(w, SW_SHOW);
    EXPECT_TRUE(IsIconic(w));
    EXPECT_FALSE(IsWindowVisible(w));

    J().Clear();
    SendMessageA(w, WM_SYSCOMMAND, SC_RESTORE, 0);
    Pump();
    EXPECT_FALSE(IsIconic(w));
    EXPECT_TRUE(IsWindowVisible(w));
    EXPECT_TRUE(IsWindowVisible(owned));
    EXPECT_FALSE(IsWindowVisible(hiddenOwned)); // hidden before: stays hidden
    EXPECT_EQ(GetActiveWindow(), w);
    EXPECT_EQ(WindowFromPoint(POINT{10, 10}), w);
    ASSERT_EQ(J().Messages(w, {WM_SIZE}).size(), 1u);
    for (const Logged& e : J().entries)
        if (e.hwnd == w && e.message == WM_SIZE) {
            EXPECT_EQ(e.wParam, SIZE_RESTORED);
            EXPECT_EQ(LOWORD(e.lParam), 100);
        }
    EXPECT_EQ(Str(WindowRect(w)), Str(RECT{0, 0, 100, 100}));
}

} // namespace
} // namespace wstest
