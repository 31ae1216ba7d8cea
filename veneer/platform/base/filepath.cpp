#include "veneer/platform/base/internal/filepath.h"

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace veneer::base {

namespace {

// The links followed before a name is taken for a circle of them, as the system's own limit.
constexpr int kMaxLinks = 40;

} // namespace

std::string AbsolutePath(const char* name) {
    if (name[0] == '/')
        return name;
    char* cwd = ::getcwd(nullptr, 0);
    if (!cwd)
        return name;
    std::string path = cwd;
    std::free(cwd);
    if (path.back() != '/')
        path += '/';
    return path + name;
}

namespace {

// What a link names, taken from the link's folder when relative; empty when it cannot be read.
std::string LinkTarget(const std::string& link) {
    std::string target(256, '\0');
    for (;;) {
        const ssize_t n = ::readlink(link.c_str(), target.data(), target.size());
        if (n < 0)
            return {};
        if (static_cast<size_t>(n) < target.size()) {
            target.resize(static_cast<size_t>(n));
            break;
        }
        target.resize(target.size() * 2);
    }
    if (target.empty() || target[0] == '/')
        return target;
    const size_t slash = link.rfind('/');
    return slash == std::string::npos ? target : link.substr(0, slash + 1) + target;
}

} // namespace

std::string FullPath(const char* name) {
    std::string path(name);
    if (char* real = realpath(name, nullptr)) {
        path = real;
        std::free(real);
        return path;
    }
    // A link to a file not there yet leads to that file, however many links on: the name to
    // make is the first one that is not a link. As many links as the system itself follows.
    for (int hops = 0;; ++hops) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            break;
        if (hops == kMaxLinks)
            return {};
        path = LinkTarget(path);
        if (path.empty())
            return {};
    }
    const size_t slash = path.rfind('/');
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
