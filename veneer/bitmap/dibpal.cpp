/*
 * Builds a logical palette from a DIB's colour table, or a halftone palette when the table has no
 * entries, and returns what AttachNew makes of the handle. The LOGPALETTE is scratch memory that
 * HeapBlock frees on return.
 */
#include "veneer/bitmap/dibpal.h"

#include <cstddef>

#include "veneer/bitmap/dibsize.h"
#include "veneer/platform/gdi/dc.h"

int CDibPal::Create(CDib& dib) {
    if (dib.IsEmpty())
        return 0;
    const int entries = dib.GetNumColorEntry();
    if (entries > 0) {
        // The entry count of a logical palette is 16 bits wide.
        if (entries > 0xFFFF)
            return 0;
        // Sized from the array's offset: 256 entries take 4 + 4 * 256 = 1028 bytes.
        veneer::HeapBlock block =
            veneer::AllocBlock(offsetof(LOGPALETTE, palPalEntry) + sizeof(PALETTEENTRY) * entries);
        if (!block)
            return 0;
        auto* logPalette = reinterpret_cast<LOGPALETTE*>(block.get());
        logPalette->palVersion = 0x300;
        logPalette->palNumEntries = static_cast<WORD>(entries);
        const RGBQUAD* table = dib.GetColorTabAddress();
        // RGBQUAD starts with blue but PALETTEENTRY with red, so a block copy would swap them.
        for (int i = 0; i < entries; ++i)
            logPalette->palPalEntry[i] =
                PALETTEENTRY{table[i].rgbRed, table[i].rgbGreen, table[i].rgbBlue, 0};
        return AttachNew(::CreatePalette(logPalette));
    }
    HDC screen = GetDC(nullptr);
    const int result = AttachNew(::CreateHalftonePalette(screen));
    ReleaseDC(nullptr, screen);
    return result;
}

int CDibPal::GetNumColor() {
    WORD count = 0;
    return ::GetObjectA(m_hObject, sizeof count, &count) ? count : 0;
}
