// The paint path's device contexts: BeginPaint/EndPaint, the default erase with the class
// brush, and the DCs GetDC/GetWindowDC hand out for windows and the screen.
#include "veneer/platform/backend/internal/entry.h"
#include "veneer/platform/gdi/brush.h"
#include "veneer/platform/gdi/dc.h"
#include "veneer/platform/gdi/region.h"
#include "veneer/platform/internal/gdi_hooks.h"
#include "veneer/platform/winsys/internal/wndcore.h"

namespace veneer::winsys {
namespace {

HDC WindowDC(HWND hwnd, BOOL wholeWindow) {
    Window* w = Find(hwnd);
    if (!w)
        return nullptr;
    // What is drawn through this DC reaches the backend when the queue is next read.
    S().drawnOutsidePaint.insert(hwnd);
    if (wholeWindow)
        return CreateSurfaceDC(w->surface.get(), POINT{0, 0}, nullptr);
    HRGN clip =
        CreateRectRgn(0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top);
    HDC dc = CreateSurfaceDC(w->surface.get(), POINT{w->client.left, w->client.top}, clip);
    DeleteObject(clip);
    return dc;
}

// Drawing on the screen itself lasts until the next composition, as on a desktop that
// repaints; the surface shows the windows as they are now.
Surface* ScreenSurface() {
    static Surface screen;
    backend::ComposeScreen(screen, backend::kDesktopColor);
    return &screen;
}

struct HookInstaller {
    HookInstaller() { InstallDCHooks(); }
};
const HookInstaller installer;

} // namespace

void InstallDCHooks() {
    gdi::SetWindowDCHook(&WindowDC);
    gdi::SetScreenSurfaceHook(&ScreenSurface);
}

void FreeRetiredSurfaces() {
    if (!S().retired.empty() && LiveDCCount() == 0)
        S().retired.clear();
}

LRESULT DefaultErase(HWND hwnd, HDC dc) {
    Window* w = Find(hwnd);
    if (!w || !dc || !w->cls->desc.hbrBackground)
        return 0;
    RECT box;
    if (GetClipBox(dc, &box) == ERROR)
        return 0;
    FillRect(dc, &box, w->cls->desc.hbrBackground);
    return 1;
}

} // namespace veneer::winsys

using namespace veneer::winsys;

HDC BeginPaint(HWND hwnd, LPPAINTSTRUCT paint) {
    if (!paint)
        return nullptr;
    HRGN clip = TakeUpdate(hwnd, paint);
    if (!clip)
        return nullptr;
    Window* w = Find(hwnd);
    HDC dc = veneer::CreateSurfaceDC(w->surface.get(), POINT{w->client.left, w->client.top}, clip);
    DeleteObject(clip);
    paint->hdc = dc;
    if (paint->fErase)
        paint->fErase = !Send(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    return dc;
}

BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* paint) {
    if (!paint)
        return FALSE;
    if (paint->hdc)
        DeleteDC(paint->hdc);
    if (Find(hwnd))
        NotifyPresent(hwnd, paint->rcPaint);
    return TRUE;
}
