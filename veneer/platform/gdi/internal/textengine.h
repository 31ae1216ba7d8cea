// The text engine: faces found through fontconfig, rendered by FreeType, kept open and
// cached with their glyphs for the life of the process. Not part of the public surface.
#pragma once

#include <vector>

#include "veneer/platform/gdi/font.h"

namespace veneer::gdi::text {

struct Glyph {
    // Offset of the coverage bitmap from the pen position on the baseline (top is upwards).
    int left = 0;
    int top = 0;
    int width = 0;
    int rows = 0;
    int advance = 0;
    std::vector<BYTE> coverage; // width x rows, 0 = none, 255 = full
};

struct Metrics {
    int ascent = 0;
    int descent = 0;
    int height = 0; // ascent + descent: one line
    int aveCharWidth = 0;
    int maxCharWidth = 0;
    bool bold = false;
};

// The face for a logical font, -1 when no face at all could be loaded.
int ResolveFace(const LOGFONTA& font);
const Metrics& FaceMetrics(int face);
// The glyph of a character; a character the face lacks gets the face's missing-glyph mark.
const Glyph& FaceGlyph(int face, char32_t c);

} // namespace veneer::gdi::text
