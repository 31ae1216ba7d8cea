// The X11 backend's cursors: each standard cursor the window system hands out shows as the
// X cursor font's nearest shape; a null cursor hides the pointer.
//
// The window system's cursor is one for the whole desktop, so it is defined on every window
// of ours: wherever the pointer is over the application, and anywhere while the capture's
// grab holds the pointer, it shows the cursor the application set last.
#include <X11/cursorfont.h>

#include "veneer/platform/backend/x11/internal/x11.h"
#include "veneer/platform/winsys/window.h"

namespace veneer::backend::x11 {
namespace {

struct FontShape {
    WORD id; // the IDC_* resource number
    unsigned shape;
};

// The cursor font has no double-headed diagonals; its corner arrows stand in for them, as
// they do on most X desktops. The busy arrow has no picture of its own either.
constexpr FontShape kShapes[] = {
    {32512, XC_left_ptr},            // IDC_ARROW
    {32513, XC_xterm},               // IDC_IBEAM
    {32514, XC_watch},               // IDC_WAIT
    {32515, XC_crosshair},           // IDC_CROSS
    {32516, XC_center_ptr},          // IDC_UPARROW
    {32642, XC_bottom_right_corner}, // IDC_SIZENWSE
    {32643, XC_bottom_left_corner},  // IDC_SIZENESW
    {32644, XC_sb_h_double_arrow},   // IDC_SIZEWE
    {32645, XC_sb_v_double_arrow},   // IDC_SIZENS
    {32646, XC_fleur},               // IDC_SIZEALL
    {32648, XC_X_cursor},            // IDC_NO
    {32649, XC_hand2},               // IDC_HAND
    {32650, XC_watch},               // IDC_APPSTARTING
    {32651, XC_question_arrow},      // IDC_HELP
};

} // namespace

unsigned CursorFontShape(HCURSOR cursor) {
    // Asked of the window system each time, so that every cursor it comes to know maps
    // without a change here.
    for (const FontShape& s : kShapes)
        if (HCURSOR known = LoadCursorA(nullptr, MAKEINTRESOURCEA(s.id)); known && known == cursor)
            return s.shape;
    return XC_left_ptr;
}

Cursor CursorFor(HCURSOR cursor) {
    Connection& c = X();
    if (!cursor)
        return c.hidden;
    const unsigned shape = CursorFontShape(cursor);
    auto it = c.fontCursors.find(shape);
    if (it == c.fontCursors.end())
        it = c.fontCursors.emplace(shape, XCreateFontCursor(c.dpy, shape)).first;
    return it->second;
}

void FreeCursors() {
    Connection& c = X();
    for (auto& [shape, cursor] : c.fontCursors)
        XFreeCursor(c.dpy, cursor);
    c.fontCursors.clear();
}

void CursorChanged(HCURSOR cursor) {
    Connection& c = X();
    const Cursor shape = CursorFor(cursor);
    // Windows ask for their cursor on every mouse move; only a change goes to the server.
    if (shape == c.cursor)
        return;
    c.cursor = shape;
    for (auto& [h, w] : c.byHandle)
        if (w->id && !w->gone)
            XDefineCursor(c.dpy, w->id, shape);
    XFlush(c.dpy);
}

} // namespace veneer::backend::x11
