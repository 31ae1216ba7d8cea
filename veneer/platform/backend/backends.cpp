// The driver table: every backend this build has, the default (headless) first, then those a
// program takes by itself when the environment names their display, in that order.
#include "veneer/platform/backend/internal/backend.h"

namespace veneer::backend {

extern const Backend kHeadlessBackend;
#ifdef VENEER_HAVE_X11
extern const Backend kX11Backend;
#endif
#ifdef VENEER_HAVE_WAYLAND
extern const Backend kWaylandBackend;
#endif

extern const Backend* const kBackends[] = {
    &kHeadlessBackend,
// A Wayland desktop usually runs an X server for old programs too: its own windows first.
#ifdef VENEER_HAVE_WAYLAND
    &kWaylandBackend,
#endif
#ifdef VENEER_HAVE_X11
    &kX11Backend,
#endif
};
extern const std::size_t kBackendCount = sizeof(kBackends) / sizeof(kBackends[0]);

} // namespace veneer::backend
