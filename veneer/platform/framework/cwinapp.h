// CWinApp: the application object, its message loop, and the start-up the library does as
// an extension of the framework.
#pragma once

#include "veneer/platform/base/api.h"
#include "veneer/platform/base/resource.h"
#include "veneer/platform/framework/ccmdtarget.h"
#include "veneer/platform/framework/cwnd.h"

constexpr UINT ID_HELP = 0xE146;

class VENEER_API CWinApp : public CCmdTarget {
public:
    // The first application object constructed becomes the current one (AfxGetApp) until it
    // is destroyed; one application object per process.
    explicit CWinApp(LPCTSTR appName = nullptr);
    ~CWinApp() override;

    virtual BOOL InitInstance();
    // The message loop: runs until WM_QUIT, then returns ExitInstance().
    virtual int Run();
    // Returns the exit code WM_QUIT carried.
    virtual int ExitInstance();
    // Offers the message to the target window and its parents (CWnd::PreTranslateMessage).
    virtual BOOL PreTranslateMessage(MSG* msg);
    // One message through PreTranslateMessage, TranslateMessage and DispatchMessage; FALSE on
    // WM_QUIT.
    virtual BOOL PumpMessage();
    virtual BOOL OnIdle(LONG count);
    // There is no help system here: ID_HELP is accepted and does nothing.
    void OnHelp();

    CWnd* m_pMainWnd = nullptr;
    LPCTSTR m_pszAppName = nullptr;
    HINSTANCE m_hInstance = nullptr;
    MSG m_msgCur{};

    DECLARE_MESSAGE_MAP()
};

VENEER_API CWinApp* AfxGetApp();
// What an application's main calls: InitInstance, then Run, whose result it returns. When
// InitInstance fails, the main window (if any) is destroyed and ExitInstance still runs; the
// result is then ExitInstance's when that is not 0, else 1: a failed start never reports
// success. -1 without an application object.
VENEER_API int AfxWinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show);
// The current application's PreTranslateMessage, or the window walk when there is none.
VENEER_API BOOL AfxPreTranslateMessage(MSG* msg);

namespace veneer {

// The library's own resource module, registered as an extension module when the library
// loads, so that its resources are found after the application's.
VENEER_API HINSTANCE GetLibraryModule();

} // namespace veneer

// Finds the module holding a resource: the current resource module first, then the
// extension modules. Null when none has it.
VENEER_API HINSTANCE AfxFindResourceHandle(LPCSTR name, LPCSTR type);
