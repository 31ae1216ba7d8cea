/*
 * Gives callers the version text that was compiled into the library.
 */
#include "veneer/version.h"

namespace veneer {

const char* Version() {
    return VENEER_VERSION_STRING;
}

} // namespace veneer
