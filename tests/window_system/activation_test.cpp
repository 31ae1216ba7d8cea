// Activation: clicks, showing and positioning; the z-order that comes with it, owned windows
// and windows that never take activation.
#include "window_system_fixtures.h"

namespace wstest {
namespace {

using Activation = WindowSystemTest;
using veneer::backend::TopLevelWindows;
using veneer::headless::MouseDown;
using veneer::headless::MouseMove;
using veneer::headless::MouseUp;
using veneer::headless::Pump;

using Order = std::vector<HWND>; // bottom to top
using Pairs = std::vector<std::pair<HWND, UINT>>;

void Click(int x, int y) {
    MouseMove(x, y);
    MouseDown(VK_LBUTTON);
    MouseUp(VK_LBUTTON);
    Pump();
}

// Answers WM_MOUSEACTIVATE with answer.
void AnswerMouseActivate(HWND w, LRESULT answer) {
    J().overrides[w] = [answer](HWND, UINT m, WPARAM, LPARAM, LRESULT* r) {
        if (m != WM_MOUSEACTIVATE)
            return false;
        *r = answer;
        return true;
    };
}

TEST_F(Activation, ClickOnAnInactiveWindowActivatesAndRaisesItBeforeThePress) {
    // Three overlapping windows, each showing a part of its own: c on top and active.
    HWND a = Popup(0, 0, 100, 100);
    HWND b = Popup(50, 0, 100, 100);
    HWND c = Popup(100, 0, 100, 100);
    Pump();
    ASSERT_EQ(GetActiveWindow(), c);
    J().Clear();
    Click(10, 10);
    EXPECT_EQ(TopLevelWindows(), (Order{b, c, a}));
    EXPECT_EQ(GetActiveWindow(), a);
    EXPECT_EQ(GetFocus(), a);
    const Pairs expected = {
        {a, WM_SETCURSOR}, // the move there
        {a, WM_MOUSEACTIVATE}, {a, WM_WINDOWPOSCHANGED}, {c, WM_NCACTIVATE}, {c, WM_ACTIVATE},
        {c, WM_KILLFOCUS},     {a, WM_NCACTIVATE},       {a, WM_ACTIVATE},   {a, WM_SETFOCUS},
        {a, WM_SETCURSOR},     {a, WM_LBUTTONDOWN},      {a, WM_LBUTTONUP},
    };
    EXPECT_EQ(J().Pairs({WM_MOUSEACTIVATE, WM_WINDOWPOSCHANGED, WM_NCACTIVATE, WM_ACTIVATE,
                         WM_KILLFOCUS, WM_SETFOCUS, WM_SETCURSOR, WM_LBUTTONDOWN, WM_LBUTTONUP}),
              expected);
    for (const Logged& e : J().entries) {
        if (e.message == WM_MOUSEACTIVATE) {
            EXPECT_EQ(e.wParam, reinterpret_cast<WPARAM>(a)); // the top-level window
            EXPECT_EQ(LOWORD(e.lParam), HTCLIENT);
            EXPECT_EQ(HIWORD(e.lParam), WM_LBUTTONDOWN);
        }
        if (e.hwnd == a && e.message == WM_ACTIVATE) {
            EXPECT_EQ(LOWORD(e.wParam), WA_CLICKACTIVE);
        }
    }

    // The right button activates as well.
    J().Clear();
    MouseMove(120, 50); // c, which lies above b there
    MouseDown(VK_RBUTTON);
    MouseUp(VK_RBUTTON);
    Pump();
    EXPECT_EQ(TopLevelWindows(), (Order{b, a, c}));
    EXPECT_EQ(GetActiveWindow(), c);

    // A press in the active window asks nothing and moves nothing.
    J().Clear();
    Click(150, 50);
    EXPECT_TRUE(J().Messages(nullptr, {WM_MOUSEACTIVATE, WM_WINDOWPOSCHANGING}).empty());
    EXPECT_EQ(TopLevelWindows(), (Order{b, a, c}));
}

TEST_F(Activation, MouseActivateAnswersDecideActivationAndThePress) {
    struct Case {
        LRESULT answer;
        bool activates;
        bool pressDelivered;
    };
    const Case cases[] = {
        {MA_ACTIVATE, true, true},
        {MA_ACTIVATEANDEAT, true, false},
        {MA_NOACTIVATE, false, true},
        {MA_NOACTIVATEANDEAT, false, false},
    };
    for (const Case& c : cases) {
        SetUp();
        HWND below = Popup(0, 0, 100, 100);
        HWND above = Popup(50, 50, 100, 100);
        Pump();
        AnswerMouseActivate(below, c.answer);
        J().Clear();
        Click(10, 10);
        EXPECT_EQ(GetActiveWindow(), c.activates ? below : above) << c.answer;
        EXPECT_EQ(TopLevelWindows().back(), c.activates ? below : above) << c.answer;
        EXPECT_EQ(J().Messages(below, {WM_LBUTTONDOWN}).size(), c.pressDelivered ? 1u : 0u)
            << c.answer;
        // Only the press is dropped: the release still comes.
        EXPECT_EQ(J().Messages(below, {WM_LBUTTONUP}).size(), 1u) << c.answer;
    }
}

TEST_F(Activation, ChildrenAskTheirParentsWhoseAnswerWins) {
    HWND p = Popup(0, 0, 100, 100);
    HWND child = Child(p, 10, 10, 50, 50);
    HWND other = Popup(200, 0, 50, 50);
    Pump();
    ASSERT_EQ(GetActiveWindow(), other);
    J().Clear();
    Click(20, 20);
    EXPECT_EQ(J().Pairs({WM_MOUSEACTIVATE, WM_LBUTTONDOWN}),
              (Pairs{{child, WM_MOUSEACTIVATE}, {p, WM_MOUSEACTIVATE}, {child, WM_LBUTTONDOWN}}));
    EXPECT_EQ(GetActiveWindow(), p);

    // A parent that refuses keeps the whole window inactive.
    SetActiveWindow(other);
    AnswerMouseActivate(p, MA_NOACTIVATEANDEAT);
    J().Clear();
    Click(20, 20);
    EXPECT_EQ(GetActiveWindow(), other);
    EXPECT_TRUE(J().Messages(child, {WM_LBUTTONDOWN}).empty());
}

TEST_F(Activation, OwnedWindowsStayAboveTheirOwnerAndToolWindowsNeverActivate) {
    HWND frame = Popup(0, 0, 200, 200);
    HWND popup = Popup(150, 150, 100, 200, WS_POPUP | WS_VISIBLE, kClass, frame);
    HWND other = Popup(100, 0, 200, 300);
    // Another topmost window, below the tooltip in their band.
    HWND pinned =
        CreateWindowExA(WS_EX_TOPMOST | WS_EX_NOACTIVATE, kClass, "pinned", WS_POPUP | WS_VISIBLE,
                        600, 460, 10, 10, nullptr, nullptr, nullptr, nullptr);
    // The tooltip's way: an owned topmost tool window shown by positioning, not asked to
    // stay inactive.
    HWND tip = CreateWindowExA(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, kClass, "tip", WS_POPUP, 20, 20,
                               60, 20, frame, nullptr, nullptr, nullptr);
    ASSERT_NE(tip, nullptr);
    SetWindowPos(tip, HWND_TOP, 20, 20, 60, 20, SWP_SHOWWINDOW);
    Pump();
    EXPECT_TRUE(IsWindowVisible(tip));
    EXPECT_EQ(GetActiveWindow(), other);
    EXPECT_EQ(TopLevelWindows(), (Order{frame, popup, other, pinned, tip}));

    Click(10, 100); // the frame: its owned windows come up with it
    EXPECT_EQ(GetActiveWindow(), frame);
    EXPECT_EQ(TopLevelWindows(), (Order{other, frame, popup, pinned, tip}));

    J().Clear();
    Click(30, 25); // the tooltip: pressed, but nothing is activated or restacked
    EXPECT_EQ(GetActiveWindow(), frame);
    EXPECT_EQ(TopLevelWindows(), (Order{other, frame, popup, pinned, tip}));
    EXPECT_EQ(J().Messages(tip, {WM_MOUSEACTIVATE, WM_LBUTTONDOWN}),
              (std::vector<UINT>{WM_MOUSEACTIVATE, WM_LBUTTONDOWN}));
    EXPECT_EQ(J().Messages(nullptr, {WM_ACTIVATE, WM_WINDOWPOSCHANGED}).size(), 0u);

    Click(290, 10); // the other window goes above the frame and its popup, not the tooltip
    EXPECT_EQ(TopLevelWindows(), (Order{frame, popup, other, pinned, tip}));
    Click(200, 320); // the owned popup: activated, raised, its owner with it
    EXPECT_EQ(GetActiveWindow(), popup);
    EXPECT_EQ(TopLevelWindows(), (Order{other, frame, popup, pinned, tip}));
}

TEST_F(Activation, ShowingAndPositioningActivateUnlessAskedNotTo) {
    enum class How { ShowWindow, SetWindowPos };
    struct Case {
        const char* name;
        DWORD exStyle;
        How how;
        UINT flag; // show command or SetWindowPos flags
        bool activates;
        bool raised;
    };
    const Case cases[] = {
        {"SW_SHOW", 0, How::ShowWindow, SW_SHOW, true, true},
        {"SW_SHOWNORMAL", 0, How::ShowWindow, SW_SHOWNORMAL, true, true},
        {"SW_SHOWNA", 0, How::ShowWindow, SW_SHOWNA, false, false},
        {"SW_SHOWNOACTIVATE", 0, How::ShowWindow, SW_SHOWNOACTIVATE, false, false},
        {"tool window SW_SHOW", WS_EX_TOOLWINDOW, How::ShowWindow, SW_SHOW, false, false},
        {"no-activate SW_SHOW", WS_EX_NOACTIVATE, How::ShowWindow, SW_SHOW, false, false},
        {"SWP_SHOWWINDOW", 0, How::SetWindowPos, SWP_SHOWWINDOW, true, false},
        {"SWP_NOACTIVATE", 0, How::SetWindowPos, SWP_SHOWWINDOW | SWP_NOACTIVATE, false, false},
        {"tool window SWP", WS_EX_TOOLWINDOW, How::SetWindowPos, SWP_SHOWWINDOW, false, false},
    };
    for (const Case& c : cases) {
        SetUp();
        // Created hidden and then put at the bottom, so that a raise shows.
        HWND w = CreateWindowExA(c.exStyle, kClass, "w", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr,
                                 nullptr, nullptr);
        HWND top = Popup(20, 20, 50, 50);
        SetWindowPos(w, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        ASSERT_EQ(GetActiveWindow(), top);
        if (c.how == How::ShowWindow)
            ShowWindow(w, static_cast<int>(c.flag));
        else
            SetWindowPos(w, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | c.flag);
        EXPECT_TRUE(IsWindowVisible(w)) << c.name;
        EXPECT_EQ(GetActiveWindow(), c.activates ? w : top) << c.name;
        EXPECT_EQ(TopLevelWindows().back(), c.raised ? w : top) << c.name;
    }
    // SetActiveWindow raises; SetFocus on a child activates and raises its window.
    HWND a = Popup(0, 0, 10, 10);
    HWND b = Popup(0, 0, 10, 10);
    HWND child = Child(a, 0, 0, 5, 5);
    SetActiveWindow(a);
    EXPECT_EQ(TopLevelWindows().back(), a);
    SetFocus(b);
    SetFocus(child);
    EXPECT_EQ(GetActiveWindow(), a);
    EXPECT_EQ(TopLevelWindows().back(), a);
}

} // namespace
} // namespace wstest
