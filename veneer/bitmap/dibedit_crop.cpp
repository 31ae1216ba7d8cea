// CropFrom: keep a rectangle of a source image.
#include <algorithm>
#include <cstddef>
#include <cstring>

#include "veneer/bitmap/dibedit.h"
#include "veneer/bitmap/dibsize.h"

namespace {

// Copies the rectangle row by row and zeroes the padding of each new row. `rows` must be
// non-empty, lie inside the source and count its rows in stored order; nothing is checked here.
template <size_t Bpp>
void CropRows(const CDib& source, const CRect& rows, BYTE* bits) {
    const size_t srcStride = static_cast<size_t>(source.GetStride());
    const size_t dstStride = static_cast<size_t>(veneer::DibStride(rows.Width(), Bpp * 8));
    const size_t used = static_cast<size_t>(rows.Width()) * Bpp;
    // Address of the first kept pixel: whole source rows are skipped first, then `left` pixels
    // within the row.
    const BYTE* src = source.GetBmpBitsAddress() + static_cast<size_t>(rows.top) * srcStride +
                      static_cast<size_t>(rows.left) * Bpp;
    // The source moves on by its full stride, which steps over the pixels to the right of the
    // rectangle and those to the left of it in the next row.
    for (int y = 0; y < rows.Height(); ++y, src += srcStride, bits += dstStride) {
        std::memcpy(bits, src, used);
        std::memset(bits + used, 0, dstStride - used);
    }
}

} // namespace

void CDibEdit::Crop8BitImage(CDibEdit& source, CRect& rows, BYTE* bits) {
    CropRows<1>(source, rows, bits);
}

void CDibEdit::Crop16BitImage(CDibEdit& source, CRect& rows, BYTE* bits) {
    CropRows<2>(source, rows, bits);
}

void CDibEdit::Crop24BitImage(CDibEdit& source, CRect& rows, BYTE* bits) {
    CropRows<3>(source, rows, bits);
}

// Clamps the rectangle to the source, builds a new header and bits block, and attaches them last,
// so an error while building them leaves this image as it was. A null rectangle means the whole
// source.
DWORD CDibEdit::CropFrom(CDibEdit& source, CRect* rect) {
    if (source.IsEmpty())
        return DIBERR_EMPTY;
    // The row copy steps in whole bytes per pixel, so depths other than these three are refused.
    const int bitCount = source.GetBitCount();
    if (bitCount != 8 && bitCount != 16 && bitCount != 24)
        return DIBERR_UNSUPPORTEDDEPTH;
    if (!rect)
        return CopyDib(source);
    const int width = source.GetWidth(), height = source.GetHeight();
    const CRect keep(std::max<LONG>(rect->left, 0), std::max<LONG>(rect->top, 0),
                     std::min<LONG>(rect->right, width), std::min<LONG>(rect->bottom, height));
    // A rectangle outside the source or inverted leaves no pixel to keep, and an image of
    // no pixels cannot exist.
    if (keep.right <= keep.left || keep.bottom <= keep.top)
        return DIBERR_RECTOUTOFRANGE;
    // After clamping, full width and full height can only mean the entire source.
    if (keep.Width() == width && keep.Height() == height)
        return CopyDib(source);

    // The colour entries travel with the header, so that 8-bit indices keep their colours.
    const std::uint64_t infoSize =
        sizeof(BITMAPINFOHEADER) + veneer::DibColorEntryBytes(source.m_pInfo->bmiHeader);
    veneer::HeapBlock info = veneer::AllocBlock(infoSize);
    if (!info)
        return DIBERR_NOMEMORY;
    veneer::HeapBlock bits =
        veneer::AllocBlock(veneer::DibBitsSize(keep.Width(), keep.Height(), bitCount));
    if (!bits)
        return DIBERR_NOMEMORY;
    std::memcpy(info.get(), source.m_pInfo, infoSize);
    BITMAPINFOHEADER& header = reinterpret_cast<BITMAPINFO*>(info.get())->bmiHeader;
    header.biWidth = keep.Width();
    header.biHeight = keep.Height();
    // The copied size would still describe the larger source image.
    header.biSizeImage = 0;

    CRect rows(keep.left, height - keep.bottom, keep.right, height - keep.top);
    switch (bitCount) {
    case 8:
        Crop8BitImage(source, rows, bits.get());
        break;
    case 16:
        Crop16BitImage(source, rows, bits.get());
        break;
    // Only 24 can arrive here, after the depth check above.
    default:
        Crop24BitImage(source, rows, bits.get());
        break;
    }
    // The source may be this image: its blocks are read completely before they go.
    Attach(reinterpret_cast<BITMAPINFO*>(info.release()), bits.release());
    return DIBERR_NONE;
}
