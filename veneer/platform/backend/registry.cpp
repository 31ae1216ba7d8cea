#include "veneer/platform/backend/internal/backend.h"

#include <cstdlib>
#include <cstring>

namespace veneer {

// The backends this build has, the default first; filled in backends.cpp.
extern const Backend* const kBackends[];
extern const std::size_t kBackendCount;

namespace {

const Backend* current = nullptr;

} // namespace

const Backend& CurrentBackend() {
    if (!current) {
        if (!SelectBackendByName(nullptr))
            SelectBackend(*kBackends[0]);
    }
    return *current;
}

bool SelectBackend(const Backend& backend) {
    if (current == &backend)
        return true;
    if (backend.Open && !backend.Open())
        return false;
    if (current && current->Close)
        current->Close();
    current = &backend;
    return true;
}

bool SelectBackendByName(const char* name) {
    if (!name)
        name = std::getenv("VENEER_BACKEND");
    if (!name || !*name)
        name = kBackends[0]->name;
    for (std::size_t i = 0; i < kBackendCount; ++i)
        if (std::strcmp(kBackends[i]->name, name) == 0)
            return SelectBackend(*kBackends[i]);
    return false;
}

} // namespace veneer
