// What the GDI layer lets the platform parts above it plug in, and the one thing the
// framework's wrappers ask of a handle. None of it is API: the window system and the framework
// install their hooks when the library loads, and a hook left null is not called.
#pragma once

#include "veneer/platform/base/types.h"
#include "veneer/platform/gdi/surface.h"

namespace veneer::gdi {

// GetDC(hwnd) and GetWindowDC(hwnd) for a window ask the window system through this hook
// (wholeWindow FALSE: the client area); without a hook they give null.
using WindowDCHook = HDC (*)(HWND hwnd, BOOL wholeWindow);
void SetWindowDCHook(WindowDCHook hook);

// The surface GetDC(nullptr) draws into. Without a hook (or when it gives null) a scratch
// screen of 1024 x 768 stands in.
using ScreenSurfaceHook = Surface* (*)();
void SetScreenSurfaceHook(ScreenSurfaceHook hook);

// Told of each DC that DeleteDC frees, while its handle is still live: CDC::FromHandle's
// wrapper of that handle goes with it.
using DCDeletedHook = void (*)(HDC dc);
void SetDCDeletedHook(DCDeletedHook hook);

// Whether the handle is a DC not yet deleted.
bool IsLiveDC(HDC dc);

} // namespace veneer::gdi
