/*
 * Sends brush indexes to StockBrush and the palette index to StockPalette, leaving the rest to
 * StockFont.
 */
#include "veneer/platform/gdi/stockobj.h"

#include "veneer/platform/gdi/internal/gdiimpl.h"

HGDIOBJ GetStockObject(int index) {
    if (index >= WHITE_BRUSH && index <= NULL_BRUSH)
        return veneer::gdi::StockBrush(index);
    if (index == DEFAULT_PALETTE)
        return veneer::gdi::StockPalette();
    return veneer::gdi::StockFont(index);
}
