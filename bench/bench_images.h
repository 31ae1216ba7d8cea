// The images every benchmark shares, made once and deterministically.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <pixman.h>

#include "veneer/bitmap/dibedit.h"

namespace bench {

constexpr int kFrameW = 1920, kFrameH = 1080;
constexpr int kSpriteW = 512, kSpriteH = 512;
// Key colour of the sprites: about a quarter of their pixels carry it, in runs.
constexpr DWORD kKey = RGB(255, 0, 255);

// A picture of the given depth (8, 16 in either layout, 24, 32) with varied content; for
// sprites, runs of the key colour cover about a quarter of the area.
CDibEdit MakePicture(int width, int height, int bitCount, bool rgb565, bool withKey, unsigned seed);

// A pixman image over a DIB's own bits (rows bottom-up does not matter for throughput).
pixman_image_t* WrapDib(CDibEdit& dib, pixman_format_code_t format);

// A result check that failed: printed at once and at the end, and the run exits nonzero.
void ReportFailure(const char* what);
bool AnyFailure();
// A line printed once under the table (a group skipped, and why).
void Note(const char* what);
const std::vector<std::string>& Notes();

// Bytes of an area of w x h pixels at this depth.
inline std::int64_t AreaBytes(int w, int h, int bitCount) {
    return static_cast<std::int64_t>(w) * h * bitCount / 8;
}

} // namespace bench
