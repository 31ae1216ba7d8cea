// The Wayland backend's cursors: each standard cursor the window system hands out shows as
// the cursor theme's picture of that name (XCURSOR_THEME and XCURSOR_SIZE, the default theme
// otherwise), at the output's scale; a null cursor hides the pointer.
//
// A client sets the pointer's picture only while the pointer is over one of its surfaces,
// with the serial of the enter: it is shown again on every enter.
#include <wayland-client.h>
#include <wayland-cursor.h>

#include <algorithm>
#include <cstdlib>

#include "veneer/platform/backend/wayland/internal/wayland.h"
#include "veneer/platform/winsys/window.h"

namespace veneer::backend::wl {
namespace {

struct ThemeShape {
    WORD id;             // the IDC_* resource number
    const char* names[4]; // the theme's names for it, the most common first
};

// Themes name shapes in two traditions (X cursor font names and CSS names); the busy arrow
// and the diagonal arrows go by several.
constexpr ThemeShape kShapes[] = {
    {32512, {"left_ptr", "default", nullptr}},                            // IDC_ARROW
    {32513, {"xterm", "text", nullptr}},                                  // IDC_IBEAM
    {32514, {"watch", "wait", nullptr}},                                  // IDC_WAIT
    {32515, {"crosshair", "cross", nullptr}},                             // IDC_CROSS
    {32516, {"center_ptr", "up-arrow", "sb_up_arrow", nullptr}},          // IDC_UPARROW
    {32642, {"nwse-resize", "bottom_right_corner", "size_fdiag", nullptr}}, // IDC_SIZENWSE
    {32643, {"nesw-resize", "bottom_left_corner", "size_bdiag", nullptr}},  // IDC_SIZENESW
    {32644, {"ew-resize", "sb_h_double_arrow", "size_hor", nullptr}},       // IDC_SIZEWE
    {32645, {"ns-resize", "sb_v_double_arrow", "size_ver", nullptr}},       // IDC_SIZENS
    {32646, {"move", "fleur", "size_all", nullptr}},                      // IDC_SIZEALL
    {32648, {"not-allowed", "crossed_circle", "X_cursor", nullptr}},      // IDC_NO
    {32649, {"pointer", "hand2", "hand1", nullptr}},                      // IDC_HAND
    {32650, {"progress", "left_ptr_watch", "watch", nullptr}},            // IDC_APPSTARTING
    {32651, {"help", "question_arrow", "whats_this", nullptr}},           // IDC_HELP
};

const ThemeShape& ShapeOf(HCURSOR cursor) {
    // Asked of the window system each time, so that every cursor it comes to know maps
    // without a change here.
    for (const ThemeShape& s : kShapes)
        if (HCURSOR known = LoadCursorA(nullptr, MAKEINTRESOURCEA(s.id)); known && known == cursor)
            return s;
    return kShapes[0];
}

int CursorScale() {
    return std::clamp((C().output + kScaleUnit - 1) / kScaleUnit, 1, 4);
}

wl_cursor_theme* Theme() {
    Connection& c = C();
    const int scale = CursorScale();
    if (c.cursorTheme && c.cursorThemeScale == scale)
        return c.cursorTheme;
    if (c.cursorTheme)
        wl_cursor_theme_destroy(c.cursorTheme);
    int size = 24;
    if (const char* text = std::getenv("XCURSOR_SIZE"))
        if (const int v = std::atoi(text); v > 0 && v <= 256)
            size = v;
    const char* name = std::getenv("XCURSOR_THEME");
    c.cursorTheme = wl_cursor_theme_load(name && *name ? name : nullptr, size * scale, c.shm);
    c.cursorThemeScale = scale;
    return c.cursorTheme;
}

wl_cursor* Picture(wl_cursor_theme* theme, const ThemeShape& shape) {
    for (const char* name : shape.names) {
        if (!name)
            break;
        if (wl_cursor* cursor = wl_cursor_theme_get_cursor(theme, name))
            return cursor;
    }
    return shape.id == kShapes[0].id ? nullptr : Picture(theme, kShapes[0]);
}

} // namespace

void ShowCursor() {
    Connection& c = C();
    if (c.lost || !c.pointer || !c.pointerOver)
        return;
    if (!c.cursor) {
        wl_pointer_set_cursor(c.pointer, c.enterSerial, nullptr, 0, 0);
        return;
    }
    wl_cursor_theme* theme = Theme();
    wl_cursor* cursor = theme ? Picture(theme, ShapeOf(c.cursor)) : nullptr;
    if (!cursor || cursor->image_count == 0)
        return; // no theme at all: the compositor's own cursor stays
    wl_cursor_image* image = cursor->images[0];
    wl_buffer* buffer = wl_cursor_image_get_buffer(image);
    if (!buffer)
        return;
    if (!c.cursorSurface)
        c.cursorSurface = wl_compositor_create_surface(c.compositor);
    const int scale = CursorScale();
    wl_surface_set_buffer_scale(c.cursorSurface, scale);
    wl_surface_attach(c.cursorSurface, buffer, 0, 0);
    wl_surface_damage_buffer(c.cursorSurface, 0, 0, static_cast<int32_t>(image->width),
                             static_cast<int32_t>(image->height));
    wl_surface_commit(c.cursorSurface);
    wl_pointer_set_cursor(c.pointer, c.enterSerial, c.cursorSurface,
                          static_cast<int32_t>(image->hotspot_x) / scale,
                          static_cast<int32_t>(image->hotspot_y) / scale);
}

void CursorChanged(HCURSOR cursor) {
    Connection& c = C();
    // Windows ask for their cursor on every mouse move; only a change goes to the compositor.
    if (cursor == c.cursor)
        return;
    c.cursor = cursor;
    ShowCursor();
    Flush();
}

void FreeCursors() {
    Connection& c = C();
    if (c.cursorSurface)
        wl_surface_destroy(c.cursorSurface);
    if (c.cursorTheme)
        wl_cursor_theme_destroy(c.cursorTheme);
    c.cursorSurface = nullptr;
    c.cursorTheme = nullptr;
    c.cursorThemeScale = 0;
}

} // namespace veneer::backend::wl
