/*
 * Answers metric queries from the backend's current screen size and work area or from fixed pixel
 * values; nothing is cached here, so each call reads the screen afresh.
 */
#include "veneer/platform/winsys/internal/wndcore.h"

int GetSystemMetrics(int index) {
    const SIZE screen = veneer::winsys::ScreenSize();
    switch (index) {
    case SM_CXSCREEN:
        return screen.cx;
    case SM_CYSCREEN:
        return screen.cy;
    // A full-screen window's client area: the work area, what panels and docks leave.
    case SM_CXFULLSCREEN: {
        const RECT area = veneer::winsys::WorkArea();
        return area.right - area.left;
    }
    case SM_CYFULLSCREEN: {
        const RECT area = veneer::winsys::WorkArea();
        return area.bottom - area.top;
    }
    case SM_CYCAPTION:
        return veneer::winsys::CaptionHeight(WS_CAPTION);
    case SM_CXBORDER:
    case SM_CYBORDER:
        return 1;
    case SM_CXCURSOR:
    case SM_CYCURSOR:
        return 32;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK:
        return 4;
    // An index not listed above reads as 0, which a caller cannot tell from a metric whose value
    // is 0.
    default:
        return 0;
    }
}
