#include <cstring>

#include "veneer/bitmap/internal/combine_rows.h"
#include "veneer/bitmap/internal/dibedit_pixels.h"

namespace veneer::combine {

namespace {

BYTE* RowAt(const CDib& dib, LONG row) {
    return dib.GetBmpBitsAddress() +
           static_cast<std::size_t>(row) * static_cast<std::size_t>(dib.GetStride());
}

} // namespace

Key Key8(CDibEdit& source, DWORD color, int transparent) {
    struct Access : CDibEdit {
        static int Index(RGBQUAD* table, DWORD c, int n) { return GetColorTableIndex(table, c, n); }
    };
    const int entries = source.GetNumColorEntry() < 256 ? source.GetNumColorEntry() : 256;
    // Only the colour bytes take part: the key's top byte is not a channel.
    const int index = Access::Index(source.GetColorTabAddress(), color & 0xFFFFFF, entries);
    return {static_cast<std::uint32_t>(index), transparent != 0};
}

Key Key16(CDibEdit& source, DWORD color, int transparent) {
    const DWORD r = color & 0xFF, g = (color >> 8) & 0xFF, b = (color >> 16) & 0xFF;
    const std::uint16_t value =
        source.GetCompression() != 0 ? pixels::Pack565(b, g, r) : pixels::Pack555(b, g, r);
    return {value, transparent != 0};
}

Key Key24(DWORD color, int transparent) {
    const DWORD r = color & 0xFF, g = (color >> 8) & 0xFF, b = (color >> 16) & 0xFF;
    return {b | g << 8 | r << 16, transparent != 0};
}

void ComposeInPlace(CDibEdit& dest, CDibEdit& source, int bpp, const CRect& destRows,
                    const CRect& sourceRows, Key key, RowFn row) {
    const std::size_t width = static_cast<std::size_t>(destRows.Width());
    const std::size_t destLeft = static_cast<std::size_t>(destRows.left) * bpp;
    const std::size_t sourceLeft = static_cast<std::size_t>(sourceRows.left) * bpp;
    for (LONG y = 0; y < destRows.Height(); ++y) {
        BYTE* d = RowAt(dest, destRows.top + y) + destLeft;
        row(d, d, RowAt(source, sourceRows.top + y) + sourceLeft, width, key);
    }
}

void ComposeInto(CDibEdit& background, CDibEdit& source, BYTE* out, int bpp, const CRect& destRows,
                 const CRect& sourceRows, Key key, RowFn row) {
    const std::size_t stride = static_cast<std::size_t>(background.GetStride());
    const std::size_t left = static_cast<std::size_t>(destRows.left) * bpp;
    const std::size_t right = static_cast<std::size_t>(destRows.right) * bpp;
    const std::size_t sourceLeft = static_cast<std::size_t>(sourceRows.left) * bpp;
    const std::size_t width = static_cast<std::size_t>(destRows.Width());
    const BYTE* under = background.GetBmpBitsAddress();
    const LONG height = background.GetHeight();
    // Rows below and above the area are copied whole, each in one piece.
    std::memcpy(out, under, static_cast<std::size_t>(destRows.top) * stride);
    for (LONG y = destRows.top; y < destRows.bottom; ++y) {
        BYTE* o = out + static_cast<std::size_t>(y) * stride;
        const BYTE* u = under + static_cast<std::size_t>(y) * stride;
        std::memcpy(o, u, left);
        row(o + left, u + left, RowAt(source, sourceRows.top + (y - destRows.top)) + sourceLeft,
            width, key);
        std::memcpy(o + right, u + right, stride - right);
    }
    const std::size_t done = static_cast<std::size_t>(destRows.bottom) * stride;
    std::memcpy(out + done, under + done, static_cast<std::size_t>(height) * stride - done);
}

} // namespace veneer::combine

using namespace veneer::combine;

DWORD CDibEdit::Combine8BitImage(CDibEdit& source, DWORD keyColor, const CRect& destRows,
                                 const CRect& sourceRows, int transparent) {
    ComposeInPlace(*this, source, 1, destRows, sourceRows, Key8(source, keyColor, transparent),
                   PlainRow<1>);
    return DIBERR_NONE;
}

DWORD CDibEdit::Combine16BitImage(CDibEdit& source, DWORD keyColor, const CRect& destRows,
                                  const CRect& sourceRows, int transparent) {
    ComposeInPlace(*this, source, 2, destRows, sourceRows, Key16(source, keyColor, transparent),
                   PlainRow<2>);
    return DIBERR_NONE;
}

DWORD CDibEdit::Combine24BitImage(CDibEdit& source, DWORD keyColor, const CRect& destRows,
                                  const CRect& sourceRows, int transparent) {
    ComposeInPlace(*this, source, 3, destRows, sourceRows, Key24(keyColor, transparent),
                   PlainRow<3>);
    return DIBERR_NONE;
}

DWORD CDibEdit::Combine8BitImage(CDibEdit& background, CDibEdit& source, BYTE* out, DWORD keyColor,
                                 const CRect& destRows, const CRect& sourceRows, int transparent) {
    ComposeInto(background, source, out, 1, destRows, sourceRows,
                Key8(source, keyColor, transparent), PlainRow<1>);
    return DIBERR_NONE;
}

DWORD CDibEdit::Combine16BitImage(CDibEdit& background, CDibEdit& source, BYTE* out, DWORD keyColor,
                                  const CRect& destRows, const CRect& sourceRows, int transparent) {
    ComposeInto(background, source, out, 2, destRows, sourceRows,
                Key16(source, keyColor, transparent), PlainRow<2>);
    return DIBERR_NONE;
}

DWORD CDibEdit::Combine24BitImage(CDibEdit& background, CDibEdit& source, BYTE* out, DWORD keyColor,
                                  const CRect& destRows, const CRect& sourceRows, int transparent) {
    ComposeInto(background, source, out, 3, destRows, sourceRows, Key24(keyColor, transparent),
                PlainRow<3>);
    return DIBERR_NONE;
}
