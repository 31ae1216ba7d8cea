// CDibEdit: a CDib with the editing operations (conversion, composition, blending, geometry).
// It adds no data, so images can be passed around as CDibEdit freely.
//
// Each family of operations has a plain worker that defines every byte and, where speed
// matters, a SIMD twin (the ...MMX workers) that gives the same bytes; m_bMMXEnabled picks
// between them at one dispatch point per operation.
#pragma once

#include "veneer/bitmap/dib.h"
#include "veneer/platform/geometry.h"

class CDibEdit : public CDib {
public:
    using CDib::CDib;

    // Nonzero selects the SIMD workers of the operations that have them. 0 at load time;
    // written only by TryEnableMMXSupport.
    static int m_bMMXEnabled;

    // ---- Pixel-format conversion and SIMD dispatch

    // ---- Colour-key composition and pixel probes

    // ---- Alpha blending, 50% mask and fade

    // ---- Crop, join, interlace, mirror and filter

protected:
    // ---- Pixel-format conversion workers

    // ---- Composition and probe workers

    // Lays a 32-bit source's area on this 24-bit image by the source's per-pixel alpha.
    // Both rectangles are in stored rows (top and bottom counted from the bottom line), of
    // equal size and inside their images; the caller has clipped them.
    DWORD AlphaBlend32(CDibEdit& source, CRect& destRows, CRect& sourceRows);

    // ---- Alpha blending, mask and fade workers

    // ---- Crop, join, interlace, mirror and filter workers
};
