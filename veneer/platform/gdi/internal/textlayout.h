// Breaking DrawText's text into lines. Not part of the public surface.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "veneer/platform/base/types.h"

namespace veneer::gdi::text {

struct Line {
    std::u32string chars;
    // Positions in chars to underline (prefix characters).
    std::vector<std::size_t> underlined;
    int width = 0;
};

// Widths come from the face; tabs expand from the start of the line.
struct Measure {
    int face = -1;
    bool expandTabs = false;
    int Width(std::u32string_view chars) const;
    int Advance(char32_t c, int x) const;
};

// Bytes as UTF-8 when they are valid UTF-8, as Latin-1 otherwise.
std::u32string Decode(std::string_view bytes);
// The lines DrawText shows for the format, each measured; maxWidth is the rectangle's width.
std::vector<Line> LayOut(std::string_view bytes, UINT format, int maxWidth, const Measure& measure);

} // namespace veneer::gdi::text
