/*
 * Checks the operands, loads both pictures and writes their weighted mix to the last path.
 */
#include "commands.h"

namespace veneerbmp {

int Blend(int argc, char** argv) {
    if (argc != 4)
        return UsageError("blend");
    int alpha;
    if (!ParseInt(argv[2], 0, 255, "ALPHA", alpha))
        return 2;
    CDibEdit a, b;
    if (!LoadOrReport(a, argv[0]) || !LoadOrReport(b, argv[1]))
        return 1;
    // ALPHA weighs A: 255 gives A, 0 gives B.
    CDibEdit result(a);
    // The constructor returns no code, so an empty copy of a picture just loaded is reported as
    // lack of memory.
    if (result.IsEmpty()) {
        SucceededOrReport("blend", DIBERR_NOMEMORY);
        return 1;
    }
    if (!SucceededOrReport("blend (images of one size and depth, 16 or 24 bits)",
                           result.AlphaBlendDirect(a, b, static_cast<unsigned char>(alpha))))
        return 1;
    return WriteOrReport(result, argv[3]) ? 0 : 1;
}

} // namespace veneerbmp
