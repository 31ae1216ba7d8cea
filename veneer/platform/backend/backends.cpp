// The driver table: every backend this build has, the default (headless) first.
#include "veneer/platform/backend/internal/backend.h"

namespace veneer {

extern const Backend kHeadlessBackend;

extern const Backend* const kBackends[] = {&kHeadlessBackend};
extern const std::size_t kBackendCount = sizeof(kBackends) / sizeof(kBackends[0]);

} // namespace veneer
