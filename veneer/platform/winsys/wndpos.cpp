// Visibility, placement, coordinates, styles, text and shape of windows.
#include <algorithm>
#include <cstring>

#include "veneer/platform/gdi/region.h"
#include "veneer/platform/winsys/internal/wndcore.h"

namespace veneer::winsys {
namespace {

int Width(const RECT& r) {
    return r.right - r.left;
}
int Height(const RECT& r) {
    return r.bottom - r.top;
}

// New client rectangle after a size or frame change, through WM_NCCALCSIZE.
void RecalcClient(HWND hwnd, WINDOWPOS* pos) {
    Window* w = Find(hwnd);
    if (!w)
        return;
    NCCALCSIZE_PARAMS params{};
    params.rgrc[0] = w->rect;
    params.rgrc[1] = w->rect;
    params.rgrc[2] = w->client;
    params.lppos = pos;
    Send(hwnd, WM_NCCALCSIZE, TRUE, reinterpret_cast<LPARAM>(&params));
    // The window procedure may destroy the window while it handles the message, so the pointer is
    // looked up again before anything is written through it.
    if ((w = Find(hwnd)) == nullptr)
        return;
    const RECT& r = params.rgrc[0];
    RECT c{r.left - w->rect.left, r.top - w->rect.top, r.right - w->rect.left,
           r.bottom - w->rect.top};
    // A frame larger than the window would give an inverted rectangle; clamping keeps the client's
    // width and height from going negative.
    c.right = std::max(c.right, c.left);
    c.bottom = std::max(c.bottom, c.top);
    w->client = c;
}

// Keeps the old pixels where the window still has them.
void ResizeSurface(Surface& s, int width, int height) {
    Surface resized(width, height);
    const int w = std::min(width, s.width);
    const int h = std::min(height, s.height);
    for (int y = 0; y < h; ++y)
        std::copy_n(s.Row(y), w, resized.Row(y));
    s = std::move(resized);
}

} // namespace
} // namespace veneer::winsys

using namespace veneer::winsys;

