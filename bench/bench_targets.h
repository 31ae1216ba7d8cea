// The targets of the run: a variant's median time over a peer's in the same group, at most
// `limit` (below it when `strict`). The table prints each next to its figure.
#pragma once

#include <string>
#include <vector>

namespace bench {

struct Target {
    std::string group, variant, peer;
    double limit;
    bool strict;
};

const std::vector<Target>& Targets();

} // namespace bench
