// veneer-skin: inspect skin files with the library's skin-file reader.
#include <cstdio>
#include <cstring>

#include "commands.h"

namespace veneerskin {
namespace {

constexpr Command kCommands[] = {
    {"info", "info FILE", Info},
};

} // namespace

int UsageError(std::string_view command) {
    return veneertools::UsageError("veneer-skin", kCommands, command);
}

} // namespace veneerskin

int main(int argc, char** argv) {
    return veneertools::RunCommand("veneer-skin", veneerskin::kCommands, argc, argv);
}