// The order matters: the handler may first adjust the request, then the rectangle is stored, the
// client area and surface follow it, and z-order, visibility, notifications and activation come
// last. Every message can run application code that destroys the window, so w is looked up again
// after each one before it is used, and a window lost before the notifications ends the call with
// FALSE.
BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
    Window* w = Find(hwnd);
    if (!w)
        return FALSE;
    WINDOWPOS pos{hwnd, insertAfter, x, y, std::max(cx, 0), std::max(cy, 0), flags};
    // The ignored arguments are replaced by the current values, so the handler sees real numbers
    // and the later comparisons find no change.
    if (flags & SWP_NOMOVE) {
        pos.x = w->rect.left;
        pos.y = w->rect.top;
    }
    if (flags & SWP_NOSIZE) {
        pos.cx = Width(w->rect);
        pos.cy = Height(w->rect);
    }
    if (!(flags & SWP_NOSENDCHANGING)) {
        Send(hwnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&pos));
        if ((w = Find(hwnd)) == nullptr)
            return FALSE;
        pos.hwnd = hwnd;
        // The handler can write any size into pos, so the clamp made at the start is repeated.
        pos.cx = std::max(pos.cx, 0);
        pos.cy = std::max(pos.cy, 0);
    }
    // Copied by value, because the rectangle is overwritten below while the size comparisons and
    // NotifyPlaced still need the former one.
    const RECT old = w->rect;
    const bool moved = pos.x != old.left || pos.y != old.top;
    const bool sized = pos.cx != Width(old) || pos.cy != Height(old);
    const bool wasVisible = (w->style & WS_VISIBLE) != 0;
    // Showing a visible window or hiding a hidden one counts as no change, so neither causes a
    // repaint or a notification by itself.
    const bool show = (flags & SWP_SHOWWINDOW) && !wasVisible;
    const bool hide = (flags & SWP_HIDEWINDOW) && wasVisible;
    const bool redraw = !(flags & SWP_NOREDRAW);

    // Must be stored before RecalcClient, which reads the new rectangle from the window and not
    // from pos.
    w->rect = {pos.x, pos.y, pos.x + pos.cx, pos.y + pos.cy};
    if (sized || (flags & SWP_FRAMECHANGED)) {
        const RECT oldClient = w->client;
        RecalcClient(hwnd, &pos);
        if ((w = Find(hwnd)) == nullptr)
            return FALSE;
        ResizeSurface(*w->surface, pos.cx, pos.cy);
        w->frameDirty = true;
        if (redraw) {
            const UINT classStyle = w->cls->desc.style;
            // The class styles ask for a full repaint when the width or the height changes, since
            // such a window lays out its content by its size; a changed frame forces one too.
            const bool whole = (flags & SWP_FRAMECHANGED) ||
                               ((classStyle & CS_HREDRAW) && pos.cx != Width(old)) ||
                               ((classStyle & CS_VREDRAW) && pos.cy != Height(old));
            if (whole) {
                InvalidateWhole(*w, true);
            } else {
                // Only what the window did not show before needs painting.
                const RECT c = w->client;
                // When the client grows from 100x50 to 140x60, the strips are {100,0,140,60} and
                // {0,50,140,60}. They overlap in the corner, and the rest keeps the pixels
                // ResizeSurface copied.
                const LONG oldW = Width(oldClient), oldH = Height(oldClient);
                const RECT right{oldW, 0, Width(c), Height(c)};
                const RECT below{0, oldH, Width(c), Height(c)};
                InvalidateRect(hwnd, &right, TRUE);
                InvalidateRect(hwnd, &below, TRUE);
            }
        }
    }
    bool restacked = false;
    if (!(flags & SWP_NOZORDER)) {
        // The sibling order is compared before and after, so putting a window where it already
        // stands is not reported as restacking.
        const auto before = SiblingList(*w);
        InsertZ(*w, insertAfter);
        restacked = before != SiblingList(*w);
    }
    if (show) {
        w->style |= WS_VISIBLE;
        w->frameDirty = true;
        if (redraw)
            InvalidateWhole(*w, true);
    } else if (hide) {
        w->style &= ~WS_VISIBLE;
        // A hidden window must hold neither focus nor activation, and focus on one of its children
        // counts as well. The style bit is already cleared here, so code run by these calls sees
        // the window as hidden.
        State& s = S();
        if (s.focus && (s.focus == hwnd || IsChild(hwnd, s.focus)))
            SetFocus(nullptr);
        if (s.active == hwnd)
            SetActiveWindow(nullptr);
        if ((w = Find(hwnd)) == nullptr)
            return FALSE;
    }
    if (moved || sized || restacked || show || hide) {
        WINDOWPOS changed = pos;
        // The receiver gets flags that tell what really happened: a call without SWP_NOSIZE that
        // leaves the size as it was still reports SWP_NOSIZE.
        changed.flags = flags & ~(SWP_NOMOVE | SWP_NOSIZE);
        if (!moved)
            changed.flags |= SWP_NOMOVE;
        if (!sized)
            changed.flags |= SWP_NOSIZE;
        Send(hwnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&changed));
        NotifyPlaced(hwnd, old, moved || sized, restacked, show || hide);
    }
    // The lookup stands before the style test because the notification above may have destroyed
    // the window; in that case the call still returns TRUE.
    if (!(flags & SWP_NOACTIVATE) && (w = Find(hwnd)) != nullptr && (w->style & WS_VISIBLE) &&
        Activatable(*w) && S().active != hwnd)
        Activate(hwnd, WA_ACTIVE, false); // the z-order is what the caller asked for
    return TRUE;
}

namespace {

// With these flags SetWindowPos changes nothing but visibility, so callers can pass zeros for the
// coordinates.
constexpr UINT kShowHide = SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE;

// Owned windows leave the screen with their minimized owner and come back with it.
void ShowOwned(HWND owner, bool show) {
    // Handles are collected first, because the messages sent below may create, destroy or reorder
    // top-level windows while the list would still be walked.
    std::vector<HWND> owned;
    for (HWND h : S().topLevel)
        if (Window* o = Find(h);
            o && o->owner == owner && (show ? o->hiddenWithOwner : (o->style & WS_VISIBLE) != 0))
            owned.push_back(h);
    for (HWND h : owned) {
        // The mark separates windows hidden by the owner from those the application had hidden
        // itself: only visible windows are collected when hiding, and only marked ones when
        // showing, so a restore does not reveal the others.
        if (Window* o = Find(h))
            o->hiddenWithOwner = !show;
        Send(h, WM_SHOWWINDOW, show ? TRUE : FALSE, show ? SW_PARENTOPENING : SW_PARENTCLOSING);
        SetWindowPos(h, nullptr, 0, 0, 0, 0, kShowHide | (show ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
    }
}

// The handle must be live, which ShowWindow has checked. The minimized bit is set before hiding,
// so handlers called on the way already find the window iconic.
void Minimize(HWND hwnd) {
    Window* w = Find(hwnd);
    const bool wasIconic = (w->style & WS_MINIMIZE) != 0;
    w->style |= WS_MINIMIZE;
    if (w->style & WS_VISIBLE)
        SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, kShowHide | SWP_HIDEWINDOW);
    // Minimizing again must not repeat WM_SIZE or go over the owned windows a second time.
    if (wasIconic || !Find(hwnd))
        return;
    ShowOwned(hwnd, false);
    if (Find(hwnd))
        Send(hwnd, WM_SIZE, SIZE_MINIMIZED, 0);
}

void Restore(HWND hwnd) {
    Window* w = Find(hwnd);
    // Cleared before the window is shown, so that IsIconic already answers false in the handlers.
    w->style &= ~WS_MINIMIZE;
    if (!(w->style & WS_VISIBLE))
        SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, kShowHide | SWP_SHOWWINDOW);
    if ((w = Find(hwnd)) == nullptr)
        return;
    const RECT c = w->client;
    // Width goes in the low word and height in the high word: a 200x100 client is sent as
    // 0x006400C8.
    Send(hwnd, WM_SIZE, SIZE_RESTORED,
         MAKELPARAM(static_cast<WORD>(c.right - c.left), static_cast<WORD>(c.bottom - c.top)));
    if (Find(hwnd))
        ShowOwned(hwnd, true);
}

} // namespace

