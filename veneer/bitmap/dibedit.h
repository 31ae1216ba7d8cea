// CDibEdit: a CDib with the editing operations (conversion, composition, blending, geometry).
// It adds no data, so images can be passed around as CDibEdit freely.
//
// Each family of operations has a plain worker that defines every byte and, where speed
// matters, a SIMD twin (the ...MMX workers) that gives the same bytes; m_bMMXEnabled picks
// between them at one dispatch point per operation.
#pragma once

#include "veneer/bitmap/dib.h"
#include "veneer/platform/base/api.h"
#include "veneer/platform/base/geometry.h"

class VENEER_API CDibEdit : public CDib {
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
    //
    // Every image taking part must have this image's width and height (DIBERR_MISMATCH
    // otherwise) and hold a bitmap (DIBERR_EMPTY); a failed call changes nothing.

    // 16 or 24 bits: each value becomes source + (this - source) * alpha / 256.
    DWORD AlphaBlend(CDibEdit& source, unsigned char alpha);
    // 16 or 24 bits: this image receives B + (A - B) * alpha / 256 (24 bits) or / 255 (16
    // bits); its own pixels are not read, and A or B may be this image.
    DWORD AlphaBlendDirect(CDibEdit& a, CDibEdit& b, unsigned char alpha);
    // A 32-bit source laid over the whole of this 24-bit image by its fourth byte.
    DWORD AlphaBlend(CDibEdit& source);
    // As above for one area: both rectangles in picture coordinates, of equal size and inside
    // their images (DIBERR_RECTOUTOFRANGE otherwise). The caller's rectangles are not changed.
    DWORD AlphaBlend(CDibEdit& source, CRect& destRect, CRect& sourceRect);
    // Paints the pixels (x, y) with x + y even (phase 0) or odd (phase nonzero), counted from
    // the picture's top-left corner, with the colour (0x00BBGGRR). 8, 16 or 24 bits.
    DWORD MaskImage50(DWORD color, int phase);
    // Adds delta to every colour byte of a 24-bit image, saturating at 0 and 255.
    DWORD FadeDib(int delta);

    // ---- Crop, join, interlace, mirror and filter
    //
    // 8, 16 and 24 bits (the filter 24 only). Fill colours are 0x00BBGGRR and take the
    // target's pixel form. Operations that build a new image free the old blocks only once
    // the new ones are complete.

