// CTimerWnd: the hidden window whose timer drives global mouse tracking. Ten times a second it
// tells every window registered with the application object that the cursor is not over it.
#pragma once

#include "veneer/platform/base/api.h"
#include "veneer/platform/framework/cwnd.h"
#include "veneer/sprite/spritemsg.h"

class VENEER_API CTimerWnd : public CWnd {
public:
    static constexpr UINT_PTR kTimerID = 10;
    static constexpr UINT kTimerPeriod = 100;

    CTimerWnd() = default;

    using CWnd::Create;
    // Registers the class "GlobalTimer" and creates the window, never shown; nonzero when the
    // window exists.
    virtual int Create();

protected:
    int OnCreate(LPCREATESTRUCT cs);
    void OnDestroy();
    void OnTimer(UINT_PTR id);

    DWORD m_dwTimerID = 0;

    DECLARE_MESSAGE_MAP()
};
