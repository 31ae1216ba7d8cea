// The composition workers: the key in the source's pixel form and the walk over the area.
// A plain worker and its SIMD twin differ only in the kernels they hand to the walk.
#include <cstring>

#include "veneer/bitmap/dibedit.h"
#include "veneer/bitmap/internal/combine_rows.h"
#include "veneer/bitmap/internal/pixels.h"

namespace {

using veneer::bitmap::combine::Kernels;
using veneer::bitmap::combine::Key;
using veneer::bitmap::combine::kKernels;

// Rows count in storage order from the start of the bits, so callers pass the mirrored rows that
// Place made, never a top-down y. Both factors are widened before the multiplication, which keeps
// a large image's offset from overflowing 32 bits. The row must not be negative, since the cast
// would turn it into a huge offset.
BYTE* RowAt(const CDib& dib, LONG row) {
    return dib.GetBmpBitsAddress() +
           static_cast<std::size_t>(row) * static_cast<std::size_t>(dib.GetStride());
}

// The key colour in the source's own form for 1, 2 or 3 bytes per pixel.
Key KeyOf(int bpp, CDibEdit& source, DWORD color, int transparent) {
    // Deriving from CDibEdit lets this free function call the static GetColorTableIndex by its
    // bare name; no Access object is ever created.
    struct Access : CDibEdit {
        static int Index(RGBQUAD* table, DWORD c, int n) { return GetColorTableIndex(table, c, n); }
    };
    if (bpp == 1) {
        // An 8-bit pixel can name only indices 0 to 255, so a longer table is searched no further
        // than that, and a shorter one only to its own end.
        const int entries = source.GetNumColorEntry() < 256 ? source.GetNumColorEntry() : 256;
        // Only the colour bytes take part: the key's top byte is not a channel.
        const int index = Access::Index(source.GetColorTabAddress(), color & 0xFFFFFF, entries);
        return {static_cast<std::uint32_t>(index), transparent != 0};
    }
    // The packing follows the source's compression. CombineDib has already refused images whose
    // compression differs, so the packed key has the form of both images' pixels.
    if (bpp == 2)
        return {veneer::bitmap::pixels::Pack16(color, source.GetCompression() != 0),
                transparent != 0};
    // A colour value has red in its low byte while a stored 24-bit pixel begins with blue, so the
    // ends swap: 0x030201 (red 1, green 2, blue 3) becomes 0x010203, whose low byte 3 is compared
    // with a pixel's first byte.
    const DWORD r = GetRValue(color), g = GetGValue(color), b = GetBValue(color);
    return {b | g << 8 | r << 16, transparent != 0};
}

// Needs areas already clipped and of equal size, as Place leaves them: the extent comes from
// destRows alone and nothing is checked here. The source's bits must not be the destination's;
// CombineDib passes a copy in that case.
DWORD ComposeInPlace(CDibEdit& dest, CDibEdit& source, int bpp, DWORD keyColor,
                     const CRect& destRows, const CRect& sourceRows, int transparent,
                     const Kernels& kernels) {
    const std::size_t destStride = static_cast<std::size_t>(dest.GetStride());
    BYTE* d = RowAt(dest, destRows.top) + static_cast<std::size_t>(destRows.left) * bpp;
    // Output and underlying picture are the same pointer, so a key-coloured pixel is written back
    // with its own value. This relies on the kernels loading a step's bytes before storing them.
    const veneer::bitmap::combine::Rows area{d,
                                             destStride,
                                             d,
                                             destStride,
                                             RowAt(source, sourceRows.top) +
                                                 static_cast<std::size_t>(sourceRows.left) * bpp,
                                             static_cast<std::size_t>(source.GetStride()),
                                             static_cast<std::size_t>(destRows.Width()),
                                             static_cast<std::size_t>(destRows.Height())};
    kernels.For(bpp)(area, KeyOf(bpp, source, keyColor, transparent));
    return DIBERR_NONE;
}

// Fills the whole of out, which must hold the background's stride times its height: first
// everything outside the area, then the area itself. Both images are only read, and out must not
// overlap the background because the surroundings go over with memcpy.
DWORD ComposeInto(CDibEdit& background, CDibEdit& source, BYTE* out, int bpp, DWORD keyColor,
                  const CRect& destRows, const CRect& sourceRows, int transparent,
                  const Kernels& kernels) {
    const std::size_t stride = static_cast<std::size_t>(background.GetStride());
    const std::size_t left = static_cast<std::size_t>(destRows.left) * bpp;
    const std::size_t right = static_cast<std::size_t>(destRows.right) * bpp;
    const BYTE* under = background.GetBmpBitsAddress();
    const LONG height = background.GetHeight();
    // Rows below and above the area are copied whole, each in one piece; beside it, the
    // parts left and right of the area.
    std::memcpy(out, under, static_cast<std::size_t>(destRows.top) * stride);
    // For example, with 24-bit pixels, a stride of 32 and columns 2 to 5 (right exclusive), left
    // is 6 and right is 15: bytes 0-5 and 15-31 are copied here, and the 9 between are left to the
    // kernel.
    for (LONG y = destRows.top; y < destRows.bottom; ++y) {
        BYTE* o = out + static_cast<std::size_t>(y) * stride;
        const BYTE* u = under + static_cast<std::size_t>(y) * stride;
        std::memcpy(o, u, left);
        // Running to the stride rather than the width carries the row's padding along, so no byte
        // of out stays unset.
        std::memcpy(o + right, u + right, stride - right);
    }
    // Clipping keeps bottom within the height, so the subtraction below cannot wrap; an area
    // reaching the last stored row leaves zero bytes to copy.
    const std::size_t done = static_cast<std::size_t>(destRows.bottom) * stride;
    std::memcpy(out + done, under + done, static_cast<std::size_t>(height) * stride - done);
    // One offset serves both buffers because out has the background's layout.
    const std::size_t top = static_cast<std::size_t>(destRows.top) * stride + left;
    const veneer::bitmap::combine::Rows area{out + top,
                                             stride,
                                             under + top,
                                             stride,
                                             RowAt(source, sourceRows.top) +
                                                 static_cast<std::size_t>(sourceRows.left) * bpp,
                                             static_cast<std::size_t>(source.GetStride()),
                                             static_cast<std::size_t>(destRows.Width()),
                                             static_cast<std::size_t>(destRows.Height())};
    kernels.For(bpp)(area, KeyOf(bpp, source, keyColor, transparent));
    return DIBERR_NONE;
}

} // namespace