    // Keeps a rectangle of the source (picture coordinates; null: all of it), clamped to the
    // source. The source may be this image. Nothing left after clamping: DIBERR_RECTOUTOFRANGE.
    DWORD CropFrom(CDibEdit& source, CRect* rect);
    // Puts the other image on the right of (below) this one, both aligned at the top (left);
    // the band beside the shorter (narrower) one takes the fill colour.
    DWORD JoinHorz(CDibEdit& other, DWORD fillColor);
    DWORD JoinVert(CDibEdit& other, DWORD fillColor);
    // This image becomes the source with every other picture line (column) replaced by the
    // fill colour: with the flag nonzero lines (columns) 0, 2, 4, ... are kept, with 0 the
    // odd ones.
    DWORD CreateHorzInterlaceFrom(CDibEdit& source, int topLine, DWORD fillColor);
    DWORD CreateVertInterlaceFrom(CDibEdit& source, int leftColumn, DWORD fillColor);
    DWORD Create8BitHorzInterlaceFrom(CDibEdit& source, int topLine, DWORD fillColor);
    DWORD Create16BitHorzInterlaceFrom(CDibEdit& source, int topLine, DWORD fillColor);
    DWORD Create24BitHorzInterlaceFrom(CDibEdit& source, int topLine, DWORD fillColor);
    DWORD Create8BitVertInterlaceFrom(CDibEdit& source, int leftColumn, DWORD fillColor);
    DWORD Create16BitVertInterlaceFrom(CDibEdit& source, int leftColumn, DWORD fillColor);
    DWORD Create24BitVertInterlaceFrom(CDibEdit& source, int leftColumn, DWORD fillColor);
    // Mirrors top to bottom / left to right, in place.
    DWORD InvertDibVert();
    DWORD InvertDibHorz();
    // 3 x 3 convolution of a 24-bit image. weights[0..2] go with the stored row below
    // (the picture line below), [3..5] with the pixel's own row, [6..8] with the row above;
    // within each, left neighbour, own column, right neighbour. A divisor of 0 counts as 1.
    DWORD FilterDib(int* weights, int divisor, int bias);
    // Copies the source's colour entries over this image's, which must be as many.
    DWORD CopyColorTable(CDibEdit& source);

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
    //
    // Each checks again that the images hold bitmaps, share this image's size and have the
    // worker's depth, so a derived class cannot make one read past a block.
    DWORD AlphaBlend16(CDibEdit& source, unsigned char alpha);
    DWORD AlphaBlend24(CDibEdit& source, unsigned char alpha);
    DWORD AlphaBlend32(CDibEdit& source);
    DWORD AlphaBlendDirect16(CDibEdit& a, CDibEdit& b, unsigned char alpha);
    DWORD AlphaBlendDirect24(CDibEdit& a, CDibEdit& b, unsigned char alpha);
    // Rounds down instead of toward zero: (a * alpha + b * (256 - alpha)) >> 8, one less than
    // AlphaBlendDirect24 where a < b and (a - b) * alpha is not a multiple of 256.
    DWORD AlphaBlendDirect24MMX(CDibEdit& a, CDibEdit& b, unsigned char alpha);
    DWORD Mask8BitImage50(DWORD color, int phase);
    DWORD Mask16BitImage50(DWORD color, int phase);
    DWORD Mask24BitImage50(DWORD color, int phase);
    DWORD Fade24BitDib(int delta);

    // ---- Crop, join, interlace, mirror and filter workers

    // rows: the rectangle already clamped, in stored rows; bits: a block of stride(width of
    // rows) x height of rows bytes.
    void Crop8BitImage(CDibEdit& source, CRect& rows, BYTE* bits);
    void Crop16BitImage(CDibEdit& source, CRect& rows, BYTE* bits);
    void Crop24BitImage(CDibEdit& source, CRect& rows, BYTE* bits);
    DWORD Join8BitHorz(CDibEdit& other, DWORD fillColor);
    DWORD Join16BitHorz(CDibEdit& other, DWORD fillColor);
    DWORD Join24BitHorz(CDibEdit& other, DWORD fillColor);
    DWORD Join8BitVert(CDibEdit& other, DWORD fillColor);
    DWORD Join16BitVert(CDibEdit& other, DWORD fillColor);
    DWORD Join24BitVert(CDibEdit& other, DWORD fillColor);
    // Shared bodies of the per-depth join and interlace workers, which differ only in bytes
    // per pixel; defined beside them.
    template <int Bpp, bool Vertical>
    DWORD JoinAtDepth(CDibEdit& other, DWORD fillColor, DWORD wrongDepth);
    template <int Bpp, bool Columns>
    DWORD InterlaceAtDepth(CDibEdit& source, int keepEven, DWORD fillColor, DWORD wrongDepth);
    // A colour value in this 8-, 16- or 24-bit image's pixel form, in the first 1, 2 or 3
    // bytes of pixel: the first matching colour-table index (0 when none matches), the packed
    // word of the image's 16-bit layout (5-6-5 when biCompression is 3), or blue, green, red.
    void FillPixelOf(DWORD color, BYTE* pixel);
    // Line fills: count bytes of pixels, then pad zero bytes. The 16-bit fill writes
    // (count + 1) / 2 pixels, 5-6-5 for DIBFMT_RGB565 and 5-5-5 for any other code; the
    // 24-bit fill (count + 2) / 3 pixels as blue, green, red.
    static void FillIndexScanLine(BYTE* line, DWORD count, DWORD pad, BYTE index);
    static void FillRGB16ScanLine(BYTE* line, DWORD count, DWORD pad, DWORD color, DWORD format);
    static void FillRGBScanLine(BYTE* line, DWORD count, DWORD pad, DWORD color);
};
