// Builders for test fixtures: BMP files and packed DIBs forged field by field, and DIBs
// given as rows of pixels.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "veneer/bitmap/dibedit.h"

namespace veneer::test {

struct BmpLayout {
    enum class Header { Windows, Core };

    int width = 1;
    int height = 1;
    int bitCount = 24;
    Header header = Header::Windows;
    DWORD compression = BI_RGB;
    DWORD clrUsed = 0;
    DWORD sizeImage = 0;
    WORD type = BMP_SIGNATURE;
    // Written after the header when compression is BI_BITFIELDS.
    std::vector<DWORD> masks;
    // Written as RGBQUADs (Windows) or RGBTRIPLEs (core). Empty: the natural number of
    // entries for the depth, each a distinct colour.
    std::optional<std::vector<RGBQUAD>> table;
    // Pixel rows, bottom-up with padding, exactly as stored. Empty: a byte pattern of
    // stride x height.
    std::vector<BYTE> bits;
    // Where the bits start; default: right after the colour table.
    std::optional<DWORD> offBits;
    // Bytes put between the table and the bits (bfOffBits moves accordingly).
    DWORD gap = 0;
};

std::uint64_t Stride(int width, int bitCount);
// Natural colour table for a depth: entry i = (i*7, i*13, i*29) mod 256.
std::vector<RGBQUAD> DefaultTable(int bitCount, DWORD entries = 0);
// stride x height bytes, a deterministic pattern.
std::vector<BYTE> PatternBits(std::uint64_t size, unsigned seed = 1);

std::vector<BYTE> BuildBmp(const BmpLayout& layout);
// The same image as a packed DIB (no file header), as bitmap resources store it.
std::vector<BYTE> BuildPackedDib(const BmpLayout& layout);

// The image a forged file loads as. Fails the test when it does not load.
CDibEdit DibFromLayout(const BmpLayout& layout);

// A DIB from a picture given top row first. Values per pixel: 1/4/8 bits: colour index;
// 16 bits: the raw u16 (5-6-5 when rgb565); 24 bits: 0xRRGGBB; 32 bits: 0xAARRGGBB.
// Padding bytes are zero. The colour table is DefaultTable. Fails the test on error.
CDibEdit DibFromRows(int bitCount, const std::vector<std::vector<std::uint32_t>>& rows,
                     bool rgb565 = false);

// Reads pixel (x, y), y counted from the top, in the encoding DibFromRows takes.
std::uint32_t PixelAt(const CDib& dib, int x, int y);

// Info block and bits block of an image, for "left unchanged" checks.
struct Snapshot {
    std::vector<BYTE> info;
    std::vector<BYTE> bits;
    const void* infoAddress = nullptr;
    const void* bitsAddress = nullptr;
    bool operator==(const Snapshot&) const = default;
};
Snapshot Snap(const CDib& dib);

} // namespace veneer::test
