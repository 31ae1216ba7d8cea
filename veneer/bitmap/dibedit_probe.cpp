#include <cstddef>

#include "veneer/bitmap/dibedit.h"
#include "veneer/bitmap/internal/pixels.h"

namespace {

// Widening each factor before multiplying keeps a large offset from overflowing int. With stride
// 12, row 2, x 1 and 3 bytes per pixel the offset is 24 + 3 = 27.
const BYTE* PixelAddress(const CDib& dib, int x, int row, int bytesPerPixel) {
    return dib.GetBmpBitsAddress() +
           static_cast<std::size_t>(row) * static_cast<std::size_t>(dib.GetStride()) +
           static_cast<std::size_t>(x) * static_cast<std::size_t>(bytesPerPixel);
}

DWORD Colorref(DWORD r, DWORD g, DWORD b) {
    return r | g << 8 | b << 16;
}

} // namespace

DWORD CDibEdit::GetColorFromPoint(CPoint point, DWORD* color) {
    if (IsEmpty())
        return DIBERR_EMPTY;
    if (point.x < 0 || point.x >= GetWidth() || point.y < 0 || point.y >= GetHeight())
        return DIBERR_POINTOUTSIDE;
    const int row = GetHeight() - 1 - point.y;
    switch (GetBitCount()) {
    case 8:
        return Get8BitColorFromPoint(point.x, row, color);
    case 16:
        return Get16BitColorFromPoint(point.x, row, color);
    case 24:
        return Get24BitColorFromPoint(point.x, row, color);
    case 32:
        return Get32BitColorFromPoint(point.x, row, color);
    default:
        return DIBERR_UNSUPPORTEDDEPTH;
    }
}

DWORD CDibEdit::Get8BitColorFromPoint(int x, int row, DWORD* color) {
    if (GetBitCount() != 8)
        return DIBERR_NOT8BIT;
    const BYTE index = *PixelAddress(*this, x, row, 1);
    // An index past the table's entries reads as black rather than beyond the table.
    if (index >= GetNumColorEntry()) {
        *color = 0;
        return DIBERR_NONE;
    }
    const RGBQUAD& entry = GetColorTabAddress()[index];
    *color = Colorref(entry.rgbRed, entry.rgbGreen, entry.rgbBlue);
    return DIBERR_NONE;
}

DWORD CDibEdit::Get16BitColorFromPoint(int x, int row, DWORD* color) {
    if (GetBitCount() != 16)
        return DIBERR_NOT16BIT;
    const BYTE* p = PixelAddress(*this, x, row, 2);
    // Only compression 3 reads as 5-6-5 here, every other value as 5-5-5.
    const veneer::bitmap::pixels::Rgb c = veneer::bitmap::pixels::Widen16(
        veneer::bitmap::pixels::Load16(p), GetCompression() == BI_BITFIELDS);
    *color = Colorref(c.r, c.g, c.b);
    return DIBERR_NONE;
}

DWORD CDibEdit::Get24BitColorFromPoint(int x, int row, DWORD* color) {
    if (GetBitCount() != 24)
        return DIBERR_NOT24BIT;
    // Stored bytes run blue, green, red, so red is p[2].
    const BYTE* p = PixelAddress(*this, x, row, 3);
    *color = Colorref(p[2], p[1], p[0]);
    return DIBERR_NONE;
}

DWORD CDibEdit::Get32BitColorFromPoint(int x, int row, DWORD* color) {
    if (GetBitCount() != 32)
        return DIBERR_NOT24BIT;
    // The fourth byte is ignored.
    const BYTE* p = PixelAddress(*this, x, row, 4);
    *color = Colorref(p[2], p[1], p[0]);
    return DIBERR_NONE;
}
