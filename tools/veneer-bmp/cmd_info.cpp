/*
 * Loads a picture and prints its header values and sizes to stdout, changing nothing.
 */
#include <cstdio>

#include "commands.h"

namespace veneerbmp {

namespace {

const char* CompressionName(DWORD c) {
    switch (c) {
    case BI_RGB:
        return "none";
    case BI_RLE8:
        return "RLE8 (not decoded)";
    case BI_RLE4:
        return "RLE4 (not decoded)";
    case BI_BITFIELDS:
        return "bit-field masks";
    default:
        return "unknown";
    }
}

} // namespace

int Info(int argc, char** argv) {
    if (argc != 1)
        return UsageError("info");
    CDibEdit dib;
    if (!LoadOrReport(dib, argv[0]))
        return 1;
    // h refers into dib's own header, so dib must stay loaded and unchanged while it is used.
    const BITMAPINFOHEADER& h = dib.GetBmpInfoAddress()->bmiHeader;
    const char* layout = "";
    // Only 16-bit pictures get a layout note: a nonzero compression value is shown as 5-6-5, zero
    // as 5-5-5.
    if (dib.GetBitCount() == 16)
        layout = dib.GetCompression() ? " (5-6-5)" : " (5-5-5)";
    std::printf("%s: %d x %d, %d bits per pixel%s\n", argv[0], dib.GetWidth(), dib.GetHeight(),
                dib.GetBitCount(), layout);
    std::printf("  compression     %u, %s\n", static_cast<unsigned>(h.biCompression),
                CompressionName(h.biCompression));
    std::printf("  colour entries  %d\n", dib.GetNumColorEntry());
    std::printf("  stride          %d bytes per row\n", dib.GetStride());
    // The total is the fixed header plus the second figure: colour entries of 1024 bytes give an
    // info block of 1064.
    std::printf("  info block      %d bytes (header 40 + colour entries %d)\n",
                40 + dib.GetColorEntrySize(), dib.GetColorEntrySize());
    std::printf("  bits block      %u bytes\n", static_cast<unsigned>(dib.GetBitsSize()));
    return 0;
}

} // namespace veneerbmp
