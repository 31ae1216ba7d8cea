// The standard arrow cursor.
#include "veneer/platform/winsys/internal/cursor.h"

#include "veneer/platform/winsys/internal/wndcore.h"
#include "veneer/platform/winsys/window.h"

struct HCURSOR__ {
    int id;
};

namespace {

HCURSOR__ arrow{32512};
HCURSOR current = &arrow;

} // namespace

namespace veneer {

// Rows of the arrow from its tip down: 'B' black, 'W' white, anything else transparent. The
// picture is 21 rows tall, so the 32-row cursor has 11 blank rows below it.
const char* const kArrowRows[kArrowHeight] = {
    "B",           "BB",          "BWB",        "BWWB",       "BWWWB",       "BWWWWB",
    "BWWWWWB",     "BWWWWWWB",    "BWWWWWWWB",  "BWWWWWWWWB", "BWWWWWWWWWB", "BWWWWWWBBBBB",
    "BWWWBWWB",    "BWWBBWWB",    "BWB  BWWB",  "BB   BWWB",  "B     BWWB",  "      BWWB",
    "       BWWB", "       BWWB", "        BB",
};

bool IsArrowCursor(HCURSOR cursor) {
    return cursor == &arrow;
}

} // namespace veneer

HCURSOR LoadCursorA(HINSTANCE, LPCSTR name) {
    // Only the system's own arrow exists; modules hold no cursors.
    if (name == IDC_ARROW)
        return &arrow;
    return nullptr;
}

HCURSOR SetCursor(HCURSOR cursor) {
    HCURSOR previous = current;
    current = cursor;
    veneer::core::NotifyCursor(cursor);
    return previous;
}

HCURSOR GetCursor() {
    return current;
}
