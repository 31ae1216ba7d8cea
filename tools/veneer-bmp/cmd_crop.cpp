/*
 * Cuts a rectangle out of one picture into a second, which is then written.
 */
#include <climits>

#include "commands.h"

namespace veneerbmp {

int Crop(int argc, char** argv) {
    if (argc != 6)
        return UsageError("crop");
    int edges[4];
    const char* names[4] = {"LEFT", "TOP", "RIGHT", "BOTTOM"};
    // Each edge may be any int, even a negative one; whether the rectangle suits the picture is
    // left to CropFrom.
    for (int i = 0; i < 4; ++i)
        if (!ParseInt(argv[i], INT_MIN, INT_MAX, names[i], edges[i]))
            return 2;
    CDibEdit source;
    if (!LoadOrReport(source, argv[4]))
        return 1;
    CRect rect(edges[0], edges[1], edges[2], edges[3]);
    CDibEdit result;
    if (!SucceededOrReport("crop", result.CropFrom(source, &rect)))
        return 1;
    return WriteOrReport(result, argv[5]) ? 0 : 1;
}

} // namespace veneerbmp
