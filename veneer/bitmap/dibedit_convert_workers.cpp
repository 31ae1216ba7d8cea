// The conversion workers: one walk over the rows per conversion. A plain worker and its SIMD
// twin differ only in the kernels they hand to the walk.
#include <cstring>

#include "veneer/bitmap/dibedit.h"
#include "veneer/bitmap/dibsize.h"
#include "veneer/bitmap/internal/convert_rows.h"

namespace {

using veneer::bitmap::convert::Kernels;
using veneer::bitmap::convert::kKernels;
using veneer::bitmap::pixels::Is565;

// Calls row(sourceRow, outRow, width) for every stored row from the first; when
// `clearPadding`, the bytes after the converted pixels up to the next row become 0.
template <typename RowFn>
void WalkRows(const CDib& dib, BYTE* out, int outBitCount, bool clearPadding, RowFn row) {
    const std::size_t width = static_cast<std::size_t>(dib.GetWidth());
    const std::size_t srcStride = static_cast<std::size_t>(dib.GetStride());
    // DIB rows are padded to a multiple of four bytes, so the output stride is worked out from the
    // target depth: 5 pixels at 24 bits use 15 bytes of a 16-byte row.
    const std::size_t outStride =
        static_cast<std::size_t>(veneer::DibStride(dib.GetWidth(), outBitCount));
    const std::size_t used = width * static_cast<std::size_t>(outBitCount / 8);
    const BYTE* src = dib.GetBmpBitsAddress();
    // Each pointer advances by its own stride, and stored order is kept, so nothing is flipped.
    // Converting in place relies on the two strides being equal; otherwise writes would drift away
    // from the row being read.
    for (int y = 0; y < dib.GetHeight(); ++y, src += srcStride, out += outStride) {
        row(src, out, width);
        // The kernels get only the pixel count and write no padding, so a fresh block would
        // otherwise keep whatever its padding bytes held.
        if (clearPadding)
            std::memset(out + used, 0, outStride - used);
    }
}

DWORD From8To24(const CDib& dib, BYTE* out, const Kernels& k) {
    // The depth is checked before anything is written, so an error return leaves the output block
    // untouched.
    if (dib.GetBitCount() != 8)
        return DIBERR_NOT8BIT;
    // Read once for the whole image. The lambda can hold it by reference because WalkRows finishes
    // before this function returns.
    const veneer::bitmap::pixels::Palette pal = veneer::bitmap::pixels::ReadPalette(dib);
    WalkRows(dib, out, 24, true,
             [&](const BYTE* s, BYTE* o, std::size_t n) { k.from8To24(s, o, n, pal); });
    return DIBERR_NONE;
}

DWORD From16To24(const CDib& dib, BYTE* out, const Kernels& k) {
    if (dib.GetBitCount() != 16)
        return DIBERR_NOT16BIT;
    // Any nonzero compression (BI_RGB is 0) selects 5-6-5; the colour masks after the header are
    // not consulted.
    const bool from565 = dib.GetCompression() != 0;
    WalkRows(dib, out, 24, true,
             [&](const BYTE* s, BYTE* o, std::size_t n) { k.from16To24(s, o, n, from565); });
    return DIBERR_NONE;
}

DWORD From8To16(const CDib& dib, BYTE* out, DWORD format, const Kernels& k) {
    if (dib.GetBitCount() != 8)
        return DIBERR_NOT8BIT;
    const veneer::bitmap::pixels::Palette pal = veneer::bitmap::pixels::ReadPalette(dib);
    const bool to565 = Is565(format);
    WalkRows(dib, out, 16, true,
             [&](const BYTE* s, BYTE* o, std::size_t n) { k.from8To16(s, o, n, pal, to565); });
    return DIBERR_NONE;
}

DWORD From24To16(const CDib& dib, BYTE* out, DWORD format, const Kernels& k) {
    if (dib.GetBitCount() != 24)
        return DIBERR_NOT24BIT;
    const bool to565 = Is565(format);
    WalkRows(dib, out, 16, true,
             [&](const BYTE* s, BYTE* o, std::size_t n) { k.from24To16(s, o, n, to565); });
    return DIBERR_NONE;
}

// Pixels only, padding left alone, so `out` may be the image's own bits block.
DWORD From16To16(const CDib& dib, BYTE* out, DWORD format, const Kernels& k) {
    // Only the depth is checked here, not the current layout. The caller must skip images already
    // in the requested one, because the kernel shifts unconditionally: to 5-6-5, the SSE2 kernel
    // turns 0x7FFF into 0xFFDF, and a second run would give 0xFF9F.
    if (dib.GetBitCount() != 16)
        return DIBERR_NOT16BIT;
    const bool to565 = Is565(format);
    WalkRows(dib, out, 16, false,
             [&](const BYTE* s, BYTE* o, std::size_t n) { k.from16To16(s, o, n, to565); });
    return DIBERR_NONE;
}

} // namespace

// The caller supplies a block sized for the 24-bit image. The header still describes the old depth
// on return; ConvertTo24BitPerPixel replaces it together with the bits.
DWORD CDibEdit::Bit8To24BitPerPixel(unsigned char* out) {
    return From8To24(*this, out, kKernels.Plain());
}

// Does not test m_bMMXEnabled itself; the converting method has already chosen between the twins.
DWORD CDibEdit::Bit8To24BitPerPixelMMX(unsigned char* out) {
    return From8To24(*this, out, kKernels.Active());
}

DWORD CDibEdit::Bit16To24BitPerPixel(unsigned char* out) {
    return From16To24(*this, out, kKernels.Plain());
}

DWORD CDibEdit::Bit16To24BitPerPixelMMX(unsigned char* out) {
    return From16To24(*this, out, kKernels.Active());
}

DWORD CDibEdit::Bit8To16BitPerPixel(unsigned char* out, DWORD format) {
    return From8To16(*this, out, format, kKernels.Plain());
}

DWORD CDibEdit::Bit8To16BitPerPixelMMX(unsigned char* out, DWORD format) {
    return From8To16(*this, out, format, kKernels.Active());
}

DWORD CDibEdit::Bit24To16BitPerPixel(unsigned char* out, DWORD format) {
    return From24To16(*this, out, format, kKernels.Plain());
}

DWORD CDibEdit::Bit24To16BitPerPixelMMX(unsigned char* out, DWORD format) {
    return From24To16(*this, out, format, kKernels.Active());
}

// When the output is m_pBits, the pixels are in the new layout on return while the header still
// names the old one, until ConvertTo16BitPerPixel attaches the new header.
DWORD CDibEdit::Bit16To16BitPerPixel(unsigned char* out, DWORD format) {
    return From16To16(*this, out, format, kKernels.Plain());
}

DWORD CDibEdit::Bit16To16BitPerPixelMMX(unsigned char* out, DWORD format) {
    return From16To16(*this, out, format, kKernels.Active());
}
