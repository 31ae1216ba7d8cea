// Why a write failed, in words a person understands.
#pragma once

#include <string>

#include "veneer/platform/base/file.h"

namespace veneerskin {

std::string WriteFailure(const CFileException& e);
std::string WriteFailure(int osError);

} // namespace veneerskin
