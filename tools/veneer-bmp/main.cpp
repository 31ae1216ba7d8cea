// veneer-bmp: inspect and edit BMP files with the library's bitmap toolkit.
#include <cstdio>
#include <cstring>

#include "commands.h"
#include "veneer/platform/base/file.h"

namespace veneerbmp {
namespace {

constexpr Command kCommands[] = {
    {"info", "info FILE.bmp", Info},
    {"crop", "crop LEFT TOP RIGHT BOTTOM IN.bmp OUT.bmp", Crop},
    {"mirror", "mirror --horz|--vert IN.bmp OUT.bmp", Mirror},
    {"fade", "fade DELTA IN.bmp OUT.bmp", Fade},
    {"blend", "blend A.bmp B.bmp ALPHA OUT.bmp", Blend},
    {"filter", "filter W0 W1 W2 W3 W4 W5 W6 W7 W8 DIVISOR BIAS IN.bmp OUT.bmp", Filter},
    {"convert", "convert --to 24|555|565 [--dither] IN.bmp OUT.bmp", Convert},
    {"combine", "combine BACKGROUND.bmp SPRITE.bmp X Y [--key RRGGBB] OUT.bmp", Combine},
};

} // namespace

bool LoadOrReport(CDibEdit& dib, const char* path) {
    DWORD rc;
    try {
        rc = dib.Load(path);
    } catch (const CFileException& e) {
        std::fprintf(stderr, "veneer-bmp: %s: read error (%s)\n", path,
                     std::strerror(static_cast<int>(e.m_lOsError)));
        return false;
    }
    if (rc != DIBERR_NONE) {
        std::fprintf(stderr, "veneer-bmp: %s: %s (0x%X): %s\n", path, veneer::DibErrorName(rc),
                     static_cast<unsigned>(rc), veneer::DibErrorMessage(rc));
        return false;
    }
    return true;
}

bool WriteOrReport(CDibEdit& dib, const char* path) {
    const DWORD rc = static_cast<DWORD>(dib.WriteBmp(path));
    if (rc != DIBERR_NONE) {
        std::fprintf(stderr, "veneer-bmp: cannot write %s: %s (0x%X): %s\n", path,
                     veneer::DibErrorName(rc), static_cast<unsigned>(rc),
                     veneer::DibErrorMessage(rc));
        return false;
    }
    return true;
}

int UsageError(std::string_view command) {
    return veneertools::UsageError("veneer-bmp", kCommands, command);
}

} // namespace veneerbmp

int main(int argc, char** argv) {
    return veneertools::RunCommand("veneer-bmp", veneerbmp::kCommands, argc, argv);
}
