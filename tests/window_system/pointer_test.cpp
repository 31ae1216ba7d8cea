// What the window under a still cursor hears when windows change around it, and the cursor
// shape each window asks for with WM_SETCURSOR.
#include <algorithm>
#include <vector>

#include "window_system_fixtures.h"

#include "veneer/platform/gdi/region.h"
#include "veneer/platform/winsys/sizing.h"

namespace wstest {
namespace {

using Pointer = WindowSystemTest;
using veneer::headless::MouseDown;
using veneer::headless::MouseMove;
using veneer::headless::MouseUp;
using veneer::headless::Pump;
using Pairs = std::vector<std::pair<HWND, UINT>>;

std::vector<POINT> MovesOf(HWND w) {
    std::vector<POINT> out;
    for (const Logged& e : J().entries)
        if (e.hwnd == w && e.message == WM_MOUSEMOVE)
            out.push_back(CPoint(e.lParam));
    return out;
}

class Hover : public WindowSystemTest {
protected:
    // A big window below, a small one above it, the cursor resting on the small one.
    void SetUp() override {
        WindowSystemTest::SetUp();
        below = Popup(0, 0, 300, 300);
        above = Popup(20, 20, 100, 100);
        MouseMove(50, 50);
        Pump();
        J().Clear();
    }
    HWND below = nullptr;
    HWND above = nullptr;
};

TEST_F(Hover, TheWindowNewlyUnderAStillCursorGetsOneMouseMove) {
    struct Case {
        const char* name;
        std::function<void(HWND)> change; // given the window above
        bool belowHovered;                // otherwise the window above, at a new point of its own
    };
    const Case cases[] = {
        {"moved away", [](HWND a) { MoveWindow(a, 400, 400, 100, 100, TRUE); }, true},
        {"hidden", [](HWND a) { ShowWindow(a, SW_HIDE); }, true},
        {"destroyed", [](HWND a) { DestroyWindow(a); }, true},
        {"reshaped",
         [](HWND a) {
             HRGN r = CreateRectRgn(0, 0, 100, 100);
             HRGN hole = CreateRectRgn(20, 20, 40, 40); // the cursor is at (30, 30)
             CombineRgn(r, r, hole, RGN_DIFF);
             DeleteObject(hole);
             SetWindowRgn(a, r, FALSE);
         },
         true},
        {"moved under it", [](HWND a) { MoveWindow(a, 10, 10, 100, 100, TRUE); }, false},
        // Many changes before the queue is read: one move tells of them all.
        {"a batch",
         [](HWND a) {
             ShowWindow(a, SW_HIDE);
             ShowWindow(a, SW_SHOWNA);
             MoveWindow(a, 300, 0, 100, 100, TRUE);
             MoveWindow(a, 400, 0, 100, 100, TRUE);
         },
         true},
    };
    for (const Case& c : cases) {
        SetUp();
        c.change(above);
        Pump();
        const auto moves = MovesOf(c.belowHovered ? below : above);
        ASSERT_EQ(moves.size(), 1u) << c.name;
        EXPECT_EQ(moves[0].x, c.belowHovered ? 50 : 40) << c.name;
        EXPECT_EQ(moves[0].y, c.belowHovered ? 50 : 40) << c.name;
        EXPECT_TRUE(MovesOf(c.belowHovered ? above : below).empty()) << c.name;
        // Settled: nothing more comes.
        J().Clear();
        Pump();
        EXPECT_TRUE(J().Messages(nullptr, {WM_MOUSEMOVE}).empty()) << c.name;
    }
}

TEST_F(Hover, ChangesThatLeaveTheMouseWhereItWasSendNothing) {
    // Elsewhere on the screen, or beneath the window the mouse is on.
    HWND distant = Popup(400, 400, 50, 50);
    Pump();
    MoveWindow(distant, 450, 400, 50, 50, TRUE);
    MoveWindow(below, 5, 0, 300, 300, TRUE);
    SetWindowPos(distant, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    J().Clear();
    Pump();
    EXPECT_TRUE(J().Messages(nullptr, {WM_MOUSEMOVE, WM_NCHITTEST}).empty());

    // A window that keeps itself under the mouse on every move does not feed itself moves.
    J().overrides[above] = [](HWND h, UINT m, WPARAM, LPARAM, LRESULT*) {
        if (m == WM_MOUSEMOVE) {
            POINT p;
            GetCursorPos(&p);
            MoveWindow(h, p.x - 30, p.y - 30, 100, 100, TRUE);
        }
        return false;
    };
    J().Clear();
    MouseMove(60, 70);
    Pump();
    EXPECT_EQ(MovesOf(above).size(), 2u); // the real move, then the one at its new place
    RECT r;
    GetWindowRect(above, &r);
    EXPECT_EQ(r.left, 30);
    EXPECT_EQ(r.top, 40);
}

TEST_F(Hover, WithTheCaptureHeldTheHolderIsTold) {
    SetCapture(below);
    Pump(); // the holder hears of the mouse where it is
    EXPECT_EQ(MovesOf(below).size(), 1u);
    HWND popup = Popup(40, 40, 30, 30); // appears under the cursor
    J().Clear();
    Pump();
    EXPECT_TRUE(MovesOf(popup).empty());
    EXPECT_TRUE(MovesOf(below).empty()); // the holder's point has not changed
    MoveWindow(below, 10, 0, 300, 300, TRUE);
    Pump();
    const auto moves = MovesOf(below);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0].x, 40);
    // Released: the window under the cursor hears of it.
    J().Clear();
    ReleaseCapture();
    Pump();
    EXPECT_EQ(MovesOf(popup).size(), 1u);
}

TEST_F(Pointer, SetCursorGoesToTheWindowUnderTheMouseAndItsParentsFirst) {
    HWND p = Popup(0, 0, 100, 100);
    HWND c = Child(p, 10, 10, 50, 50);
    Pump();
    J().Clear();
    MouseMove(20, 20);
    MouseDown(VK_LBUTTON);
    MouseUp(VK_LBUTTON);
    Pump();
    const Pairs expected = {
        {c, WM_NCHITTEST}, {c, WM_SETCURSOR}, {p, WM_SETCURSOR}, {c, WM_MOUSEMOVE},
        {c, WM_NCHITTEST}, {c, WM_SETCURSOR}, {p, WM_SETCURSOR}, {c, WM_LBUTTONDOWN},
        {c, WM_NCHITTEST}, {c, WM_LBUTTONUP}, // a release asks for no cursor
    };
    EXPECT_EQ(J().Pairs({WM_NCHITTEST, WM_SETCURSOR, WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP}),
              expected);
    std::vector<UINT> mouseMessages;
    for (const Logged& e : J().entries)
        if (e.message == WM_SETCURSOR) {
            EXPECT_EQ(e.wParam, reinterpret_cast<WPARAM>(c)); // the window under the mouse
            EXPECT_EQ(LOWORD(e.lParam), HTCLIENT);
            mouseMessages.push_back(HIWORD(e.lParam));
        }
    EXPECT_EQ(mouseMessages,
              (std::vector<UINT>{WM_MOUSEMOVE, WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONDOWN}));

    // The capture holder is asked wherever the mouse is.
    SetCapture(p);
    J().Clear();
    MouseMove(300, 300);
    Pump();
    EXPECT_EQ(J().Pairs({WM_SETCURSOR, WM_MOUSEMOVE}),
              (Pairs{{p, WM_SETCURSOR}, {p, WM_MOUSEMOVE}}));
}

TEST_F(Pointer, DefaultSetsTheClassCursorOverTheClientAndTheArrowElsewhere) {
    HCURSOR arrow = LoadCursorA(nullptr, IDC_ARROW);
    WNDCLASSA wc{};
    wc.lpfnWndProc = RecorderProc;
    wc.hCursor = arrow;
    wc.lpszClassName = "WithCursor";
    ASSERT_NE(RegisterClassA(&wc), 0);
    HWND plain = Popup(0, 0, 100, 100, WS_POPUP | WS_VISIBLE | WS_BORDER); // no class cursor
    HWND shaped = Popup(200, 0, 100, 100, WS_POPUP | WS_VISIBLE, "WithCursor");
    HWND parent = Popup(0, 200, 100, 100);
    HWND child = CreateWindowExA(0, "WithCursor", "", WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, parent,
                                 nullptr, nullptr, nullptr);
    ASSERT_NE(child, nullptr);
    J().overrides[parent] = [](HWND, UINT m, WPARAM, LPARAM, LRESULT* r) {
        *r = TRUE; // the parent sets the cursor itself (here: leaves it) and says so
        return m == WM_SETCURSOR;
    };
    Pump();
    struct Case {
        POINT at;
        HWND over;
        HCURSOR expected;
    };
    const Case cases[] = {
        {{250, 50}, shaped, arrow},  // the class cursor
        {{50, 50}, plain, nullptr},  // a client area with no class cursor: left as it was
        {{0, 50}, plain, arrow},     // the border: the arrow
        {{20, 220}, child, nullptr}, // the child's parent answered first
    };
    for (const Case& c : cases) {
        ASSERT_EQ(WindowFromPoint(c.at), c.over);
        MouseMove(c.at.x, c.at.y);
        SetCursor(nullptr);
        Pump();
        EXPECT_EQ(GetCursor(), c.expected) << c.at.x << "," << c.at.y;
    }
    EXPECT_EQ(J().Messages(child, {WM_SETCURSOR}).size(), 1u);
}

// Each standard cursor name is a cursor of its own; over a sizing edge the default handling
// shows the double arrow along which that edge sizes.
TEST_F(Pointer, SizingEdgesShowTheirSizingCursors) {
    const LPCSTR names[] = {IDC_ARROW,    IDC_IBEAM,    IDC_WAIT,   IDC_CROSS,      IDC_UPARROW,
                            IDC_SIZENWSE, IDC_SIZENESW, IDC_SIZEWE, IDC_SIZENS,     IDC_SIZEALL,
                            IDC_NO,       IDC_HAND,     IDC_HELP,   IDC_APPSTARTING};
    std::vector<HCURSOR> seen;
    for (LPCSTR name : names) {
        HCURSOR c = LoadCursorA(nullptr, name);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(std::count(seen.begin(), seen.end(), c), 0);
        seen.push_back(c);
    }
    EXPECT_EQ(LoadCursorA(nullptr, MAKEINTRESOURCEA(32517)), nullptr);
    EXPECT_EQ(LoadCursorA(nullptr, "IDC_ARROW"), nullptr);

    static LRESULT hit = HTCLIENT;
    HWND w = Popup(0, 0, 100, 100);
    J().overrides[w] = [](HWND, UINT m, WPARAM, LPARAM, LRESULT* r) {
        *r = hit;
        return m == WM_NCHITTEST;
    };
    const struct {
        LRESULT hit;
        LPCSTR cursor;
    } cases[] = {
        {HTLEFT, IDC_SIZEWE},       {HTRIGHT, IDC_SIZEWE},        {HTTOP, IDC_SIZENS},
        {HTBOTTOM, IDC_SIZENS},     {HTTOPLEFT, IDC_SIZENWSE},    {HTBOTTOMRIGHT, IDC_SIZENWSE},
        {HTTOPRIGHT, IDC_SIZENESW}, {HTBOTTOMLEFT, IDC_SIZENESW}, {HTCAPTION, IDC_ARROW}};
    int x = 10;
    for (const auto& c : cases) {
        hit = c.hit;
        SetCursor(nullptr);
        MouseMove(x++, 50);
        Pump();
        EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, c.cursor)) << c.hit;
    }
}

} // namespace
} // namespace wstest
