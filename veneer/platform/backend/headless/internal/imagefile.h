// Encoders for screenshots: a surface as PNG or 24-bit BMP bytes.
#pragma once

#include <cstdint>
#include <vector>

#include "veneer/platform/gdi/surface.h"

namespace veneer::headless {

// Truecolour PNG, 8 bits a channel, deflate with stored blocks.
std::vector<std::uint8_t> EncodePng(const Surface& image);
// Bottom-up 24-bit BMP with a file header.
std::vector<std::uint8_t> EncodeBmp(const Surface& image);

// The checksums PNG needs, exposed for tests.
std::uint32_t Crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc = 0);
std::uint32_t Adler32(const std::uint8_t* data, std::size_t size, std::uint32_t adler = 1);

} // namespace veneer::headless
