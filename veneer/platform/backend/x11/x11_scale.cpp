// The presentation scale, from the desktop's own settings: a program beside GTK and Qt ones on
// a dense screen comes up as sharp and as large as they do, without a setting of its own.
// VENEER_SCALE, when set, says it for this library alone; GDK_SCALE is what GTK programs take;
// Xft.dpi in the server's resource database is what desktops set for every program (96 dots
// an inch being one device pixel per skin pixel). The scale is whole: 1, 2 or 3.
#include <X11/Xresource.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "veneer/platform/backend/x11/internal/x11.h"

namespace veneer::backend::x11 {
namespace {

constexpr int kLargest = 3;

// VENEER_SCALE: 1, 2 or 3; 0 when unset or empty, -1 (reported) otherwise.
int OwnScale() {
    const char* text = std::getenv("VENEER_SCALE");
    if (!text || !*text)
        return 0;
    if ((text[0] == '1' || text[0] == '2' || text[0] == '3') && text[1] == '\0')
        return text[0] - '0';
    std::fprintf(stderr, "veneer: VENEER_SCALE must be 1, 2 or 3, not \"%s\": ignored\n", text);
    return -1;
}

// GDK_SCALE: a whole number from 1 up, of which this library shows at most the largest; 0
// when unset or empty, -1 (reported) when it is no such number.
int GtkScale() {
    const char* text = std::getenv("GDK_SCALE");
    if (!text || !*text)
        return 0;
    errno = 0;
    char* end = nullptr;
    const long scale = std::strtol(text, &end, 10);
    if (errno || *end || scale < 1) {
        std::fprintf(stderr, "veneer: GDK_SCALE \"%s\" is not a whole scale: ignored\n", text);
        return -1;
    }
    return static_cast<int>(std::min<long>(scale, kLargest));
}

// The scale Xft.dpi gives: the whole part of dpi / 96, at least 1 and at most the largest;
// 0 when the server has no such resource, -1 (reported) when it is not a positive number.
int ScaleFromDpi(::Display* dpy) {
    const char* resources = XResourceManagerString(dpy);
    if (!resources)
        return 0;
    XrmInitialize();
    XrmDatabase db = XrmGetStringDatabase(resources);
    if (!db)
        return 0;
    char* type = nullptr;
    XrmValue value{};
    int scale = 0;
    if (XrmGetResource(db, "Xft.dpi", "Xft.Dpi", &type, &value) && value.addr) {
        errno = 0;
        char* end = nullptr;
        const double dpi = std::strtod(value.addr, &end);
        while (end && (*end == ' ' || *end == '\t'))
            ++end;
        if (errno || end == value.addr || (end && *end) || !std::isfinite(dpi) || dpi <= 0) {
            std::fprintf(stderr, "veneer: Xft.dpi \"%s\" is not a number of dots: ignored\n",
                         value.addr);
            scale = -1;
        } else {
            scale = std::clamp(static_cast<int>(std::min(dpi / 96.0, 100.0)), 1, kLargest);
        }
    }
    XrmDestroyDatabase(db);
    return scale;
}

} // namespace

int DesktopScale(::Display* dpy) {
    if (const int scale = OwnScale(); scale > 0)
        return scale;
    if (const int scale = GtkScale(); scale > 0)
        return scale;
    const int scale = ScaleFromDpi(dpy);
    return scale > 0 ? scale : 1;
}

} // namespace veneer::backend::x11
