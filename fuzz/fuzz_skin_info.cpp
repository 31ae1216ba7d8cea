// veneer-skin's diagnostic reader (veneer-skin info) on a hostile skin file: it must report
// what is wrong with any file and never read past what it holds. Its listing goes nowhere;
// sanitizer reports still reach the terminal, which they write to directly.
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "fuzz/fuzz_skin_common.h"
#include "tools/veneer-skin/commands.h"

namespace veneerskin {
// The tool's usage report lives in its main; the info command reaches it only for a wrong
// argument count, which this target never gives.
int UsageError(std::string_view) {
    return 2;
}
} // namespace veneerskin

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static FILE* const sink = std::fopen("/dev/null", "w");
    const std::string path = veneer::fuzz::ScratchPath("info.vmk");
    veneer::fuzz::WriteScratch(path, data, size);
    FILE* const out = stdout;
    FILE* const err = stderr;
    stdout = sink;
    stderr = sink;
    std::string arg = path;
    char* argv[] = {arg.data()};
    veneerskin::Info(1, argv);
    std::fflush(sink);
    stdout = out;
    stderr = err;
    return 0;
}
