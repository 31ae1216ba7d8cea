/*
 * Parses nine weights, a divisor and a bias, then filters a loaded picture in place and writes it
 * to the output path.
 */
#include <climits>
#include <cstdio>

#include "commands.h"

namespace veneerbmp {

int Filter(int argc, char** argv) {
    if (argc != 13)
        return UsageError("filter");
    int weights[9];
    char name[4];
    for (int i = 0; i < 9; ++i) {
        // The name serves only the error message; W0 to W8 need three bytes with the terminator.
        std::snprintf(name, sizeof name, "W%d", i);
        if (!ParseInt(argv[i], INT_MIN, INT_MAX, name, weights[i]))
            return 2;
    }
    int divisor, bias;
    if (!ParseInt(argv[9], INT_MIN, INT_MAX, "DIVISOR", divisor) ||
        !ParseInt(argv[10], INT_MIN, INT_MAX, "BIAS", bias))
        return 2;
    CDibEdit dib;
    if (!LoadOrReport(dib, argv[11]))
        return 1;
    if (!SucceededOrReport("filter (24-bit images only)", dib.FilterDib(weights, divisor, bias)))
        return 1;
    return WriteOrReport(dib, argv[12]) ? 0 : 1;
}

} // namespace veneerbmp
