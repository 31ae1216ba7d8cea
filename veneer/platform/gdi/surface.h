// A pixel surface: what every window owns and every device context draws into.
#pragma once

#include <cstdint>
#include <vector>

#include "veneer/platform/base/api.h"
#include "veneer/platform/base/types.h"

namespace veneer {

// 32-bit pixels 0x00RRGGBB, top-down rows, no padding.
struct VENEER_API Surface {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    Surface() = default;
    Surface(int w, int h, std::uint32_t fill = 0) { Resize(w, h, fill); }

    // New size; the content is reset to fill.
    void Resize(int w, int h, std::uint32_t fill = 0) {
        width = w > 0 ? w : 0;
        height = h > 0 ? h : 0;
        pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), fill);
    }
    std::uint32_t* Row(int y) { return pixels.data() + static_cast<size_t>(y) * width; }
    const std::uint32_t* Row(int y) const { return pixels.data() + static_cast<size_t>(y) * width; }
    std::uint32_t At(int x, int y) const { return Row(y)[x]; }
};

} // namespace veneer
