// Constant-alpha blends: AlphaBlend(source, alpha) and AlphaBlendDirect(A, B, alpha).
#include <cstddef>

#include "veneer/bitmap/dibedit.h"
#include "veneer/bitmap/internal/dibedit_blendcheck.h"
#include "veneer/bitmap/internal/pixels.h"

using veneer::bitmap::blendcheck::Partner;
using veneer::bitmap::blendcheck::SameSize;
namespace px = veneer::bitmap::pixels;

namespace {

// Signed arithmetic with division truncating toward zero: the result lies between the two
// values, so it needs no clamping.
constexpr int Mix(int over, int under, int alpha, int scale) {
    // The product can be negative, and C++ division drops the fraction toward zero: over 10, under
    // 20, alpha 100, scale 256 gives -1000 / 256 = -3, so 17, where rounding down would give 16.
    return under + ((over - under) * alpha) / scale;
}

// Runs op(out, first, second) on every pixel of every row of three equally sized 16-bit
// images, padding left alone. The channels arrive widened and leave packed in out's layout.
template <typename Op>
void ForEach16(CDib& out, const CDib& first, const CDib& second, Op op) {
    // One stride serves all three images, so callers must have checked that they agree in size and
    // depth; otherwise the row offsets below would be wrong for the other two.
    const size_t stride = static_cast<size_t>(out.GetStride());
    // Zero compression means 5-5-5, anything else 5-6-5. The layout is read per image, so the loop
    // itself doesn't need the three to match.
    const bool out565 = out.GetCompression() != 0;
    const bool first565 = first.GetCompression() != 0;
    const bool second565 = second.GetCompression() != 0;
    const int width = out.GetWidth();
    for (int y = 0; y < out.GetHeight(); ++y) {
        const size_t row = static_cast<size_t>(y) * stride;
        BYTE* o = out.GetBmpBitsAddress() + row;
        const BYTE* f = first.GetBmpBitsAddress() + row;
        const BYTE* s = second.GetBmpBitsAddress() + row;
        for (int x = 0; x < width; ++x, o += 2, f += 2, s += 2) {
            // Both pixels are loaded before the store at the same position, which lets out be the
            // same image as first or second.
            const px::Rgb a = px::Widen16(px::Load16(f), first565);
            const px::Rgb b = px::Widen16(px::Load16(s), second565);
            px::Store16(o, px::Pack16(static_cast<unsigned>(op(a.r, b.r)),
                                      static_cast<unsigned>(op(a.g, b.g)),
                                      static_cast<unsigned>(op(a.b, b.b)), out565));
        }
    }
}

} // namespace

DWORD CDibEdit::AlphaBlend(CDibEdit& source, unsigned char alpha) {
    if (IsEmpty() || source.IsEmpty())
        return DIBERR_EMPTY;
    const int bits = GetBitCount();
    if (source.GetBitCount() != bits || (bits != 16 && bits != 24))
        return DIBERR_UNSUPPORTEDDEPTH;
    // Equal depth isn't enough: two 16-bit images may still differ in layout, and that is refused
    // here as a mismatch.
    if (source.GetCompression() != GetCompression() || !SameSize(*this, source))
        return DIBERR_MISMATCH;
    return bits == 16 ? AlphaBlend16(source, alpha) : AlphaBlend24(source, alpha);
}

DWORD CDibEdit::AlphaBlend24(CDibEdit& source, unsigned char alpha) {
    if (const DWORD rc = Partner(*this, source, 24, DIBERR_NOT24BIT))
        return rc;
    // Byte by byte over the whole block, padding included: no branch per pixel.
    const size_t size = GetBitsSize();
    BYTE* d = m_pBits;
    const BYTE* s = source.m_pBits;
    // Alpha weighs this image, not the source: 0 yields the source exactly, while 255 falls just
    // short of keeping the old value, since 255 over 0 becomes 65025 / 256 = 254.
    for (size_t i = 0; i < size; ++i)
        d[i] = static_cast<BYTE>(Mix(d[i], s[i], alpha, 256));
    return DIBERR_NONE;
}

DWORD CDibEdit::AlphaBlend16(CDibEdit& source, unsigned char alpha) {
    if (const DWORD rc = Partner(*this, source, 16, DIBERR_NOT16BIT))
        return rc;
    // This image is both output and first operand, so its old pixels carry the alpha weight and
    // are overwritten as the loop advances.
    ForEach16(*this, *this, source, [alpha](int d, int s) { return Mix(d, s, alpha, 256); });
    return DIBERR_NONE;
}

DWORD CDibEdit::AlphaBlendDirect(CDibEdit& a, CDibEdit& b, unsigned char alpha) {
    // This image must hold a bitmap even though its pixels aren't read, because it supplies the
    // block written to and the size, depth and layout that A and B must match.
    if (IsEmpty() || a.IsEmpty() || b.IsEmpty())
        return DIBERR_EMPTY;
    const int bits = GetBitCount();
    if (a.GetBitCount() != bits || b.GetBitCount() != bits || (bits != 16 && bits != 24))
        return DIBERR_UNSUPPORTEDDEPTH;
    if (a.GetCompression() != GetCompression() || b.GetCompression() != GetCompression())
        return DIBERR_MISMATCH;
    if (!SameSize(*this, a) || !SameSize(*this, b))
        return DIBERR_MISMATCH;
    if (bits == 16)
        return AlphaBlendDirect16(a, b, alpha);
    using Worker = DWORD (CDibEdit::*)(CDibEdit&, CDibEdit&, unsigned char);
    // Indexed by the flag compared with 0, so any nonzero value selects the second entry and can't
    // run past the table.
    static constexpr Worker kDirect24[2] = {&CDibEdit::AlphaBlendDirect24,
                                            &CDibEdit::AlphaBlendDirect24MMX};
    return (this->*kDirect24[m_bMMXEnabled != 0])(a, b, alpha);
}

DWORD CDibEdit::AlphaBlendDirect24(CDibEdit& a, CDibEdit& b, unsigned char alpha) {
    if (const DWORD rc = Partner(*this, a, 24, DIBERR_NOT24BIT))
        return rc;
    if (const DWORD rc = Partner(*this, b, 24, DIBERR_NOT24BIT))
        return rc;
    const size_t size = GetBitsSize();
    BYTE* t = m_pBits;
    const BYTE* pa = a.m_pBits;
    const BYTE* pb = b.m_pBits;
    // Each step reads only index i of A and B before writing index i, so either may be this image.
    for (size_t i = 0; i < size; ++i)
        t[i] = static_cast<BYTE>(Mix(pa[i], pb[i], alpha, 256));
    return DIBERR_NONE;
}

// The divisor makes results differ slightly from the 24-bit form: A 255, B 0, alpha 128 gives 128
// here but 127 there.
DWORD CDibEdit::AlphaBlendDirect16(CDibEdit& a, CDibEdit& b, unsigned char alpha) {
    if (const DWORD rc = Partner(*this, a, 16, DIBERR_NOT16BIT))
        return rc;
    if (const DWORD rc = Partner(*this, b, 16, DIBERR_NOT16BIT))
        return rc;
    // Divided by 255 so that alpha 255 gives A exactly and 0 gives B.
    ForEach16(*this, a, b, [alpha](int va, int vb) { return Mix(va, vb, alpha, 255); });
    return DIBERR_NONE;
}
