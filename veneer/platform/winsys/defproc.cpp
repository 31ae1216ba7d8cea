// The default window procedure.
#include <algorithm>
#include <cstring>

#include "veneer/platform/winsys/internal/wndcore.h"
#include "veneer/platform/winsys/sizing.h"

namespace veneer::winsys {
namespace {

// Answers the messages a window's own procedure passes on: DefWindowProcA picks the case and small
// helpers work out the answer. FrameThickness and CaptionHeight derive the frame from the style
// bits alone, and layout, hit testing and drawing share them so that they agree. Presses on the
// frame are sent back to the window as system commands, so its procedure sees them before
// SysCommand acts. A send can run handlers that destroy the window, so the helpers look it up by
// handle again before using it afterwards.
constexpr std::uint32_t kFrameOuter = 0x000000;
constexpr std::uint32_t kFrameInner = 0xC0C0C0;
constexpr std::uint32_t kCaption = 0x000080;

// Shrinks the window rectangle in place to the client rectangle. A thick frame with a caption
// turns (0,0)-(200,100) into (4,22)-(196,96).
LRESULT CalcSize(HWND hwnd, WPARAM calcValid, LPARAM lParam) {
    Window* w = Find(hwnd);
    RECT* r = calcValid ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0]
                        : reinterpret_cast<RECT*>(lParam);
    if (!w || !r)
        return 0;
    const int t = FrameThickness(w->style);
    r->left += t;
    r->right -= t;
    r->top += t + CaptionHeight(w->style);
    r->bottom -= t;
    // Where the frame is larger than the window, the client area collapses to zero size instead of
    // turning inside out.
    r->right = std::max(r->right, r->left);
    r->bottom = std::max(r->bottom, r->top);
    return 0;
}

LRESULT HitTest(HWND hwnd, LPARAM lParam) {
    Window* w = Find(hwnd);
    if (!w)
        return HTNOWHERE;
    const POINT origin = WindowOrigin(*w);
    // The packed screen coordinates are signed, as a point can lie left of or above the origin:
    // 0xFFF6 must read as -10, not 65526.
    const POINT pt{static_cast<SHORT>(LOWORD(lParam)) - origin.x,
                   static_cast<SHORT>(HIWORD(lParam)) - origin.y};
    if (!ContainsWindowPoint(*w, pt))
        return HTNOWHERE;
    if (PtInRect(&w->client, pt))
        return HTCLIENT;
    const int t = FrameThickness(w->style);
    // Only y is tested, so the frame columns beside the caption count as caption too, while the
    // rows above it stay border.
    if (CaptionHeight(w->style) && pt.y >= t && pt.y < w->client.top)
        return HTCAPTION;
    return HTBORDER;
}

LRESULT GetText(Window& w, WPARAM max, LPARAM lParam) {
    char* out = reinterpret_cast<char*>(lParam);
    if (!out || max == 0)
        return 0;
    // max counts the terminator, and zero has returned above, so max - 1 can't wrap. "Hello" with
    // max 4 gives "Hel" and returns 3.
    const std::size_t n = std::min<std::size_t>(w.text.size(), max - 1);
    std::memcpy(out, w.text.data(), n);
    out[n] = '\0';
    return static_cast<LRESULT>(n);
}

// Derives WM_MOVE and WM_SIZE from one position change, so a procedure that keeps
// WM_WINDOWPOSCHANGED to itself gets neither from here. Both describe the client area, not the
// outer rectangle.
LRESULT PosChanged(HWND hwnd, LPARAM lParam) {
    const auto* pos = reinterpret_cast<const WINDOWPOS*>(lParam);
    Window* w = Find(hwnd);
    if (!pos || !w)
        return 0;
    if (!(pos->flags & SWP_NOMOVE))
        Send(hwnd, WM_MOVE, 0,
             MAKELPARAM(static_cast<WORD>(w->rect.left + w->client.left),
                        static_cast<WORD>(w->rect.top + w->client.top)));
    // A WM_MOVE handler may have destroyed the window, hence the second lookup.
    if (!(pos->flags & SWP_NOSIZE) && (w = Find(hwnd)) != nullptr)
        Send(hwnd, WM_SIZE, SIZE_RESTORED,
             MAKELPARAM(static_cast<WORD>(w->client.right - w->client.left),
                        static_cast<WORD>(w->client.bottom - w->client.top)));
    return 0;
}

// A child asks its parent first; a nonzero answer there is the answer.
LRESULT AskParent(const Window& w, UINT message, WPARAM wParam, LPARAM lParam) {
    return (w.style & WS_CHILD) && w.parent ? Send(w.parent, message, wParam, lParam) : 0;
}

// With default handling all the way up, the top-level window decides, and its nonzero answer comes
// back down unchanged. hwnd must be a live window, which DefWindowProcA has checked.
LRESULT MouseActivate(HWND hwnd, WPARAM wParam, LPARAM lParam) {
    const Window* w = Find(hwnd);
    if (const LRESULT parent = AskParent(*w, WM_MOUSEACTIVATE, wParam, lParam))
        return parent;
    Window* top = Find(TopLevelOf(hwnd));
    return top && Activatable(*top) ? MA_ACTIVATE : MA_NOACTIVATE;
}

// Over an edge or corner that sizes the window, the double arrow along which it sizes; the
// arrow elsewhere outside the client area.
LPCSTR SizingCursor(SHORT hit) {
    switch (hit) {
    case HTLEFT:
    case HTRIGHT:
        return IDC_SIZEWE;
    case HTTOP:
    case HTBOTTOM:
        return IDC_SIZENS;
    case HTTOPLEFT:
    case HTBOTTOMRIGHT:
        return IDC_SIZENWSE;
    case HTTOPRIGHT:
    case HTBOTTOMLEFT:
        return IDC_SIZENESW;
    default:
        return IDC_ARROW;
    }
}

// The class cursor over the client area, the sizing cursor over a sizing edge, the arrow
// elsewhere; a parent answering TRUE has set the cursor itself.
LRESULT SetCursorFor(HWND hwnd, WPARAM wParam, LPARAM lParam) {
    Window* w = Find(hwnd);
    if (AskParent(*w, WM_SETCURSOR, wParam, lParam))
        return TRUE;
    if ((w = Find(hwnd)) == nullptr)
        return FALSE;
    const auto hit = static_cast<SHORT>(LOWORD(lParam));
    // Over the client area, a class without a cursor leaves the current one in place.
    if (hit != HTCLIENT)
        SetCursor(LoadCursorA(nullptr, SizingCursor(hit)));
    else if (HCURSOR cursor = w->cls->desc.hCursor)
        SetCursor(cursor);
    // Not TRUE: a child asking through here still sets its own cursor after its parent.
    return FALSE;
}

LRESULT SysCommand(HWND hwnd, WPARAM wParam) {
    // The low four bits are a detail, not part of the command: SC_MOVE | HTCAPTION is 0xF012 and
    // masks to 0xF010. For SC_SIZE they name the edge to drag.
    switch (wParam & 0xFFF0) {
    case SC_CLOSE:
        Send(hwnd, WM_CLOSE, 0, 0);
        break;
    case SC_MINIMIZE:
        ShowWindow(hwnd, SW_MINIMIZE);
        break;
    case SC_RESTORE:
        ShowWindow(hwnd, SW_RESTORE);
        break;
    case SC_MOVE:
        RunMoveLoop(hwnd);
        break;
    case SC_SIZE:
        RunSizeLoop(hwnd, wParam & 0xF);
        break;
    default:
        break;
    }
    return 0;
}

} // namespace

