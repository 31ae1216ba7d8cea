/*
 * Lays one picture on another at a given point, optionally leaving out a key colour, and writes
 * the result. The arguments are first sorted into five operands and an optional key, then their
 * values are checked, and only then are files loaded, so bad usage ends with 2 before any file is
 * read. The background is changed in memory and saved under the output path.
 */
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "commands.h"

namespace veneerbmp {

namespace {

bool ParseInt(const char* text, int& out) {
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(text, &end, 10);
    if (errno || end == text || *end || v < INT_MIN || v > INT_MAX)
        return false;
    out = static_cast<int>(v);
    return true;
}

// RRGGBB as people write colours, turned into 0x00BBGGRR.
bool ParseKey(const char* text, DWORD& out) {
    // The length test also keeps the value within 24 bits. FF8000 becomes 0x000080FF, with red in
    // the low byte.
    if (std::strlen(text) != 6)
        return false;
    char* end = nullptr;
    const unsigned long rgb = std::strtoul(text, &end, 16);
    if (*end)
        return false;
    out = static_cast<DWORD>((rgb >> 16 & 0xFF) | (rgb & 0xFF00) | (rgb & 0xFF) << 16);
    return true;
}

} // namespace

// combine BACKGROUND.bmp SPRITE.bmp X Y [--key RRGGBB] OUT.bmp
int Combine(int argc, char** argv) {
    const char* args[5] = {};
    int nargs = 0;
    const char* key = nullptr;
    for (int i = 0; i < argc; ++i) {
        // Only the X and Y slots accept a leading minus, so -10 is a position there but bad usage
        // elsewhere.
        if (!std::strcmp(argv[i], "--key") && i + 1 < argc)
            key = argv[++i];
        else if (nargs < 5 && (argv[i][0] != '-' || nargs == 2 || nargs == 3))
            args[nargs++] = argv[i];
        else
            return UsageError("combine");
    }
    if (nargs != 5)
        return UsageError("combine");
    CPoint at;
    if (!ParseInt(args[2], at.x) || !ParseInt(args[3], at.y)) {
        std::fprintf(stderr, "veneer-bmp: combine: X and Y must be integers, got '%s' '%s'\n",
                     args[2], args[3]);
        return 2;
    }
    DWORD keyColor = 0;
    if (key && !ParseKey(key, keyColor)) {
        std::fprintf(stderr, "veneer-bmp: combine: key '%s' is not RRGGBB in hexadecimal\n", key);
        return 2;
    }

    CDibEdit background, sprite;
    if (!LoadOrReport(background, args[0]) || !LoadOrReport(sprite, args[1]))
        return 1;
    // The last argument tells whether a key was given, since a keyColor of 0 is also the valid key
    // 000000.
    const DWORD rc = background.CombineDib(sprite, keyColor, &at, nullptr, key != nullptr);
    if (rc != DIBERR_NONE) {
        std::fprintf(stderr, "veneer-bmp: cannot lay %s (%d bits) on %s (%d bits): %s (0x%X): %s\n",
                     args[1], sprite.GetBitCount(), args[0], background.GetBitCount(),
                     veneer::DibErrorName(rc), static_cast<unsigned>(rc),
                     veneer::DibErrorMessage(rc));
        return 1;
    }
    return WriteOrReport(background, args[4]) ? 0 : 1;
}

} // namespace veneerbmp
