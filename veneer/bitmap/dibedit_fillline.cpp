// Fill colours in an image's pixel form, and the line fills the joins and interlaces use.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "veneer/bitmap/dibedit.h"
#include "veneer/bitmap/internal/fillpattern.h"
#include "veneer/bitmap/internal/pixels.h"

namespace px = veneer::bitmap::pixels;

// Writes one, two or three bytes depending on the depth, so callers that serve several depths pass
// a three-byte buffer.
void CDibEdit::FillPixelOf(DWORD color, BYTE* pixel) {
    switch (GetBitCount()) {
    case 8:
        // An 8-bit pixel cannot name an entry past 255, whatever the header announces.
        pixel[0] = static_cast<BYTE>(
            GetColorTableIndex(GetColorTabAddress(), color, std::min(GetNumColorEntry(), 256)));
        break;
    case 16:
        px::Store16(pixel, px::Pack16(color, GetCompression() == BI_BITFIELDS));
        break;
    default:
        // A COLORREF keeps red in its low byte, while the pixel starts with blue: 0x00112233 is
        // stored as 11 22 33.
        pixel[0] = GetBValue(color);
        pixel[1] = GetGValue(color);
        pixel[2] = GetRValue(color);
        break;
    }
}

// Both lengths are in bytes, and the line must hold their sum.
void CDibEdit::FillIndexScanLine(BYTE* line, DWORD count, DWORD pad, BYTE index) {
    std::memset(line, index, count);
    std::memset(line + count, 0, pad);
}

void CDibEdit::FillRGB16ScanLine(BYTE* line, DWORD count, DWORD pad, DWORD color, DWORD format) {
    BYTE pixel[2];
    px::Store16(pixel, px::Pack16(color, px::Is565(format)));
    // The byte count is rounded up to whole pixels, 5 becoming 6, and the padding starts after the
    // rounded length, so the line needs room for both.
    const size_t bytes = (static_cast<size_t>(count) + 1) / 2 * 2;
    veneer::bitmap::FillPattern(line, bytes, pixel, 2);
    std::memset(line + bytes, 0, pad);
}

void CDibEdit::FillRGBScanLine(BYTE* line, DWORD count, DWORD pad, DWORD color) {
    const BYTE pixel[3] = {GetBValue(color), GetGValue(color), GetRValue(color)};
    // Rounded up to whole three-byte pixels: 7 becomes 9, while 6 stays 6. The zero padding
    // follows the last whole pixel.
    const size_t bytes = (static_cast<size_t>(count) + 2) / 3 * 3;
    veneer::bitmap::FillPattern(line, bytes, pixel, 3);
    std::memset(line + bytes, 0, pad);
}
