/*
 * Captures the screen or an image as Rows and compares such pictures. Rows are indexed by y first,
 * then x, and Solid goes the other way, turning uniform rows into an image through DibFromRows.
 */
#include "tests/support/picture.h"

#include "tests/support/bmpbuilder.h"
#include "veneer/platform/backend/headless/desktop.h"

namespace veneer::test {

Rows ScreenArea(int x, int y, int w, int h) {
    // One screenshot serves the whole area, so its pixels belong to the same moment.
    const Surface screen = headless::Screenshot();
    Rows rows(h, std::vector<std::uint32_t>(w));
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i)
            rows[j][i] = screen.At(x + i, y + j);
    return rows;
}

Rows PixelsOf(const CDib& dib) {
    Rows rows(dib.GetHeight(), std::vector<std::uint32_t>(dib.GetWidth()));
    for (int y = 0; y < dib.GetHeight(); ++y)
        for (int x = 0; x < dib.GetWidth(); ++x)
            rows[y][x] = PixelAt(dib, x, y);
    return rows;
}

CDibEdit Solid(int w, int h, std::uint32_t rgb) {
    // The 24-bit encoding drops the top byte: 0xFF102030 is stored as 30 20 10.
    return DibFromRows(24, Rows(h, std::vector<std::uint32_t>(w, rgb)));
}

::testing::AssertionResult SameRows(const Rows& got, const Rows& want) {
    // Sizes are checked before pixels, so indexing want with got's positions stays in range.
    if (got.size() != want.size())
        return ::testing::AssertionFailure() << got.size() << " rows, want " << want.size();
    for (size_t y = 0; y < got.size(); ++y) {
        if (got[y].size() != want[y].size())
            return ::testing::AssertionFailure()
                   << "row " << y << " width " << got[y].size() << ", want " << want[y].size();
        for (size_t x = 0; x < got[y].size(); ++x)
            if (got[y][x] != want[y][x])
                return ::testing::AssertionFailure() << "at " << x << "," << y << ": " << std::hex
                                                     << got[y][x] << ", want " << want[y][x];
    }
    return ::testing::AssertionSuccess();
}

} // namespace veneer::test
