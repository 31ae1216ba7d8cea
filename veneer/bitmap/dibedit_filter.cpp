// FilterDib: a 3 x 3 convolution of a 24-bit image.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "veneer/bitmap/dibedit.h"
#include "veneer/bitmap/dibsize.h"

DWORD CDibEdit::FilterDib(int* weights, int divisor, int bias) {
    if (IsEmpty())
        return DIBERR_EMPTY;
    if (GetBitCount() != 24)
        return DIBERR_UNSUPPORTEDDEPTH;
    veneer::HeapBlock out = veneer::AllocBlock(GetBitsSize());
    if (!out)
        return DIBERR_NOMEMORY;
    // A divisor of 0 would trap; it counts as 1, the filter then being the plain weighted sum.
    const std::int64_t div = divisor == 0 ? 1 : divisor;
    const int width = GetWidth(), height = GetHeight();
    const size_t stride = static_cast<size_t>(GetStride());
    const size_t used = static_cast<size_t>(width) * 3;
    const BYTE* src = m_pBits;
    for (int y = 0; y < height; ++y) {
        BYTE* dst = out.get() + static_cast<size_t>(y) * stride;
        for (int x = 0; x < width; ++x) {
            for (int c = 0; c < 3; ++c) {
                // 64-bit sums: nine weights near the int limits times 255 would overflow
                // 32 bits.
                std::int64_t sum = 0;
                for (int dy = -1; dy <= 1; ++dy) {
                    const int row = y + dy;
                    if (row < 0 || row >= height)
                        continue;
                    const BYTE* line = src + static_cast<size_t>(row) * stride;
                    const int* w = weights + (dy + 1) * 3;
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int col = x + dx;
                        if (col < 0 || col >= width)
                            continue;
                        sum += std::int64_t{w[dx + 1]} * line[static_cast<size_t>(col) * 3 + c];
                    }
                }
                const std::int64_t v = sum / div + bias;
                dst[static_cast<size_t>(x) * 3 + c] =
                    static_cast<BYTE>(std::clamp<std::int64_t>(v, 0, 255));
            }
        }
        // Zero padding keeps earlier heap contents out of the image and of any file written
        // from it.
        std::memset(dst + used, 0, stride - used);
    }
    Attach(m_pInfo, out.release());
    return DIBERR_NONE;
}
