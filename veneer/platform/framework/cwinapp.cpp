/*
 * Runs the application: AfxWinMain starts the current CWinApp, whose Run alternates idle work with
 * PumpMessage until WM_QUIT. The constructor records the first object in a file-wide pointer that
 * AfxGetApp reads, so the object must exist before AfxWinMain is called. PumpMessage leaves its
 * last message in m_msgCur, where ExitInstance finds the exit code.
 */
#include "veneer/platform/framework/cwinapp.h"

namespace {

CWinApp* currentApp = nullptr;

} // namespace

BEGIN_MESSAGE_MAP(CWinApp, CCmdTarget)
ON_COMMAND(ID_HELP, OnHelp)
END_MESSAGE_MAP()

CWinApp::CWinApp(LPCTSTR appName) : m_pszAppName(appName), m_hInstance(AfxGetInstanceHandle()) {
    if (!currentApp)
        currentApp = this;
}

CWinApp::~CWinApp() {
    // The end of a second object must not clear the first one's registration.
    if (currentApp == this)
        currentApp = nullptr;
}

BOOL CWinApp::InitInstance() {
    return TRUE;
}

BOOL CWinApp::OnIdle(LONG) {
    return FALSE;
}

BOOL CWinApp::PreTranslateMessage(MSG* msg) {
    return CWnd::WalkPreTranslateTree(m_pMainWnd ? m_pMainWnd->m_hWnd : nullptr, msg);
}

BOOL CWinApp::PumpMessage() {
    if (!GetMessageA(&m_msgCur, nullptr, 0, 0))
        return FALSE;
    if (!PreTranslateMessage(&m_msgCur)) {
        TranslateMessage(&m_msgCur);
        DispatchMessageA(&m_msgCur);
    }
    return TRUE;
}

int CWinApp::Run() {
    for (;;) {
        MSG peek;
        LONG idle = 0;
        // PM_NOREMOVE leaves the message for PumpMessage. OnIdle gets 0, 1, 2 and so on while the
        // queue is empty; once it returns FALSE, PumpMessage blocks until a message comes.
        while (!PeekMessageA(&peek, nullptr, 0, 0, PM_NOREMOVE) && OnIdle(idle++)) {
        }
        if (!PumpMessage())
            return ExitInstance();
    }
}

int CWinApp::ExitInstance() {
    return m_msgCur.message == WM_QUIT ? static_cast<int>(m_msgCur.wParam) : 0;
}

void CWinApp::OnHelp() {}

CWinApp* AfxGetApp() {
    return currentApp;
}

BOOL AfxPreTranslateMessage(MSG* msg) {
    if (CWinApp* app = AfxGetApp())
        return app->PreTranslateMessage(msg);
    return CWnd::WalkPreTranslateTree(nullptr, msg);
}

int AfxWinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    CWinApp* app = AfxGetApp();
    if (!app)
        return -1;
    if (!app->InitInstance()) {
        if (app->m_pMainWnd && IsWindow(app->m_pMainWnd->m_hWnd))
            app->m_pMainWnd->DestroyWindow();
        // A program that could not start has failed, whatever ExitInstance makes of a run
        // that never was.
        const int code = app->ExitInstance();
        return code != 0 ? code : 1;
    }
    return app->Run();
}
