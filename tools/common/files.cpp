/*
 * Keeps the reason a file operation failed, refuses an output that is also an input, and detects
 * lost standard output. The NotingFile overrides forward to CAtomicFile, note the error code of a
 * CFileException and rethrow it, so callers still see the failure.
 */
#include "tools/common/files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

namespace veneertools {

void NotingFile::Write(const void* buffer, UINT count) {
    try {
        CAtomicFile::Write(buffer, count);
    } catch (const CFileException& e) {
        lastError_ = static_cast<int>(e.m_lOsError);
        throw;
    }
}

ULONGLONG NotingFile::Seek(LONGLONG offset, UINT from) {
    try {
        return CAtomicFile::Seek(offset, from);
    } catch (const CFileException& e) {
        lastError_ = static_cast<int>(e.m_lOsError);
        throw;
    }
}

void NotingFile::Flush() {
    try {
        CAtomicFile::Flush();
    } catch (const CFileException& e) {
        lastError_ = static_cast<int>(e.m_lOsError);
        throw;
    }
}

void NotingFile::Close() {
    try {
        // Close maps to Commit, so a writer that merely closes its file also completes the atomic
        // write.
        Commit();
    } catch (const CFileException& e) {
        lastError_ = static_cast<int>(e.m_lOsError);
        throw;
    }
}

bool SameFile(const std::string& a, const std::string& b) {
    struct stat sa, sb;
    // A path that stat cannot resolve matches nothing, so an output that does not exist yet
    // passes.
    return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

bool OutputIsAnInput(const char* tool, const std::string& output,
                     const std::vector<std::string>& inputs) {
    for (const std::string& input : inputs) {
        if (!SameFile(output, input))
            continue;
        if (output == input)
            std::fprintf(stderr, "%s: %s is an input of this command; write to another file\n",
                         tool, output.c_str());
        else
            std::fprintf(stderr,
                         "%s: %s is the input %s under another name; write to another file\n", tool,
                         output.c_str(), input.c_str());
        return true;
    }
    return false;
}

int FinishOutput(const char* tool, int status) {
    // A successful fflush need not reset errno, so clearing it first keeps a stale value out of
    // the message.
    errno = 0;
    const bool flushed = std::fflush(stdout) == 0;
    const int error = errno;
    // ferror catches an earlier failed write even when this flush succeeds; errno may then be 0,
    // and the general text is printed.
    if (flushed && !std::ferror(stdout))
        return status;
    std::fprintf(stderr, "%s: standard output cannot be written: %s\n", tool,
                 error ? std::strerror(error) : "a write failed");
    return 1;
}

} // namespace veneertools
