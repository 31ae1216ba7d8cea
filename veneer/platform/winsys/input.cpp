// Input: raw events from the backend become mouse and keyboard messages when the queue
// reaches them, so capture, hit testing and double clicks apply as of that moment.
#include <cstdlib>

#include "veneer/platform/backend/internal/entry.h"
#include "veneer/platform/winsys/internal/wndcore.h"

namespace veneer::winsys {
namespace {

std::deque<MSG>& Ready() {
    static std::deque<MSG> ready;
    return ready;
}

BYTE& AsyncKey(UINT vk) {
    static BYTE keys[256] = {};
    return keys[vk & 0xFF];
}

bool Down(UINT vk) {
    return (S().keys[vk & 0xFF] & 0x80) != 0;
}

WPARAM KeyFlags() {
    WPARAM flags = 0;
    if (Down(VK_LBUTTON))
        flags |= MK_LBUTTON;
    if (Down(VK_RBUTTON))
        flags |= MK_RBUTTON;
    if (Down(VK_MBUTTON))
        flags |= MK_MBUTTON;
    if (Down(VK_SHIFT))
        flags |= MK_SHIFT;
    if (Down(VK_CONTROL))
        flags |= MK_CONTROL;
    return flags;
}

void SetKey(UINT vk, bool down) {
    BYTE& k = S().keys[vk & 0xFF];
    if (down && !(k & 0x80))
        k ^= 0x01; // toggle state, as Caps Lock keeps it
    k = static_cast<BYTE>(down ? (k | 0x80) : (k & ~0x80));
}

LPARAM Pack(POINT p) {
    return MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y));
}

UINT ButtonMessage(UINT button, bool down) {
    switch (button) {
    case VK_LBUTTON:
        return down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
    case VK_RBUTTON:
        return down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
    default:
        return down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
    }
}

// A second press of the same button on the same window, soon enough and near enough.
bool IsDoubleClick(HWND target, UINT message, const InputEvent& ev) {
    LastClick& last = S().lastClick;
    const bool repeat = last.valid && last.hwnd == target && last.message == message &&
                        ev.time - last.time <= S().doubleClickTime &&
                        std::abs(ev.pt.x - last.pt.x) <= GetSystemMetrics(SM_CXDOUBLECLK) / 2 &&
                        std::abs(ev.pt.y - last.pt.y) <= GetSystemMetrics(SM_CYDOUBLECLK) / 2;
    if (repeat) {
        // A third press starts a new pair.
        last.valid = false;
        return true;
    }
    last = LastClick{target, message, ev.time, ev.pt, true};
    return false;
}

// Where pt lies in the window's own coordinates (the screen's without a window).
POINT InWindow(HWND hwnd, POINT pt) {
    if (Window* w = Find(hwnd)) {
        const POINT o = WindowOrigin(*w);
        return POINT{pt.x - o.x, pt.y - o.y};
    }
    return pt;
}

void RememberSpot(HWND hwnd, POINT pt) {
    S().hover = MouseSpot{hwnd, InWindow(hwnd, pt), true};
}

// A press in a window that is not active asks it (WM_MOUSEACTIVATE) whether to activate; a
// press in the active window brings it to the front. False when the press is to be dropped.
bool ClickActivate(HWND target, LRESULT hit, UINT message) {
    State& s = S();
    HWND top = TopLevelOf(target);
    if (top == s.active) {
        Raise(top);
        return true;
    }
    const LRESULT answer = Send(target, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(top),
                                MAKELPARAM(static_cast<WORD>(hit), static_cast<WORD>(message)));
    const bool activate = answer != MA_NOACTIVATE && answer != MA_NOACTIVATEANDEAT;
    Window* t = Find(top);
    if (activate && t && Activatable(*t) && s.active != top)
        Activate(top, WA_CLICKACTIVE, true);
    return answer != MA_ACTIVATEANDEAT && answer != MA_NOACTIVATEANDEAT;
}

