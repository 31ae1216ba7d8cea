/*
 * Turns script steps into input on the headless desktop. Play dispatches a step to the helpers,
 * which move the cursor first, then queue the button event and pump, so the windows have handled
 * it before the next step. Only thief_ carries over between steps.
 */
#include "tests/support/mousescript.h"

#include "veneer/platform/backend/headless/desktop.h"
#include "veneer/window/gmwframe.h"

namespace veneer::test {

void MoveMouseTo(HWND window, int x, int y) {
    // Input is in screen coordinates: a window at (100, 50) and point (5, 7) give (105, 57).
    CRect r;
    ::GetWindowRect(window, &r);
    CPoint cursor;
    ::GetCursorPos(&cursor);
    if (cursor == CPoint(r.left + x, r.top + y))
        return;
    headless::MouseMove(r.left + x, r.top + y);
    headless::Pump();
}

void PressAt(HWND window, int x, int y) {
    MoveMouseTo(window, x, y);
    headless::MouseDown(VK_LBUTTON);
    headless::Pump();
}

void ReleaseAt(HWND window, int x, int y) {
    MoveMouseTo(window, x, y);
    headless::MouseUp(VK_LBUTTON);
    headless::Pump();
}

void MouseScript::Play(Do what, HWND window, CPoint at, CSprite* sprite) {
    switch (what) {
    case Do::Move:
        MoveMouseTo(window, at.x, at.y);
        break;
    case Do::Press:
        // One tick past the limit, so an earlier press cannot pair with this one.
        headless::Advance(::GetDoubleClickTime() + 1);
        PressAt(window, at.x, at.y);
        break;
    case Do::DoublePress:
        PressAt(window, at.x, at.y);
        break;
    case Do::Release:
        ReleaseAt(window, at.x, at.y);
        break;
    case Do::Disable:
        sprite->EnableSprite(0, 1);
        break;
    case Do::Enable:
        sprite->EnableSprite(1, 1);
        break;
    case Do::StealCapture:
        thief_ = CreateWindowExA(0, CGMWFrame::kClassName, "other", WS_POPUP, 0, 0, 5, 5, nullptr,
                                 nullptr, nullptr, nullptr);
        ::SetCapture(thief_);
        headless::Pump();
        break;
    case Do::GiveBack:
        ::DestroyWindow(thief_);
        // Cleared so that no handle to a destroyed window is kept.
        thief_ = nullptr;
        headless::Pump();
        break;
    }
}

} // namespace veneer::test
