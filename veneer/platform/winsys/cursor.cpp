// The standard cursors. The arrow is the one with a picture of its own (the headless desktop
// draws it); every standard cursor is a handle a backend shows as its desktop's own shape.
#include "veneer/platform/winsys/internal/cursor.h"

#include <cstdint>

#include "veneer/platform/winsys/internal/wndcore.h"
#include "veneer/platform/winsys/window.h"

struct HCURSOR__ {
    int id;
};

namespace {

HCURSOR__ arrow{32512};
HCURSOR__ standard[] = {{32513}, {32514}, {32515}, {32516}, {32642}, {32643}, {32644},
                        {32645}, {32646}, {32648}, {32649}, {32650}, {32651}};
HCURSOR current = &arrow;

} // namespace

namespace veneer::winsys {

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

} // namespace veneer::winsys

HCURSOR LoadCursorA(HINSTANCE, LPCSTR name) {
    // Only the system's standard cursors exist, by integer name; modules hold no cursors.
    if (name == IDC_ARROW)
        return &arrow;
    const auto id = reinterpret_cast<std::uintptr_t>(name);
    for (HCURSOR__& c : standard)
        if (id == static_cast<std::uintptr_t>(c.id))
            return &c;
    return nullptr;
}

HCURSOR SetCursor(HCURSOR cursor) {
    HCURSOR previous = current;
    current = cursor;
    veneer::winsys::NotifyCursor(cursor);
    return previous;
}

HCURSOR GetCursor() {
    return current;
}
