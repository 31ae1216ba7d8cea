// CDib: a device-independent bitmap in memory, with BMP input and output.
//
// The image is two blocks on the C heap: the info block (a 40-byte BITMAPINFOHEADER, the
// three 5-6-5 masks when biCompression is 3, then the colour table) and the bits block
// (bottom-up rows, each padded to a multiple of 4 bytes). A null info block means the object
// is empty. Operations that replace the image build the new blocks completely and free the
// old ones only on success, so a failed call leaves the image as it was.
#pragma once

#include "veneer/bitmap/diberr.h"
#include "veneer/platform/base/api.h"
#include "veneer/platform/base/bitmapfile.h"
#include "veneer/platform/base/file.h"
#include "veneer/platform/base/geometry.h"
#include "veneer/platform/base/types.h"

class CDC;

class VENEER_API CDib {
public:
    CDib() = default;
    ~CDib();
    // Copies are deep; copying an empty object gives an empty one. A copy that cannot be
    // allocated leaves the target empty (construction) or unchanged (assignment).
    CDib(const CDib& other);
    CDib& operator=(const CDib& other);
    CDib(CDib&& other) noexcept;
    CDib& operator=(CDib&& other) noexcept;

    // Accessors. Apart from IsEmpty they describe a loaded image; on an empty object they
    // return null or 0.
    int IsEmpty() const { return m_pInfo == nullptr; }
    BITMAPINFO* GetBmpInfoAddress() const { return m_pInfo; }
    BYTE* GetBmpBitsAddress() const { return m_pBits; }
    // 40 bytes into the info block: the colour table, or the masks of a 5-6-5 image.
    RGBQUAD* GetColorTabAddress() const;
    int GetWidth() const { return m_pInfo ? m_pInfo->bmiHeader.biWidth : 0; }
    int GetHeight() const { return m_pInfo ? m_pInfo->bmiHeader.biHeight : 0; }
    int GetBitCount() const { return m_pInfo ? m_pInfo->bmiHeader.biBitCount : 0; }
    DWORD GetCompression() const { return m_pInfo ? m_pInfo->bmiHeader.biCompression : 0; }
    int GetNumColorEntry() const { return m_pInfo ? GetNumColorEntry(m_pInfo) : 0; }
    int GetColorEntrySize() const { return m_pInfo ? GetColorEntrySize(m_pInfo) : 0; }
    // Bytes per row and bytes of the bits block (stride x height).
    int GetStride() const;
    DWORD GetBitsSize() const;

    // For any header, Windows (biSize 40) or core (bcSize 12) form. Values too large for an
    // int are reported as INT_MAX.
    static int GetNumColorEntry(BITMAPINFO* info);
    static int GetColorEntrySize(BITMAPINFO* info);
    static int IsWinDIB(BITMAPINFOHEADER* header);

    // Loading. The stream forms read a BMP from the start of the stream; the close flag
    // closes it after a successful load. A stream error fails with DIBERR_FILEREAD and
    // leaves the image as it was.
    DWORD Load(const char* fileName);
    DWORD Load(CFile& file, int closeFile);
    // A packed-DIB bitmap resource by ID, from the current resource module or a given one.
    DWORD Load(UINT resourceId);
    DWORD Load(HINSTANCE module, UINT resourceId);

    // Writing a BMP at the stream's current position. The named form replaces the file
    // atomically. An empty image gives DIBERR_EMPTY.
    int WriteBmp(const char* fileName);
    DWORD WriteBmp(CFile& file, int closeFile);

    // A blank image of 1, 4, 8, 16 or 24 bits filled with the colour (0x00BBGGRR); the format
    // code chooses the 16-bit layout.
    DWORD Create(int width, int height, int bitCount, DWORD color, DWORD format);
    DWORD CopyDib(CDib& source);
    // A new pixel block for a new size; the old pixels are not kept.
    DWORD Resize(int width, int height, int clear);

    // Window regions from a key colour (0x00BBGGRR), in top-down picture coordinates: with
    // invert 0 every pixel that is not the key colour, otherwise exactly the key-coloured
    // pixels. 8-, 16- and 24-bit images; the caller owns the region stored on success. An
    // image without any key pixel gives DIBERR_REGIONFAILED and leaves *region as it was.
    DWORD CreateRegionFromScanLine(HRGN* region, DWORD color, int invert);

    // --- Display and conversion from device-dependent bitmaps ---
    // Draws the source rectangle (top-down picture coordinates; null: the whole picture) into
    // the destination rectangle (device units) with one StretchDIBits, stretching when the
    // sizes differ. A null destination is the source rectangle after its move into the
    // bottom-up coordinates of the transfer. Nothing is reported.
    void Draw(HDC dc, const CRect* dest, const CRect* source);
    void Draw(CDC& dc, const CRect* dest, const CRect* source);
    // The bitmap as a DIB of 1, 4, 8, 16 (in the format code's layout) or 24 bits (from 24 and
    // 32), colours read through the palette (null: the stock default palette). Failures:
    // DIBERR_BADBITMAP, DIBERR_BADBITCOUNT, DIBERR_NOMEMORY; the image is then unchanged.
    DWORD CreateDIBFromBitmap(HBITMAP bitmap, HPALETTE palette, DWORD format);
    // --- end of display and conversion ---

protected:
    // Load(CFile&) without the guard against stream exceptions.
    DWORD LoadFromStream(CFile& file, int closeFile);

    // The per-depth builders behind CreateRegionFromScanLine. The 8-bit key is the colour
    // table index GetColorTableIndex finds for it (index 0 when absent); the 16-bit key is
    // packed in the layout of the format code.
    DWORD CreateRegionFrom8BitScanLine(HRGN* region, DWORD color, int invert);
    DWORD CreateRegionFrom16BitScanLine(HRGN* region, DWORD color, DWORD format, int invert);
    DWORD CreateRegionFrom24BitScanLine(HRGN* region, DWORD color, int invert);

    static void CreatMonoColorTable(RGBQUAD* table);
    static void CreatHexColorTable(RGBQUAD* table);
    static void CreatHalfToneTable(RGBQUAD* table);
    static int GetColorTableIndex(RGBQUAD* table, DWORD color, int entries);
    static void FillIndexTypeBits(BYTE* bits, int width, int height, int bitCount, int index);
    static void FillRGBBits(BYTE* bits, int width, int height, DWORD color);
    static void FillRGB16Bits(BYTE* bits, int width, int height, DWORD color, DWORD format);

    // Takes ownership of two malloc'd blocks, freeing the previous ones.
    void Attach(BITMAPINFO* info, BYTE* bits) noexcept;
    // Frees both blocks; the object becomes empty.
    void Free() noexcept;

    BITMAPINFO* m_pInfo = nullptr;
    BYTE* m_pBits = nullptr;
};