bool ConvertMouse(const InputEvent& ev, MSG* out) {
    State& s = S();
    if (ev.kind == InputEvent::Kind::Button)
        SetKey(ev.code, ev.down);
    if (ev.kind == InputEvent::Kind::Button && ev.down && ev.code == VK_LBUTTON)
        s.leftPress = ev.pt;
    HWND target = Find(s.capture) ? s.capture : nullptr;
    const bool captured = target != nullptr;
    LRESULT hit = HTCLIENT;
    if (captured) {
        RememberSpot(target, ev.pt);
    } else {
        target = WindowFromPoint(ev.pt);
        RememberSpot(target, ev.pt);
        if (!target || !IsWindowEnabled(target))
            return false;
        hit = Send(target, WM_NCHITTEST, 0, Pack(ev.pt));
        if (!Find(target) || hit == HTNOWHERE || hit == HTTRANSPARENT || hit == HTERROR)
            return false;
    }
    UINT message = WM_MOUSEMOVE;
    if (ev.kind == InputEvent::Kind::Button) {
        message = ButtonMessage(ev.code, ev.down);
        if (ev.down && IsDoubleClick(target, message, ev)) {
            Window* w = Find(target);
            const bool wants = hit != HTCLIENT || (w->cls->desc.style & CS_DBLCLKS);
            if (wants)
                message += 2; // ...BUTTONDOWN -> ...BUTTONDBLCLK
        }
    }
    const bool press = ev.kind == InputEvent::Kind::Button && ev.down;
    // With the capture held the holder gets the press as it is: it asked for the mouse.
    const bool keep = !press || captured || ClickActivate(target, hit, message);
    if (!Find(target))
        return false;
    if (press || ev.kind == InputEvent::Kind::Move) {
        Send(target, WM_SETCURSOR, reinterpret_cast<WPARAM>(target),
             MAKELPARAM(static_cast<WORD>(hit), static_cast<WORD>(message)));
        if (!Find(target))
            return false;
    }
    if (!keep)
        return false;
    if (hit == HTCLIENT) {
        POINT client = ev.pt;
        ScreenToClient(target, &client);
        *out = MSG{target, message, KeyFlags(), Pack(client), ev.time, ev.pt};
    } else {
        *out = MSG{target,
                   message - WM_MOUSEMOVE + WM_NCMOUSEMOVE,
                   static_cast<WPARAM>(hit),
                   Pack(ev.pt),
                   ev.time,
                   ev.pt};
    }
    return true;
}

bool ConvertKey(const InputEvent& ev, MSG* out) {
    State& s = S();
    const bool wasDown = Down(ev.code);
    SetKey(ev.code, ev.down);
    HWND target = Find(s.focus) ? s.focus : Find(s.active) ? s.active : nullptr;
    if (!target)
        return false;
    const bool alt = Down(VK_MENU);
    const bool sys = alt || ev.code == VK_MENU || ev.code == VK_F10;
    const UINT message =
        ev.down ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP);
    LPARAM lParam = 1;
    if (alt)
        lParam |= LPARAM{1} << 29;
    if (wasDown)
        lParam |= LPARAM{1} << 30;
    if (!ev.down)
        lParam |= LPARAM{1} << 31;
    *out = MSG{target, message, ev.code, lParam, ev.time, s.cursor};
    return true;
}

bool Convert(const InputEvent& ev, MSG* out) {
    return ev.kind == InputEvent::Kind::Key ? ConvertKey(ev, out) : ConvertMouse(ev, out);
}

// Windows that appeared, went, moved or changed shape under a still cursor: the window now
// under it gets a mouse move at the cursor, queued as a real one, so hover states follow.
// Only the last place the queue saw the mouse is compared, so however many changes came
// since, one move tells of them all, and changes that leave the mouse where it was in the
// same window send nothing.
bool HoverHolds() {
    State& s = S();
    HWND now = Find(s.capture) ? s.capture : WindowFromPoint(s.cursor);
    const POINT at = InWindow(now, s.cursor);
    const MouseSpot& last = s.hover;
    return last.valid ? last.hwnd == now && last.at.x == at.x && last.at.y == at.y
                      : now == nullptr;
}

void KeepHoverTrue() {
    State& s = S();
    if (s.moving)
        return; // the move loop reads the mouse itself
    if (HoverHolds())
        return;
    // The mouse may have gone on where the backend saw it go last (over another program's
    // window, say): the move tells where it is now, when the display can say.
    if (POINT at; AskCursorPos(&at)) {
        s.cursor = at;
        if (HoverHolds())
            return;
    }
    s.input.push_back(InputEvent{InputEvent::Kind::Move, s.cursor, 0, false, Now()});
}

