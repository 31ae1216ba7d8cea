// The driver table: every backend this build has, the default (headless) first.
#include "veneer/platform/backend/internal/backend.h"

namespace veneer::backend {

extern const Backend kHeadlessBackend;
#ifdef VENEER_HAVE_X11
extern const Backend kX11Backend;
#endif

extern const Backend* const kBackends[] = {
    &kHeadlessBackend,
#ifdef VENEER_HAVE_X11
    &kX11Backend,
#endif
};
extern const std::size_t kBackendCount = sizeof(kBackends) / sizeof(kBackends[0]);

} // namespace veneer::backend
