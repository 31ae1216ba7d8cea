// Path helpers shared by the file streams. Not part of the public surface.
#pragma once

#include <string>

namespace veneer::base {

// The path made absolute against the working directory, with nothing resolved or tidied:
// links, "." and ".." stay as written, so the same text opened from the same directory
// always gives the same path.
std::string AbsolutePath(const char* name);

// The file a name leads to, without requiring it to exist: links are resolved when the file
// exists, otherwise its directory is resolved and the last component kept.
std::string FullPath(const char* name);

} // namespace veneer::base
