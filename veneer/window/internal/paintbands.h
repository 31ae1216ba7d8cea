// How many rows of the clip box the frame's paint handler restores, composes and transfers at
// a time (internal; the tests place sprites across the band edges with it).
#pragma once

#include <algorithm>

namespace veneer::window {

// The bytes of one band across the three pictures a paint touches (the pristine background,
// the working picture and the window's surface: 3 + 3 + 4 a pixel): 40 rows of a 1920-pixel
// window, 20 of a 3840-pixel one. Bands of 8 rows lost to whole paints (the per-band steps
// come too often); from 16 to 128 rows of either size the benchmark's repaints were alike.
constexpr long kPaintBandBytes = 768 * 1024;

inline int PaintBandRows(int width) {
    const long perRow = 10L * std::max(width, 1);
    return static_cast<int>(std::max(1L, kPaintBandBytes / perRow));
}

} // namespace veneer::window
