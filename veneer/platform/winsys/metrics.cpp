#include "veneer/platform/winsys/internal/wndcore.h"

int GetSystemMetrics(int index) {
    const SIZE screen = veneer::core::ScreenSize();
    switch (index) {
    case SM_CXSCREEN:
    // The desktop has no task bar, so a full-screen window's client area is the screen.
    case SM_CXFULLSCREEN:
        return screen.cx;
    case SM_CYSCREEN:
    case SM_CYFULLSCREEN:
        return screen.cy;
    case SM_CYCAPTION:
        return veneer::core::CaptionHeight(WS_CAPTION);
    case SM_CXBORDER:
    case SM_CYBORDER:
        return 1;
    case SM_CXCURSOR:
    case SM_CYCURSOR:
        return 32;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK:
        return 4;
    default:
        return 0;
    }
}
