/*
 * Ties CWnd objects to window handles and routes window messages to them. CreateEx parks the
 * object in the shared map, and the creation hook attaches it and puts AfxWndProc in place of the
 * class procedure. From then on a message goes through AfxWndProc, CallWndProc, WindowProc and
 * OnWndMsg, and what no handler takes ends in DefWindowProc, which calls the replaced procedure.
 * Windows without an object get a cached wrapper from FromHandle instead.
 */
#include "veneer/platform/framework/cwnd.h"

#include <memory>
#include <unordered_map>
#include <utility>

#include "veneer/platform/base/resource.h"
#include "veneer/platform/framework/cwinapp.h"
#include "veneer/platform/internal/winsys_hooks.h"

namespace {

// The message being handled, for Default(); saved and restored around nested sends.
MSG& CurrentMessage() {
    static MSG current{};
    return current;
}

LRESULT CallWndProc(CWnd* wnd, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    MSG& current = CurrentMessage();
    // This must be a copy: current refers to the shared record, which a nested send overwrites
    // before the outer handler may call Default().
    const MSG saved = current;
    current = MSG{hwnd, message, wParam, lParam, 0, {}};
    const LRESULT result = wnd->WindowProc(message, wParam, lParam);
    // A handler of WM_NCDESTROY that skipped the default still leaves no object attached
    // to a dead window. The object is only touched while it is still attached (alive).
    if (message == WM_NCDESTROY && CWnd::FromHandlePermanent(hwnd) == wnd) {
        // PostNcDestroy comes last because an override may delete the object; nothing after it
        // touches wnd.
        wnd->Detach();
        wnd->PostNcDestroy();
    }
    current = saved;
    return result;
}

// The framework's side of each window: the object attached to it, or the wrapper
// FromHandle made for a window that has none.
struct ObjectMap {
    std::unordered_map<HWND, CWnd*> permanent;
    std::unordered_map<HWND, std::unique_ptr<CWnd>> temporary;
    CWnd* creating = nullptr; // attaches to the next window created (CWnd::CreateEx)
};

ObjectMap& Map() {
    // Never destroyed: application objects are often globals that outlive this map's users.
    static ObjectMap* map = new ObjectMap;
    return *map;
}

} // namespace

struct CWndFramework {
    static void AttachCreatingObject(HWND hwnd);
};

void CWndFramework::AttachCreatingObject(HWND hwnd) {
    // Taken and cleared in one step, so the object attaches to one window only: another window
    // created while CreateEx is still running finds null here and is left alone.
    CWnd* object = std::exchange(Map().creating, nullptr);
    if (!::IsWindow(hwnd) || !object)
        return;
    object->m_hWnd = hwnd;
    Map().permanent[hwnd] = object;
    // The framework takes the window's messages; the class procedure becomes the default.
    if (const WNDPROC proc = veneer::winsys::WindowProcedure(hwnd); proc != &AfxWndProc) {
        // When the class procedure already is AfxWndProc, m_pfnSuper is left alone; storing it
        // there would make DefWindowProc call back into AfxWndProc without end.
        object->m_pfnSuper = proc;
        veneer::winsys::SetWindowProcedure(hwnd, &AfxWndProc);
    }
}

namespace {

// Only the map entries go. An attached object keeps its old m_hWnd, which is why the destructor
// and CreateEx test the handle before relying on it.
void ForgetWindow(HWND hwnd) {
    Map().permanent.erase(hwnd);
    // Taken out before it is destroyed, so its destructor never sees the map mid-erase.
    auto node = Map().temporary.extract(hwnd);
}

void ForgetAll() {
    Map().creating = nullptr;
}

const bool hooksInstalled = [] {
    // The initialisers are matched by position, so their order must follow the members of the hook
    // structure.
    veneer::winsys::SetFrameworkHooks(
        {&CWndFramework::AttachCreatingObject, &ForgetWindow, &AfxPreTranslateMessage, &ForgetAll});
    return true;
}();

} // namespace

// These four stand for places in the z-order, not for windows; SetWindowPos reads the special
// value from their m_hWnd.
const CWnd CWnd::wndTop(HWND_TOP);
const CWnd CWnd::wndBottom(HWND_BOTTOM);
const CWnd CWnd::wndTopMost(HWND_TOPMOST);
const CWnd CWnd::wndNoTopMost(HWND_NOTOPMOST);

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
END_MESSAGE_MAP()

CWnd::~CWnd() {
    // Only the attached object destroys its window; wrappers and stale handles fail this test.
    // Derived parts are already gone here, so a class whose own handlers must see the destruction
    // has to destroy its window in its own destructor.
    if (m_hWnd && FromHandlePermanent(m_hWnd) == this)
        ::DestroyWindow(m_hWnd);
    // Asked again because destroying the window normally ends the attachment. If the window
    // survived, Detach keeps the map from pointing at a dead object.
    if (m_hWnd && FromHandlePermanent(m_hWnd) == this)
        Detach();
}

