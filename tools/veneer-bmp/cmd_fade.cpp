#include "commands.h"

namespace veneerbmp {

int Fade(int argc, char** argv) {
    if (argc != 3)
        return UsageError("fade");
    int delta;
    // Beyond +-255 every byte saturates, so the range covers every effect.
    if (!ParseInt(argv[0], -255, 255, "DELTA", delta))
        return 2;
    CDibEdit dib;
    if (!LoadOrReport(dib, argv[1]))
        return 1;
    if (!SucceededOrReport("fade (24-bit images only)", dib.FadeDib(delta)))
        return 1;
    return WriteOrReport(dib, argv[2]) ? 0 : 1;
}

} // namespace veneerbmp
