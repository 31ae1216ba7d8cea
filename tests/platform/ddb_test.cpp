/*
 * Checks bitmaps made by CreateBitmap: what GetObjectA reports about them and how GetDIBits
 * converts their pixels. The GetDIBits calls in a test share one header, which is both request and
 * result, so their order matters: a query fills in the format that the next read uses. The palette
 * selected into the DC decides the colour table and the indexes that come back.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "veneer/platform/platform.h"

namespace {

// BITMAPINFO declares a single colour entry; this leaves room for the 256 that an 8-bit table
// needs.
struct Info {
    BITMAPINFOHEADER header{};
    RGBQUAD table[256]{};
};

TEST(Ddb, DescribesItselfAs32BitProgramsSeeIt) {
    HBITMAP bitmap = CreateBitmap(10, 3, 1, 1, nullptr);
    ASSERT_NE(bitmap, nullptr);
    // A null buffer asks for the size: four 4-byte fields, two 2-byte ones and a 4-byte bmBits
    // make 24.
    EXPECT_EQ(GetObjectA(bitmap, 0, nullptr), 24);
    BITMAP bm;
    // The filler makes sure that the zeros expected below were really written.
    std::memset(&bm, 0xCC, sizeof bm);
    EXPECT_EQ(GetObjectA(bitmap, 23, &bm), 0);
    ASSERT_EQ(GetObjectA(bitmap, sizeof bm, &bm), 24);
    EXPECT_EQ(bm.bmType, 0);
    EXPECT_EQ(bm.bmWidth, 10);
    EXPECT_EQ(bm.bmHeight, 3);
    EXPECT_EQ(bm.bmWidthBytes, 2); // rows padded to 16 bits
    EXPECT_EQ(bm.bmPlanes, 1);
    EXPECT_EQ(bm.bmBitsPixel, 1);
    EXPECT_EQ(bm.bmBits, 0u);
    DeleteObject(bitmap);
    // Planes fold into the depth; other depths and sizes are refused.
    HBITMAP planes = CreateBitmap(2, 2, 4, 1, nullptr);
    GetObjectA(planes, sizeof bm, &bm);
    EXPECT_EQ(bm.bmBitsPixel, 4);
    DeleteObject(planes);
    EXPECT_EQ(CreateBitmap(2, 2, 1, 2, nullptr), nullptr);
    EXPECT_EQ(CreateBitmap(0, 2, 1, 8, nullptr), nullptr);
    // The pixels would take 2^16 * 2^16 * 4 = 2^34 bytes, more than 32 bits can count.
    EXPECT_EQ(CreateBitmap(1 << 16, 1 << 16, 1, 32, nullptr), nullptr);
}

TEST(Ddb, GetDIBitsQueryCompletesHeaderAndTable) {
    const BYTE bits[] = {0, 0, 249, 0, 250, 252, 255, 0}; // 3 x 2, rows padded to 4 bytes
    HBITMAP bitmap = CreateBitmap(3, 2, 1, 8, bits);
    HDC screen = GetDC(nullptr);
    Info info;
    // biBitCount 0: the bitmap's own format.
    info.header.biSize = sizeof(BITMAPINFOHEADER);
    // Null bits make this a query. It sets biBitCount to 8, which is why the same call below goes
    // on to fill the colour table.
    EXPECT_NE(GetDIBits(screen, bitmap, 0, 2, nullptr, reinterpret_cast<BITMAPINFO*>(&info),
                        DIB_RGB_COLORS),
              0);
    EXPECT_EQ(info.header.biWidth, 3);
    EXPECT_EQ(info.header.biHeight, 2);
    EXPECT_EQ(info.header.biBitCount, 8);
    EXPECT_EQ(info.header.biSizeImage, 8u);

    // With the default palette, 8-bit read-back uses the halftone table.
    EXPECT_NE(GetDIBits(screen, bitmap, 0, 2, nullptr, reinterpret_cast<BITMAPINFO*>(&info),
                        DIB_RGB_COLORS),
              0);
    EXPECT_EQ(info.table[249].rgbRed, 0xFF);
    EXPECT_EQ(info.table[252].rgbBlue, 0xFF);
    BYTE out[8] = {};
    EXPECT_EQ(
        GetDIBits(screen, bitmap, 0, 2, out, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS),
        2);
    // Bottom-up: the bitmap's second row comes first.
    const BYTE expected[8] = {250, 252, 255, 0, 0, 0, 249, 0};
    EXPECT_EQ(std::memcmp(out, expected, 8), 0);

    // Through a palette of its own: indexes into that palette, the rest of the table black.
    struct {
        // Laid out like LOGPALETTE, with room for three entries. They run red, green, blue, flags,
        // so index 0 is blue, 1 red and 2 green.
        WORD version, count;
        PALETTEENTRY e[3];
    } lp{0x300, 3, {{0, 0, 255, 0}, {255, 0, 0, 0}, {0, 255, 0, 0}}};
    HPALETTE pal = CreatePalette(reinterpret_cast<LOGPALETTE*>(&lp));
    HPALETTE old = SelectPalette(screen, pal, FALSE);
    EXPECT_EQ(
        GetDIBits(screen, bitmap, 0, 2, out, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS),
        2);
    EXPECT_EQ(info.table[1].rgbRed, 255);
    EXPECT_EQ(info.table[3].rgbRed + info.table[3].rgbGreen + info.table[3].rgbBlue, 0);
    // The bottom row was 250, 252, 255, so its first pixel, green in the default palette, becomes
    // index 2.
    EXPECT_EQ(out[0], 2); // green
    EXPECT_EQ(out[1], 0); // blue
    EXPECT_EQ(out[6], 1); // red
    // The palette must leave the DC before it is deleted.
    SelectPalette(screen, old, TRUE);
    DeleteObject(pal);

    // Only the lines asked for.
    info.header.biBitCount = 24;
    // Three pixels of 3 bytes make 9, padded to 12.
    BYTE line[12];
    std::memset(line, 0xEE, sizeof line);
    EXPECT_EQ(
        GetDIBits(screen, bitmap, 1, 5, line, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS),
        1);
    EXPECT_EQ(line[6], 0); // blue of (2, 0), pure red
    EXPECT_EQ(line[8], 0xFF);
    EXPECT_EQ(GetDIBits(screen, nullptr, 0, 2, line, reinterpret_cast<BITMAPINFO*>(&info),
                        DIB_RGB_COLORS),
              0);
    ReleaseDC(nullptr, screen);
    DeleteObject(bitmap);
}

TEST(Ddb, GetDIBitsWritesSixteenBitLayouts) {
    const DWORD pixel = 0x00F8FC08; // x, red F8, green FC, blue 08
    HBITMAP bitmap = CreateBitmap(1, 1, 1, 32, &pixel);
    HDC screen = GetDC(nullptr);
    // The masks follow the header directly, where BI_BITFIELDS looks for them.
    struct {
        BITMAPINFOHEADER header;
        DWORD masks[3];
    } info{};
    // BI_RGB at 16 bits means five bits a channel: F8 >> 3 = 1F, FC >> 3 = 1F, 08 >> 3 = 1.
    info.header = BITMAPINFOHEADER{40, 1, 1, 1, 16, BI_RGB, 0, 0, 0, 0, 0};
    // Two words, because a one-pixel row is still padded to 4 bytes.
    WORD out[2] = {};
    EXPECT_EQ(
        GetDIBits(screen, bitmap, 0, 1, out, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS),
        1);
    EXPECT_EQ(out[0], (0x1F << 10) | (0x1F << 5) | 0x01);
    // With these masks green keeps six bits, so FC >> 2 = 3F and red moves up to bit 11.
    info.header.biCompression = BI_BITFIELDS;
    info.masks[0] = 0xF800;
    info.masks[1] = 0x07E0;
    info.masks[2] = 0x001F;
    EXPECT_EQ(
        GetDIBits(screen, bitmap, 0, 1, out, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS),
        1);
    EXPECT_EQ(out[0], (0x1F << 11) | (0x3F << 5) | 0x01);
    ReleaseDC(nullptr, screen);
    DeleteObject(bitmap);
}

} // namespace