// The thickest style wins. WS_CAPTION includes the WS_DLGFRAME bit, so a captioned window has at
// least 3 pixels of frame.
int FrameThickness(DWORD style) {
    if (style & WS_THICKFRAME)
        return 4;
    if (style & WS_DLGFRAME)
        return 3;
    return (style & WS_BORDER) ? 1 : 0;
}

int CaptionHeight(DWORD style) {
    // WS_CAPTION is two bits, and either one alone must not produce a caption.
    return (style & WS_CAPTION) == WS_CAPTION ? 18 : 0;
}

// Writes straight into the window's surface and skips client pixels, so what was painted there
// survives.
void DrawFrame(Window& w) {
    w.frameDirty = false;
    Surface& s = *w.surface;
    const int t = FrameThickness(w.style);
    const int caption = CaptionHeight(w.style);
    for (int y = 0; y < s.height; ++y) {
        std::uint32_t* row = s.Row(y);
        for (int x = 0; x < s.width; ++x) {
            if (PtInRect(&w.client, POINT{x, y}))
                continue;
            const bool outer = x == 0 || y == 0 || x == s.width - 1 || y == s.height - 1;
            const bool inCaption =
                caption && y >= t && y < w.client.top && x >= t && x < s.width - t;
            row[x] = outer ? kFrameOuter : inCaption ? kCaption : kFrameInner;
        }
    }
}

} // namespace veneer::winsys

