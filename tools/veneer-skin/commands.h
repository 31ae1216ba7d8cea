// Subcommands of veneer-skin. Each takes the arguments after its name and returns the
// process exit status: 0 success, 1 a file that cannot be read, 2 bad usage.
#pragma once

#include <string_view>

#include "tools/common/subcommands.h"

namespace veneerskin {

using veneertools::Command;

int Info(int argc, char** argv);

int UsageError(std::string_view command);

} // namespace veneerskin
