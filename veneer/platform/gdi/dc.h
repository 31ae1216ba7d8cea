// Device contexts: where drawing goes. A DC draws into a pixel surface — a window's, the
// screen's, or the bitmap selected into a memory DC — through its origin and clip.
#pragma once

#include "veneer/platform/base/api.h"
#include "veneer/platform/base/geometry.h"
#include "veneer/platform/gdi/gdiobj.h"
#include "veneer/platform/gdi/surface.h"

// Raster operations.
constexpr DWORD SRCCOPY = 0x00CC0020;
constexpr DWORD PATCOPY = 0x00F00021;
constexpr DWORD BLACKNESS = 0x00000042;
constexpr DWORD WHITENESS = 0x00FF0062;

// GetDeviceCaps indexes.
constexpr int TECHNOLOGY = 2;
constexpr int HORZRES = 8;
constexpr int VERTRES = 10;
constexpr int BITSPIXEL = 12;
constexpr int PLANES = 14;
constexpr int NUMCOLORS = 24;
constexpr int RASTERCAPS = 38;
constexpr int LOGPIXELSX = 88;
constexpr int LOGPIXELSY = 90;
constexpr int SIZEPALETTE = 104;
constexpr int NUMRESERVED = 106;
constexpr int COLORRES = 108;
// TECHNOLOGY values and RASTERCAPS bits.
constexpr int DT_RASDISPLAY = 1;
constexpr int RC_BITBLT = 0x0001;
constexpr int RC_BITMAP64 = 0x0008;
constexpr int RC_DI_BITMAP = 0x0080;
constexpr int RC_PALETTE = 0x0100;
constexpr int RC_DIBTODEV = 0x0200;
constexpr int RC_STRETCHBLT = 0x0800;
constexpr int RC_STRETCHDIB = 0x2000;

// GetCurrentObject kinds.
constexpr UINT OBJ_BRUSH = 2;
constexpr UINT OBJ_PAL = 5;
constexpr UINT OBJ_FONT = 6;
constexpr UINT OBJ_BITMAP = 7;

// Background modes.
constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;

constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;
constexpr int GDI_ERROR = -1;

namespace veneer {

// A DC drawing into `surface` (0x00RRGGBB, top-down), whose point (0, 0) is `origin` in the
// surface. Drawing is clipped to the surface and to `clip` (DC coordinates; copied; null: no
// further clip). Freed with DeleteDC; the surface must outlive it.
VENEER_API HDC CreateSurfaceDC(Surface* surface, POINT origin, HRGN clip);

// Number of DCs not yet deleted or released, for leak checks in tests.
VENEER_API std::size_t LiveDCCount();

} // namespace veneer

VENEER_API HDC GetDC(HWND hwnd);
VENEER_API HDC GetWindowDC(HWND hwnd);
// Frees a DC that GetDC or GetWindowDC gave; 1 when it did, 0 otherwise.
VENEER_API int ReleaseDC(HWND hwnd, HDC dc);
// A memory DC with a 1 x 1 monochrome bitmap selected; select a bitmap to draw into it.
VENEER_API HDC CreateCompatibleDC(HDC dc);
VENEER_API BOOL DeleteDC(HDC dc);
VENEER_API int GetDeviceCaps(HDC dc, int index);

// Bitmaps (memory DCs only), fonts, brushes and palettes give the previous object of their
// kind, null on failure; a region becomes the clip (copied) and the result is its kind.
VENEER_API HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
VENEER_API HGDIOBJ GetCurrentObject(HDC dc, UINT kind);

VENEER_API COLORREF SetTextColor(HDC dc, COLORREF color);
VENEER_API COLORREF GetTextColor(HDC dc);
VENEER_API COLORREF SetBkColor(HDC dc, COLORREF color);
VENEER_API COLORREF GetBkColor(HDC dc);
VENEER_API int SetBkMode(HDC dc, int mode);
VENEER_API int GetBkMode(HDC dc);

// Clipping, in DC coordinates. The results are region kinds (NULLREGION, SIMPLEREGION,
// COMPLEXREGION) or ERROR.
VENEER_API int SelectClipRgn(HDC dc, HRGN region);
VENEER_API int IntersectClipRect(HDC dc, int left, int top, int right, int bottom);
VENEER_API int ExcludeClipRect(HDC dc, int left, int top, int right, int bottom);
VENEER_API int GetClipBox(HDC dc, LPRECT box);
// Copies the clip set by SelectClipRgn/IntersectClipRect into region: 1, or 0 when there is
// none, -1 on error.
VENEER_API int GetClipRgn(HDC dc, HRGN region);

// SRCCOPY from another DC (or the same one: overlapping areas are copied as if through a
// buffer), PATCOPY with the selected brush, BLACKNESS, WHITENESS.
VENEER_API BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int sourceX,
                       int sourceY, DWORD rop);
VENEER_API COLORREF GetPixel(HDC dc, int x, int y);
VENEER_API COLORREF SetPixel(HDC dc, int x, int y, COLORREF color);
