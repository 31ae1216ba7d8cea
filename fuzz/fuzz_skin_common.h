// What the skin-file fuzz targets share: the fuzz input written where an application names
// its skin file, an application object that accepts any info chunk, and the walk that finds
// the design IDs a file holds.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "veneer/window/gmwerapp.h"

namespace veneer::fuzz {

// A file in memory-backed storage, named after this process so that parallel fuzzing jobs
// each have their own.
inline std::string ScratchPath(const char* name) {
    const char* dir = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    return std::string(dir) + "/veneer-fuzz-" + std::to_string(getpid()) + "-" + name;
}

inline void WriteScratch(const std::string& path, const std::uint8_t* data, std::size_t size) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        std::abort();
    if (size && std::fwrite(data, 1, size, f) != size)
        std::abort();
    std::fclose(f);
}

class FuzzApp : public CGMWERApp {
public:
    std::string path;
    int accept = 1;
    void GetResourceFilePath(CString& out) override { out = path.c_str(); }
    int VerifyResourceInfo(CVMKInfo*) override { return accept; }
};

inline DWORD ReadLE(const std::uint8_t* p, int bytes) {
    DWORD v = 0;
    for (int i = 0; i < bytes; ++i)
        v |= DWORD(p[i]) << (8 * i);
    return v;
}

// The IDs of the designs in the group starting at `at`, as far as their sizes lead, at most
// `limit` of them. Read from the raw bytes so that the frames are asked for what the file
// really names, not what the reader under test believes it names.
inline std::vector<unsigned short> DesignIDs(const std::uint8_t* data, std::size_t size,
                                             std::size_t at, std::size_t limit) {
    std::vector<unsigned short> ids;
    if (at > size || size - at < 12)
        return ids;
    const DWORD count = ReadLE(data + at + 8, 4);
    std::size_t pos = at + 12;
    for (DWORD i = 0; i < count && ids.size() < limit && size - pos >= 6; ++i) {
        ids.push_back(static_cast<unsigned short>(ReadLE(data + pos, 2)));
        const DWORD length = ReadLE(data + pos + 2, 4);
        if (length > size - pos - 6)
            break;
        pos += 6 + length;
    }
    return ids;
}

} // namespace veneer::fuzz
