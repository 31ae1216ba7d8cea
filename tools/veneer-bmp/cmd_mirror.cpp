/*
 * Mirrors a picture along the requested axis and writes it; the axis word is checked before
 * loading, so anything but --horz can then mean vertical.
 */
#include <string_view>

#include "commands.h"

namespace veneerbmp {

int Mirror(int argc, char** argv) {
    if (argc != 3)
        return UsageError("mirror");
    const std::string_view axis = argv[0];
    if (axis != "--horz" && axis != "--vert")
        return UsageError("mirror");
    CDibEdit dib;
    if (!LoadOrReport(dib, argv[1]))
        return 1;
    const DWORD rc = axis == "--horz" ? dib.InvertDibHorz() : dib.InvertDibVert();
    if (!SucceededOrReport("mirror", rc))
        return 1;
    return WriteOrReport(dib, argv[2]) ? 0 : 1;
}

} // namespace veneerbmp
