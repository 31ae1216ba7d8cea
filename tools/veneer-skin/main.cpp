// veneer-skin: inspect skin files with the library's skin-file reader.
#include <cstdio>
#include <cstring>

#include "commands.h"

namespace veneerskin {
namespace {

constexpr Command kCommands[] = {
    {"info", "info FILE", Info},
};

void PrintUsage(std::FILE* out) {
    std::fprintf(out, "usage:\n");
    for (const Command& c : kCommands)
        std::fprintf(out, "  veneer-skin %.*s\n", static_cast<int>(c.usage.size()), c.usage.data());
}

} // namespace

int UsageError(std::string_view command) {
    for (const Command& c : kCommands) {
        if (c.name == command) {
            std::fprintf(stderr, "usage: veneer-skin %.*s\n", static_cast<int>(c.usage.size()),
                         c.usage.data());
            return 2;
        }
    }
    PrintUsage(stderr);
    return 2;
}

} // namespace veneerskin

int main(int argc, char** argv) {
    using namespace veneerskin;
    if (argc < 2 || !std::strcmp(argv[1], "-h") || !std::strcmp(argv[1], "--help")) {
        PrintUsage(argc < 2 ? stderr : stdout);
        return argc < 2 ? 2 : 0;
    }
    for (const Command& c : kCommands)
        if (c.name == argv[1])
            return c.run(argc - 2, argv + 2);
    std::fprintf(stderr, "veneer-skin: unknown command '%s'\n", argv[1]);
    PrintUsage(stderr);
    return 2;
}
