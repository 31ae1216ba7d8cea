// Subcommands of veneer-skin. Each returns the process exit status: 0 success, 1 a file that
// cannot be read or written (or, for check, a skin with errors), 2 bad usage.
#pragma once

#include <string>
#include <string_view>

namespace veneerskin {

int Info(int argc, char** argv);
// depfile, when not empty, receives a make rule naming the source and every picture it read.
int Compile(const std::string& source, const std::string& output, const std::string& depfile);
// Into a directory that exists and is not empty only with force.
int Decompile(const std::string& file, const std::string& dir, bool force);
int Check(const std::string& file, const std::string& resources);

struct RenderOptions {
    std::string file;
    unsigned design = 0;
    std::string resources;
    int scale = 1;
    std::string events;
    std::string output;
    int width = 0, height = 0;   // --size; 0: the design background's size
    int tiles[4] = {0, 0, 0, 0}; // --tiles: corner sizes left, top, right, bottom
};
int Render(const RenderOptions& options);

int UsageError(std::string_view command);

} // namespace veneerskin
