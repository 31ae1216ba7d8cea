// Resource files: a TOML file of strings, bitmaps and accelerator tables by ID, read into a
// resource module of the platform layer (docs/skin-source.md, "Resource files").
#pragma once

#include <set>
#include <string>
#include <vector>

#include "veneer/platform/base/types.h"

namespace veneerskin {

struct ResourceIDs {
    std::set<UINT> strings, bitmaps, accelerators;
};

// Reads the file into module (null: only checks it) and lists its IDs. False with every
// mistake, each as FILE:LINE: field: text. pictures, when given, receives the path of every
// picture the file names.
bool ReadResources(const std::string& path, HINSTANCE module, ResourceIDs& ids,
                   std::vector<std::string>& errors, std::vector<std::string>* pictures = nullptr);

} // namespace veneerskin