using namespace veneer::winsys;

LRESULT DefWindowProcA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* w = Find(hwnd);
    if (!w)
        return 0;
    switch (message) {
    case WM_NCCREATE: {
        const auto* cs = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        if (cs && cs->lpszName) {
            w->text = cs->lpszName;
            NotifyTitle(hwnd);
        }
        return TRUE;
    }
    case WM_NCCALCSIZE:
        return CalcSize(hwnd, wParam, lParam);
    case WM_NCHITTEST:
        return HitTest(hwnd, lParam);
    case WM_NCPAINT:
        DrawFrame(*w);
        return 0;
    case WM_NCACTIVATE:
        return TRUE;
    case WM_PAINT:
        return DefaultPaint(hwnd);
    case WM_ERASEBKGND:
        return DefaultErase(hwnd, reinterpret_cast<HDC>(wParam));
    case WM_SETTEXT:
        w->text = lParam ? reinterpret_cast<const char*>(lParam) : "";
        NotifyTitle(hwnd);
        return TRUE;
    case WM_GETTEXT:
        return GetText(*w, wParam, lParam);
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(w->text.size());
    case WM_SETICON:
        return SetIcon(hwnd, wParam, reinterpret_cast<HICON>(lParam));
    case WM_GETICON:
        return GetIcon(hwnd, wParam);
    case WM_CLOSE:
        DestroyWindow(hwnd);
        return 0;
    case WM_ACTIVATE:
        // Activate records the active window before sending this, so SetFocus finds it active
        // already and does not activate it again.
        if (LOWORD(wParam) != WA_INACTIVE && !(w->style & WS_DISABLED))
            SetFocus(hwnd);
        return 0;
    case WM_WINDOWPOSCHANGED:
        return PosChanged(hwnd, lParam);
    case WM_MOUSEACTIVATE:
        return MouseActivate(hwnd, wParam, lParam);
    case WM_SETCURSOR:
        return SetCursorFor(hwnd, wParam, lParam);
    // Hit codes and WMSZ_ edges run in the same order, so a subtraction maps them: HTLEFT, 10,
    // becomes 1 and HTBOTTOMRIGHT, 17, becomes 8, which fits the four bits SysCommand reads back.
    case WM_NCLBUTTONDOWN:
        // A press on the caption moves the window: also what a skinned window asks for by
        // sending this with HTCAPTION from its own button handler.
        if (static_cast<LRESULT>(wParam) == HTCAPTION)
            Send(hwnd, WM_SYSCOMMAND, SC_MOVE | HTCAPTION, lParam);
        // A press on an edge or corner sizes it, however the window claimed it.
        else if (static_cast<LRESULT>(wParam) >= HTLEFT &&
                 static_cast<LRESULT>(wParam) <= HTBOTTOMRIGHT)
            Send(hwnd, WM_SYSCOMMAND, SC_SIZE | (wParam - HTLEFT + WMSZ_LEFT), lParam);
        return 0;
    case WM_SYSCOMMAND:
        return SysCommand(hwnd, wParam);
    default:
        return 0;
    }
}
