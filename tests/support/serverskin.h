// The pictures and the input skin the real-server suites (X11, Wayland) show, written once so
// both are held to the same headless pictures and the same message sequences.
#pragma once

#include <vector>

#include "tests/support/designbuilder.h"
#include "tests/support/skinbuilder.h"
#include "veneer/bitmap/dibedit.h"

namespace veneer::test {

// A 24-bit picture whose every pixel differs from its neighbours.
CDibEdit Gradient(int w, int h);

// The input scripts' skin: design 1, a 120 x 60 gradient with a push button (bitmap 101, four
// 16 x 12 images) at (10, 10) and a horizontal slider (bitmap 102: two tracks of 60, four
// thumbs of 8; range 0..20 at 5, page 4) at (10, 35).
struct InputSkin {
    std::vector<EntryLayout> globals;
    std::vector<DesignLayout> designs;
};
InputSkin MakeInputSkin(WORD buttonId, WORD sliderId);

} // namespace veneer::test
