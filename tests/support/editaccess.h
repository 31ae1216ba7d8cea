// The protected workers of CDibEdit and the helpers it inherits from CDib, opened to the tests
// that check them one by one.
#pragma once

#include <utility>

#include "veneer/bitmap/dibedit.h"

namespace veneer::test {

// CDibEdit adds no data, so an image can be moved into this view of its workers.
class EditAccess : public CDibEdit {
public:
    EditAccess() = default;
    explicit EditAccess(CDibEdit&& dib) : CDibEdit(std::move(dib)) {}

    // CDib's colour tables, fills and colour lookup.
    using CDib::CreatHalfToneTable;
    using CDib::CreatHexColorTable;
    using CDib::CreatMonoColorTable;
    using CDib::FillIndexTypeBits;
    using CDib::FillRGB16Bits;
    using CDib::FillRGBBits;
    using CDib::GetColorTableIndex;

    // Pixel-format conversion.
    using CDibEdit::Bit16To16BitPerPixel;
    using CDibEdit::Bit16To16BitPerPixelMMX;
    using CDibEdit::Bit16To24BitPerPixel;
    using CDibEdit::Bit16To24BitPerPixelMMX;
    using CDibEdit::Bit24To16BitPerPixel;
    using CDibEdit::Bit24To16BitPerPixelMMX;
    using CDibEdit::Bit8To16BitPerPixel;
    using CDibEdit::Bit8To16BitPerPixelMMX;
    using CDibEdit::Bit8To24BitPerPixel;
    using CDibEdit::Bit8To24BitPerPixelMMX;

    // Composition and probes.
    using CDibEdit::Combine16BitImage;
    using CDibEdit::Combine16BitImageMMX;
    using CDibEdit::Combine24BitImage;
    using CDibEdit::Combine24BitImageMMX;
    using CDibEdit::Combine8BitImage;
    using CDibEdit::Combine8BitImageMMX;
    using CDibEdit::Get16BitColorFromPoint;
    using CDibEdit::Get24BitColorFromPoint;
    using CDibEdit::Get32BitColorFromPoint;
    using CDibEdit::Get8BitColorFromPoint;

    // Alpha blending, masks, fades, fills and joins.
    using CDibEdit::AlphaBlend16;
    using CDibEdit::AlphaBlend24;
    using CDibEdit::AlphaBlend32;
    using CDibEdit::AlphaBlendDirect16;
    using CDibEdit::AlphaBlendDirect24;
    using CDibEdit::AlphaBlendDirect24MMX;
    using CDibEdit::Fade24BitDib;
    using CDibEdit::FillIndexScanLine;
    using CDibEdit::FillRGB16ScanLine;
    using CDibEdit::FillRGBScanLine;
    using CDibEdit::Join16BitVert;
    using CDibEdit::Join24BitHorz;
    using CDibEdit::Join8BitHorz;
    using CDibEdit::Mask16BitImage50;
    using CDibEdit::Mask24BitImage50;
    using CDibEdit::Mask8BitImage50;
};

} // namespace veneer::test
