#include <cstdlib>
#include <ctime>

#include "veneer/bitmap/dibedit.h"
#include "veneer/bitmap/internal/pixels.h"

namespace {

BYTE AddSaturated(BYTE channel, int noise) {
    const int sum = channel + noise;
    return static_cast<BYTE>(sum > 255 ? 255 : sum);
}

} // namespace

DWORD CDibEdit::Dither24To16BitPerPixel(DWORD format) {
    if (IsEmpty())
        return DIBERR_EMPTY;
    if (GetBitCount() != 24)
        return DIBERR_NOT24BIT;
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    // One step of each channel at 16-bit precision; 5-6-5 keeps one more bit of green.
    const int greenStep = veneer::bitmap::pixels::Is565(format) ? 4 : 8;
    const std::size_t stride = static_cast<std::size_t>(GetStride());
    const std::size_t width = static_cast<std::size_t>(GetWidth());
    for (int y = 0; y < GetHeight(); ++y) {
        BYTE* p = m_pBits + static_cast<std::size_t>(y) * stride;
        for (std::size_t x = 0; x < width; ++x, p += 3) {
            // Drawn red, green, blue, while the bytes lie blue, green, red.
            p[2] = AddSaturated(p[2], std::rand() % 8);
            p[1] = AddSaturated(p[1], std::rand() % greenStep);
            p[0] = AddSaturated(p[0], std::rand() % 8);
        }
    }
    return DIBERR_NONE;
}
