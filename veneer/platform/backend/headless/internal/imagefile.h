// Encoders for screenshots: a surface as PNG or 24-bit BMP bytes.
#pragma once

#include <cstdint>
#include <vector>

#include "veneer/platform/gdi/surface.h"

namespace veneer::backend::headless {

// Truecolour PNG, 8 bits a channel, compressed; empty when libpng cannot write the image
// (an empty surface, no memory).
std::vector<std::uint8_t> EncodePng(const Surface& image);
// Bottom-up 24-bit BMP with a file header.
std::vector<std::uint8_t> EncodeBmp(const Surface& image);

} // namespace veneer::backend::headless