// An input message turned back into the event it came from.
InputEvent EventOf(const MSG& m) {
    if (m.message >= WM_KEYFIRST && m.message <= WM_KEYLAST) {
        const bool down = m.message == WM_KEYDOWN || m.message == WM_SYSKEYDOWN;
        return InputEvent{InputEvent::Kind::Key, m.pt, static_cast<UINT>(m.wParam), down, m.time};
    }
    const UINT base = m.message >= WM_MOUSEFIRST ? WM_MOUSEMOVE : WM_NCMOUSEMOVE;
    const UINT k = m.message - base; // 0 move; then down, up, double click per button
    if (k == 0)
        return InputEvent{InputEvent::Kind::Move, m.pt, 0, false, m.time};
    static constexpr UINT kButtons[] = {VK_LBUTTON, VK_RBUTTON, VK_MBUTTON};
    return InputEvent{InputEvent::Kind::Button, m.pt, kButtons[((k - 1) / 3) % 3], (k - 1) % 3 != 1,
                      m.time};
}

} // namespace

bool TakeLoopInput(InputEvent* out) {
    State& s = S();
    auto& ready = Ready();
    if (!ready.empty()) {
        // Already converted: its key state is applied.
        *out = EventOf(ready.front());
        ready.pop_front();
    } else if (!s.input.empty()) {
        *out = s.input.front();
        s.input.pop_front();
        if (out->kind != InputEvent::Kind::Move)
            SetKey(out->code, out->down);
    } else {
        return false;
    }
    return true;
}

bool TakeInputMessage(HWND filter, UINT low, UINT high, bool remove, MSG* out) {
    State& s = S();
    auto& ready = Ready();
    if (ready.empty() && s.input.empty())
        KeepHoverTrue();
    while (ready.empty() && !s.input.empty()) {
        const InputEvent ev = s.input.front();
        s.input.pop_front();
        MSG m;
        if (Convert(ev, &m))
            ready.push_back(m);
    }
    for (auto it = ready.begin(); it != ready.end(); ++it) {
        const bool window = !filter || it->hwnd == filter || IsChild(filter, it->hwnd);
        const bool range = (low == 0 && high == 0) || (it->message >= low && it->message <= high);
        if (window && range) {
            *out = *it;
            if (remove)
                ready.erase(it);
            return true;
        }
    }
    return false;
}

void ForgetWindowInput(HWND hwnd) {
    std::erase_if(Ready(), [&](const MSG& m) { return m.hwnd == hwnd; });
}

void ResetInput() {
    State& s = S();
    s.input.clear();
    Ready().clear();
    for (BYTE& k : s.keys)
        k = 0;
    for (UINT vk = 0; vk < 256; ++vk)
        AsyncKey(vk) = 0;
    s.cursor = POINT{0, 0};
    s.leftPress = POINT{0, 0};
    s.hover = MouseSpot{};
    s.moving = nullptr;
}

} // namespace veneer::winsys

using namespace veneer::winsys;

