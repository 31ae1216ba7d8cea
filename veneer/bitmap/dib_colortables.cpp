/*
 * Fills caller-supplied colour tables from constant 0xRRGGBB lists and finds a colour's index in
 * such a table by comparing entries one by one.
 */
#include "veneer/bitmap/dib.h"

#include <cstddef>

#include "veneer/platform/gdi/paltables.h"

namespace {

// Entries as 0xRRGGBB, in table order.
constexpr DWORD kMono[2] = {0x000000, 0xFFFFFF};

template <std::size_t N>
void WriteTable(RGBQUAD* table, const DWORD (&rgb)[N]) {
    // N comes from the list, so the table must have room for that many entries.
    for (std::size_t i = 0; i < N; ++i) {
        table[i].rgbRed = static_cast<BYTE>(rgb[i] >> 16);
        table[i].rgbGreen = static_cast<BYTE>(rgb[i] >> 8);
        table[i].rgbBlue = static_cast<BYTE>(rgb[i]);
        table[i].rgbReserved = 0;
    }
}

} // namespace

void CDib::CreatMonoColorTable(RGBQUAD* table) {
    WriteTable(table, kMono);
}

void CDib::CreatHexColorTable(RGBQUAD* table) {
    WriteTable(table, veneer::kSixteenColorRgb);
}

void CDib::CreatHalfToneTable(RGBQUAD* table) {
    WriteTable(table, veneer::kHalftoneRgb);
}

int CDib::GetColorTableIndex(RGBQUAD* table, DWORD color, int entries) {
    for (int i = 0; i < entries; ++i) {
        // The key's byte order is the reverse of the lists': pure red is 0x0000FF here and
        // 0xFF0000 there.
        const DWORD value = static_cast<DWORD>(table[i].rgbBlue) << 16 |
                            static_cast<DWORD>(table[i].rgbGreen) << 8 | table[i].rgbRed;
        if (value == color)
            return i;
    }
    return 0;
}
