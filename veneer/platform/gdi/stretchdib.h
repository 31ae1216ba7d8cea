// Transferring DIB pixels to a device context.
#pragma once

#include "veneer/platform/base/api.h"
#include "veneer/platform/base/bitmapfile.h"
#include "veneer/platform/base/types.h"

// Colour usage: the colour table holds RGBQUADs, or 16-bit indexes into the DC's palette.
constexpr UINT DIB_RGB_COLORS = 0;
constexpr UINT DIB_PAL_COLORS = 1;

// Draws the source rectangle of a 1-, 4-, 8-, 16-, 24- or 32-bit uncompressed DIB (16 and 32
// bits as BI_RGB or BI_BITFIELDS) into the destination rectangle, scaled by nearest
// neighbour when the sizes differ and mirrored for negative extents. The source rectangle
// is in DIB coordinates: from the bottom line up for a bottom-up DIB. Pixels whose source
// lies outside the DIB are left alone. Only SRCCOPY is supported. Returns the number of
// source lines drawn from, 0 on failure.
VENEER_API int StretchDIBits(HDC dc, int xDest, int yDest, int destWidth, int destHeight, int xSrc,
                             int ySrc, int srcWidth, int srcHeight, const void* bits,
                             const BITMAPINFO* bmi, UINT usage, DWORD rop);
