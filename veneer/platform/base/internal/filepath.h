// Path helpers shared by the file streams. Not part of the public surface.
#pragma once

#include <string>

namespace veneer::base {

// The path made absolute against the working directory, with nothing resolved or tidied:
// links, "." and ".." stay as written, so the same text opened from the same directory
// always gives the same path.
std::string AbsolutePath(const char* name);

// The file a name leads to, without requiring it to exist: links are resolved when the file
// exists; a link to a file not there yet leads to the name it gives (through any further
// links), whose directory is resolved and last component kept. Empty when links lead round
// in a circle or cannot be read.
std::string FullPath(const char* name);

} // namespace veneer::base
