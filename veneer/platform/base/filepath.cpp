#include "veneer/platform/base/internal/filepath.h"

#include <cstdlib>
#include <unistd.h>

namespace veneer::base {

std::string AbsolutePath(const char* name) {
    if (name[0] == '/')
        return name;
    char* cwd = ::getcwd(nullptr, 0);
    // Without a working directory the name comes back still relative.
    if (!cwd)
        return name;
    std::string path = cwd;
    std::free(cwd);
    if (path.back() != '/')
        path += '/';
    return path + name;
}

std::string FullPath(const char* name) {
    std::string path(name);
    // realpath also fails on a dangling link, whose own name is then kept below.
    if (char* real = realpath(name, nullptr)) {
        path = real;
        std::free(real);
        return path;
    }
    const size_t slash = path.rfind('/');
    // For "/new.txt" slash is 0, so the directory becomes "/" instead of an empty string.
    const std::string dir = slash == std::string::npos ? "." : path.substr(0, slash ? slash : 1);
    const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    if (char* real = realpath(dir.c_str(), nullptr)) {
        std::string full = real;
        std::free(real);
        if (full.back() != '/')
            full += '/';
        return full + base;
    }
    return path;
}

} // namespace veneer::base
