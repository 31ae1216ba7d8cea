// The skin the paint benchmarks draw: one design of a 1920 x 1080 frame with 40 keyed
// controls (24 buttons of 32 x 32, 4 horizontal sliders, 12 pictures with holes), written with
// the library's own skin-file writer; or the same scene tiled, 2 x 2 of it making a 3840 x
// 2160 frame with 160 controls at the same density. It has no outline script: the frame refuses a
// script reaching past 1024 pixels while it is first created (and then reads no controls either).
#pragma once

#include <string>

#include "veneer/platform/base/geometry.h"

namespace bench {

constexpr int kSkinW = 1920, kSkinH = 1080;
constexpr unsigned short kSkinDesign = 1;
constexpr int kSkinControls = 40;

// Where the first button and the first slider's track sit in the window.
constexpr int kButtonX = 64, kButtonY = 48, kButtonSize = 32;
constexpr int kSliderX = 120, kSliderY = 200, kSliderW = 400, kSliderH = 24, kThumbW = 32;

// Writes the skin with tiles x tiles of the scene; `look` changes every colour (two looks make
// a skin switch). False, with the reason, when the file cannot be written.
bool WriteBenchSkin(const std::string& path, int look, int tiles, std::string& why);

} // namespace bench
