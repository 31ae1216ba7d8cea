/*
 * Creates palettes and answers queries about their entries. Stock, halftone and caller-made
 * palettes are all the same object behind a handle, told apart by the isDefault flag, which
 * GetDIBits reads to choose its colour table. The query calls look the handle up first and return
 * an error value when that fails.
 */
#include "veneer/platform/gdi/palette.h"

#include <algorithm>
#include <cstring>

#include "veneer/platform/gdi/internal/gdiimpl.h"
#include "veneer/platform/gdi/paltables.h"

namespace veneer::gdi {
namespace {

PALETTEENTRY Entry(DWORD rgb) {
    return PALETTEENTRY{static_cast<BYTE>(rgb >> 16), static_cast<BYTE>(rgb >> 8),
                        static_cast<BYTE>(rgb), 0};
}

} // namespace

HPALETTE__* StockPalette() {
    // The static is initialised once, on the first call, and later calls return the same object.
    static HPALETTE__* stock = [] {
        auto palette = std::make_unique<HPALETTE__>();
        // Takes the first half of the entries from the start of the halftone table and the second
        // half from its end, leaving out the colours between.
        for (int i = 0; i < kDefaultPaletteEntries / 2; ++i)
            palette->entries.push_back(Entry(kHalftoneRgb[i]));
        for (int i = 256 - kDefaultPaletteEntries / 2; i < 256; ++i)
            palette->entries.push_back(Entry(kHalftoneRgb[i]));
        palette->isDefault = true;
        palette->stock = true;
        return static_cast<HPALETTE__*>(MakeGdiHandle<HPALETTE>(std::move(palette)));
    }();
    return stock;
}

} // namespace veneer::gdi

// A palette describes itself by its entry count.
int HPALETTE__::Describe(int size, void* out) const {
    // A null buffer asks for the size needed, whatever size says.
    if (!out)
        return sizeof(WORD);
    if (size < static_cast<int>(sizeof(WORD)))
        return 0;
    const WORD count = static_cast<WORD>(entries.size());
    std::memcpy(out, &count, sizeof count);
    return sizeof(WORD);
}

HPALETTE CreatePalette(const LOGPALETTE* palette) {
    if (!palette || palette->palVersion != 0x300 || palette->palNumEntries == 0)
        return nullptr;
    auto object = std::make_unique<HPALETTE__>();
    // palPalEntry is declared with one element, so the caller must have laid out palNumEntries
    // entries in a row behind the header.
    object->entries.assign(palette->palPalEntry, palette->palPalEntry + palette->palNumEntries);
    return veneer::MakeGdiHandle<HPALETTE>(std::move(object));
}

HPALETTE CreateHalftonePalette(HDC) {
    auto object = std::make_unique<HPALETTE__>();
    // isDefault stays false, so GetDIBits uses these entries like those of any created palette.
    for (DWORD rgb : veneer::kHalftoneRgb)
        object->entries.push_back(veneer::gdi::Entry(rgb));
    return veneer::MakeGdiHandle<HPALETTE>(std::move(object));
}

UINT GetPaletteEntries(HPALETTE palette, UINT start, UINT count, LPPALETTEENTRY entries) {
    const HPALETTE__* p = veneer::LookupGdi<HPALETTE__>(palette);
    if (!p)
        return 0;
    const UINT size = static_cast<UINT>(p->entries.size());
    // A null buffer returns the total count; start and count play no part.
    if (!entries)
        return size;
    // Must come before the unsigned subtraction below. With 20 entries, start 15 and count 10,
    // five are copied.
    if (start >= size)
        return 0;
    const UINT n = std::min(count, size - start);
    std::copy_n(p->entries.begin() + start, n, entries);
    return n;
}

UINT GetNearestPaletteIndex(HPALETTE palette, COLORREF color) {
    const HPALETTE__* p = veneer::LookupGdi<HPALETTE__>(palette);
    if (!p)
        return CLR_INVALID;
    UINT best = 0;
    // -1 marks that nothing has been compared yet, so the first entry is taken whatever its
    // distance.
    long bestDistance = -1;
    for (UINT i = 0; i < p->entries.size(); ++i) {
        const PALETTEENTRY& e = p->entries[i];
        const long dr = static_cast<long>(GetRValue(color)) - e.peRed;
        const long dg = static_cast<long>(GetGValue(color)) - e.peGreen;
        const long db = static_cast<long>(GetBValue(color)) - e.peBlue;
        const long d = dr * dr + dg * dg + db * db;
        if (bestDistance < 0 || d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}
