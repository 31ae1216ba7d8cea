/*
 * Manages scratch directories that last as long as their object, plus plain file reads and writes.
 * Create first sweeps out directories whose process is gone, then makes one named after this
 * process. That name is what lets a later run tell abandoned directories from live ones.
 */
#include "files.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace wlrig {

ScratchDir::~ScratchDir() {
    if (!path_.empty()) {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
}

// A test that crashed left its directories behind; their names carry its pid.
void RemoveAbandoned(const std::string& base, const std::string& prefix) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(base, error)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(prefix + "-", 0) != 0)
            continue;
        // Only names this rig makes: prefix-PID-XXXXXX.
        const char* digits = name.c_str() + prefix.size() + 1;
        char* end = nullptr;
        const long pid = std::strtol(digits, &end, 10);
        // For prefix "rig", "rig-1234-Ab3xYz" leaves end at "-Ab3xYz", 7 characters. Zero or
        // negative pids are refused because kill would address process groups.
        if (end == digits || *end != '-' || std::strlen(end) != 7 || pid <= 0)
            continue;
        // Signal 0 only probes. EPERM means the process exists under another user, so only ESRCH
        // permits removal.
        if (kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)
            std::filesystem::remove_all(entry.path(), error);
    }
}

bool ScratchDir::Create(const std::string& prefix, std::string* why) {
    const char* tmp = std::getenv("TMPDIR");
    // Wayland socket paths must fit in sockaddr_un (108 bytes): keep the directory short.
    std::string base = tmp && *tmp && std::strlen(tmp) < 40 ? tmp : "/tmp";
    RemoveAbandoned(base, prefix);
    std::string pattern = base + "/" + prefix + "-" + std::to_string(getpid()) + "-XXXXXX";
    // mkdtemp fills in the X's in place and needs a writable, terminated buffer.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!mkdtemp(buffer.data())) {
        *why = "cannot create a directory in " + base + ": " + std::strerror(errno);
        return false;
    }
    path_ = buffer.data();
    return true;
}

bool WriteFile(const std::string& path, const std::string& text, std::string* why) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    // Closing before the check makes errors from the final flush count.
    out.close();
    if (!out) {
        *why = "cannot write " + path;
        return false;
    }
    return true;
}

std::string ReadFile(const std::string& path, std::size_t offset) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return {};
    // An offset at or past the end gives an empty string.
    in.seekg(static_cast<std::streamoff>(offset));
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

} // namespace wlrig
