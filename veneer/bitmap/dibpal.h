// CDibPal: a logical palette made from a DIB, for realising a picture on palette displays.
#pragma once

#include "veneer/bitmap/dib.h"
#include "veneer/platform/base/api.h"
#include "veneer/platform/framework/cpalette.h"

class VENEER_API CDibPal : public CPalette {
public:
    CDibPal() = default;
    // The DIB's colour table as a palette, or the halftone palette for an image without one.
    // Nonzero when a palette was made and attached; 0 for an empty DIB, when memory or the
    // window system refuses, or when the object already holds a palette (the new one is
    // then deleted, not leaked).
    int Create(CDib& dib);
    // The attached palette's entry count; 0 when the query fails.
    int GetNumColor();
};
