// The message queue: posted messages in FIFO order, then input, then the quit request, then
// paints, then timers — the order a reader sees them in.
#include <algorithm>

#include "veneer/platform/backend/internal/entry.h"
#include "veneer/platform/winsys/internal/wndcore.h"

namespace veneer::winsys {
namespace {

// A window filter of (HWND)-1 asks for thread messages only.
const HWND kThreadOnly = reinterpret_cast<HWND>(-1);

bool WindowMatches(HWND filter, HWND hwnd) {
    if (!filter)
        return true;
    if (filter == kThreadOnly)
        return hwnd == nullptr;
    return hwnd == filter || IsChild(filter, hwnd);
}

// Only 0 and 0 together mean no limit; 0 and 5 is an ordinary range that lets 0 to 5 through.
bool InRange(UINT message, UINT low, UINT high) {
    return (low == 0 && high == 0) || (message >= low && message <= high);
}

// Returns the first match in queue order without waiting. Posted messages that do not match are
// stepped over and keep their place.
bool Peek(MSG* msg, HWND filter, UINT low, UINT high, bool remove) {
    State& s = S();
    // Done before any message is looked for, so drawing made through a window DC is presented even
    // while posted messages keep the queue busy.
    if (!s.drawnOutsidePaint.empty())
        FlushDrawn();
    FreeRetiredSurfaces();
    PollInput();
    auto it = std::find_if(s.posted.begin(), s.posted.end(), [&](const MSG& m) {
        return WindowMatches(filter, m.hwnd) && InRange(m.message, low, high);
    });
    if (it != s.posted.end()) {
        *msg = *it;
        if (remove)
            s.posted.erase(it);
        return true;
    }
    if (filter != kThreadOnly && TakeInputMessage(filter, low, high, remove, msg))
        return true;
    // The quit request ignores both the window filter and the message range, so a reader waiting
    // for one kind of message still sees it, once no posted message or input matches.
    if (s.quit) {
        *msg = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(s.quitCode), 0, Now(), s.cursor};
        if (remove)
            s.quit = false;
        return true;
    }
    if (filter == kThreadOnly)
        return false;
    // The remove flag plays no part here: a paint is made up from the window's state and comes
    // back on each read until BeginPaint or validation clears that state.
    if (InRange(WM_PAINT, low, high)) {
        if (HWND target = FindPaintTarget(filter)) {
            *msg = MSG{target, WM_PAINT, 0, 0, Now(), s.cursor};
            return true;
        }
    }
    return InRange(WM_TIMER, low, high) && TakeDueTimer(filter, remove, msg);
}

} // namespace
} // namespace veneer::winsys

using namespace veneer::winsys;
using veneer::backend::kWaitForever;

LRESULT SendMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (hwnd == HWND_BROADCAST) {
        // A copy, since a handler may create or destroy top-level windows during the broadcast.
        const std::vector<HWND> targets = S().topLevel;
        for (HWND h : targets)
            Send(h, message, wParam, lParam);
        return 0;
    }
    return Send(hwnd, message, wParam, lParam);
}

BOOL PostMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    State& s = S();
    if (hwnd == HWND_BROADCAST) {
        for (HWND h : s.topLevel)
            s.posted.push_back(MSG{h, message, wParam, lParam, Now(), s.cursor});
        return TRUE;
    }
    // A null window is allowed and makes a thread message, which DispatchMessageA later drops for
    // want of a window.
    if (hwnd && !Find(hwnd))
        return FALSE;
    s.posted.push_back(MSG{hwnd, message, wParam, lParam, Now(), s.cursor});
    return TRUE;
}

// Sets a flag and queues nothing, so messages posted after this call are still read before
// WM_QUIT. A second call before then replaces the exit code.
void PostQuitMessage(int exitCode) {
    S().quit = true;
    S().quitCode = exitCode;
}

BOOL PeekMessageA(LPMSG msg, HWND hwnd, UINT low, UINT high, UINT flags) {
    if (!msg)
        return FALSE;
    const bool remove = (flags & PM_REMOVE) != 0;
    if (!Peek(msg, hwnd, low, high, remove))
        return FALSE;
    // Only a removed message counts as the current one; RunMoveLoop and RunSizeLoop start from
    // messagePos when no button is held.
    if (remove) {
        S().messageTime = msg->time;
        S().messagePos = msg->pt;
    }
    return TRUE;
}

