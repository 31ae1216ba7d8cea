/*
 * Converts a device-dependent bitmap into the DIB this object holds. The bitmap's own description
 * fixes size and depth for a new info block, then GetDIBits runs twice on the screen DC: once
 * without a buffer for the image size, once to read the pixels. Both blocks stay in local owners
 * until the final Attach, so an earlier return leaves the current image alone.
 */
#include <cstring>

#include "veneer/bitmap/dib.h"
#include "veneer/bitmap/dibsize.h"
#include "veneer/bitmap/internal/pixels.h"
#include "veneer/platform/gdi/dc.h"
#include "veneer/platform/gdi/ddb.h"
#include "veneer/platform/gdi/palette.h"
#include "veneer/platform/gdi/stockobj.h"
#include "veneer/platform/gdi/stretchdib.h"

namespace {

// The screen DC with a palette selected, put back as it was in every path.
class ScreenWithPalette {
public:
    explicit ScreenWithPalette(HPALETTE palette) : dc_(GetDC(nullptr)) {
        previous_ = SelectPalette(dc_, palette, FALSE);
        RealizePalette(dc_);
    }
    // A copy would restore the palette and release the same DC a second time.
    ScreenWithPalette(const ScreenWithPalette&) = delete;
    ScreenWithPalette& operator=(const ScreenWithPalette&) = delete;
    ~ScreenWithPalette() {
        // The old palette has to go back while the DC is still held, so ReleaseDC comes last.
        SelectPalette(dc_, previous_, TRUE);
        RealizePalette(dc_);
        ReleaseDC(nullptr, dc_);
    }
    HDC get() const { return dc_; }

private:
    HDC dc_;
    HPALETTE previous_ = nullptr;
};

constexpr WORD DibBitCount(unsigned bits) {
    return bits <= 1 ? 1 : bits <= 4 ? 4 : bits <= 8 ? 8 : bits <= 16 ? 16 : 24;
}

} // namespace

DWORD CDib::CreateDIBFromBitmap(HBITMAP bitmap, HPALETTE palette, DWORD format) {
    BITMAP bm{};
    // Anything but a whole BITMAP description (another kind of object, too) is no bitmap.
    if (!bitmap || GetObjectA(bitmap, sizeof bm, &bm) != static_cast<int>(sizeof bm))
        return DIBERR_BADBITMAP;
    if (!palette)
        palette = static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE));
    switch (bm.bmBitsPixel) {
    case 1:
    case 4:
    case 8:
    case 16:
    case 24:
    case 32:
        break;
    default:
        return DIBERR_BADBITCOUNT;
    }

    // Depth is planes times bits per plane, rounded up to a DIB depth: 4 planes of 1 bit give 4,
    // and 1 plane of 32 gives 24.
    const WORD bitCount = DibBitCount(static_cast<unsigned>(bm.bmPlanes) * bm.bmBitsPixel);
    const int entries = bitCount <= 8 ? 1 << bitCount : 0;
    const bool masks = bitCount == 16 && format == DIBFMT_RGB565;
    BITMAPINFOHEADER header{};
    header.biSize = sizeof(BITMAPINFOHEADER);
    header.biWidth = bm.bmWidth;
    header.biHeight = bm.bmHeight;
    header.biPlanes = 1;
    header.biBitCount = bitCount;
    header.biCompression = masks ? BI_BITFIELDS : BI_RGB;
    // An 8-bit image needs 40 + 4 x 256 = 1064 bytes, a 5-6-5 one 40 + 12 = 52.
    const std::uint64_t infoSize = sizeof(BITMAPINFOHEADER) + 4 * entries + (masks ? 12 : 0);

    ScreenWithPalette screen(palette);
    veneer::HeapBlock info = veneer::AllocBlock(infoSize);
    if (!info)
        return DIBERR_NOMEMORY;
    std::memset(info.get(), 0, infoSize);
    std::memcpy(info.get(), &header, sizeof header);
    if (masks)
        std::memcpy(info.get() + sizeof header, veneer::bitmap::pixels::kMasks565,
                    sizeof veneer::bitmap::pixels::kMasks565);
    auto* bmi = reinterpret_cast<BITMAPINFO*>(info.get());
    // With a null buffer this only fills in the header; if biSizeImage stays 0, the computed
    // minimum below takes over.
    GetDIBits(screen.get(), bitmap, 0, static_cast<UINT>(bm.bmHeight), nullptr, bmi,
              DIB_RGB_COLORS);
    // The read fills stride x height bytes, so the block is never smaller than that, whatever
    // size the query reported.
    const std::uint64_t needed = veneer::DibBitsSize(bm.bmWidth, bm.bmHeight, bitCount);
    std::uint64_t size = bmi->bmiHeader.biSizeImage;
    if (size < needed)
        size = needed;
    veneer::HeapBlock bits = veneer::AllocBlock(size);
    if (!bits)
        return DIBERR_NOMEMORY;
    // The result is the number of lines read, so 0 means failure. For indexed depths this call
    // also fills the colour table behind the header.
    if (GetDIBits(screen.get(), bitmap, 0, static_cast<UINT>(bm.bmHeight), bits.get(), bmi,
                  DIB_RGB_COLORS) == 0)
        return DIBERR_BADBITMAP;
    Attach(reinterpret_cast<BITMAPINFO*>(info.release()), bits.release());
    return DIBERR_NONE;
}
