/*
 * Runs the tooltip's life on two one-at-a-time timers. Show arms the show timer; when it fires,
 * OnTimer arms the hide timer and calls PlaceAndShow, and the next timer hides the window. A
 * stored timer ID of 0 means that timer is not running, so the kill helpers may be called at any
 * time.
 */
#include "veneer/window/rtooltip.h"

#include "veneer/platform/framework/cwinapp.h"
#include "veneer/platform/gdi/brush.h"

BEGIN_MESSAGE_MAP(CRToolTip, CWnd)
ON_WM_PAINT()
ON_WM_SETTINGCHANGE()
ON_WM_TIMER()
ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

namespace {

constexpr const char* kClassName = "ToolTipBase";

} // namespace

int CRToolTip::Create(DWORD style, CWnd* owner) {
    m_dwHotSpotOffset = CalculateHotSpotOffset();
    WNDCLASS wc{};
    wc.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
    wc.lpfnWndProc = AfxGetAfxWndProc();
    wc.hInstance = veneer::GetLibraryModule();
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    // OnPaint draws its text transparently, so the background colour comes from this brush.
    wc.hbrBackground = GetSysColorBrush(COLOR_INFOBK);
    wc.lpszClassName = kClassName;
    // Every tooltip registers the class; all but the first find it there already.
    AfxRegisterClass(&wc);
    // Created with no size; PlaceAndShow measures the text and sizes the window each time it
    // appears.
    return CreateEx(WS_EX_TOOLWINDOW, kClassName, nullptr, style | WS_POPUP | WS_BORDER, 0, 0, 0, 0,
                    owner ? owner->GetSafeHwnd() : nullptr, nullptr);
}

void CRToolTip::ArmShowTimer() {
    m_dwShowTimerID = static_cast<DWORD>(SetTimer(kShowTimerID, m_dwShowDelay, nullptr));
}

void CRToolTip::KillShowTimer() {
    if (m_dwShowTimerID) {
        KillTimer(m_dwShowTimerID);
        m_dwShowTimerID = 0;
    }
}

void CRToolTip::KillHideTimer() {
    if (m_dwHideTimerID) {
        KillTimer(m_dwHideTimerID);
        m_dwHideTimerID = 0;
    }
}

void CRToolTip::Show(const char* text) {
    if (IsWindowVisible())
        return;
    if (text)
        SetWindowText(text);
    // A repeated request starts the wait over: with a 500 ms delay, a second call after 300 ms
    // shows the tooltip about 800 ms after the first.
    KillShowTimer();
    ArmShowTimer();
}

void CRToolTip::Hide() {
    KillShowTimer();
    KillHideTimer();
    ShowWindow(SW_HIDE);
}

void CRToolTip::UpdateToolTipTimer() {
    if (!m_dwShowTimerID)
        return;
    KillShowTimer();
    ArmShowTimer();
}

void CRToolTip::SetTimerDelay(UINT ms) {
    m_dwShowDelay = ms;
    UpdateToolTipTimer();
}

void CRToolTip::SetTimerHide(UINT ms) {
    KillHideTimer();
    m_dwDisplayTime = ms;
    if (m_dwDisplayTime)
        m_dwHideTimerID = static_cast<DWORD>(SetTimer(kHideTimerID, m_dwDisplayTime, nullptr));
}

void CRToolTip::OnTimer(UINT_PTR id) {
    if (id == m_dwShowTimerID) {
        KillShowTimer();
        // The display time counts from the showing, not from the request.
        if (m_dwDisplayTime)
            m_dwHideTimerID = static_cast<DWORD>(SetTimer(kHideTimerID, m_dwDisplayTime, nullptr));
        PlaceAndShow();
    } else {
        Hide();
    }
    CWnd::OnTimer(id);
}

void CRToolTip::OnMouseMove(UINT flags, CPoint point) {
    // The tooltip must not sit under the cursor: it goes and comes back at the new position.
    const bool wasVisible = IsWindowVisible();
    // Hiding comes first because Show ignores a visible window.
    Hide();
    if (wasVisible)
        Show(nullptr);
    CWnd::OnMouseMove(flags, point);
}

void CRToolTip::OnSettingChange(UINT flags, LPCTSTR section) {
    // The offset is cached, so a changed cursor scheme needs a new measurement.
    if (flags == SPI_SETCURSORS)
        m_dwHotSpotOffset = CalculateHotSpotOffset();
    CWnd::OnSettingChange(flags, section);
}
