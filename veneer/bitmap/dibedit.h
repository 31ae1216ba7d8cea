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

    // An 8- or 16-bit image becomes 24-bit; a 24-bit one is left as it is.
    DWORD ConvertTo24BitPerPixel();
    // An 8-, 16- or 24-bit image becomes 16-bit in the layout DIBFMT_RGB555 or DIBFMT_RGB565.
    // Any code other than DIBFMT_RGB565 means 5-5-5.
    DWORD ConvertTo16BitPerPixel(DWORD format);
    // Adds random noise below one step of the coming 16-bit layout to every channel of a
    // 24-bit image, so that the truncation of ConvertTo16BitPerPixel dithers. Reseeds rand().
    DWORD Dither24To16BitPerPixel(DWORD format);
    // 1 when the processor has MMX, else 0.
    static int CheckMMXTechnology();
    // m_bMMXEnabled = CheckMMXTechnology(); returns the same value.
    static int TryEnableMMXSupport();

    // ---- Colour-key composition and pixel probes

    // Lays the rectangle `sourceRect` (null: the whole source) of `source` onto this image
    // with its top-left corner at `destPoint` (null: (0, 0)), leaving out key-coloured source
    // pixels when `transparent` is nonzero. A 32-bit source on a 24-bit image is blended by
    // its alpha instead. The clamped point and the clipped rectangle are written back.
    DWORD CombineDib(CDibEdit& source, DWORD keyColor, CPoint* destPoint, CRect* sourceRect,
                     int transparent);
    // Makes this image a copy of `background` with the source area laid onto it as above.
    // This image may be the background or the source.
    DWORD CombineDib(CDibEdit& background, CDibEdit& source, DWORD keyColor, CPoint* destPoint,
                     CRect* sourceRect, int transparent);
    // The colour (0x00BBGGRR) of the pixel at a point, y counted from the top.
    DWORD GetColorFromPoint(CPoint point, DWORD* color);

    // ---- Alpha blending, 50% mask and fade

    // ---- Crop, join, interlace, mirror and filter

protected:
    // ---- Pixel-format conversion workers
    // Each converts every row of this image into `out` (stride of the target depth, padding
    // set to 0) after checking the source depth. The 16-to-16 workers write each row's pixels
    // at their own offsets and leave padding alone, so `out` may be this image's bits block.

    DWORD Bit8To24BitPerPixel(unsigned char* out);
    DWORD Bit8To24BitPerPixelMMX(unsigned char* out);
    DWORD Bit16To24BitPerPixel(unsigned char* out);
    DWORD Bit16To24BitPerPixelMMX(unsigned char* out);
    DWORD Bit8To16BitPerPixel(unsigned char* out, DWORD format);
    DWORD Bit8To16BitPerPixelMMX(unsigned char* out, DWORD format);
    DWORD Bit24To16BitPerPixel(unsigned char* out, DWORD format);
    DWORD Bit24To16BitPerPixelMMX(unsigned char* out, DWORD format);
    DWORD Bit16To16BitPerPixel(unsigned char* out, DWORD format);
    DWORD Bit16To16BitPerPixelMMX(unsigned char* out, DWORD format);

    // ---- Composition and probe workers
    // Rectangles are in stored rows, of equal size and inside their images. The in-place
    // workers change this image's area; the three-image ones fill `out` (the background's
    // size) with the background, the area composed from background and source.

    DWORD Combine8BitImage(CDibEdit& source, DWORD keyColor, const CRect& destRows,
                           const CRect& sourceRows, int transparent);
    DWORD Combine8BitImageMMX(CDibEdit& source, DWORD keyColor, const CRect& destRows,
                              const CRect& sourceRows, int transparent);
    DWORD Combine16BitImage(CDibEdit& source, DWORD keyColor, const CRect& destRows,
                            const CRect& sourceRows, int transparent);
    DWORD Combine16BitImageMMX(CDibEdit& source, DWORD keyColor, const CRect& destRows,
                               const CRect& sourceRows, int transparent);
    DWORD Combine24BitImage(CDibEdit& source, DWORD keyColor, const CRect& destRows,
                            const CRect& sourceRows, int transparent);
    DWORD Combine24BitImageMMX(CDibEdit& source, DWORD keyColor, const CRect& destRows,
                               const CRect& sourceRows, int transparent);
    DWORD Combine8BitImage(CDibEdit& background, CDibEdit& source, BYTE* out, DWORD keyColor,
                           const CRect& destRows, const CRect& sourceRows, int transparent);
    DWORD Combine8BitImageMMX(CDibEdit& background, CDibEdit& source, BYTE* out, DWORD keyColor,
                              const CRect& destRows, const CRect& sourceRows, int transparent);
    DWORD Combine16BitImage(CDibEdit& background, CDibEdit& source, BYTE* out, DWORD keyColor,
                            const CRect& destRows, const CRect& sourceRows, int transparent);
    DWORD Combine16BitImageMMX(CDibEdit& background, CDibEdit& source, BYTE* out, DWORD keyColor,
                               const CRect& destRows, const CRect& sourceRows, int transparent);
    DWORD Combine24BitImage(CDibEdit& background, CDibEdit& source, BYTE* out, DWORD keyColor,
                            const CRect& destRows, const CRect& sourceRows, int transparent);
    DWORD Combine24BitImageMMX(CDibEdit& background, CDibEdit& source, BYTE* out, DWORD keyColor,
                               const CRect& destRows, const CRect& sourceRows, int transparent);

    // Probes at column x of stored row `row`; each checks its depth first.
    DWORD Get8BitColorFromPoint(int x, int row, DWORD* color);
    DWORD Get16BitColorFromPoint(int x, int row, DWORD* color);
    DWORD Get24BitColorFromPoint(int x, int row, DWORD* color);
    DWORD Get32BitColorFromPoint(int x, int row, DWORD* color);

    // Lays a 32-bit source's area on this 24-bit image by the source's per-pixel alpha.
    // Both rectangles are in stored rows (top and bottom counted from the bottom line), of
    // equal size and inside their images; the caller has clipped them.
    DWORD AlphaBlend32(CDibEdit& source, CRect& destRows, CRect& sourceRows);

    // ---- Alpha blending, mask and fade workers

    // ---- Crop, join, interlace, mirror and filter workers
};
