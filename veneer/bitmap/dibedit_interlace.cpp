// Line and column interlaces: a source with every other line or column in a solid colour.
#include <cstddef>
#include <cstring>

#include "veneer/bitmap/dibedit.h"
#include "veneer/bitmap/dibsize.h"

// Builds a copy of the source in which every other line, or column when `Columns` is set, has the
// fill colour. `keepEven` is a flag: nonzero keeps 0, 2, 4 and so on, and zero keeps 1, 3, 5.
// `wrongDepth` is returned when the source does not have `Bpp` bytes per pixel. The new blocks are
// attached at the end, so an earlier error return leaves this image unchanged.
template <int Bpp, bool Columns>
DWORD CDibEdit::InterlaceAtDepth(CDibEdit& source, int keepEven, DWORD fillColor,
                                 DWORD wrongDepth) {
    constexpr size_t kBpp = Bpp;
    if (source.IsEmpty())
        return DIBERR_EMPTY;
    if (source.GetBitCount() != Bpp * 8)
        return wrongDepth;
    const std::uint64_t infoSize =
        sizeof(BITMAPINFOHEADER) + veneer::DibColorEntryBytes(source.m_pInfo->bmiHeader);
    veneer::HeapBlock info = veneer::AllocBlock(infoSize);
    if (!info)
        return DIBERR_NOMEMORY;
    // The result has the size and depth of the source, so its bits size and its header serve
    // unchanged.
    veneer::HeapBlock bits = veneer::AllocBlock(source.GetBitsSize());
    if (!bits)
        return DIBERR_NOMEMORY;
    std::memcpy(info.get(), source.m_pInfo, infoSize);

    const int width = source.GetWidth(), height = source.GetHeight();
    const size_t stride = static_cast<size_t>(source.GetStride());
    const size_t used = static_cast<size_t>(width) * kBpp;
    // Padding bytes at the end of each row: 24-bit rows 5 pixels wide use 15 of 16 bytes, which
    // leaves 1.
    const DWORD pad = static_cast<DWORD>(stride - used);
    // Lines or columns of this parity are copied, the others filled.
    const int kept = keepEven ? 0 : 1;
    // Three bytes hold a pixel of the largest depth; at smaller depths only the first one or two
    // are written and used.
    BYTE fill[3];
    // Asked of the source, not of this image, which may be empty or have another depth, palette or
    // 16-bit layout.
    source.FillPixelOf(fillColor, fill);

    if constexpr (Columns) {
        // Whole rows move as blocks; the filled columns are then written over them.
        std::memcpy(bits.get(), source.m_pBits, stride * static_cast<size_t>(height));
        for (int y = 0; y < height; ++y) {
            BYTE* row = bits.get() + static_cast<size_t>(y) * stride;
            // Starts at the first column that is not kept. With even columns kept and a width of
            // 5, columns 1 and 3 are filled; with odd ones kept, 0, 2 and 4.
            for (int x = 1 - kept; x < width; x += 2)
                std::memcpy(row + static_cast<size_t>(x) * kBpp, fill, kBpp);
            // The block copy brought the source's padding along, and this replaces it with zeros.
            std::memset(row + used, 0, pad);
        }
    } else {
        // The line fills take their length in bytes, so this is the used row length and not the
        // width.
        const DWORD count = static_cast<DWORD>(used);
        for (int line = 0; line < height; ++line) {
            // Picture line `line` is stored row height - 1 - line.
            const size_t offset = static_cast<size_t>(height - 1 - line) * stride;
            BYTE* row = bits.get() + offset;
            // A kept line is copied over its full stride, padding included, while the fill
            // functions write zeros to the padding of the others.
            if ((line & 1) == kept)
                std::memcpy(row, source.m_pBits + offset, stride);
            else if constexpr (Bpp == 1)
                FillIndexScanLine(row, count, pad, fill[0]);
            else if constexpr (Bpp == 2)
                FillRGB16ScanLine(row, count, pad, fillColor,
                                  source.GetCompression() == BI_BITFIELDS ? DIBFMT_RGB565
                                                                          : DIBFMT_RGB555);
            else
                FillRGBScanLine(row, count, pad, fillColor);
        }
    }
    // The source may be this image; it has been read completely by now.
    Attach(reinterpret_cast<BITMAPINFO*>(info.release()), bits.release());
    return DIBERR_NONE;
}

// Chooses the depth's version from the source, not from this image. `topLine` is no line number:
// any nonzero value keeps the top line and every second one after it, and 0 fills those instead.
DWORD CDibEdit::CreateHorzInterlaceFrom(CDibEdit& source, int topLine, DWORD fillColor) {
    if (source.IsEmpty())
        return DIBERR_EMPTY;
    switch (source.GetBitCount()) {
    case 8:
        return Create8BitHorzInterlaceFrom(source, topLine, fillColor);
    case 16:
        return Create16BitHorzInterlaceFrom(source, topLine, fillColor);
    case 24:
        return Create24BitHorzInterlaceFrom(source, topLine, fillColor);
    default:
        return DIBERR_UNSUPPORTEDDEPTH;
    }
}

// The same choice for columns: a nonzero `leftColumn` keeps the leftmost column and every second
// one after it.
DWORD CDibEdit::CreateVertInterlaceFrom(CDibEdit& source, int leftColumn, DWORD fillColor) {
    if (source.IsEmpty())
        return DIBERR_EMPTY;
    switch (source.GetBitCount()) {
    case 8:
        return Create8BitVertInterlaceFrom(source, leftColumn, fillColor);
    case 16:
        return Create16BitVertInterlaceFrom(source, leftColumn, fillColor);
    case 24:
        return Create24BitVertInterlaceFrom(source, leftColumn, fillColor);
    default:
        return DIBERR_UNSUPPORTEDDEPTH;
    }
}

// The second template argument selects lines when false and columns when true. Called directly,
// these wrappers report a mismatch with the error of their own depth, not with
// DIBERR_UNSUPPORTEDDEPTH.
DWORD CDibEdit::Create8BitHorzInterlaceFrom(CDibEdit& source, int topLine, DWORD fillColor) {
    return InterlaceAtDepth<1, false>(source, topLine, fillColor, DIBERR_NOT8BIT);
}
DWORD CDibEdit::Create16BitHorzInterlaceFrom(CDibEdit& source, int topLine, DWORD fillColor) {
    return InterlaceAtDepth<2, false>(source, topLine, fillColor, DIBERR_NOT16BIT);
}
DWORD CDibEdit::Create24BitHorzInterlaceFrom(CDibEdit& source, int topLine, DWORD fillColor) {
    return InterlaceAtDepth<3, false>(source, topLine, fillColor, DIBERR_NOT24BIT);
}
// At 8 bits the fill is a palette index found through the source's colour table, so it is limited
// to the colours the table holds.
DWORD CDibEdit::Create8BitVertInterlaceFrom(CDibEdit& source, int leftColumn, DWORD fillColor) {
    return InterlaceAtDepth<1, true>(source, leftColumn, fillColor, DIBERR_NOT8BIT);
}
DWORD CDibEdit::Create16BitVertInterlaceFrom(CDibEdit& source, int leftColumn, DWORD fillColor) {
    return InterlaceAtDepth<2, true>(source, leftColumn, fillColor, DIBERR_NOT16BIT);
}
DWORD CDibEdit::Create24BitVertInterlaceFrom(CDibEdit& source, int leftColumn, DWORD fillColor) {
    return InterlaceAtDepth<3, true>(source, leftColumn, fillColor, DIBERR_NOT24BIT);
}
