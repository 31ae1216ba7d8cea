/*
 * Builds pictures from nothing with Create and Resize and compares headers, colour tables and raw
 * row bytes with values worked out by hand. The table and fill helpers are also called directly
 * through EditAccess, so a wrong byte can be pinned on a helper or on Create itself. Row checks
 * cover the whole stride, which makes the padding bytes part of the expected result. Failure tests
 * take a snapshot first and compare it after the refused calls, because a refused size or depth
 * must leave the old picture in place.
 */
#include <cstring>
#include <gtest/gtest.h>

#include "tests/support/bmpbuilder.h"
#include "tests/support/editaccess.h"

using namespace veneer::test;

namespace {

// Packs as 0x00RRGGBB, the reverse of the 0x00BBGGRR that RGB() and GetColorTableIndex use, so a
// result from here cannot serve as a lookup colour.
DWORD Rgb(const RGBQUAD& q) {
    return static_cast<DWORD>(q.rgbRed) << 16 | q.rgbGreen << 8 | q.rgbBlue;
}

// Row 0 is the first row in memory, not the top line of the picture. The copy is a full stride
// long, padding included.
std::vector<BYTE> RowBytes(const CDib& dib, int row) {
    const BYTE* p = dib.GetBmpBitsAddress() + row * dib.GetStride();
    return std::vector<BYTE>(p, p + dib.GetStride());
}

TEST(DibColorTables, AsTabulated) {
    RGBQUAD mono[2], hex[16], half[256];
    EditAccess::CreatMonoColorTable(mono);
    EditAccess::CreatHexColorTable(hex);
    EditAccess::CreatHalfToneTable(half);
    EXPECT_EQ(Rgb(mono[0]), 0x000000u);
    EXPECT_EQ(Rgb(mono[1]), 0xFFFFFFu);
    const DWORD hexExpected[16] = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080,
                                   0x008080, 0xC0C0C0, 0x808080, 0xFF0000, 0x00FF00, 0xFFFF00,
                                   0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(Rgb(hex[i]), hexExpected[i]) << i;
    // Spot checks across the halftone table, the static colours at both ends included.
    const std::pair<int, DWORD> halfExpected[] = {
        {0, 0x000000},   {7, 0xC0C0C0},   {8, 0xC0DCC0},   {9, 0xA6CAF0},   {10, 0x040404},
        {22, 0xFF7C80},  {29, 0x330000},  {57, 0x66FF00},  {127, 0xFF00CC}, {151, 0x66CC66},
        {157, 0x66CC99}, {233, 0xA50021}, {246, 0xFFFBF0}, {247, 0xA0A0A4}, {248, 0x808080},
        {249, 0xFF0000}, {255, 0xFFFFFF}};
    for (auto [i, rgb] : halfExpected)
        EXPECT_EQ(Rgb(half[i]), rgb) << i;
    for (const RGBQUAD& q : half)
        EXPECT_EQ(q.rgbReserved, 0);
    // 212 of the 216 web colours, missing exactly four.
    int web = 0;
    // Six steps of 0x33 per channel run from 0x00 to 0xFF, which gives 6 x 6 x 6 = 216 colours.
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b) {
                const DWORD rgb = static_cast<DWORD>(r * 0x33) << 16 | (g * 0x33) << 8 | b * 0x33;
                bool found = false;
                // Or-ing into one flag counts a colour once even when several entries hold it;
                // black, for example, must not raise the total twice.
                for (const RGBQUAD& q : half)
                    found |= Rgb(q) == rgb;
                web += found;
                // Together with the total of 212 = 216 - 4, these four absences mean that every
                // other colour of the cube is present.
                if (rgb == 0x0033FF || rgb == 0x00FF33 || rgb == 0x3300FF || rgb == 0x33FF00) {
                    EXPECT_FALSE(found) << std::hex << rgb;
                }
            }
    EXPECT_EQ(web, 212);
}

