/*
 * Paints a whole pixel block in one colour, by palette index at 1, 4 and 8 bits and by colour
 * value at 16 and 24. The index path sets the block bytewise and then clears the row padding,
 * while the colour paths build the first row and copy it down. All of them size rows with the same
 * stride helper, so the caller's block must hold stride x height bytes. A null block or a
 * non-positive size writes nothing.
 */
#include <cstring>

#include "veneer/bitmap/dib.h"
#include "veneer/bitmap/dibsize.h"
#include "veneer/bitmap/internal/pixels.h"

namespace {

size_t StrideOf(int width, int bitCount) {
    return static_cast<size_t>(veneer::DibStride(width, static_cast<std::uint32_t>(bitCount)));
}

// Writes one pixel of bytesPerPixel bytes across every row, padding bytes zero.
template <size_t BytesPerPixel>
void FillRows(BYTE* bits, int width, int height, const BYTE (&pixel)[BytesPerPixel]) {
    // At 24 bits a width of 5 uses 15 bytes of a 16-byte stride, leaving one padding byte to zero.
    const size_t stride = StrideOf(width, static_cast<int>(BytesPerPixel * 8));
    const size_t used = static_cast<size_t>(width) * BytesPerPixel;
    // Build one row, then copy it: rows are identical.
    BYTE* first = bits;
    for (size_t x = 0; x < used; x += BytesPerPixel)
        std::memcpy(first + x, pixel, BytesPerPixel);
    std::memset(first + used, 0, stride - used);
    for (int y = 1; y < height; ++y)
        std::memcpy(bits + static_cast<size_t>(y) * stride, first, stride);
}

} // namespace

void CDib::FillIndexTypeBits(BYTE* bits, int width, int height, int bitCount, int index) {
    if (!bits || width <= 0 || height <= 0)
        return;
    BYTE fill;
    switch (bitCount) {
    case 8:
        fill = static_cast<BYTE>(index);
        break;
    case 4:
        // Index 3 gives 0x33, two pixels per byte; the cast drops whatever the shift pushes past
        // eight bits.
        fill = static_cast<BYTE>((index << 4) | (index & 0x0F));
        break;
    case 1:
        fill = index ? 0xFF : 0x00;
        break;
    default:
        return;
    }
    const size_t stride = StrideOf(width, bitCount);
    std::memset(bits, fill, stride * static_cast<size_t>(height));
    // With index 0 the memset has already zeroed the padding.
    if (index == 0)
        return;
    // Clear the padding bits: the row's last four bytes, read big-endian, shifted left by
    // the number of padding bits. Pixels keep the index, the padding becomes zero.
    const unsigned padding =
        static_cast<unsigned>(stride * 8 - static_cast<size_t>(width) * bitCount);
    if (padding == 0)
        return;
    for (int y = 0; y < height; ++y) {
        BYTE* last = bits + static_cast<size_t>(y) * stride + stride - 4;
        std::uint32_t v = static_cast<std::uint32_t>(last[0]) << 24 |
                          static_cast<std::uint32_t>(last[1]) << 16 |
                          static_cast<std::uint32_t>(last[2]) << 8 | last[3];
        // Rows are padded to 4 bytes, so the shift stays below 32. Ten 1-bit pixels leave 22
        // padding bits, and 0xFFFFFFFF becomes 0xFFC00000.
        v <<= padding;
        last[0] = static_cast<BYTE>(v >> 24);
        last[1] = static_cast<BYTE>(v >> 16);
        last[2] = static_cast<BYTE>(v >> 8);
        last[3] = static_cast<BYTE>(v);
    }
}

void CDib::FillRGBBits(BYTE* bits, int width, int height, DWORD color) {
    if (!bits || width <= 0 || height <= 0)
        return;
    if (color == 0) {
        std::memset(bits, 0, StrideOf(width, 24) * static_cast<size_t>(height));
        return;
    }
    // Pixels are stored blue first, whereas the colour value carries red in its low byte.
    const BYTE pixel[3] = {GetBValue(color), GetGValue(color), GetRValue(color)};
    FillRows(bits, width, height, pixel);
}

void CDib::FillRGB16Bits(BYTE* bits, int width, int height, DWORD color, DWORD format) {
    if (!bits || width <= 0 || height <= 0)
        return;
    if (color == 0) {
        std::memset(bits, 0, StrideOf(width, 16) * static_cast<size_t>(height));
        return;
    }
    // Here only the exact 5-5-5 code selects 5-5-5.
    BYTE pixel[2];
    veneer::bitmap::pixels::Store16(pixel,
                                    veneer::bitmap::pixels::Pack16(color, format != DIBFMT_RGB555));
    FillRows(bits, width, height, pixel);
}
