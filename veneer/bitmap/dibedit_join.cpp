// JoinHorz and JoinVert: two images side by side or one above the other.
#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstring>

#include "veneer/bitmap/dibedit.h"
#include "veneer/bitmap/dibsize.h"
#include "veneer/bitmap/internal/fillpattern.h"

namespace {

struct Piece {
    const BYTE* bits;
    size_t stride;
    int width;
    int height;
};

Piece PieceOf(const CDib& image) {
    return {image.GetBmpBitsAddress(), static_cast<size_t>(image.GetStride()), image.GetWidth(),
            image.GetHeight()};
}

// One image's rows placed from stored row `firstRow` on, each followed by fill up to the
// result's width and zero padding. An image as wide as the result goes as one block with its
// own padding.
template <size_t Bpp>
void PlaceRows(BYTE* out, size_t outStride, size_t outUsed, size_t firstRow, const Piece& piece,
               const BYTE* fill) {
    BYTE* dst = out + firstRow * outStride;
    const size_t used = static_cast<size_t>(piece.width) * Bpp;
    // Equal strides alone are not enough: a narrower image may share the result's stride.
    if (used == outUsed) {
        std::memcpy(dst, piece.bits, outStride * static_cast<size_t>(piece.height));
        return;
    }
    const BYTE* src = piece.bits;
    for (int y = 0; y < piece.height; ++y, src += piece.stride, dst += outStride) {
        std::memcpy(dst, src, used);
        veneer::bitmap::FillPattern(dst + used, outUsed - used, fill, Bpp);
        std::memset(dst + outUsed, 0, outStride - outUsed);
    }
}

// One image's share of a stored row in a side-by-side join: its row, or fill while the row
// lies in the band below a shorter image.
template <size_t Bpp>
void PlaceSpan(BYTE* dst, int row, int outHeight, const Piece& piece, const BYTE* fill) {
    const size_t used = static_cast<size_t>(piece.width) * Bpp;
    const int band = outHeight - piece.height;
    if (row < band)
        veneer::bitmap::FillPattern(dst, used, fill, Bpp);
    else
        std::memcpy(dst, piece.bits + static_cast<size_t>(row - band) * piece.stride, used);
}

using JoinWorker = DWORD (CDibEdit::*)(CDibEdit&, DWORD);

// The checks both directions share, then the worker for the depth: 8, 16 or 24 bits.
DWORD JoinByDepth(CDibEdit& self, CDibEdit& other, DWORD fillColor,
                  const JoinWorker (&workers)[3]) {
    if (self.IsEmpty() || other.IsEmpty())
        return DIBERR_EMPTY;
    if (self.GetCompression() != other.GetCompression())
        return DIBERR_MISMATCH;
    const int depth = self.GetBitCount();
    if (depth != 8 && depth != 16 && depth != 24)
        return DIBERR_UNSUPPORTEDDEPTH;
    return (self.*workers[depth / 8 - 1])(other, fillColor);
}

} // namespace

template <int Bpp, bool Vertical>
DWORD CDibEdit::JoinAtDepth(CDibEdit& other, DWORD fillColor, DWORD wrongDepth) {
    constexpr size_t kBpp = Bpp;
    if (IsEmpty() || other.IsEmpty())
        return DIBERR_EMPTY;
    if (GetBitCount() != Bpp * 8 || other.GetBitCount() != Bpp * 8)
        return wrongDepth;
    const Piece self = PieceOf(*this), added = PieceOf(other);
    const std::int64_t width =
        Vertical ? std::max(self.width, added.width) : std::int64_t{self.width} + added.width;
    const std::int64_t height =
        Vertical ? std::int64_t{self.height} + added.height : std::max(self.height, added.height);
    if (width > INT_MAX || height > INT_MAX)
        return DIBERR_NOMEMORY;
    veneer::HeapBlock bits = veneer::AllocBlock(veneer::DibBitsSize(width, height, Bpp * 8));
    if (!bits)
        return DIBERR_NOMEMORY;
    BYTE fill[3];
    FillPixelOf(fillColor, fill);

    const size_t stride = static_cast<size_t>(veneer::DibStride(width, Bpp * 8));
    const size_t used = static_cast<size_t>(width) * kBpp;
    if constexpr (Vertical) {
        // Stored rows run bottom-up, so the image that ends up below comes first.
        PlaceRows<kBpp>(bits.get(), stride, used, 0, added, fill);
        PlaceRows<kBpp>(bits.get(), stride, used, static_cast<size_t>(added.height), self, fill);
    } else {
        const int outHeight = static_cast<int>(height);
        const size_t leftUsed = static_cast<size_t>(self.width) * kBpp;
        for (int y = 0; y < outHeight; ++y) {
            BYTE* row = bits.get() + static_cast<size_t>(y) * stride;
            PlaceSpan<kBpp>(row, y, outHeight, self, fill);
            PlaceSpan<kBpp>(row + leftUsed, y, outHeight, added, fill);
            std::memset(row + used, 0, stride - used);
        }
    }
    // The other image may be this one; it has been read completely by now.
    BITMAPINFOHEADER& header = m_pInfo->bmiHeader;
    header.biWidth = static_cast<LONG>(width);
    header.biHeight = static_cast<LONG>(height);
    header.biSizeImage = 0;
    Attach(m_pInfo, bits.release());
    return DIBERR_NONE;
}

DWORD CDibEdit::JoinHorz(CDibEdit& other, DWORD fillColor) {
    static constexpr JoinWorker kWorkers[3] = {&CDibEdit::Join8BitHorz, &CDibEdit::Join16BitHorz,
                                               &CDibEdit::Join24BitHorz};
    return JoinByDepth(*this, other, fillColor, kWorkers);
}

DWORD CDibEdit::JoinVert(CDibEdit& other, DWORD fillColor) {
    static constexpr JoinWorker kWorkers[3] = {&CDibEdit::Join8BitVert, &CDibEdit::Join16BitVert,
                                               &CDibEdit::Join24BitVert};
    return JoinByDepth(*this, other, fillColor, kWorkers);
}

DWORD CDibEdit::Join8BitHorz(CDibEdit& other, DWORD fillColor) {
    return JoinAtDepth<1, false>(other, fillColor, DIBERR_NOT8BIT);
}
DWORD CDibEdit::Join16BitHorz(CDibEdit& other, DWORD fillColor) {
    return JoinAtDepth<2, false>(other, fillColor, DIBERR_NOT16BIT);
}
DWORD CDibEdit::Join24BitHorz(CDibEdit& other, DWORD fillColor) {
    return JoinAtDepth<3, false>(other, fillColor, DIBERR_NOT24BIT);
}
DWORD CDibEdit::Join8BitVert(CDibEdit& other, DWORD fillColor) {
    return JoinAtDepth<1, true>(other, fillColor, DIBERR_NOT8BIT);
}
DWORD CDibEdit::Join16BitVert(CDibEdit& other, DWORD fillColor) {
    return JoinAtDepth<2, true>(other, fillColor, DIBERR_NOT16BIT);
}
DWORD CDibEdit::Join24BitVert(CDibEdit& other, DWORD fillColor) {
    return JoinAtDepth<3, true>(other, fillColor, DIBERR_NOT24BIT);
}
