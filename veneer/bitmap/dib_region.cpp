// Regions from a key colour.
//
// The region is built in one pass: each row's runs go straight into a band of the region
// being assembled (the runs of non-key pixels for the visible part, of key pixels for the
// inverted one), so the cost grows with pixels plus runs. Subtracting one rectangle region
// per key run from the whole image gives the same set, but costs a region operation per
// run. Rows are visited top-down, the order the bands are assembled in; the set does not
// depend on the order.
#include <new>

#include "veneer/bitmap/dib.h"
#include "veneer/bitmap/internal/pixels.h"
#include "veneer/platform/gdi/region.h"

namespace {

// IsKey(row, x) tells whether pixel x of a stored row is the key colour.
template <typename IsKey>
DWORD BuildKeyRegion(const CDib& dib, HRGN* region, int invert, IsKey isKey) {
    const int width = dib.GetWidth(), height = dib.GetHeight();
    if (width <= 0 || height <= 0)
        return DIBERR_REGIONFAILED;
    const bool wantKey = invert != 0;
    const std::size_t stride = static_cast<std::size_t>(dib.GetStride());
    const BYTE* bits = dib.GetBmpBitsAddress();
    bool anyKey = false;
    try {
        veneer::RegionBuilder builder;
        for (int y = 0; y < height; ++y) {
            const BYTE* row = bits + static_cast<std::size_t>(height - 1 - y) * stride;
            builder.BeginBand(y, y + 1);
            int runStart = -1; // start of the open run of wanted pixels
            for (int x = 0; x < width; ++x) {
                const bool key = isKey(row, x);
                anyKey |= key;
                if (key == wantKey) {
                    if (runStart < 0)
                        runStart = x;
                } else if (runStart >= 0) {
                    builder.AddSpan(runStart, x);
                    runStart = -1;
                }
            }
            if (runStart >= 0)
                builder.AddSpan(runStart, width);
        }
        if (!anyKey)
            return DIBERR_REGIONFAILED;
        HRGN result = builder.Create();
        if (!result)
            return DIBERR_NOMEMORY;
        *region = result;
        return DIBERR_NONE;
    } catch (const std::bad_alloc&) {
        return DIBERR_NOMEMORY;
    }
}

} // namespace

DWORD CDib::CreateRegionFromScanLine(HRGN* region, DWORD color, int invert) {
    if (IsEmpty() || !m_pBits)
        return DIBERR_EMPTY;
    switch (GetBitCount()) {
    case 8:
        return CreateRegionFrom8BitScanLine(region, color, invert);
    case 16:
        return CreateRegionFrom16BitScanLine(
            region, color, GetCompression() == BI_BITFIELDS ? DIBFMT_RGB565 : DIBFMT_RGB555,
            invert);
    case 24:
        return CreateRegionFrom24BitScanLine(region, color, invert);
    default:
        return DIBERR_UNSUPPORTEDDEPTH;
    }
}

DWORD CDib::CreateRegionFrom8BitScanLine(HRGN* region, DWORD color, int invert) {
    if (IsEmpty() || !m_pBits)
        return DIBERR_EMPTY;
    if (!region)
        return DIBERR_REGIONFAILED;
    // Kept as an int: an entry past 255 of an oversized table matches no index byte.
    const int key = GetColorTableIndex(GetColorTabAddress(), color, GetNumColorEntry());
    return BuildKeyRegion(*this, region, invert,
                          [key](const BYTE* row, int x) { return row[x] == key; });
}

DWORD CDib::CreateRegionFrom16BitScanLine(HRGN* region, DWORD color, DWORD format, int invert) {
    if (IsEmpty() || !m_pBits)
        return DIBERR_EMPTY;
    if (!region)
        return DIBERR_REGIONFAILED;
    const WORD key = veneer::pixels::Pack16(color, veneer::pixels::Is565(format));
    return BuildKeyRegion(*this, region, invert, [key](const BYTE* row, int x) {
        return veneer::pixels::Load16(row + 2 * x) == key;
    });
}

DWORD CDib::CreateRegionFrom24BitScanLine(HRGN* region, DWORD color, int invert) {
    if (IsEmpty() || !m_pBits)
        return DIBERR_EMPTY;
    if (!region)
        return DIBERR_REGIONFAILED;
    const BYTE r = GetRValue(color), g = GetGValue(color), b = GetBValue(color);
    return BuildKeyRegion(*this, region, invert, [=](const BYTE* row, int x) {
        const BYTE* p = row + 3 * x;
        return p[0] == b && p[1] == g && p[2] == r;
    });
}
