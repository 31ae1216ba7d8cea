#include "veneer/window/timerwnd.h"

#include "veneer/window/gmwapp.h"

BEGIN_MESSAGE_MAP(CTimerWnd, CWnd)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_TIMER()
END_MESSAGE_MAP()

namespace {

constexpr const char* kClassName = "GlobalTimer";

} // namespace

int CTimerWnd::Create() {
    WNDCLASS wc{};
    wc.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
    wc.lpfnWndProc = AfxGetAfxWndProc();
    wc.hInstance = AfxGetInstanceHandle();
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.lpszClassName = kClassName;
    // A second application object finds the class registered already, which is fine.
    AfxRegisterClass(&wc);
    return CreateEx(0, kClassName, "GlobalTimerWnd", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                    nullptr);
}

int CTimerWnd::OnCreate(LPCREATESTRUCT cs) {
    if (CWnd::OnCreate(cs) == -1)
        return -1;
    m_dwTimerID = static_cast<DWORD>(SetTimer(kTimerID, kTimerPeriod, nullptr));
    return 0;
}

void CTimerWnd::OnDestroy() {
    if (m_dwTimerID) {
        KillTimer(m_dwTimerID);
        m_dwTimerID = 0;
    }
    CWnd::OnDestroy();
}

void CTimerWnd::OnTimer(UINT_PTR id) {
    if (auto* app = dynamic_cast<CGMWApp*>(AfxGetApp())) {
        POINT screen;
        GetCursorPos(&screen);
        const CWndList& list = app->m_WndList;
        for (CWndNode* n = list.GetFirstNode(); n; n = list.GetNextNode(n)) {
            const HWND hwnd = n->GetHWnd();
            POINT client = screen;
            ::ScreenToClient(hwnd, &client);
            // Over the window's own area the window tracks the mouse itself; over a child of
            // it, or anywhere else, it has lost the mouse.
            if (ChildWindowFromPointEx(hwnd, client, CWP_SKIPINVISIBLE) != hwnd)
                ::PostMessageA(
                    hwnd, WM_MOUSEOUTOFSCOPE, 0,
                    MAKELPARAM(static_cast<WORD>(client.x), static_cast<WORD>(client.y)));
        }
    }
    CWnd::OnTimer(id);
}
