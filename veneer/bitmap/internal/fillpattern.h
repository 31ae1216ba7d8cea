// Filling bytes with a repeated pixel (internal).
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "veneer/platform/base/types.h"

namespace veneer::bitmap {

// Fills bytes with a repeated pattern of patternSize bytes (a pixel); the last copy may be
// cut short. Doubling the filled prefix moves whole words instead of single pixels.
inline void FillPattern(BYTE* dst, std::size_t bytes, const BYTE* pattern,
                        std::size_t patternSize) {
    if (bytes == 0)
        return;
    std::size_t done = std::min(bytes, patternSize);
    std::memcpy(dst, pattern, done);
    while (done < bytes) {
        // Copy a whole number of patterns so the phase stays right.
        const std::size_t chunk = std::min(done, bytes - done);
        std::memcpy(dst + done, dst, chunk);
        done += chunk;
    }
}

} // namespace veneer::bitmap
