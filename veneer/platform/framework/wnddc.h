// Device-context wrappers tied to a window: painting, the client area and the whole window.
#pragma once

#include "veneer/platform/base/api.h"
#include "veneer/platform/framework/cdc.h"
#include "veneer/platform/framework/cwnd.h"

// BeginPaint on construction, EndPaint on destruction. The clip is the update area; the
// background was erased with the class brush when the invalidation asked for it.
class VENEER_API CPaintDC : public CDC {
public:
    explicit CPaintDC(CWnd* wnd);
    ~CPaintDC() override;

    PAINTSTRUCT m_ps{};

protected:
    HWND m_hWnd;
};

// The client area (or, for a null window, the screen).
class VENEER_API CClientDC : public CDC {
public:
    explicit CClientDC(CWnd* wnd);
    ~CClientDC() override;

protected:
    HWND m_hWnd;
};

// The whole window, non-client area included; (0, 0) is the window's top-left corner.
class VENEER_API CWindowDC : public CDC {
public:
    explicit CWindowDC(CWnd* wnd);
    ~CWindowDC() override;

protected:
    HWND m_hWnd;
};

#define ON_WM_ERASEBKGND()                                                                         \
    VENEER_MSG_ENTRY(WM_ERASEBKGND, 0, 0,                                                          \
                     return self_->OnEraseBkgnd(CDC::FromHandle(reinterpret_cast<HDC>(wParam_)));)