DWORD CDibEdit::Combine8BitImage(CDibEdit& source, DWORD keyColor, const CRect& destRows,
                                 const CRect& sourceRows, int transparent) {
    return ComposeInPlace(*this, source, 1, keyColor, destRows, sourceRows, transparent,
                          kKernels.Plain());
}

// CombineDib takes this twin when m_bMMXEnabled is nonzero.
DWORD CDibEdit::Combine8BitImageMMX(CDibEdit& source, DWORD keyColor, const CRect& destRows,
                                    const CRect& sourceRows, int transparent) {
    return ComposeInPlace(*this, source, 1, keyColor, destRows, sourceRows, transparent,
                          kKernels.Active());
}

DWORD CDibEdit::Combine16BitImage(CDibEdit& source, DWORD keyColor, const CRect& destRows,
                                  const CRect& sourceRows, int transparent) {
    return ComposeInPlace(*this, source, 2, keyColor, destRows, sourceRows, transparent,
                          kKernels.Plain());
}

DWORD CDibEdit::Combine16BitImageMMX(CDibEdit& source, DWORD keyColor, const CRect& destRows,
                                     const CRect& sourceRows, int transparent) {
    return ComposeInPlace(*this, source, 2, keyColor, destRows, sourceRows, transparent,
                          kKernels.Active());
}

DWORD CDibEdit::Combine24BitImage(CDibEdit& source, DWORD keyColor, const CRect& destRows,
                                  const CRect& sourceRows, int transparent) {
    return ComposeInPlace(*this, source, 3, keyColor, destRows, sourceRows, transparent,
                          kKernels.Plain());
}

// At the AVX2 level a row of 55 pixels is done as 32, then 16 by SSE2, then 7 by the plain kernel.
DWORD CDibEdit::Combine24BitImageMMX(CDibEdit& source, DWORD keyColor, const CRect& destRows,
                                     const CRect& sourceRows, int transparent) {
    return ComposeInPlace(*this, source, 3, keyColor, destRows, sourceRows, transparent,
                          kKernels.Active());
}

// This image's own bits are not touched: CombineDib attaches out only after the worker returns, so
// this image may also be the background or the source.
DWORD CDibEdit::Combine8BitImage(CDibEdit& background, CDibEdit& source, BYTE* out, DWORD keyColor,
                                 const CRect& destRows, const CRect& sourceRows, int transparent) {
    return ComposeInto(background, source, out, 1, keyColor, destRows, sourceRows, transparent,
                       kKernels.Plain());
}

DWORD CDibEdit::Combine8BitImageMMX(CDibEdit& background, CDibEdit& source, BYTE* out,
                                    DWORD keyColor, const CRect& destRows, const CRect& sourceRows,
                                    int transparent) {
    return ComposeInto(background, source, out, 1, keyColor, destRows, sourceRows, transparent,
                       kKernels.Active());
}

DWORD CDibEdit::Combine16BitImage(CDibEdit& background, CDibEdit& source, BYTE* out, DWORD keyColor,
                                  const CRect& destRows, const CRect& sourceRows, int transparent) {
    return ComposeInto(background, source, out, 2, keyColor, destRows, sourceRows, transparent,
                       kKernels.Plain());
}

DWORD CDibEdit::Combine16BitImageMMX(CDibEdit& background, CDibEdit& source, BYTE* out,
                                     DWORD keyColor, const CRect& destRows, const CRect& sourceRows,
                                     int transparent) {
    return ComposeInto(background, source, out, 2, keyColor, destRows, sourceRows, transparent,
                       kKernels.Active());
}

// The source is 24-bit here too, as this form of CombineDib demands equal depths and has no 32-bit
// alpha path.
DWORD CDibEdit::Combine24BitImage(CDibEdit& background, CDibEdit& source, BYTE* out, DWORD keyColor,
                                  const CRect& destRows, const CRect& sourceRows, int transparent) {
    return ComposeInto(background, source, out, 3, keyColor, destRows, sourceRows, transparent,
                       kKernels.Plain());
}

DWORD CDibEdit::Combine24BitImageMMX(CDibEdit& background, CDibEdit& source, BYTE* out,
                                     DWORD keyColor, const CRect& destRows, const CRect& sourceRows,
                                     int transparent) {
    return ComposeInto(background, source, out, 3, keyColor, destRows, sourceRows, transparent,
                       kKernels.Active());
}
