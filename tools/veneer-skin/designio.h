// Reading a whole skin file for the tools that turn it into something else (decompile) or
// judge it (check), with every place where its design group says what its source form
// cannot.
#pragma once

#include <string>
#include <vector>

#include "skinmodel.h"

namespace veneerskin {

// One place where a file's design group does not say what its source form can: sizes that
// disagree with their contents, bytes after the last chunk, or a record cut short.
struct DesignNote {
    std::string where; // "design 100 \"main\""
    std::string field;
    std::string text;
    bool fatal = false; // the group could not be read past it
};

// Reads a whole skin file: header, info, globals and designs, through the library's readers.
// False with a note when the file is not a readable skin.
bool ReadSkinFile(const char* path, Skin& skin, std::vector<DesignNote>& notes);

} // namespace veneerskin
