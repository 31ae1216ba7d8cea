// Reading and writing the design group: the part of a skin file after the global bitmaps,
// which the library reads but does not write.
#pragma once

#include <string>
#include <vector>

#include "skinmodel.h"
#include "veneer/platform/base/file.h"

namespace veneerskin {

// Writes the group (tag, size, count, designs) at the position; returns its length.
// Throws CFileException when a write fails.
DWORD WriteDesignGroup(CFile& file, const std::vector<std::unique_ptr<Design>>& designs);

// One place where a file's design group does not say what its source form can: sizes that
// disagree with their contents, bytes after the last chunk, or a record cut short.
struct DesignNote {
    std::string where; // "design 100 \"main\", control 3"
    std::string field;
    std::string text;
    bool fatal = false; // the group could not be read past it
};

// Reads the design group at the position, up to the end of the file. Designs read whole are
// appended; every disagreement is noted. False when the group could not be read to its end.
bool ReadDesignGroup(CFile& file, std::vector<std::unique_ptr<Design>>& designs,
                     std::vector<DesignNote>& notes);

// Reads a whole skin file: header, info, globals and designs, through the library's readers
// where it has them. False with a note when the file is not a readable skin.
bool ReadSkinFile(const char* path, Skin& skin, std::vector<DesignNote>& notes);

} // namespace veneerskin
