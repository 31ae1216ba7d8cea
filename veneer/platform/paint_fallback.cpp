// Painting without device contexts: the update area is served and validated, but there is
// nothing to draw with.
#include "veneer/platform/region.h"
#include "veneer/platform/wndcore.h"

using namespace veneer::core;

namespace veneer::core {

LRESULT DefaultErase(HWND, HDC) {
    return 0;
}

} // namespace veneer::core

HDC BeginPaint(HWND hwnd, LPPAINTSTRUCT paint) {
    if (!paint)
        return nullptr;
    HRGN clip = TakeUpdate(hwnd, paint);
    if (!clip)
        return nullptr;
    DeleteObject(clip);
    if (paint->fErase)
        paint->fErase = !Send(hwnd, WM_ERASEBKGND, 0, 0);
    return nullptr;
}

BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* paint) {
    if (!paint || !Find(hwnd))
        return FALSE;
    NotifyPresent(hwnd, paint->rcPaint);
    return TRUE;
}