// The result is the visibility before the call, not success. Minimize clears WS_VISIBLE, so
// restoring a minimized window returns FALSE.
BOOL ShowWindow(HWND hwnd, int command) {
    Window* w = Find(hwnd);
    if (!w)
        return FALSE;
    const BOOL wasVisible = (w->style & WS_VISIBLE) != 0;
    w->hiddenWithOwner = false; // what the application asks for now wins over its owner's
    if (command == SW_MINIMIZE || command == SW_SHOWMINIMIZED || command == SW_SHOWMINNOACTIVE) {
        // Off the screen: nothing of a minimized window is shown or hit.
        Minimize(hwnd);
        return wasVisible;
    }
    if (command == SW_HIDE) {
        if (wasVisible) {
            Send(hwnd, WM_SHOWWINDOW, FALSE, 0);
            SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, kShowHide | SWP_HIDEWINDOW);
        }
        return wasVisible;
    }
    // These bring a minimized window back; the other commands show a window as it is, and a
    // minimized one stays minimized.
    const bool restore = command == SW_SHOWNORMAL || command == SW_RESTORE ||
                         command == SW_SHOWNOACTIVATE || command == SW_SHOWMAXIMIZED;
    if (w->style & WS_MINIMIZE) {
        // Returning here also skips activation, so SW_SHOW on a minimized window has no visible
        // effect.
        if (!restore)
            return wasVisible;
        Restore(hwnd);
    } else if (!wasVisible) {
        Send(hwnd, WM_SHOWWINDOW, TRUE, 0);
        SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, kShowHide | SWP_SHOWWINDOW);
    }
    const bool activate = command == SW_SHOW || command == SW_SHOWNORMAL ||
                          command == SW_SHOWMAXIMIZED || command == SW_RESTORE;
    if (activate && (w = Find(hwnd)) != nullptr && Activatable(*w) && S().active != hwnd)
        SetActiveWindow(hwnd);
    return wasVisible;
}

