/*
 * Builds bitmap images in memory from a BmpLayout and reads pixels back out of loaded ones.
 * BuildBmp and BuildPackedDib share two steps, InfoAndTable for the header, masks and colours and
 * Bits for the pixel rows; only BuildBmp adds a file header and the gap. DibFromRows encodes
 * pixels into a layout and hands it to DibFromLayout, which sends the forged file through
 * CDibEdit::Load. PixelAt undoes that encoding, so the two must agree on bit order and row order.
 */
#include "tests/support/bmpbuilder.h"

#include <cstring>
#include <gtest/gtest.h>

#include "veneer/bitmap/dibsize.h"
#include "veneer/platform/base/file.h"

namespace veneer::test {

namespace {

// Appends the raw bytes of value, so T must be trivially copyable, and its packing and byte order
// become the stored format.
template <typename T>
void Put(std::vector<BYTE>& out, const T& value) {
    const size_t at = out.size();
    out.resize(at + sizeof(T));
    std::memcpy(out.data() + at, &value, sizeof(T));
}

DWORD NaturalEntries(int bitCount) {
    switch (bitCount) {
    case 1:
        return 2;
    case 4:
        return 16;
    case 8:
        return 256;
    default:
        return 0;
    }
}

std::vector<BYTE> InfoAndTable(const BmpLayout& layout) {
    std::vector<BYTE> out;
    // A core header has no field for a colour count, so clrUsed is passed on only for Windows
    // headers; zero makes DefaultTable pick the natural count. An explicit table goes out as
    // given, even when its length disagrees with clrUsed, and an explicit empty one writes no
    // colours.
    const std::vector<RGBQUAD> table =
        layout.table ? *layout.table
                     : DefaultTable(layout.bitCount,
                                    layout.clrUsed && layout.header == BmpLayout::Header::Windows
                                        ? layout.clrUsed
                                        : 0);
    if (layout.header == BmpLayout::Header::Core) {
        BITMAPCOREHEADER h{12, static_cast<WORD>(layout.width), static_cast<WORD>(layout.height), 1,
                           static_cast<WORD>(layout.bitCount)};
        Put(out, h);
        for (const RGBQUAD& q : table)
            Put(out, RGBTRIPLE{q.rgbBlue, q.rgbGreen, q.rgbRed});
        return out;
    }
    BITMAPINFOHEADER h{};
    h.biSize = 40;
    h.biWidth = layout.width;
    h.biHeight = layout.height;
    h.biPlanes = 1;
    h.biBitCount = static_cast<WORD>(layout.bitCount);
    h.biCompression = layout.compression;
    h.biSizeImage = layout.sizeImage;
    h.biClrUsed = layout.clrUsed;
    Put(out, h);
    if (layout.compression == BI_BITFIELDS) {
        const std::vector<DWORD> masks =
            layout.masks.empty() ? std::vector<DWORD>{0xF800, 0x07E0, 0x001F} : layout.masks;
        for (DWORD m : masks)
            Put(out, m);
    }
    for (const RGBQUAD& q : table)
        Put(out, q);
    return out;
}

std::vector<BYTE> Bits(const BmpLayout& layout) {
    if (!layout.bits.empty())
        return layout.bits;
    // Widened before negation because the most negative int has no positive counterpart in int.
    // The header keeps the sign; only the byte count uses the magnitude.
    const std::int64_t h =
        layout.height < 0 ? -static_cast<std::int64_t>(layout.height) : layout.height;
    const std::uint64_t size =
        Stride(layout.width, layout.bitCount) * static_cast<std::uint64_t>(h);
    // Beyond 16 MiB no pixels are generated, so a header can claim a huge picture without the test
    // allocating it.
    return PatternBits(size > (1u << 24) ? 0 : size);
}

} // namespace

std::uint64_t Stride(int width, int bitCount) {
    return veneer::DibStride(width, static_cast<std::uint32_t>(bitCount));
}

std::vector<RGBQUAD> DefaultTable(int bitCount, DWORD entries) {
    if (!entries)
        entries = NaturalEntries(bitCount);
    std::vector<RGBQUAD> table(entries);
    // The products wrap at 256: entry 10 gets blue 290 - 256 = 34, green 130, red 70. Odd
    // multipliers keep the first 256 entries distinct.
    for (DWORD i = 0; i < entries; ++i)
        table[i] = RGBQUAD{static_cast<BYTE>(i * 29), static_cast<BYTE>(i * 13),
                           static_cast<BYTE>(i * 7), 0};
    return table;
}

std::vector<BYTE> PatternBits(std::uint64_t size, unsigned seed) {
    std::vector<BYTE> bits(size);
    std::uint32_t x = seed * 2654435761u + 1;
    for (BYTE& b : bits) {
        x = x * 1103515245u + 12345u;
        b = static_cast<BYTE>(x >> 16);
    }
    return bits;
}

std::vector<BYTE> BuildBmp(const BmpLayout& layout) {
    const std::vector<BYTE> info = InfoAndTable(layout);
    const std::vector<BYTE> bits = Bits(layout);
    BITMAPFILEHEADER fh{};
    fh.bfType = layout.type;
    // An override changes only this field; the bytes stay where they are. Otherwise a 24-bit
    // Windows image without colours or gap gets 14 + 40 = 54.
    fh.bfOffBits =
        layout.offBits ? *layout.offBits : static_cast<DWORD>(14 + info.size() + layout.gap);
    fh.bfSize = static_cast<DWORD>(14 + info.size() + layout.gap + bits.size());
    std::vector<BYTE> out;
    out.reserve(sizeof fh + info.size() + layout.gap + bits.size());
    Put(out, fh);
    out.insert(out.end(), info.begin(), info.end());
    out.insert(out.end(), layout.gap, 0xEE);
    out.insert(out.end(), bits.begin(), bits.end());
    return out;
}

std::vector<BYTE> BuildPackedDib(const BmpLayout& layout) {
    std::vector<BYTE> out = InfoAndTable(layout);
    const std::vector<BYTE> bits = Bits(layout);
    out.insert(out.end(), bits.begin(), bits.end());
    return out;
}

CDibEdit DibFromRows(int bitCount, const std::vector<std::vector<std::uint32_t>>& rows,
                     bool rgb565) {
    BmpLayout layout;
    layout.height = static_cast<int>(rows.size());
    // The first row sets the width: a shorter later row makes at() throw, and extra pixels in a
    // longer one are ignored.
    layout.width = rows.empty() ? 0 : static_cast<int>(rows[0].size());
    layout.bitCount = bitCount;
    if (bitCount == 16 && rgb565)
        layout.compression = BI_BITFIELDS;
    const std::uint64_t stride = Stride(layout.width, bitCount);
    // Zeroed because the 1-bit and 4-bit cases OR their pixels into shared bytes.
    layout.bits.assign(stride * rows.size(), 0);
    for (size_t r = 0; r < rows.size(); ++r) {
        // Stored bottom-up: with three rows, r = 0 lands in stored row 2.
        BYTE* row = layout.bits.data() + (rows.size() - 1 - r) * stride;
        for (int x = 0; x < layout.width; ++x) {
            const std::uint32_t v = rows[r].at(static_cast<size_t>(x));
            switch (bitCount) {
            case 1:
                // The leftmost pixel takes the highest bit: x = 10 goes to byte 1, bit 5.
                row[x / 8] |= static_cast<BYTE>((v & 1) << (7 - x % 8));
                break;
            case 4:
                row[x / 2] |= static_cast<BYTE>((v & 15) << (x % 2 ? 0 : 4));
                break;
            case 8:
                row[x] = static_cast<BYTE>(v);
                break;
            case 16:
                row[2 * x] = static_cast<BYTE>(v);
                row[2 * x + 1] = static_cast<BYTE>(v >> 8);
                break;
            case 24:
                row[3 * x] = static_cast<BYTE>(v);
                row[3 * x + 1] = static_cast<BYTE>(v >> 8);
                row[3 * x + 2] = static_cast<BYTE>(v >> 16);
                break;
            case 32:
                std::memcpy(row + 4 * x, &v, 4);
                break;
            default:
                ADD_FAILURE() << "DibFromRows: bit count " << bitCount;
            }
        }
    }
    return DibFromLayout(layout);
}

CDibEdit DibFromLayout(const BmpLayout& layout) {
    const std::vector<BYTE> file = BuildBmp(layout);
    CMemFile stream(file.data(), file.size());
    CDibEdit dib;
    // A non-fatal check, since the ASSERT forms need a void function; the caller still receives
    // dib after a failure.
    EXPECT_EQ(dib.Load(stream, FALSE), DIBERR_NONE) << "a forged picture did not load";
    return dib;
}

std::uint32_t PixelAt(const CDib& dib, int x, int y) {
    const std::uint64_t stride = Stride(dib.GetWidth(), dib.GetBitCount());
    // Takes bottom-up storage for granted and checks no bounds, so x and y must lie inside the
    // image.
    const BYTE* row =
        dib.GetBmpBitsAddress() + static_cast<std::uint64_t>(dib.GetHeight() - 1 - y) * stride;
    switch (dib.GetBitCount()) {
    case 1:
        return (row[x / 8] >> (7 - x % 8)) & 1;
    case 4:
        return (row[x / 2] >> (x % 2 ? 0 : 4)) & 15;
    case 8:
        return row[x];
    case 16:
        return static_cast<std::uint32_t>(row[2 * x] | row[2 * x + 1] << 8);
    case 24:
        return static_cast<std::uint32_t>(row[3 * x] | row[3 * x + 1] << 8 | row[3 * x + 2] << 16);
    case 32: {
        std::uint32_t v;
        std::memcpy(&v, row + 4 * x, 4);
        return v;
    }
    default:
        return 0;
    }
}

Snapshot Snap(const CDib& dib) {
    Snapshot s;
    if (dib.IsEmpty())
        return s;
    const BYTE* info = reinterpret_cast<const BYTE*>(dib.GetBmpInfoAddress());
    s.info.assign(info, info + 40 + dib.GetColorEntrySize());
    s.bits.assign(dib.GetBmpBitsAddress(), dib.GetBmpBitsAddress() + dib.GetBitsSize());
    // Addresses take part in the comparison too, so equal content moved to another buffer counts
    // as a change.
    s.infoAddress = info;
    s.bitsAddress = dib.GetBmpBitsAddress();
    return s;
}

} // namespace veneer::test
