// What both tools guard at their edges: an output is never one of the command's inputs, and
// what went to standard output is known to have arrived there.
#pragma once

#include <string>
#include <vector>

#include "veneer/platform/base/file.h"

namespace veneertools {

// A file written whole or not at all (CAtomicFile) that keeps the system's reason for its last
// failed write, seek or commit: the library's writers catch the exception and return only a
// result code, and errno does not survive the unwinding.
class NotingFile : public veneer::CAtomicFile {
public:
    void Write(const void* buffer, UINT count) override;
    ULONGLONG Seek(LONGLONG offset, UINT from) override;
    void Flush() override;
    void Close() override;
    // The errno of the last failure; 0 when none was seen.
    int LastError() const { return lastError_; }

private:
    int lastError_ = 0;
};

// True when both paths name one existing file (the same device and inode), however spelt:
// another spelling, a symbolic link or a hard link.
bool SameFile(const std::string& a, const std::string& b);

// When output is one of the inputs, says so on standard error and returns true: the command
// then writes nothing.
bool OutputIsAnInput(const char* tool, const std::string& output,
                     const std::vector<std::string>& inputs);

// Flushes standard output. When that or an earlier write to it failed (a full disk, the
// file-size limit, a closed pipe), says why on standard error and returns 1; status otherwise.
int FinishOutput(const char* tool, int status);

} // namespace veneertools
