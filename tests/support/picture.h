// Pictures as rows of pixels, top row first: what the screen shows, what an image holds, and a
// comparison that says where two pictures first differ.
#pragma once

#include <cstdint>
#include <gtest/gtest.h>
#include <vector>

#include "veneer/bitmap/dibedit.h"

namespace veneer::test {

// Screen pixels are 0xRRGGBB; image pixels are in DibFromRows' encoding (0xRRGGBB at 24 bits).
using Rows = std::vector<std::vector<std::uint32_t>>;

// The headless screen's w x h pixels from (x, y).
Rows ScreenArea(int x, int y, int w, int h);
// Every pixel of an image, as PixelAt reads it.
Rows PixelsOf(const CDib& dib);
// A 24-bit image of one colour (0xRRGGBB).
CDibEdit Solid(int w, int h, std::uint32_t rgb);

// Equal pictures, or the first row count, row width or pixel that differs: a plain
// EXPECT_EQ would print both pictures whole.
::testing::AssertionResult SameRows(const Rows& got, const Rows& want);

} // namespace veneer::test