CWnd* CWnd::FromHandlePermanent(HWND hwnd) {
    if (!::IsWindow(hwnd))
        return nullptr;
    auto it = Map().permanent.find(hwnd);
    return it == Map().permanent.end() ? nullptr : it->second;
}

CWnd* CWnd::FromHandle(HWND hwnd) {
    if (!::IsWindow(hwnd))
        return nullptr;
    // An attached object wins over a wrapper made earlier, which stays cached but is not returned
    // while the attachment lasts.
    if (CWnd* object = FromHandlePermanent(hwnd))
        return object;
    auto& temporary = Map().temporary[hwnd];
    if (!temporary)
        temporary.reset(new CWnd(hwnd));
    return temporary.get();
}

// Records the link without replacing the window procedure, unlike creation through CreateEx, so
// messages reach this object only if the window already uses AfxWndProc.
BOOL CWnd::Attach(HWND hwnd) {
    if (!::IsWindow(hwnd) || FromHandlePermanent(hwnd) || m_hWnd)
        return FALSE;
    Map().permanent[hwnd] = this;
    m_hWnd = hwnd;
    return TRUE;
}

HWND CWnd::Detach() {
    HWND hwnd = m_hWnd;
    if (::IsWindow(hwnd) && FromHandlePermanent(hwnd) == this) {
        Map().permanent.erase(hwnd);
        // The old procedure is put back only while AfxWndProc is still the current one; otherwise
        // whoever replaced it later would be cut off.
        if (m_pfnSuper && veneer::winsys::WindowProcedure(hwnd) == &AfxWndProc)
            veneer::winsys::SetWindowProcedure(hwnd, m_pfnSuper);
    }
    m_hWnd = nullptr;
    m_pfnSuper = nullptr;
    return hwnd;
}

BOOL CWnd::PreCreateWindow(CREATESTRUCT&) {
    return TRUE;
}

BOOL CWnd::CreateEx(DWORD exStyle, LPCTSTR className, LPCTSTR windowName, DWORD style, int x, int y,
                    int width, int height, HWND parent, HMENU menuOrId, LPVOID param) {
    if (::IsWindow(m_hWnd))
        return FALSE;
    // A handle left from a destroyed window is dropped, so the object can be used to create again.
    m_hWnd = nullptr;
    // The structure lists height before width and y before x, so these positional values must keep
    // this order.
    CREATESTRUCT cs{param, AfxGetInstanceHandle(),   menuOrId,   parent,    height, width, y,
                    x,     static_cast<LONG>(style), windowName, className, exStyle};
    if (!PreCreateWindow(cs))
        return FALSE;
    // Set only after PreCreateWindow, so that a window created inside an override does not take
    // this object. The creation hook, not this method, fills in m_hWnd.
    Map().creating = this;
    HWND hwnd = ::CreateWindowExA(cs.dwExStyle, cs.lpszClass, cs.lpszName,
                                  static_cast<DWORD>(cs.style), cs.x, cs.y, cs.cx, cs.cy,
                                  cs.hwndParent, cs.hMenu, cs.hInstance, cs.lpCreateParams);
    // If creation failed before the hook ran, the pointer would still be waiting and the next
    // unrelated window would get this object.
    Map().creating = nullptr;
    return hwnd != nullptr;
}

BOOL CWnd::CreateEx(DWORD exStyle, LPCTSTR className, LPCTSTR windowName, DWORD style,
                    const RECT& rect, CWnd* parent, UINT id, LPVOID param) {
    // The rectangle's edges become a size, so left 10 and right 110 give a width of 100. The id
    // travels in the menu argument, where a child window's identifier belongs.
    return CreateEx(exStyle, className, windowName, style, rect.left, rect.top,
                    rect.right - rect.left, rect.bottom - rect.top,
                    parent ? parent->m_hWnd : nullptr,
                    reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), param);
}

BOOL CWnd::Create(LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect,
                  CWnd* parent, UINT id, LPVOID context) {
    return CreateEx(0, className, windowName, style | WS_CHILD, rect, parent, id, context);
}

BOOL CWnd::DestroyWindow() {
    return ::DestroyWindow(m_hWnd);
}

