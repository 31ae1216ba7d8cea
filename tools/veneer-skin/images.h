// Pictures for skins: BMP files in every form the library loads plus the longer headers
// today's editors write, and PNG files, brought to the depth a skin stores.
#pragma once

#include <cstdint>
#include <string>

#include "veneer/bitmap/dibedit.h"

namespace veneerskin {

struct Depth {
    int bits = 24;    // 8, 16 or 24
    DWORD layout = 0; // 16 bits: DIBFMT_RGB555 or DIBFMT_RGB565
};

// Loads the picture and converts it to the depth. A picture already at that depth (and
// layout) keeps its blocks exactly. False with why, in words, when it cannot be used: among
// others one larger than the library takes, told from its header before any pixel is decoded.
// A PNG's pixels of alpha below 128 take the colour keyRgb (0xRRGGBB) when it is given; a PNG
// with any pixel that is not opaque is refused without it.
bool LoadPicture(const std::string& path, Depth depth, CDibEdit& out, std::string& why,
                 const std::uint32_t* keyRgb = nullptr);

// The depth a stored image has.
Depth DepthOf(const CDib& dib);

} // namespace veneerskin
