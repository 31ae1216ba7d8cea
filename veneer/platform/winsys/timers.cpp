// Window and thread timers. WM_TIMER is made when the queue is read and a timer is due, so a
// late reader sees one message per timer, not a backlog.
#include <algorithm>

#include "veneer/platform/backend/internal/entry.h"
#include "veneer/platform/winsys/internal/wndcore.h"

namespace veneer::winsys {
namespace {

constexpr UINT kMinimumPeriod = 10;

// Due times are compared by their distance, so the comparison survives the clock's wrap.
bool Before(DWORD a, DWORD b) {
    return static_cast<std::int32_t>(a - b) < 0;
}

bool Matches(const Timer& t, HWND filter) {
    return !filter || t.hwnd == filter || IsChild(filter, t.hwnd);
}

} // namespace

void KillTimersOf(HWND hwnd) {
    std::erase_if(S().timers, [&](const Timer& t) { return t.hwnd == hwnd; });
}

bool NextTimerDue(DWORD* due) {
    const auto& timers = S().timers;
    if (timers.empty())
        return false;
    DWORD best = timers.front().due;
    for (const Timer& t : timers)
        if (Before(t.due, best))
            best = t.due;
    *due = best;
    return true;
}

bool TakeDueTimer(HWND filter, bool remove, MSG* out) {
    State& s = S();
    const DWORD now = Now();
    Timer* best = nullptr;
    for (Timer& t : s.timers) {
        if (Before(now, t.due) || !Matches(t, filter))
            continue;
        if (!best || Before(t.due, best->due) || (t.due == best->due && t.order < best->order))
            best = &t;
    }
    if (!best)
        return false;
    *out = MSG{best->hwnd, WM_TIMER, best->id, reinterpret_cast<LPARAM>(best->proc), now, s.cursor};
    // Timers due together fire in the order they were set.
    if (remove)
        best->due = now + best->period;
    return true;
}

bool IsLiveTimerProc(HWND hwnd, UINT_PTR id, TIMERPROC proc) {
    for (const Timer& t : S().timers)
        if (t.hwnd == hwnd && t.id == id && t.proc == proc)
            return true;
    return false;
}

void ResetTimers() {
    S().timers.clear();
    S().timerOrder = 0;
}

} // namespace veneer::winsys

using namespace veneer::winsys;

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc) {
    State& s = S();
    if (hwnd && !Find(hwnd))
        return 0;
    if (!hwnd) {
        // Thread timers get an ID of their own unless the caller names an existing one.
        const bool known = std::any_of(s.timers.begin(), s.timers.end(),
                                       [&](const Timer& t) { return !t.hwnd && t.id == id; });
        if (!known)
            id = ++s.nextThreadTimer;
    }
    const UINT period = std::max(elapse, kMinimumPeriod);
    const DWORD due = Now() + period;
    for (Timer& t : s.timers) {
        if (t.hwnd == hwnd && t.id == id) {
            t.period = period;
            t.due = due;
            t.proc = proc;
            t.order = ++s.timerOrder;
            return id ? id : 1;
        }
    }
    s.timers.push_back(Timer{hwnd, id, period, due, proc, ++s.timerOrder});
    return id ? id : 1;
}

BOOL KillTimer(HWND hwnd, UINT_PTR id) {
    return std::erase_if(S().timers,
                         [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; }) != 0;
}

bool veneer::backend::NextTimerDue(DWORD* due) {
    return veneer::winsys::NextTimerDue(due);
}
