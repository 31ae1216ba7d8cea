/*
 * Creates device-dependent bitmaps and holds their pixels to the colours their depth allows.
 * Whatever the depth, pixels are stored as 32-bit 0x00RRGGBB values, with bitsPixel kept beside
 * them. Incoming rows are decoded once in MakeBitmap; later drawing works on full colours, and
 * QuantizeArea then snaps the touched area to the depth.
 */
#include "veneer/platform/gdi/ddb.h"

#include <cstring>
#include <span>

#include "veneer/platform/gdi/internal/gdiimpl.h"
#include "veneer/platform/gdi/paltables.h"

namespace veneer::gdi {
namespace {

// Large enough for any screen-sized picture, small enough that no caller's size can ask for
// gigabytes.
constexpr std::int64_t kMaxBitmapPixels = 64ll << 20;

constexpr bool IsBitmapDepth(UINT bits) {
    return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

// Device-dependent rows are padded to 2 bytes.
constexpr LONG RowBytes(int width, int bitsPixel) {
    // Rounds up to whole 16-bit words: 17 pixels of 1 bit give (17 + 15) / 16 * 2 = 4 bytes, and 3
    // pixels of 24 bits give 10.
    return static_cast<LONG>((static_cast<std::int64_t>(width) * bitsPixel + 15) / 16 * 2);
}

// Picks the entry with the smallest squared RGB distance. The comparison is strict, so on a tie
// the lower index wins; -1 marks that no entry has been measured yet.
template <std::size_t N>
std::uint32_t Nearest(std::uint32_t p, const DWORD (&table)[N]) {
    int best = 0;
    long bestDistance = -1;
    for (std::size_t i = 0; i < N; ++i) {
        const long dr =
            static_cast<long>(p >> 16 & 0xFF) - static_cast<long>(table[i] >> 16 & 0xFF);
        const long dg = static_cast<long>(p >> 8 & 0xFF) - static_cast<long>(table[i] >> 8 & 0xFF);
        const long db = static_cast<long>(p & 0xFF) - static_cast<long>(table[i] & 0xFF);
        const long d = dr * dr + dg * dg + db * db;
        if (bestDistance < 0 || d < bestDistance) {
            bestDistance = d;
            best = static_cast<int>(i);
        }
    }
    return table[best];
}

// The pixel a row of CreateBitmap's bits gives at x.
std::uint32_t DecodeDdbPixel(const BYTE* row, int x, int bitsPixel) {
    switch (bitsPixel) {
    case 1:
        // The leftmost pixel is the highest bit: x = 10 reads byte 1, shifted right by 5.
        return (row[x >> 3] >> (7 - (x & 7)) & 1) ? 0xFFFFFF : 0x000000;
    case 4:
        // Even columns sit in the high half of the byte, odd ones in the low half.
        return kSixteenColorRgb[row[x >> 1] >> ((x & 1) ? 0 : 4) & 0x0F];
    case 8:
        return kHalftoneRgb[row[x]];
    case 16: {
        const unsigned v = row[2 * x] | row[2 * x + 1] << 8;
        // Each field moves to the top of its 8-bit channel with the low bits left zero, so 0xFFFF
        // becomes 0xF8FCF8. QuantizePixel masks 16-bit colours with that same value, so decoded
        // pixels pass through it unchanged.
        return (v >> 11 & 0x1F) << 19 | (v >> 5 & 0x3F) << 10 | (v & 0x1F) << 3;
    }
    case 24:
        return row[3 * x] | row[3 * x + 1] << 8 | row[3 * x + 2] << 16;
    default:
        return row[4 * x] | row[4 * x + 1] << 8 | row[4 * x + 2] << 16;
    }
}

HBITMAP MakeBitmap(int width, int height, int bitsPixel, const void* bits) {
    // The product is taken in 64 bits so that large sizes cannot wrap past the limit; 8192 x 8192
    // is exactly 64 << 20 and still allowed.
    if (width <= 0 || height <= 0 || !IsBitmapDepth(static_cast<UINT>(bitsPixel)) ||
        static_cast<std::int64_t>(width) * height > kMaxBitmapPixels)
        return nullptr;
    auto bitmap = std::make_unique<HBITMAP__>();
    bitmap->bitsPixel = bitsPixel;
    bitmap->pixels.Resize(width, height);
    if (bits) {
        const LONG stride = RowBytes(width, bitsPixel);
        for (int y = 0; y < height; ++y) {
            const BYTE* row = static_cast<const BYTE*>(bits) + static_cast<std::size_t>(y) * stride;
            std::uint32_t* out = bitmap->pixels.Row(y);
            for (int x = 0; x < width; ++x)
                out[x] = DecodeDdbPixel(row, x, bitsPixel);
        }
    }
    return MakeGdiHandle<HBITMAP>(std::move(bitmap));
}

} // namespace

std::uint32_t QuantizePixel(std::uint32_t p, int bitsPixel) {
    switch (bitsPixel) {
    case 1: {
        const unsigned sum = (p >> 16 & 0xFF) + (p >> 8 & 0xFF) + (p & 0xFF);
        // White begins at an average channel of 127.5: a sum of 383 gives 766 >= 765 and turns
        // white, while 382 gives 764 and turns black.
        return 2 * sum >= 3 * 255 ? 0xFFFFFF : 0x000000;
    }
    case 4:
        return Nearest(p, kSixteenColorRgb);
    case 8:
        return Nearest(p, kHalftoneRgb);
    case 16:
        return p & 0xF8FCF8;
    default:
        return p & 0xFFFFFF;
    }
}

void QuantizeArea(HDC__& dc, const RECT& area) {
    // Stored pixels already have 8 bits per channel, so depths of 24 and above lose nothing, and
    // surfaces other than a memory DC's bitmap are left alone.
    if (!dc.memory || !dc.bitmap || dc.bitmap->bitsPixel >= 24)
        return;
    const int bits = dc.bitmap->bitsPixel;
    ForEachClipped(dc, area, [&](const RECT& piece) {
        // Remembers the last colour converted, so a run of equal pixels costs one table search.
        // The pair starts as 0 and its own result, which makes the first comparison valid.
        std::uint32_t lastIn = 0, lastOut = QuantizePixel(0, bits);
        for (LONG y = piece.top; y < piece.bottom; ++y) {
            std::uint32_t* row = dc.surface->Row(y);
            for (LONG x = piece.left; x < piece.right; ++x) {
                if (row[x] != lastIn) {
                    lastIn = row[x];
                    lastOut = QuantizePixel(lastIn, bits);
                }
                row[x] = lastOut;
            }
        }
    });
}

HBITMAP__* StockBitmap() {
    // Built on first use and shared by all callers. The stock flag makes DeleteObject refuse it,
    // so the pointer stays good.
    static HBITMAP__* stock = [] {
        auto* b = static_cast<HBITMAP__*>(MakeBitmap(1, 1, 1, nullptr));
        b->stock = true;
        return b;
    }();
    return stock;
}

} // namespace veneer::gdi

int HBITMAP__::Describe(int size, void* out) const {
    if (!out)
        return sizeof(BITMAP);
    if (size < static_cast<int>(sizeof(BITMAP)))
        return 0;
    const BITMAP bm{0,
                    pixels.width,
                    pixels.height,
                    veneer::gdi::RowBytes(pixels.width, bitsPixel),
                    1,
                    static_cast<WORD>(bitsPixel),
                    0};
    std::memcpy(out, &bm, sizeof bm);
    return sizeof(BITMAP);
}

// Bounding both factors first keeps the unsigned product from wrapping round to a valid depth.
// Four planes of 1 bit make a 4-bit bitmap, while 3 x 1 is refused by MakeBitmap.
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
    // Planes are folded into the depth, as one plane of planes x bits.
    if (planes == 0 || planes > 32 || bitsPerPixel > 32)
        return nullptr;
    return veneer::gdi::MakeBitmap(width, height, static_cast<int>(planes * bitsPerPixel), bits);
}

HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height) {
    HDC__* d = veneer::gdi::LookupDC(dc);
    if (!d)
        return nullptr;
    // A DC that is not a memory DC has no bitmap depth to copy, so 32 is used.
    const int bits = d->memory && d->bitmap ? d->bitmap->bitsPixel : 32;
    return veneer::gdi::MakeBitmap(width, height, bits, nullptr);
}