BOOL IsIconic(HWND hwnd) {
    Window* w = Find(hwnd);
    return w && (w->style & WS_MINIMIZE);
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
    return SetWindowPos(hwnd, nullptr, x, y, width, height,
                        SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

BOOL GetWindowRect(HWND hwnd, LPRECT rect) {
    Window* w = Find(hwnd);
    if (!w || !rect)
        return FALSE;
    // The stored rectangle supplies only the size; the screen position comes from WindowOrigin.
    const POINT o = WindowOrigin(*w);
    *rect = {o.x, o.y, o.x + Width(w->rect), o.y + Height(w->rect)};
    return TRUE;
}

BOOL GetClientRect(HWND hwnd, LPRECT rect) {
    Window* w = Find(hwnd);
    if (!w || !rect)
        return FALSE;
    *rect = {0, 0, Width(w->client), Height(w->client)};
    return TRUE;
}

BOOL ScreenToClient(HWND hwnd, LPPOINT point) {
    Window* w = Find(hwnd);
    if (!w || !point)
        return FALSE;
    const POINT c = ClientOrigin(*w);
    point->x -= c.x;
    point->y -= c.y;
    return TRUE;
}

BOOL ClientToScreen(HWND hwnd, LPPOINT point) {
    Window* w = Find(hwnd);
    if (!w || !point)
        return FALSE;
    const POINT c = ClientOrigin(*w);
    point->x += c.x;
    point->y += c.y;
    return TRUE;
}

// A null window stands for the screen, whose origin is 0,0. With client origins (100,50) and
// (30,20) the offset is (70,30), and the point (5,5) becomes (75,35).
int MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count) {
    POINT a{0, 0}, b{0, 0};
    if (from && !ClientToScreen(from, &a))
        return 0;
    if (to && !ClientToScreen(to, &b))
        return 0;
    const LONG dx = a.x - b.x, dy = a.y - b.y;
    for (UINT i = 0; points && i < count; ++i) {
        points[i].x += dx;
        points[i].y += dy;
    }
    // The offset is packed as two 16-bit halves, x low. A result of 0 can mean failure or two
    // equal origins.
    return static_cast<int>(MAKELONG(static_cast<WORD>(dx), static_cast<WORD>(dy)));
}

LONG_PTR GetWindowLongPtrA(HWND hwnd, int index) {
    Window* w = Find(hwnd);
    if (!w)
        return 0;
    switch (index) {
    case GWL_STYLE:
        // Going through LONG makes a style with its top bit set, such as WS_POPUP, come back
        // negative where LONG_PTR is wider.
        return static_cast<LONG>(w->style);
    case GWL_EXSTYLE:
        return static_cast<LONG>(w->exStyle);
    case GWL_ID:
        return static_cast<LONG_PTR>(w->id);
    case GWLP_USERDATA:
        return w->userData;
    default:
        return 0;
    }
}

LONG_PTR SetWindowLongPtrA(HWND hwnd, int index, LONG_PTR value) {
    Window* w = Find(hwnd);
    if (!w)
        return 0;
    // Read before the switch overwrites the field. An unknown index changes nothing and returns 0,
    // which is also a possible previous value.
    const LONG_PTR previous = GetWindowLongPtrA(hwnd, index);
    switch (index) {
    case GWL_STYLE:
        w->style = static_cast<DWORD>(value);
        break;
    case GWL_EXSTYLE:
        w->exStyle = static_cast<DWORD>(value);
        break;
    case GWL_ID:
        w->id = static_cast<UINT_PTR>(value);
        break;
    case GWLP_USERDATA:
        w->userData = value;
        break;
    default:
        return 0;
    }
    return previous;
}

LONG GetWindowLongA(HWND hwnd, int index) {
    return static_cast<LONG>(GetWindowLongPtrA(hwnd, index));
}

LONG SetWindowLongA(HWND hwnd, int index, LONG value) {
    return static_cast<LONG>(SetWindowLongPtrA(hwnd, index, value));
}

BOOL SetWindowTextA(HWND hwnd, LPCSTR text) {
    if (!Find(hwnd))
        return FALSE;
    // Text goes through the window procedure, so a window can handle it in its own way; null is
    // sent as an empty string.
    return Send(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : "")) != 0;
}

int GetWindowTextA(HWND hwnd, LPSTR buffer, int bufferMax) {
    if (!Find(hwnd) || !buffer || bufferMax <= 0)
        return 0;
    return static_cast<int>(
        Send(hwnd, WM_GETTEXT, static_cast<WPARAM>(bufferMax), reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLengthA(HWND hwnd) {
    return Find(hwnd) ? static_cast<int>(Send(hwnd, WM_GETTEXTLENGTH, 0, 0)) : 0;
}

int SetWindowRgn(HWND hwnd, HRGN region, BOOL redraw) {
    Window* w = Find(hwnd);
    if (!w)
        return 0;
    HRGN owned = nullptr;
    if (region) {
        // The window keeps a private copy and the caller's handle is released, so a caller
        // that still deletes or reuses its handle cannot change or free the window's shape.
        owned = CreateRectRgn(0, 0, 0, 0);
        if (!owned || CombineRgn(owned, region, nullptr, RGN_COPY) == ERROR) {
            if (owned)
                DeleteObject(owned);
            return 0;
        }
        // The caller's handle is taken only once the copy exists; on failure it stays the caller's
        // and the window keeps its old shape. A null region skips all this and removes the shape.
        DeleteObject(region);
    }
    if (w->region)
        DeleteObject(w->region);
    w->region = owned;
    if (redraw) {
        w->frameDirty = true;
        InvalidateWhole(*w, true);
    }
    NotifyShape(hwnd);
    return 1;
}

int GetWindowRgn(HWND hwnd, HRGN region) {
    Window* w = Find(hwnd);
    if (!w || !w->region || !region)
        return ERROR;
    // The shape is copied into the caller's region, so the window's own handle is never given out.
    return CombineRgn(region, w->region, nullptr, RGN_COPY);
}