namespace veneer::backend {

void InputMouseMove(int x, int y) {
    State& s = S();
    s.cursor = POINT{x, y};
    s.input.push_back(InputEvent{InputEvent::Kind::Move, POINT{x, y}, 0, false, Now()});
}

void InputMouseButton(UINT button, bool down) {
    if (button != VK_LBUTTON && button != VK_RBUTTON && button != VK_MBUTTON)
        return;
    State& s = S();
    AsyncKey(button) = down ? 0x80 : 0;
    s.input.push_back(InputEvent{InputEvent::Kind::Button, s.cursor, button, down, Now()});
}

void InputKey(UINT vk, bool down) {
    if (vk == 0 || vk > 0xFF)
        return;
    State& s = S();
    AsyncKey(vk) = down ? 0x80 : 0;
    s.input.push_back(InputEvent{InputEvent::Kind::Key, s.cursor, vk, down, Now()});
}

void InputMouseWheel(int delta) {
    State& s = S();
    // The wheel goes to the window with the focus, as keys do.
    HWND target = s.focus ? s.focus : WindowFromPoint(s.cursor);
    if (!target || delta == 0)
        return;
    const WORD keys = static_cast<WORD>(((s.keys[VK_LBUTTON] & 0x80) ? MK_LBUTTON : 0) |
                                        ((s.keys[VK_RBUTTON] & 0x80) ? MK_RBUTTON : 0) |
                                        ((s.keys[VK_SHIFT] & 0x80) ? MK_SHIFT : 0) |
                                        ((s.keys[VK_CONTROL] & 0x80) ? MK_CONTROL : 0));
    PostMessageA(target, WM_MOUSEWHEEL,
                 static_cast<WPARAM>(static_cast<DWORD>(keys) |
                                     (static_cast<DWORD>(static_cast<WORD>(delta)) << 16)),
                 static_cast<LPARAM>((static_cast<DWORD>(static_cast<WORD>(s.cursor.x))) |
                                     (static_cast<DWORD>(static_cast<WORD>(s.cursor.y)) << 16)));
}

void InputWindowPlaced(HWND topLevel, POINT topLeft) {
    Window* w = Find(topLevel);
    if (!w || w->parent || (w->rect.left == topLeft.x && w->rect.top == topLeft.y))
        return;
    SetWindowPos(topLevel, nullptr, topLeft.x, topLeft.y, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void InputActivate(HWND topLevel, bool active) {
    Window* w = Find(topLevel);
    if (!w || w->parent)
        return;
    if (active && S().active != topLevel)
        SetActiveWindow(topLevel);
    else if (!active && S().active == topLevel)
        SetActiveWindow(nullptr);
}

void InputCloseRequest(HWND topLevel) {
    if (Find(topLevel))
        PostMessageA(topLevel, WM_SYSCOMMAND, SC_CLOSE, 0);
}

void InputMinimize(HWND topLevel, bool minimized) {
    const Window* w = Find(topLevel);
    if (w && !w->parent && ((w->style & WS_MINIMIZE) != 0) != minimized)
        PostMessageA(topLevel, WM_SYSCOMMAND, minimized ? SC_MINIMIZE : SC_RESTORE, 0);
}

void InputWindowGone(HWND topLevel) {
    const Window* w = Find(topLevel);
    if (w && !w->parent && !w->destroying)
        DestroyWindow(topLevel);
}

} // namespace veneer::backend

SHORT GetKeyState(int vk) {
    const BYTE k = S().keys[static_cast<UINT>(vk) & 0xFF];
    return static_cast<SHORT>(((k & 0x80) ? 0x8000 : 0) | (k & 0x01));
}

SHORT GetAsyncKeyState(int vk) {
    return static_cast<SHORT>((AsyncKey(static_cast<UINT>(vk)) & 0x80) ? 0x8000 : 0);
}

BOOL GetCursorPos(LPPOINT point) {
    if (!point)
        return FALSE;
    // A real display knows where the pointer is even when it is over no window of ours.
    if (AskCursorPos(point))
        return TRUE;
    *point = S().cursor;
    return TRUE;
}

BOOL SetCursorPos(int x, int y) {
    veneer::backend::InputMouseMove(x, y);
    return TRUE;
}

UINT GetDoubleClickTime() {
    return S().doubleClickTime;
}

BOOL SetDoubleClickTime(UINT ms) {
    S().doubleClickTime = ms ? ms : 500;
    return TRUE;
}

HWND SetCapture(HWND hwnd) {
    State& s = S();
    if (!hwnd) {
        HWND previous = s.capture;
        ReleaseCapture();
        return previous;
    }
    if (!Find(hwnd))
        return nullptr;
    HWND previous = s.capture;
    if (previous == hwnd)
        return previous;
    s.capture = hwnd;
    NotifyCapture(hwnd);
    if (Find(previous))
        Send(previous, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
    return previous;
}

BOOL ReleaseCapture() {
    State& s = S();
    HWND previous = s.capture;
    if (!previous)
        return TRUE;
    s.capture = nullptr;
    NotifyCapture(nullptr);
    if (Find(previous))
        Send(previous, WM_CAPTURECHANGED, 0, 0);
    return TRUE;
}

HWND GetCapture() {
    State& s = S();
    return Find(s.capture) ? s.capture : nullptr;
}
