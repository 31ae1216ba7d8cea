// Where and why a skin-file reader stopped. The readers report failure by their result alone;
// callers that want to explain a broken file (tools, diagnostics) pass one of these to the
// overloads that take it.
#pragma once

#include <string>

#include "veneer/platform/base/api.h"
#include "veneer/platform/base/types.h"

namespace veneer {

struct VENEER_API ChunkReadFailure {
    bool failed = false;
    // The stream itself failed (the system reported an error, a CFileException), as opposed
    // to content that ends early or is refused. offset is then where the reader started.
    bool readError = false;
    // Stream offset where the field that could not be read, or was refused, starts.
    ULONGLONG offset = 0;
    // The field, as the file layout names it ("header block length", "comment", ...).
    std::string field;
    std::string reason;
};

} // namespace veneer
