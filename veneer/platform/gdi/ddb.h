// Device-dependent bitmaps: pictures owned by the window system, drawn into through a memory
// DC and read back as DIBs with GetDIBits.
#pragma once

#include "veneer/platform/base/api.h"
#include "veneer/platform/base/bitmapfile.h"
#include "veneer/platform/gdi/gdiobj.h"

// The description GetObjectA gives for a bitmap, 24 bytes as 32-bit programs lay it out.
// bmBits is always 0: the pixels of a device-dependent bitmap are not addressable.
struct BITMAP {
    LONG bmType;
    LONG bmWidth;
    LONG bmHeight;
    LONG bmWidthBytes;
    WORD bmPlanes;
    WORD bmBitsPixel;
    DWORD bmBits;
};
static_assert(sizeof(BITMAP) == 24);
using LPBITMAP = BITMAP*;

// A planes x bitsPerPixel bitmap of 1, 4, 8, 16, 24 or 32 bits. bits (may be null: black)
// holds top-down rows padded to 2 bytes: 1 bit is black/white, 4 and 8 bits index the
// 16-colour and halftone tables, 16 bits are 5-6-5, 24 and 32 bits blue, green, red (, x).
// Null for another depth, a size that is not positive or too large.
VENEER_API HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel,
                                const void* bits);
// A bitmap of the DC's format: that of the bitmap selected into a memory DC, 32 bits
// otherwise.
VENEER_API HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height);

// Reads lines [start, start + lines) of the bitmap into bits in the DIB format bmi
// describes; 1-, 4- and 8-bit colours are matched to the colour table (the black/white
// pair, the 16 colours, the DC's palette). With bits null it only completes the header
// (biSizeImage) and the colour table; with biBitCount 0 it fills in the bitmap's own format.
// Returns the lines copied (nonzero for a successful query), 0 on failure.
VENEER_API int GetDIBits(HDC dc, HBITMAP bitmap, UINT start, UINT lines, LPVOID bits,
                         LPBITMAPINFO bmi, UINT usage);
