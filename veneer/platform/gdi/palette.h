// Logical palettes. The display is true colour, so realising a palette maps nothing, but
// palettes are full objects: they have entries, and GetDIBits matches colours against the
// selected one.
#pragma once

#include "veneer/platform/base/api.h"
#include "veneer/platform/gdi/gdiobj.h"

struct PALETTEENTRY {
    BYTE peRed;
    BYTE peGreen;
    BYTE peBlue;
    BYTE peFlags;
};

struct LOGPALETTE {
    WORD palVersion;
    WORD palNumEntries;
    PALETTEENTRY palPalEntry[1];
};
using LPLOGPALETTE = LOGPALETTE*;
using LPPALETTEENTRY = PALETTEENTRY*;

constexpr BYTE PC_RESERVED = 0x01;
constexpr BYTE PC_EXPLICIT = 0x02;
constexpr BYTE PC_NOCOLLAPSE = 0x04;

// Version 0x300 and at least one entry; null otherwise.
VENEER_API HPALETTE CreatePalette(const LOGPALETTE* palette);
// The 256 colours of the halftone table.
VENEER_API HPALETTE CreateHalftonePalette(HDC dc);
// The previous palette, null on failure. The background flag has no effect on a
// true-colour display.
VENEER_API HPALETTE SelectPalette(HDC dc, HPALETTE palette, BOOL forceBackground);
// Entries mapped into the system palette: always 0 here; GDI_ERROR for a bad DC.
VENEER_API UINT RealizePalette(HDC dc);
VENEER_API UINT GetPaletteEntries(HPALETTE palette, UINT start, UINT count, LPPALETTEENTRY entries);
// The entry nearest to the colour (squared distance; the first of equals), CLR_INVALID on
// error.
VENEER_API UINT GetNearestPaletteIndex(HPALETTE palette, COLORREF color);
