// The framework's palette wrapper.
#pragma once

#include "veneer/platform/base/api.h"
#include "veneer/platform/framework/cgdiobject.h"
#include "veneer/platform/gdi/palette.h"

class CDC;

// Passing *this to a GDI call converts through operator HPALETTE, so the inline queries work on
// the held handle, or on null when the object is empty.
class VENEER_API CPalette : public CGdiObject {
public:
    operator HPALETTE() const { return static_cast<HPALETTE>(m_hObject); }
    // A palette made while one is already held is deleted by AttachNew, and the held one stays.
    BOOL CreatePalette(LPLOGPALETTE palette) { return AttachNew(::CreatePalette(palette)); }
    BOOL CreateHalftonePalette(CDC* dc);
    // The number of entries, 0 without a palette.
    int GetEntryCount() const;
    UINT GetPaletteEntries(UINT start, UINT count, LPPALETTEENTRY entries) const {
        return ::GetPaletteEntries(*this, start, count, entries);
    }
    UINT GetNearestPaletteIndex(COLORREF color) const {
        return ::GetNearestPaletteIndex(*this, color);
    }
    static CPalette* FromHandle(HPALETTE palette);
};