BOOL CWnd::PreTranslateMessage(MSG*) {
    return FALSE;
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (!OnWndMsg(message, wParam, lParam, &result))
        result = DefWindowProc(message, wParam, lParam);
    return result;
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    // WM_COMMAND goes to OnCommand alone and never reaches the message lookup below; a handled
    // command answers 1.
    if (message == WM_COMMAND) {
        if (!OnCommand(wParam, lParam))
            return FALSE;
        *result = 1;
        return TRUE;
    }
    const AFX_MSGMAP_ENTRY* e = FindMessageEntry(GetMessageMap(), message, 0, 0);
    if (!e)
        return FALSE;
    *result = e->pfn(this, wParam, lParam);
    return TRUE;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (m_pfnSuper)
        return m_pfnSuper(m_hWnd, message, wParam, lParam);
    return ::DefWindowProcA(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM) {
    // The low word is the command id and the high word the notification code: 0x0001E146 gives id
    // 0xE146 and code 1.
    return OnCmdMsg(LOWORD(wParam), HIWORD(wParam));
}

LRESULT CWnd::Default() {
    // Replays the parameters as they arrived, so changes a handler made to its own copies have no
    // effect. It is meant to be called while a message is being handled.
    const MSG& m = CurrentMessage();
    return DefWindowProc(m.message, m.wParam, m.lParam);
}

BOOL CWnd::WalkPreTranslateTree(HWND stop, MSG* msg) {
    for (HWND h = msg ? msg->hwnd : nullptr; h; h = ::GetParent(h)) {
        CWnd* wnd = FromHandlePermanent(h);
        if (wnd && wnd->PreTranslateMessage(msg))
            return TRUE;
        // Tested after the offer, so the stop window itself still sees the message; with a null
        // stop the walk goes on until there is no parent.
        if (h == stop)
            break;
    }
    return FALSE;
}

BOOL CWnd::SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags) {
    // A null insertAfter gives the same handle value as wndTop, so it also means the top unless
    // flags contain SWP_NOZORDER.
    return ::SetWindowPos(m_hWnd, insertAfter ? insertAfter->m_hWnd : nullptr, x, y, cx, cy, flags);
}

BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT flags) {
    const DWORD style = GetStyle();
    // Removal comes first, so a bit in both masks ends up set: style 5, remove 4, add 2 gives 3.
    // FALSE also means that nothing needed changing.
    const DWORD changed = (style & ~remove) | add;
    if (!::IsWindow(m_hWnd) || changed == style)
        return FALSE;
    ::SetWindowLongA(m_hWnd, GWL_STYLE, static_cast<LONG>(changed));
    // With flags 0 only the stored style changes; a caller that needs the frame recalculated
    // passes SWP_FRAMECHANGED.
    if (flags)
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                       SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | flags);
    return TRUE;
}

BOOL CWnd::ModifyStyleEx(DWORD remove, DWORD add, UINT flags) {
    const DWORD style = GetExStyle();
    // Works as in ModifyStyle, with bits in add winning over remove, but on the extended style.
    const DWORD changed = (style & ~remove) | add;
    if (!::IsWindow(m_hWnd) || changed == style)
        return FALSE;
    ::SetWindowLongA(m_hWnd, GWL_EXSTYLE, static_cast<LONG>(changed));
    if (flags)
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                       SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | flags);
    return TRUE;
}

void CWnd::ScreenToClient(LPRECT rect) const {
    POINT a{rect->left, rect->top}, b{rect->right, rect->bottom};
    ::ScreenToClient(m_hWnd, &a);
    ::ScreenToClient(m_hWnd, &b);
    *rect = {a.x, a.y, b.x, b.y};
}

void CWnd::ClientToScreen(LPRECT rect) const {
    POINT a{rect->left, rect->top}, b{rect->right, rect->bottom};
    ::ClientToScreen(m_hWnd, &a);
    ::ClientToScreen(m_hWnd, &b);
    *rect = {a.x, a.y, b.x, b.y};
}

void CWnd::GetWindowText(CString& text) const {
    const int length = GetWindowTextLength();
    // The limit given to GetWindowTextA includes the terminator: for a text of 3 characters it is
    // 4, and passing 3 would lose the last one.
    char* buffer = text.GetBufferSetLength(length);
    ::GetWindowTextA(m_hWnd, buffer, length + 1);
    text.ReleaseBuffer(length);
}

CWnd* CWnd::GetTopLevelParent() const {
    // The result may be a temporary wrapper when the top-level window has no object of its own, so
    // it is not fit for storing.
    return FromHandle(veneer::winsys::TopLevelOf(m_hWnd));
}

LRESULT AfxWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    CWnd* wnd = CWnd::FromHandlePermanent(hwnd);
    // Reached when a window uses this procedure but has no object attached, for example after
    // Detach when there was no earlier procedure to restore.
    if (!wnd)
        return ::DefWindowProcA(hwnd, message, wParam, lParam);
    return CallWndProc(wnd, hwnd, message, wParam, lParam);
}

WNDPROC AfxGetAfxWndProc() {
    return &AfxWndProc;
}

BOOL AfxRegisterClass(WNDCLASS* wndClass) {
    if (!wndClass)
        return FALSE;
    WNDCLASSA existing;
    // A class that is already registered counts as success and stays as it is, even if wndClass
    // describes it differently.
    if (::GetClassInfoA(wndClass->hInstance, wndClass->lpszClassName, &existing))
        return TRUE;
    return ::RegisterClassA(wndClass) != 0;
}
