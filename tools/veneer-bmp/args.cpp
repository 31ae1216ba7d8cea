/*
 * Turns operand text and toolkit result codes into a yes or no for the commands, printing the
 * reason to stderr on a no.
 */
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "commands.h"

namespace veneerbmp {

bool ParseInt(const char* text, long min, long max, const char* name, int& value) {
    errno = 0;
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    // An empty text leaves end at its start, and 12px stops at the p; both are refused, and value
    // stays untouched.
    if (end == text || *end != '\0' || errno == ERANGE || v < min || v > max) {
        std::fprintf(stderr, "veneer-bmp: %s must be a whole number from %ld to %ld, not '%s'\n",
                     name, min, max, text);
        return false;
    }
    value = static_cast<int>(v);
    return true;
}

bool SucceededOrReport(const char* operation, DWORD rc) {
    if (rc == DIBERR_NONE)
        return true;
    std::fprintf(stderr, "veneer-bmp: %s failed: %s (0x%X): %s\n", operation,
                 veneer::DibErrorName(rc), static_cast<unsigned>(rc), veneer::DibErrorMessage(rc));
    return false;
}

} // namespace veneerbmp
