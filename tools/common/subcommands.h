// The command-line shape the tools share: `tool COMMAND ARGS...`, a table of commands, and
// exit statuses 0 success, 1 failure of the operation, 2 bad usage.
#pragma once

#include <cstdio>
#include <cstring>
#include <span>
#include <string_view>

namespace veneertools {

struct Command {
    std::string_view name;
    std::string_view usage;
    int (*run)(int argc, char** argv);
};

inline void PrintUsage(std::FILE* out, const char* tool, std::span<const Command> commands) {
    std::fprintf(out, "usage:\n");
    for (const Command& c : commands)
        std::fprintf(out, "  %s %.*s\n", tool, static_cast<int>(c.usage.size()), c.usage.data());
}

// Prints the usage of one command (or of all when it is unknown); returns 2.
inline int UsageError(const char* tool, std::span<const Command> commands,
                      std::string_view command) {
    for (const Command& c : commands) {
        if (c.name == command) {
            std::fprintf(stderr, "usage: %s %.*s\n", tool, static_cast<int>(c.usage.size()),
                         c.usage.data());
            return 2;
        }
    }
    PrintUsage(stderr, tool, commands);
    return 2;
}

inline int RunCommand(const char* tool, std::span<const Command> commands, int argc, char** argv) {
    if (argc < 2 || !std::strcmp(argv[1], "-h") || !std::strcmp(argv[1], "--help")) {
        PrintUsage(argc < 2 ? stderr : stdout, tool, commands);
        return argc < 2 ? 2 : 0;
    }
    for (const Command& c : commands)
        if (c.name == argv[1])
            return c.run(argc - 2, argv + 2);
    std::fprintf(stderr, "%s: unknown command '%s'\n", tool, argv[1]);
    PrintUsage(stderr, tool, commands);
    return 2;
}

} // namespace veneertools
