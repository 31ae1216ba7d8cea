#include <cstring>

#include "veneer/bitmap/dibedit.h"
#include "veneer/bitmap/internal/convert_rows.h"

using namespace veneer::convert;
using veneer::HeapBlock;
using veneer::pixels::Is565;

namespace {

// The header of a converted image: the old one with the new depth, no compression and no
// colour table; 5-6-5 adds bit-field compression and its three masks.
void WriteConvertedHeader(BYTE* info, const BITMAPINFO* old, int bitCount, bool masks565) {
    BITMAPINFOHEADER h;
    std::memcpy(&h, old, sizeof h);
    h.biBitCount = static_cast<WORD>(bitCount);
    h.biCompression = masks565 ? BI_BITFIELDS : BI_RGB;
    h.biSizeImage = 0;
    h.biClrUsed = 0;
    h.biClrImportant = 0;
    std::memcpy(info, &h, sizeof h);
    if (masks565) {
        const DWORD masks[3] = {0xF800, 0x07E0, 0x001F};
        std::memcpy(info + sizeof h, masks, sizeof masks);
    }
}

} // namespace

DWORD CDibEdit::ConvertTo24BitPerPixel() {
    if (IsEmpty())
        return DIBERR_EMPTY;
    const int depth = GetBitCount();
    if (depth == 24)
        return DIBERR_NONE;
    if (depth != 8 && depth != 16)
        return DIBERR_UNSUPPORTEDDEPTH;
    HeapBlock info = veneer::AllocBlock(sizeof(BITMAPINFOHEADER));
    if (!info)
        return DIBERR_NOMEMORY;
    HeapBlock bits = veneer::AllocBlock(veneer::DibBitsSize(GetWidth(), GetHeight(), 24));
    if (!bits)
        return DIBERR_NOMEMORY;

    using Worker = DWORD (CDibEdit::*)(unsigned char*);
    static constexpr Worker kWorkers[2][2] = {
        {&CDibEdit::Bit8To24BitPerPixel, &CDibEdit::Bit8To24BitPerPixelMMX},
        {&CDibEdit::Bit16To24BitPerPixel, &CDibEdit::Bit16To24BitPerPixelMMX},
    };
    const Worker worker = kWorkers[depth == 16][m_bMMXEnabled != 0];
    if (const DWORD rc = (this->*worker)(bits.get()))
        return rc;
    WriteConvertedHeader(info.get(), m_pInfo, 24, false);
    Attach(reinterpret_cast<BITMAPINFO*>(info.release()), bits.release());
    return DIBERR_NONE;
}

DWORD CDibEdit::ConvertTo16BitPerPixel(DWORD format) {
    if (IsEmpty())
        return DIBERR_EMPTY;
    const int depth = GetBitCount();
    const bool to565 = Is565(format);
    // A code other than the two layouts counts as 5-5-5 here as in the conversion itself,
    // so a 5-5-5 image is never run through the 5-6-5-to-5-5-5 rule.
    if (depth == 16 && (to565 ? GetCompression() == BI_BITFIELDS : GetCompression() == BI_RGB))
        return DIBERR_NONE;
    if (depth != 8 && depth != 16 && depth != 24)
        return DIBERR_UNSUPPORTEDDEPTH;
    HeapBlock info = veneer::AllocBlock(sizeof(BITMAPINFOHEADER) + (to565 ? 12 : 0));
    if (!info)
        return DIBERR_NOMEMORY;
    HeapBlock bits;
    if (depth != 16) {
        bits = veneer::AllocBlock(veneer::DibBitsSize(GetWidth(), GetHeight(), 16));
        if (!bits)
            return DIBERR_NOMEMORY;
    }

    using Worker = DWORD (CDibEdit::*)(unsigned char*, DWORD);
    static constexpr Worker kWorkers[3][2] = {
        {&CDibEdit::Bit8To16BitPerPixel, &CDibEdit::Bit8To16BitPerPixelMMX},
        {&CDibEdit::Bit16To16BitPerPixel, &CDibEdit::Bit16To16BitPerPixelMMX},
        {&CDibEdit::Bit24To16BitPerPixel, &CDibEdit::Bit24To16BitPerPixelMMX},
    };
    BYTE* out = depth == 16 ? m_pBits : bits.get();
    const Worker worker = kWorkers[depth / 8 - 1][m_bMMXEnabled != 0];
    if (const DWORD rc = (this->*worker)(out, format))
        return rc;
    WriteConvertedHeader(info.get(), m_pInfo, 16, to565);
    Attach(reinterpret_cast<BITMAPINFO*>(info.release()), depth == 16 ? m_pBits : bits.release());
    return DIBERR_NONE;
}

DWORD CDibEdit::Bit8To24BitPerPixel(unsigned char* out) {
    if (GetBitCount() != 8)
        return DIBERR_NOT8BIT;
    const veneer::pixels::Palette pal = veneer::pixels::ReadPalette(*this);
    WalkRows(*this, out, 24, true,
             [&](const BYTE* s, BYTE* o, std::size_t n) { Row8To24(s, o, n, pal); });
    return DIBERR_NONE;
}

DWORD CDibEdit::Bit16To24BitPerPixel(unsigned char* out) {
    if (GetBitCount() != 16)
        return DIBERR_NOT16BIT;
    const bool from565 = GetCompression() != 0;
    WalkRows(*this, out, 24, true,
             [&](const BYTE* s, BYTE* o, std::size_t n) { Row16To24(s, o, n, from565); });
    return DIBERR_NONE;
}

DWORD CDibEdit::Bit8To16BitPerPixel(unsigned char* out, DWORD format) {
    if (GetBitCount() != 8)
        return DIBERR_NOT8BIT;
    const veneer::pixels::Palette pal = veneer::pixels::ReadPalette(*this);
    const bool to565 = Is565(format);
    WalkRows(*this, out, 16, true,
             [&](const BYTE* s, BYTE* o, std::size_t n) { Row8To16(s, o, n, pal, to565); });
    return DIBERR_NONE;
}

DWORD CDibEdit::Bit24To16BitPerPixel(unsigned char* out, DWORD format) {
    if (GetBitCount() != 24)
        return DIBERR_NOT24BIT;
    const bool to565 = Is565(format);
    WalkRows(*this, out, 16, true,
             [&](const BYTE* s, BYTE* o, std::size_t n) { Row24To16(s, o, n, to565); });
    return DIBERR_NONE;
}

DWORD CDibEdit::Bit16To16BitPerPixel(unsigned char* out, DWORD format) {
    if (GetBitCount() != 16)
        return DIBERR_NOT16BIT;
    const bool to565 = Is565(format);
    WalkRows(*this, out, 16, false,
             [&](const BYTE* s, BYTE* o, std::size_t n) { Row16To16(s, o, n, to565); });
    return DIBERR_NONE;
}