TEST(DibColorTables, IndexLookupTakesFirstMatchElseZero) {
    RGBQUAD half[256];
    EditAccess::CreatHalfToneTable(half);
    EXPECT_EQ(EditAccess::GetColorTableIndex(half, RGB(0xFF, 0xFF, 0xFF), 256), 255);
    // 808080 stands at 248 only; C0C0C0 at 7.
    EXPECT_EQ(EditAccess::GetColorTableIndex(half, RGB(0x80, 0x80, 0x80), 256), 248);
    // An absent colour and a match at entry 0 give the same answer, so a caller cannot tell them
    // apart from the result.
    EXPECT_EQ(EditAccess::GetColorTableIndex(half, RGB(0x12, 0x34, 0x56), 256), 0);
    // White stands at 255, but a count of 0 leaves no entry to search and the answer falls back to
    // 0.
    EXPECT_EQ(EditAccess::GetColorTableIndex(half, RGB(0xFF, 0xFF, 0xFF), 0), 0);
    // The colour value is 0x00BBGGRR: pure red is 0x0000FF.
    EXPECT_EQ(EditAccess::GetColorTableIndex(half, 0x0000FF, 256), 249);
}

TEST(DibCreate, PixelsAndHeaderForEveryDepth) {
    struct Case {
        int w, h, bits;
        DWORD color, format;
        DWORD compression;
        // The 40-byte header plus what follows it: 256 entries of 4 bytes give 1064, 16 give 104,
        // 2 give 48, and three 5-6-5 masks give 52.
        int infoBytes;
        // One colour fills the picture, so this row is expected at every y. Its length is the
        // stride: 3 pixels of 24 bits are 9 bytes, rounded up to 12.
        std::vector<BYTE> firstRow;
    } cases[] = {
        // 24-bit pure red: B G R per pixel, row padded to 12 with zeros.
        {3, 2, 24, 0x0000FF, 0, 0, 40, {0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0}},
        // 1-bit white: five one bits, then padding zero.
        {5, 1, 1, 0xFFFFFF, 0, 0, 48, {0xF8, 0, 0, 0}},
        // 4-bit index 9 (FF0000 is 0x0000FF): nibbles 9, padding cleared.
        {3, 1, 4, 0x0000FF, 0, 0, 104, {0x99, 0x90, 0, 0}},
        // 8-bit absent colour: index 0.
        {2, 1, 8, RGB(1, 2, 3), 0, 0, 1064, {0, 0, 0, 0}},
        // 8-bit white: index 255, padding cleared.
        {3, 1, 8, 0xFFFFFF, 0, 0, 1064, {0xFF, 0xFF, 0xFF, 0}},
        // 16-bit 5-5-5 white = 0x7FFF; 5-6-5 white = 0xFFFF; pure red 565 = 0xF800.
        {1, 1, 16, 0xFFFFFF, DIBFMT_RGB555, 0, 40, {0xFF, 0x7F, 0, 0}},
        {1, 1, 16, 0xFFFFFF, DIBFMT_RGB565, 3, 52, {0xFF, 0xFF, 0, 0}},
        {2, 1, 16, 0x0000FF, DIBFMT_RGB565, 3, 52, {0x00, 0xF8, 0x00, 0xF8}},
        // Any format other than 5-6-5 gives 5-5-5.
        {1, 1, 16, 0x0000FF, 12345, 0, 40, {0x00, 0x7C, 0, 0}},
        // Colour 0 zeroes the block.
        {2, 1, 24, 0, 0, 0, 40, {0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.w << "x" << c.h << "x" << c.bits << " colour " << std::hex << c.color);
        CDibEdit dib;
        ASSERT_EQ(dib.Create(c.w, c.h, c.bits, c.color, c.format), DIBERR_NONE);
        const BITMAPINFOHEADER& h = dib.GetBmpInfoAddress()->bmiHeader;
        EXPECT_EQ(h.biSize, 40u);
        EXPECT_EQ(h.biPlanes, 1);
        EXPECT_EQ(h.biCompression, c.compression);
        // Zero is expected for the 5-6-5 cases too, so code that needs the size of the pixel block
        // cannot take it from this field.
        EXPECT_EQ(h.biSizeImage, 0u);
        EXPECT_EQ(h.biClrUsed, 0u);
        EXPECT_EQ(40 + dib.GetColorEntrySize(), c.infoBytes);
        for (int y = 0; y < c.h; ++y)
            EXPECT_EQ(RowBytes(dib, y), c.firstRow) << "row " << y;
    }
}

TEST(DibCreate, Masks565AndTables) {
    CDibEdit dib;
    ASSERT_EQ(dib.Create(2, 2, 16, 0, DIBFMT_RGB565), DIBERR_NONE);
    DWORD masks[3];
    // The masks are three DWORDs lying where RGBQUADs would otherwise stand; copying them out
    // avoids reading that storage through the wrong type.
    std::memcpy(masks, dib.GetColorTabAddress(), sizeof masks);
    EXPECT_EQ(masks[0], 0xF800u);
    EXPECT_EQ(masks[1], 0x07E0u);
    EXPECT_EQ(masks[2], 0x001Fu);

    // The same object is created again, so the 12 bytes of masks must give way to a 64-byte table.
    ASSERT_EQ(dib.Create(2, 2, 4, 0, 0), DIBERR_NONE);
    RGBQUAD hex[16];
    EditAccess::CreatHexColorTable(hex);
    EXPECT_EQ(0, std::memcmp(dib.GetColorTabAddress(), hex, sizeof hex));
}

TEST(DibCreate, PaddingClearedForEveryWidth) {
    for (int bits : {1, 4, 8, 16, 24}) {
        // Going up to 40 takes even the 1-bit rows past one 4-byte unit: width 32 fits a stride of
        // 4, width 33 needs 8.
        for (int w = 1; w <= 40; ++w) {
            CDibEdit dib;
            // White sets every bit of a pixel at all five depths, which the bit test below relies
            // on. At 16 bits that holds only for 5-6-5, since 5-5-5 white is 0x7FFF with its top
            // bit clear.
            ASSERT_EQ(dib.Create(w, 2, bits, 0xFFFFFF, DIBFMT_RGB565), DIBERR_NONE);
            const int usedBits = w * bits;
            for (int y = 0; y < 2; ++y) {
                const std::vector<BYTE> row = RowBytes(dib, y);
                for (int bit = 0; bit < static_cast<int>(row.size()) * 8; ++bit) {
                    // Bits count from the high end of each byte, as 1-bit pixels are laid out:
                    // width 5 sets bits 0 to 4, giving 0xF8.
                    const bool set = (row[bit / 8] >> (7 - bit % 8)) & 1;
                    EXPECT_EQ(set, bit < usedBits)
                        << bits << "-bit width " << w << " row " << y << " bit " << bit;
                }
            }
        }
    }
}

TEST(DibCreate, FailuresLeaveTheImage) {
    CDibEdit dib = DibFromRows(24, {{0x010203}});
    const Snapshot before = Snap(dib);
    // Create refuses 32 bits, although Load accepts such files, so the two do not share one list
    // of depths.
    EXPECT_EQ(dib.Create(4, 4, 32, 0, 0), DIBERR_BADBITCOUNT);
    EXPECT_EQ(dib.Create(4, 4, 2, 0, 0), DIBERR_BADBITCOUNT);
    EXPECT_EQ(dib.Create(0, 4, 24, 0, 0), DIBERR_NOMEMORY);
    EXPECT_EQ(dib.Create(4, -1, 8, 0, 0), DIBERR_NOMEMORY);
    // The stride of 300,000 times 100,000 rows is 30,000,000,000 bytes, more than 32 bits can
    // hold; a wrapped product could look like a size worth allocating.
    EXPECT_EQ(dib.Create(100000, 100000, 24, 0, 0), DIBERR_NOMEMORY);
    EXPECT_EQ(Snap(dib), before);
}

TEST(DibFill, HelpersWriteOnlyTheirBlock) {
    // A guard byte after the block must survive each fill.
    std::vector<BYTE> block(8 * 3 + 1, 0xAA);
    // Two 24-bit pixels take 6 bytes, padded to 8, and three rows fill exactly 24 bytes; the guard
    // is at index 24.
    EditAccess::FillRGBBits(block.data(), 2, 3, RGB(1, 2, 3));
    EXPECT_EQ(block.back(), 0xAA);
    EXPECT_EQ((std::vector<BYTE>(block.begin(), block.begin() + 8)),
              (std::vector<BYTE>{3, 2, 1, 3, 2, 1, 0, 0}));
    // Refilling stops bytes left by the previous helper from passing as the work of the next one.
    std::fill(block.begin(), block.end(), 0xAA);
    EditAccess::FillRGB16Bits(block.data(), 3, 3, RGB(0xFF, 0, 0), DIBFMT_RGB555);
    EXPECT_EQ(block.back(), 0xAA);
    EXPECT_EQ((std::vector<BYTE>(block.begin(), block.begin() + 8)),
              (std::vector<BYTE>{0x00, 0x7C, 0x00, 0x7C, 0x00, 0x7C, 0, 0}));
    std::fill(block.begin(), block.end(), 0xAA);
    EditAccess::FillIndexTypeBits(block.data(), 10, 6, 1, 1); // stride 4, 6 rows
    EXPECT_EQ(block.back(), 0xAA);
    EXPECT_EQ((std::vector<BYTE>(block.begin(), block.begin() + 4)),
              (std::vector<BYTE>{0xFF, 0xC0, 0, 0}));
}

TEST(DibResize, NewBlockKeepsTable) {
    CDibEdit dib;
    ASSERT_EQ(dib.Create(3, 3, 8, 0xFFFFFF, 0), DIBERR_NONE);
    // A copy is needed because Resize may replace the memory that GetColorTabAddress points into.
    const std::vector<BYTE> table(reinterpret_cast<BYTE*>(dib.GetColorTabAddress()),
                                  reinterpret_cast<BYTE*>(dib.GetColorTabAddress()) + 1024);
    ASSERT_EQ(dib.Resize(10, 5, TRUE), DIBERR_NONE);
    EXPECT_EQ(dib.GetWidth(), 10);
    EXPECT_EQ(dib.GetHeight(), 5);
    // Ten 8-bit pixels pad to a stride of 12, and 12 x 5 = 60.
    EXPECT_EQ(dib.GetBitsSize(), 60u);
    EXPECT_EQ(0, std::memcmp(dib.GetColorTabAddress(), table.data(), table.size()));
    // Every old pixel was index 255, so zeros throughout show that none of them was carried over.
    for (DWORD i = 0; i < dib.GetBitsSize(); ++i)
        EXPECT_EQ(dib.GetBmpBitsAddress()[i], 0);
}

TEST(DibResize, Failures) {
    CDibEdit empty;
    EXPECT_EQ(empty.Resize(2, 2, TRUE), DIBERR_EMPTY);
    CDibEdit dib = DibFromRows(24, {{1, 2}});
    const Snapshot before = Snap(dib);
    EXPECT_EQ(dib.Resize(0, 2, TRUE), DIBERR_NOMEMORY);
    EXPECT_EQ(dib.Resize(2, -2, TRUE), DIBERR_NOMEMORY);
    EXPECT_EQ(dib.Resize(200000, 200000, TRUE), DIBERR_NOMEMORY);
    EXPECT_EQ(Snap(dib), before);
}

} // namespace
