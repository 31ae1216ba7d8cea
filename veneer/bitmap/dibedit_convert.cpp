// ConvertTo24BitPerPixel and ConvertTo16BitPerPixel: new blocks for the target depth, filled
// by the worker the SIMD switch picks, then the header of the new form.
#include <cstring>

#include "veneer/bitmap/dibedit.h"
#include "veneer/bitmap/dibsize.h"
#include "veneer/bitmap/internal/pixels.h"

using veneer::HeapBlock;
using veneer::bitmap::pixels::Is565;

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
    if (masks565)
        std::memcpy(info + sizeof h, veneer::bitmap::pixels::kMasks565,
                    sizeof veneer::bitmap::pixels::kMasks565);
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
