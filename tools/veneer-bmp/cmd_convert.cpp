/*
 * Converts a picture to 24 bits or to one of two 16-bit layouts, with dithering on request.
 * Options and paths may come in any order; the target is checked before the file is loaded, and
 * the conversions run on one picture in memory, with rc carrying the first failure to the report.
 */
#include <cstdio>
#include <cstring>

#include "commands.h"

namespace veneerbmp {

// convert --to 24|555|565 [--dither] IN.bmp OUT.bmp
int Convert(int argc, char** argv) {
    const char* to = nullptr;
    bool dither = false;
    const char* paths[2] = {};
    int npaths = 0;
    for (int i = 0; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--to") && i + 1 < argc)
            to = argv[++i];
        else if (!std::strcmp(argv[i], "--dither"))
            dither = true;
        else if (argv[i][0] != '-' && npaths < 2)
            paths[npaths++] = argv[i];
        else
            return UsageError("convert");
    }
    if (!to || npaths != 2)
        return UsageError("convert");
    const bool to24 = !std::strcmp(to, "24");
    // The 0 set for 24 bits is a filler: the dither check and the choice of conversion below keep
    // it from being used as a layout.
    DWORD format;
    if (!std::strcmp(to, "555"))
        format = DIBFMT_RGB555;
    else if (!std::strcmp(to, "565"))
        format = DIBFMT_RGB565;
    else if (to24)
        format = 0;
    else {
        std::fprintf(stderr, "veneer-bmp: convert: unknown target '%s' (use 24, 555 or 565)\n", to);
        return 2;
    }
    if (dither && to24) {
        std::fprintf(stderr, "veneer-bmp: convert: --dither only applies to 555 and 565\n");
        return 2;
    }

    CDibEdit dib;
    if (!LoadOrReport(dib, paths[0]))
        return 1;
    DWORD rc = DIBERR_NONE;
    if (dither) {
        // The noise is added at 24 bits, so the source is widened first.
        rc = dib.ConvertTo24BitPerPixel();
        if (rc == DIBERR_NONE)
            rc = dib.Dither24To16BitPerPixel(format);
    }
    // Runs after a successful dither too, with the same format; an earlier error skips it, so that
    // code reaches the report.
    if (rc == DIBERR_NONE)
        rc = to24 ? dib.ConvertTo24BitPerPixel() : dib.ConvertTo16BitPerPixel(format);
    if (rc != DIBERR_NONE) {
        std::fprintf(stderr,
                     "veneer-bmp: cannot convert %s (%d bits per pixel) to %s: %s (0x%X): %s\n",
                     paths[0], dib.GetBitCount(), to, veneer::DibErrorName(rc),
                     static_cast<unsigned>(rc), veneer::DibErrorMessage(rc));
        return 1;
    }
    return WriteOrReport(dib, paths[1]) ? 0 : 1;
}

} // namespace veneerbmp
