/*
 * Ties a window's device context to a C++ object: constructors acquire the handle and attach it,
 * destructors detach it and hand it back through the matching Win32 call.
 */
#include "veneer/platform/framework/wnddc.h"

namespace {

HWND HandleOf(CWnd* wnd) {
    return wnd ? wnd->m_hWnd : nullptr;
}

} // namespace

CPaintDC::CPaintDC(CWnd* wnd) : m_hWnd(HandleOf(wnd)) {
    if (HDC dc = ::BeginPaint(m_hWnd, &m_ps))
        Attach(dc);
}

CPaintDC::~CPaintDC() {
    Detach();
    ::EndPaint(m_hWnd, &m_ps);
}

CClientDC::CClientDC(CWnd* wnd) : m_hWnd(HandleOf(wnd)) {
    if (HDC dc = ::GetDC(m_hWnd))
        Attach(dc);
}

CClientDC::~CClientDC() {
    // A constructor that got no DC attached nothing, so there is nothing to release.
    if (HDC dc = Detach())
        ::ReleaseDC(m_hWnd, dc);
}

CWindowDC::CWindowDC(CWnd* wnd) : m_hWnd(HandleOf(wnd)) {
    if (HDC dc = ::GetWindowDC(m_hWnd))
        Attach(dc);
}

CWindowDC::~CWindowDC() {
    if (HDC dc = Detach())
        ::ReleaseDC(m_hWnd, dc);
}

// The caller must hand the DC back through ReleaseDC.
CDC* CWnd::GetDC() {
    return CDC::FromHandle(::GetDC(m_hWnd));
}

CDC* CWnd::GetWindowDC() {
    return CDC::FromHandle(::GetWindowDC(m_hWnd));
}

int CWnd::ReleaseDC(CDC* dc) {
    return dc ? ::ReleaseDC(m_hWnd, dc->m_hDC) : 0;
}

BOOL CWnd::OnEraseBkgnd(CDC*) {
    return static_cast<BOOL>(Default());
}
