// CGMWApp: the application object of an application with skinned windows. It owns what every
// window shares: the global bitmaps, the windows registered for global mouse tracking and the
// hidden timer window that tracks the mouse for them.
//
// It must be the framework's current application object (AfxGetApp): the timer window and the
// frames reach its members that way, which is why they are public.
#pragma once

#include "veneer/platform/base/api.h"
#include "veneer/platform/framework/cwinapp.h"
#include "veneer/resfile/dibeditlist.h"
#include "veneer/window/timerwnd.h"
#include "veneer/window/wndlist.h"

class VENEER_API CGMWApp : public CWinApp {
public:
    CGMWApp() : CWinApp(nullptr) {}
    // Members go in reverse order: the global bitmaps, the window list, the timer window.
    ~CGMWApp() override = default;

    // Starts global mouse tracking; 0 when the timer window could not be created.
    BOOL InitInstance() override;
    // Stops global mouse tracking and empties the global bitmap list.
    int ExitInstance() override;

    CDibEditNode* FindDibNode(unsigned short id) { return m_DibEditList.FindNode(id); }
    // A handle may be registered more than once; it is then told once per registration.
    int RegisterWindowGlobalMouse(HWND hwnd) { return m_WndList.AppendNode(hwnd); }
    // Removes the first registration of the handle; 0 when there is none.
    int UnRegisterWindowGlobalMouse(HWND hwnd) { return m_WndList.DeleteNode(hwnd); }
    DWORD GetInterfaceVersion() const { return 9; }

    CTimerWnd m_TimerWnd;
    CWndList m_WndList;
    CDibEditList m_DibEditList;

    DECLARE_MESSAGE_MAP()
};
