/*
 * Creates the shared timer window at startup; at exit destroys it, then empties the global
 * bitmaps.
 */
#include "veneer/window/gmwapp.h"

BEGIN_MESSAGE_MAP(CGMWApp, CWinApp)
ON_COMMAND(ID_HELP, CWinApp::OnHelp)
END_MESSAGE_MAP()

BOOL CGMWApp::InitInstance() {
    return m_TimerWnd.Create() ? TRUE : FALSE;
}

int CGMWApp::ExitInstance() {
    // After a failed Create there may be no window.
    if (IsWindow(m_TimerWnd.m_hWnd))
        m_TimerWnd.DestroyWindow();
    m_DibEditList.DeleteAllNode();
    return CWinApp::ExitInstance();
}
