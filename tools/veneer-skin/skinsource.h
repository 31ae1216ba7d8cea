// The source form of a skin: a TOML file naming every field of the skin file, with pictures
// in BMP or PNG files beside it (docs/skin-source.md describes it).
#pragma once

#include <string>
#include <vector>

#include "skinmodel.h"

namespace veneerskin {

// A mistake in a source: the file, its line (0 when none applies), the part and field.
struct SourceError {
    std::string file;
    int line = 0;
    std::string where;
    std::string field;
    std::string text;
};
std::string FormatError(const SourceError& e);

// Reads the source and the pictures it names into skin. False with every mistake found.
// pictures, when given, receives the path of every picture the source names, as opened.
bool ReadSource(const std::string& path, Skin& skin, std::vector<SourceError>& errors,
                std::vector<std::string>* pictures = nullptr);

// Writes the skin's source form into dir: skin.toml and one BMP file per bitmap, each
// holding the stored image exactly. False with why when a file cannot be written.
bool WriteSource(Skin& skin, const std::string& dir, std::string& why);

} // namespace veneerskin
