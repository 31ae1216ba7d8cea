/*
 * Turns a DIB header into the row layout, colour table size and channel masks needed to reach its
 * pixels. Parse checks the header and sets defaults; ReadMasks must come after it, since it relies
 * on the bitfields flag set there. Channel then converts single colour fields to and from 8 bits.
 */
#include "veneer/platform/gdi/internal/dibformat.h"

#include <bit>
#include <cstring>

namespace veneer::gdi {
namespace {

// Far beyond any window's picture; keeps a forged header from describing gigabytes.
constexpr std::uint64_t kMaxDibBytes = 256ull << 20;

} // namespace

Channel Channel::FromMask(std::uint32_t mask) {
    Channel c;
    c.mask = mask;
    // A zero mask has no lowest set bit: countr_zero would give 32, an invalid shift for a 32-bit
    // value.
    if (mask) {
        c.shift = std::countr_zero(mask);
        // Counts only the unbroken run of ones from the lowest set bit, so 0x03E0 gives shift 5
        // and width 5.
        c.width = std::countr_one(mask >> c.shift);
    }
    return c;
}

std::uint32_t Channel::Read(std::uint32_t pixel) const {
    if (width == 0)
        return 0;
    const std::uint32_t v = (pixel & mask) >> shift;
    // Scales by shifting alone, so a full 5-bit field of 31 reads as 248, and a 10-bit 1023 as
    // 255.
    return width >= 8 ? v >> (width - 8) : v << (8 - width);
}

std::uint32_t Channel::Write(std::uint32_t value8) const {
    if (width == 0)
        return 0;
    const std::uint32_t v = width >= 8 ? value8 << (width - 8) : value8 >> (8 - width);
    return (v << shift) & mask;
}

bool DibFormat::Parse(const BITMAPINFOHEADER& h) {
    // The lowest 32-bit height is refused because negating it below would overflow.
    if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biSize > 124 || h.biWidth <= 0 ||
        h.biHeight == 0 || h.biHeight < -0x7FFFFFFF)
        return false;
    switch (h.biBitCount) {
    case 1:
    case 4:
    case 8:
    case 24:
        if (h.biCompression != BI_RGB)
            return false;
        break;
    case 16:
    case 32:
        if (h.biCompression != BI_RGB && h.biCompression != BI_BITFIELDS)
            return false;
        break;
    default:
        return false;
    }
    bitCount = h.biBitCount;
    width = h.biWidth;
    topDown = h.biHeight < 0;
    height = topDown ? -h.biHeight : h.biHeight;
    // Rows are padded to 4 bytes: 5 pixels of 24 bits need 15 bytes and take (120 + 31) >> 3 = 18,
    // cut to 16.
    stride = ((static_cast<std::uint64_t>(width) * bitCount + 31) >> 3) & ~3ull;
    // Dividing the limit avoids a stride times height product that could overflow; height is known
    // to be nonzero here.
    if (stride > kMaxDibBytes / static_cast<std::uint64_t>(height))
        return false;
    bitfields = h.biCompression == BI_BITFIELDS;
    if (bitCount == 16) {
        red = Channel::FromMask(0x7C00);
        green = Channel::FromMask(0x03E0);
        blue = Channel::FromMask(0x001F);
    } else {
        red = Channel::FromMask(0xFF0000);
        green = Channel::FromMask(0x00FF00);
        blue = Channel::FromMask(0x0000FF);
    }
    if (bitCount <= 8) {
        const std::uint32_t natural = 1u << bitCount;
        // A count of 0 or one beyond the depth means the full table: at 8 bits, 20 stays 20 but
        // 300 becomes 256.
        tableSize =
            static_cast<int>(h.biClrUsed != 0 && h.biClrUsed < natural ? h.biClrUsed : natural);
    }
    return true;
}

void DibFormat::ReadMasks(const BITMAPINFO* bmi) {
    if (!bitfields)
        return;
    // The Windows header keeps the masks after itself; the larger headers inside, at 40.
    const BYTE* p = reinterpret_cast<const BYTE*>(bmi) + sizeof(BITMAPINFOHEADER);
    std::uint32_t m[3];
    // The caller must supply 12 readable bytes after the 40-byte header when bitfields is set.
    std::memcpy(m, p, sizeof m);
    red = Channel::FromMask(m[0]);
    green = Channel::FromMask(m[1]);
    blue = Channel::FromMask(m[2]);
}

} // namespace veneer::gdi
