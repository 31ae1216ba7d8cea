// The rig's own files: a private directory per compositor (its runtime dir, config, logs), and
// whole-file reads and writes.
#pragma once

#include <string>

namespace wlrig {

class ScratchDir {
public:
    ScratchDir() = default;
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    // A fresh directory under the system's temporary directory, mode 0700.
    bool Create(const std::string& prefix, std::string* why);
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

bool WriteFile(const std::string& path, const std::string& text, std::string* why);
// The file's bytes from offset on; empty when it cannot be read.
std::string ReadFile(const std::string& path, std::size_t offset = 0);

} // namespace wlrig
