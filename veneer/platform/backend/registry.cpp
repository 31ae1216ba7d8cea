// Choosing the backend.
//
// A name nobody knows, or a backend that cannot start, is an error the user must see: going
// on with another backend would run where they did not ask (headless shows nothing at all),
// and waiting for a display would never end. So SelectBackendByName says why on stderr and
// returns false, and the first use of the window system, which cannot go on without a
// backend, ends the program.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "veneer/platform/backend/internal/backend.h"

namespace veneer::backend {

// The backends this build has, the default first and then the environment's choices in
// order; filled in backends.cpp.
extern const Backend* const kBackends[];
extern const std::size_t kBackendCount;

namespace {

const Backend* current = nullptr;

const Backend* Lookup(const char* name) {
    for (std::size_t i = 0; i < kBackendCount; ++i)
        if (std::strcmp(kBackends[i]->name, name) == 0)
            return kBackends[i];
    return nullptr;
}

std::string KnownNames() {
    std::string names;
    for (std::size_t i = 0; i < kBackendCount; ++i) {
        if (i)
            names += ", ";
        names += kBackends[i]->name;
    }
    return names;
}

// Without a name: the first backend whose display the environment names and reaches (the
// default when none does).
const char* EnvironmentChoice() {
    for (std::size_t i = 1; i < kBackendCount; ++i)
        if (kBackends[i]->Reachable && kBackends[i]->Reachable())
            return kBackends[i]->name;
    return kBackends[0]->name;
}

} // namespace

const Backend& CurrentBackend() {
    if (!current && !SelectBackendByName(nullptr)) {
        // Exit handlers and static destructors would come back here for a backend; none
        // may run, but what the program printed must still reach its reader.
        std::fflush(nullptr);
        std::_Exit(EXIT_FAILURE);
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
        name = EnvironmentChoice();
    const Backend* backend = Lookup(name);
    if (!backend) {
        std::fprintf(stderr, "veneer: unknown backend \"%s\" (known: %s)\n", name,
                     KnownNames().c_str());
        return false;
    }
    if (!SelectBackend(*backend)) {
        std::fprintf(stderr, "veneer: backend \"%s\" cannot start\n", name);
        return false;
    }
    return true;
}

int PresentationScale() {
    const Backend& backend = CurrentBackend();
    const int scale = backend.Scale ? backend.Scale() : 1;
    return scale >= 1 && scale <= 3 ? scale : 1;
}

} // namespace veneer::backend
