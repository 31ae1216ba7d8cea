/*
 * Reads lines of a bitmap back into a caller's buffer in the DIB format that the caller's header
 * asks for. GetDIBits checks its arguments, parses the header into a DibFormat, fills and writes
 * out the colour table, then encodes the requested lines one at a time. The DibFormat carries
 * stride, masks and table through all the steps, so the table must be filled before a pixel is
 * matched against it. One colour cache serves all lines of a call.
 */
#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "veneer/platform/gdi/ddb.h"
#include "veneer/platform/gdi/internal/dibformat.h"
#include "veneer/platform/gdi/internal/gdiimpl.h"
#include "veneer/platform/gdi/paltables.h"
#include "veneer/platform/gdi/stretchdib.h"

namespace veneer::gdi {
namespace {

// The colour table a read-back DIB gets: black and white, the 16 colours, or the DC's
// palette. The stock palette stands for the display's system palette, whose full form is
// the halftone table (the static colours at both ends).
void FillTable(DibFormat& f, const HPALETTE__& palette) {
    for (int i = 0; i < f.tableSize; ++i) {
        std::uint32_t rgb = 0;
        if (f.bitCount == 1)
            rgb = i ? 0xFFFFFF : 0;
        else if (f.bitCount == 4)
            rgb = kSixteenColorRgb[i];
        else if (palette.isDefault)
            rgb = kHalftoneRgb[i];
        else if (i < static_cast<int>(palette.entries.size())) {
            const PALETTEENTRY& e = palette.entries[i];
            // Shifts bind tighter than |, so red 0x12, green 0x34, blue 0x56 become 0x123456, the
            // layout of the surface pixels it is compared with.
            rgb = static_cast<std::uint32_t>(e.peRed) << 16 | e.peGreen << 8 | e.peBlue;
        }
        f.table[i] = rgb;
    }
}

// Only the entries that carry colours are matched: the palette's own, not the black padding.
int MatchableEntries(const DibFormat& f, const HPALETTE__& palette) {
    // With 16 palette entries in a 256-entry table the result is 16. Otherwise a dark pixel could
    // match the padding and get an index that the palette does not have.
    if (f.bitCount == 8 && !palette.isDefault)
        return std::min<int>(f.tableSize, static_cast<int>(palette.entries.size()));
    return f.tableSize;
}

// Compares squared distances over the first count entries; an earlier entry wins a tie, and a
// count of 0 gives index 0. In a black and white table 0x808080 is 49152 from black and 48387 from
// white, so it becomes 1.
int NearestIndex(const DibFormat& f, int count, std::uint32_t p) {
    int best = 0;
    long bestDistance = -1;
    for (int i = 0; i < count; ++i) {
        const long dr =
            static_cast<long>(p >> 16 & 0xFF) - static_cast<long>(f.table[i] >> 16 & 0xFF);
        const long dg =
            static_cast<long>(p >> 8 & 0xFF) - static_cast<long>(f.table[i] >> 8 & 0xFF);
        const long db = static_cast<long>(p & 0xFF) - static_cast<long>(f.table[i] & 0xFF);
        const long d = dr * dr + dg * dg + db * db;
        if (bestDistance < 0 || d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

void WriteTable(const DibFormat& f, BITMAPINFO* bmi, UINT usage) {
    BYTE* t = const_cast<BYTE*>(DibFormat::Table(bmi));
    for (int i = 0; i < f.tableSize; ++i) {
        // The palette form is the identity: entry i holds the 16-bit index i, because FillTable
        // put palette entry i at table position i.
        if (usage == DIB_PAL_COLORS) {
            const WORD index = static_cast<WORD>(i);
            std::memcpy(t + 2 * i, &index, sizeof index);
        } else {
            // Blue comes first in memory: 0x123456 is stored as the bytes 56 34 12 00.
            const RGBQUAD q{static_cast<BYTE>(f.table[i]), static_cast<BYTE>(f.table[i] >> 8),
                            static_cast<BYTE>(f.table[i] >> 16), 0};
            std::memcpy(t + 4 * i, &q, sizeof q);
        }
    }
}

// One line of the DIB from a row of bitmap pixels (null: past the bitmap, black).
void EncodeRow(const DibFormat& f, int matchable, const std::uint32_t* src, int srcWidth, BYTE* out,
               std::unordered_map<std::uint32_t, int>& cache) {
    // Clears the padding at the end of the line too, and the 1 and 4 bit cases need zeroed bytes
    // because they OR their pixels in.
    std::memset(out, 0, f.stride);
    for (int x = 0; x < f.width; ++x) {
        const std::uint32_t p = src && x < srcWidth ? src[x] : 0;
        const std::uint32_t r = p >> 16 & 0xFF, g = p >> 8 & 0xFF, b = p & 0xFF;
        switch (f.bitCount) {
        case 1:
        case 4:
        case 8: {
            // Each distinct colour is searched for once. The stored indices hold only for one
            // table and one matchable count.
            auto it = cache.find(p);
            if (it == cache.end())
                it = cache.emplace(p, NearestIndex(f, matchable, p)).first;
            const auto index = static_cast<unsigned>(it->second);
            // The leftmost pixel takes the highest bits. At 4 bits, x = 5 goes into the low half
            // of byte 2; at 1 bit, x = 10 goes into byte 1, shifted left by 5.
            if (f.bitCount == 8)
                out[x] = static_cast<BYTE>(index);
            else if (f.bitCount == 4)
                out[x >> 1] |= static_cast<BYTE>(index << ((x & 1) ? 0 : 4));
            else
                out[x >> 3] |= static_cast<BYTE>(index << (7 - (x & 7)));
            break;
        }
        case 16: {
            const std::uint32_t v = f.red.Write(r) | f.green.Write(g) | f.blue.Write(b);
            out[2 * x] = static_cast<BYTE>(v);
            out[2 * x + 1] = static_cast<BYTE>(v >> 8);
            break;
        }
        case 24:
            out[3 * x] = static_cast<BYTE>(b);
            out[3 * x + 1] = static_cast<BYTE>(g);
            out[3 * x + 2] = static_cast<BYTE>(r);
            break;
        default: {
            const std::uint32_t v =
                f.bitfields ? f.red.Write(r) | f.green.Write(g) | f.blue.Write(b) : p & 0xFFFFFF;
            std::memcpy(out + 4 * x, &v, 4);
        }
        }
    }
}

} // namespace
} // namespace veneer::gdi

int GetDIBits(HDC dc, HBITMAP bitmap, UINT start, UINT lines, LPVOID bits, LPBITMAPINFO bmi,
              UINT usage) {
    HDC__* d = veneer::gdi::LookupDC(dc);
    const HBITMAP__* b = veneer::LookupGdi<HBITMAP__>(bitmap);
    // biSize is tested before other header fields are read or written, since a shorter header
    // would not contain them.
    if (!d || !b || !bmi || bmi->bmiHeader.biSize < sizeof(BITMAPINFOHEADER) ||
        (usage != DIB_RGB_COLORS && usage != DIB_PAL_COLORS))
        return 0;
    BITMAPINFOHEADER& h = bmi->bmiHeader;
    if (h.biBitCount == 0) {
        // The bitmap's own format, without a colour table.
        h.biWidth = b->pixels.width;
        h.biHeight = b->pixels.height;
        h.biPlanes = 1;
        h.biBitCount = static_cast<WORD>(b->bitsPixel);
        h.biCompression = BI_RGB;
        veneer::gdi::DibFormat f;
        if (!f.Parse(h))
            return 0;
        h.biSizeImage = static_cast<DWORD>(f.stride * static_cast<std::uint64_t>(f.height));
        return 1;
    }
    veneer::gdi::DibFormat f;
    if (!f.Parse(h))
        return 0;
    f.ReadMasks(bmi);
    veneer::gdi::FillTable(f, *d->palette);
    h.biSizeImage = static_cast<DWORD>(f.stride * static_cast<std::uint64_t>(f.height));
    veneer::gdi::WriteTable(f, bmi, usage);
    // Without a buffer the call is a query: header size and colour table are already written, and
    // the result is the full line count.
    if (!bits)
        return f.height;

    const int matchable = veneer::gdi::MatchableEntries(f, *d->palette);
    std::unordered_map<std::uint32_t, int> cache;
    const std::uint64_t first = start, end = std::min<std::uint64_t>(first + lines, f.height);
    for (std::uint64_t line = first; line < end; ++line) {
        // DIB lines count from the bottom of a bottom-up DIB; the bitmap's rows from the top.
        const std::uint64_t row =
            f.topDown ? line : static_cast<std::uint64_t>(f.height) - 1 - line;
        const std::uint32_t* src = row < static_cast<std::uint64_t>(b->pixels.height)
                                       ? b->pixels.Row(static_cast<int>(row))
                                       : nullptr;
        // Output is placed relative to first, so the first requested line lands at the start of
        // bits.
        veneer::gdi::EncodeRow(f, matchable, src, b->pixels.width,
                               static_cast<BYTE*>(bits) + (line - first) * f.stride, cache);
    }
    // A start past the last line leaves end below first, where the unsigned difference would wrap.
    return end > first ? static_cast<int>(end - first) : 0;
}