BOOL GetMessageA(LPMSG msg, HWND hwnd, UINT low, UINT high) {
    if (!msg)
        return -1;
    for (;;) {
        if (PeekMessageA(msg, hwnd, low, high, PM_REMOVE))
            return msg->message != WM_QUIT;
        DWORD due = 0;
        DWORD timeout = kWaitForever;
        if (NextTimerDue(&due)) {
            // The signed difference survives the clock's wrap: due 5 at time 0xFFFFFFFB gives 10
            // ms left, while a timer 3 ms late gives -3 and so no wait.
            const auto left = static_cast<std::int32_t>(due - Now());
            timeout = left > 0 ? static_cast<DWORD>(left) : 0;
        }
        if (!WaitInput(timeout)) {
            // Nothing can ever arrive: end the loop as a quit would, rather than hang.
            *msg = MSG{nullptr, WM_QUIT, 0, 0, Now(), S().cursor};
            return FALSE;
        }
    }
}

BOOL TranslateMessage(const MSG* msg) {
    if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN))
        return FALSE;
    const UINT vk = static_cast<UINT>(msg->wParam);
    const bool shift = GetKeyState(static_cast<int>(VK_SHIFT)) < 0;
    const bool control = GetKeyState(static_cast<int>(VK_CONTROL)) < 0;
    int ch = -1;
    // Control wins over shift: with control C gives 3, with shift 'C', alone 'c'. Shifted digits
    // and keys not listed here give no character.
    if (vk >= 'A' && vk <= 'Z')
        ch = control ? static_cast<int>(vk - 'A' + 1)
                     : static_cast<int>(shift ? vk : vk - 'A' + 'a');
    else if (vk >= '0' && vk <= '9' && !shift)
        ch = static_cast<int>(vk);
    else if (vk == VK_SPACE || vk == VK_RETURN || vk == VK_BACK || vk == VK_TAB || vk == VK_ESCAPE)
        ch = static_cast<int>(vk == VK_RETURN ? '\r' : vk);
    if (ch < 0)
        return FALSE;
    const UINT charMessage = msg->message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR;
    // Posted messages are read ahead of input, so the character arrives before the next key still
    // waiting as input.
    return PostMessageA(msg->hwnd, charMessage, static_cast<WPARAM>(ch), msg->lParam);
}

LRESULT DispatchMessageA(const MSG* msg) {
    if (!msg)
        return 0;
    if (msg->message == WM_TIMER && msg->lParam) {
        // Only a callback that a live timer registered is ever called; any other address in
        // a timer message is data, not code.
        auto proc = reinterpret_cast<TIMERPROC>(msg->lParam);
        // When the check fails, the message goes on to the window procedure as an ordinary
        // WM_TIMER.
        if (IsLiveTimerProc(msg->hwnd, msg->wParam, proc)) {
            proc(msg->hwnd, WM_TIMER, msg->wParam, Now());
            return 0;
        }
    }
    Window* w = Find(msg->hwnd);
    if (!w)
        return 0;
    if (msg->message == WM_PAINT) {
        // Compared after the send to see whether TakeUpdate ran; the window is looked up again
        // because the handler may have destroyed it.
        const unsigned begun = w->paintsBegun;
        const LRESULT result = Send(msg->hwnd, WM_PAINT, msg->wParam, msg->lParam);
        // A handler that never began painting would get WM_PAINT forever.
        if ((w = Find(msg->hwnd)) != nullptr && w->paintsBegun == begun) {
            DropUpdate(*w);
            w->frameDirty = false;
        }
        return result;
    }
    return Send(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

DWORD GetMessageTime() {
    return S().messageTime;
}

DWORD GetTickCount() {
    return Now();
}

namespace veneer::backend {

// Runs until the queue has nothing more to give and never waits. False means a quit was met, and
// the reading above cleared its flag, so it is set again with the same code.
bool DispatchQueued() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            // Left for the application's own loop to see.
            PostQuitMessage(static_cast<int>(msg.wParam));
            return false;
        }
        const auto preTranslate = Hooks().preTranslate;
        // A hook that returns true has consumed the message, which is then neither translated nor
        // dispatched.
        if (!preTranslate || !preTranslate(&msg)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
    return true;
}

} // namespace veneer::backend
